/*
 * Tests FormStack directly: the order of its forms, which form is visible, and the transition it
 * builds when a form is pushed or removed. Each RecordingForm paints its own colour, so a pixel
 * read from a transition's from_surface or to_surface, or from a painted frame, tells which form
 * was drawn there. The fixture stacks form A with no transition. Each test then pushes B or the
 * popup, ticks the stack and paints frames. It reads the results through transition(), dim_level()
 * and the forms' recorded visible, draws, ticks and animated fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/foundation/animation/SlideAnimation.h"
#include "framework/foundation/app/FormStack.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/display/Surface.h"
#include "tests/framework/foundation/app/RecordingForm.h"

namespace foundation {

namespace {

constexpr uint16_t kStackFormA = 0x07E0;
constexpr uint16_t kPopup = 0xF800;
constexpr uint16_t kStackFormB = 0x001F;

uint16_t pixel_at(const Canvas& canvas, int x, int y) {
    return canvas.surface()->row(y)[x];
}

// A colour as a fade at that level leaves it.
uint16_t faded(uint16_t colour, int level) {
    // Fades a real one-pixel surface, so the expected dimmed colours come from FadeOp itself and
    // not from a copied formula.
    RenderSurface pixel(Size{1, 1});
    pixel.fill({0, 0}, {1, 1}, SolidFillOp(colour));
    pixel.fill({0, 0}, {1, 1}, FadeOp(level));
    return pixel_at(pixel, 0, 0);
}

constexpr uint8_t kBackground[4] = {0, 0, 0, 255};

// The forms from the top down, taking each off in turn without a transition;
// a form that stood twice is listed twice.
std::vector<const FormNode*> take_all(FormStack& stack) {
    std::vector<const FormNode*> forms;
    // Removing with false starts no transition, so the loop only reads top(). It ends when top()
    // returns null, which leaves the stack empty.
    while (FormNode* top = stack.top()) {
        forms.push_back(top);
        stack.remove(top, false);
    }
    return forms;
}

// A screen as the programs write them: it takes itself off the stack when
// it goes, since the stack does not own it.
class SelfRemovingForm : public RecordingForm {
public:
    explicit SelfRemovingForm(FormStack& stack) : stack_(stack) {}
    // Removes this form without a transition. The tests below check that the stack no longer
    // returns it after it is destroyed.
    ~SelfRemovingForm() override { stack_.remove(this, false); }

private:
    FormStack& stack_;
};

// Form A at the bottom of a stack on a usable area of 480 x 536; B slides in
// from the right; P is a 10 x 10 popup.
class FormTransition : public ::testing::Test {
protected:
    // The second argument of push marks a popup and the third asks for a transition. A is pushed
    // asking for one, yet an empty stack starts none, as the first test checks.
    FormTransition() {
        a_.animation = std::make_unique<SlideAnimation>(0);
        b_.animation = std::make_unique<SlideAnimation>(0);
        // The popup paints only 10 x 10, so pixel (9, 9) is the popup and (10, 10) is what lies
        // beneath it.
        popup_.drawn = {10, 10};
        stack_.push(&a_, false, true);
    }

    // Paints a frame and returns it.
    RenderSurface& paint() {
        // The frame is resized to size_ on every call, so a test may change size_ between paints.
        frame_.recreate(size_);
        stack_.paint(frame_, kBackground);
        return frame_;
    }

    RecordingForm a_{kStackFormA};
    RecordingForm popup_{kPopup};
    RecordingForm b_{kStackFormB};
    Size size_{480, 536};
    // The stack reads size_ through this callable whenever it calls it. size_ is declared before
    // the stack so it exists when the stack is built. The stack is declared after the forms, so it
    // is destroyed before them.
    FormStack stack_{[this] { return size_; }};
    RenderSurface frame_;
};

}  // namespace

TEST_F(FormTransition, PushingOntoAnEmptyStackStartsNone) {
    // A was pushed asking for a transition, but with nothing beneath it there is nothing to slide
    // from.
    EXPECT_EQ(stack_.transition(), nullptr);
    EXPECT_TRUE(a_.visible);
}

TEST_F(FormTransition, OnlyAskedForTransitionsOfFormsThatHaveOneRun) {
    struct Case {
        const char* name;
        bool has_animation;
        bool with_transition;
        bool runs;
    } cases[] = {
        {"asked, with an animation", true, true, true},
        {"not asked", true, false, false},
        {"asked, without an animation", false, true, false},
    };
    // Each case pushes and pops B on top of A. The last check requires a running transition to be
    // a copy, never B's own animation object.
    for (const Case& c : cases) {
        b_.animation = c.has_animation ? std::make_unique<SlideAnimation>(1) : nullptr;
        stack_.push(&b_, false, c.with_transition);
        EXPECT_EQ(stack_.transition() != nullptr, c.runs) << c.name << " push";
        // Removing starts a transition only when one is asked for and B has an animation, so the
        // result after the pop matches the push.
        stack_.remove(&b_, c.with_transition);
        EXPECT_EQ(stack_.transition() != nullptr, c.runs) << c.name << " pop";
        if (stack_.transition()) {
            EXPECT_NE(stack_.transition(), b_.animation.get()) << c.name << ": a clone";
        }
    }
}

TEST_F(FormTransition, PushSlidesTheFormOverTheOldScreenWhichWaits) {
    stack_.push(&b_, false, true);
    const VisibilityAnimation* transition = stack_.transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->direction, 1);
    // The transition holds pictures of both screens taken at the push: from is A and to is B.
    // Direction 1 marks a push.
    EXPECT_EQ(pixel_at(transition->from_surface, 0, 0), kStackFormA);
    EXPECT_EQ(pixel_at(transition->to_surface, 0, 0), kStackFormB);
    // A is hidden at once and B is shown, though B reaches the screen only through the slide.
    EXPECT_FALSE(a_.visible);
    EXPECT_TRUE(b_.visible);

    // After 0.1 the frame shows A at the left edge and B at the right edge, painted from the saved
    // pictures. B is neither drawn nor ticked while the slide runs.
    stack_.tick(0.1);
    RenderSurface& half = paint();
    EXPECT_EQ(pixel_at(half, 0, 0), kStackFormA);
    EXPECT_EQ(pixel_at(half, size_.width - 1, 0), kStackFormB);
    EXPECT_EQ(b_.draws, 0);
    EXPECT_TRUE(b_.ticks.empty());

    // 0.1 + 0.11 = 0.21 ends the slide. The tick that ends it also ticks B, and the next paint
    // draws B itself.
    stack_.tick(0.11);
    EXPECT_EQ(stack_.transition(), nullptr);
    EXPECT_EQ(b_.ticks.size(), 1u) << "ticked in the tick that ends the transition";
    paint();
    EXPECT_EQ(b_.draws, 1);
}

TEST_F(FormTransition, PopHidesTheFormOverTheFormBeneath) {
    // B goes on without a transition, so only the removal starts one.
    stack_.push(&b_, false, false);
    ASSERT_TRUE(stack_.remove(&b_, true));
    const VisibilityAnimation* transition = stack_.transition();
    ASSERT_NE(transition, nullptr);
    // A pop runs backwards: direction -1 from progress 1.0. From is still the form beneath (A) and
    // to is the leaving form (B).
    EXPECT_EQ(transition->direction, -1);
    EXPECT_EQ(transition->progress, 1.0);
    EXPECT_EQ(pixel_at(transition->from_surface, 0, 0), kStackFormA);
    EXPECT_EQ(pixel_at(transition->to_surface, 0, 0), kStackFormB);
    EXPECT_TRUE(a_.visible);
    EXPECT_FALSE(b_.visible);
    // Painting during the pop uses the saved pictures, so A's draw count stays the same even
    // though A is already visible.
    const int draws = a_.draws;
    paint();
    EXPECT_EQ(a_.draws, draws);
}

TEST_F(FormTransition, PushOverAPopupStartsFromThePopupOverTheDarkenedForm) {
    stack_.push(&popup_, true, false);
    // Nine paints after the popup is pushed bring the dim level of the form beneath it to 128.
    for (int i = 0; i < 9; ++i) {
        paint();
    }
    ASSERT_EQ(stack_.dim_level(), 128);
    stack_.push(&b_, false, true);
    const VisibilityAnimation* transition = stack_.transition();
    ASSERT_NE(transition, nullptr);
    // The from picture is the screen as it stood: the popup inside its 10 x 10 and A dimmed at 128
    // just outside it. The push then sets the dim level to 256 and hides the popup.
    EXPECT_EQ(pixel_at(transition->from_surface, 9, 9), kPopup);
    EXPECT_EQ(pixel_at(transition->from_surface, 10, 10), faded(kStackFormA, 128));
    EXPECT_EQ(stack_.dim_level(), 256);
    EXPECT_FALSE(popup_.visible);
}

TEST_F(FormTransition, PoppingBackToAPopupRedrawsTheFullScreenFormBeneathIt) {
    stack_.push(&popup_, true, false);
    stack_.push(&b_, false, false);
    // Popping B back to the popup slides from A drawn alone, not from the dimmed screen. The popup
    // records a second animated entry as it is shown again, and A stays hidden while the slide
    // runs.
    ASSERT_TRUE(stack_.remove(&b_, true));
    const VisibilityAnimation* transition = stack_.transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(pixel_at(transition->from_surface, 0, 0), kStackFormA);
    EXPECT_EQ(popup_.animated, (std::vector<bool>{true, true})) << "pushed, then shown again";
    EXPECT_FALSE(a_.visible);

    // Once 0.21 has passed, the frame is the popup over A faded at 256.
    stack_.tick(0.21);
    EXPECT_EQ(stack_.transition(), nullptr);
    RenderSurface& frame = paint();
    EXPECT_EQ(pixel_at(frame, 0, 0), kPopup);
    EXPECT_EQ(pixel_at(frame, 10, 10), faded(kStackFormA, 256));
}

TEST_F(FormTransition, APopupEndsARunningTransition) {
    stack_.push(&b_, false, true);
    ASSERT_NE(stack_.transition(), nullptr);
    // Pushing a popup while B's slide runs ends that slide at once. The popup records a single
    // animated entry of true.
    stack_.push(&popup_, true, true);
    EXPECT_EQ(stack_.transition(), nullptr);
    EXPECT_EQ(popup_.animated, std::vector<bool>{true});
}

TEST_F(FormTransition, AFormPushedAgainStandsOnceAtTheTop) {
    struct Push {
        RecordingForm* form;
        bool popup;
    };
    const struct {
        const char* name;
        std::vector<Push> pushes;
        std::vector<const FormNode*> top_down;
    } cases[] = {
        {"a popup again on top", {{&popup_, true}, {&popup_, true}}, {&popup_, &a_}},
        {"a full-screen form again on top", {{&b_, false}, {&b_, false}}, {&b_, &a_}},
        {"a full-screen form from under a popup",
         {{&b_, false}, {&popup_, true}, {&b_, false}},
         {&b_, &popup_, &a_}},
        {"a popup from under a full-screen form",
         {{&popup_, true}, {&b_, false}, {&popup_, true}},
         {&popup_, &b_, &a_}},
        {"the bottom form", {{&b_, false}, {&a_, false}}, {&a_, &b_}},
    };
    // Each case builds its own stack on A and pushes without transitions. A form pushed again
    // leaves its old place and stands once at the top, so size() counts it once and only the new
    // top is visible.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormStack stack{[this] { return size_; }};
        stack.push(&a_, false, false);
        for (const Push& push : c.pushes) {
            stack.push(push.form, push.popup, false);
        }
        EXPECT_EQ(stack.size(), c.top_down.size());
        for (const RecordingForm* form : {&a_, &b_, &popup_}) {
            EXPECT_EQ(form->visible, form == c.top_down.front()) << "only the top is shown";
        }
        // take_all lists a duplicate entry twice, so equality with top_down also shows that no
        // second entry was left.
        EXPECT_EQ(take_all(stack), c.top_down);
    }
}

TEST_F(FormTransition, PushingTheTopFormAgainLeavesTheScreenAsItIs) {
    // The 0.21 tick lets B's slide finish before B is pushed a second time.
    stack_.push(&b_, false, true);
    stack_.tick(0.21);
    ASSERT_EQ(stack_.transition(), nullptr);
    stack_.push(&b_, false, true);
    EXPECT_EQ(stack_.transition(), nullptr) << "no transition from the form to itself";
    EXPECT_TRUE(b_.visible);

    // The popup pushed twice is shown once, and the stack then holds A, B and the popup: 3
    // entries.
    stack_.push(&popup_, true, true);
    stack_.push(&popup_, true, true);
    EXPECT_EQ(popup_.animated, std::vector<bool>{true}) << "shown once";
    EXPECT_TRUE(popup_.visible);
    EXPECT_EQ(stack_.size(), 3u);
}

// Every screen takes itself off the stack when it goes; one that had been
// shown twice must not leave its second entry for the next push to use.
TEST_F(FormTransition, AFormShownTwiceLeavesNothingBehindWhenItGoes) {
    // card is a popup drawn 10 x 10. Pushing it twice must leave one entry, so the single remove
    // in its destructor returns the stack to A.
    auto card = std::make_unique<SelfRemovingForm>(stack_);
    card->drawn = {10, 10};
    stack_.push(card.get(), true, true);
    stack_.push(card.get(), true, true);
    card.reset();
    EXPECT_EQ(stack_.top(), &a_);

    // The next push slides from A, so no picture of the gone card is used, and the stack holds
    // only B over A.
    stack_.push(&b_, false, true);
    ASSERT_NE(stack_.transition(), nullptr);
    EXPECT_EQ(pixel_at(stack_.transition()->from_surface, 0, 0), kStackFormA);
    EXPECT_EQ(take_all(stack_), (std::vector<const FormNode*>{&b_, &a_}));
}

// A screen destroyed while its closing slide still runs: the slide owns the
// pictures it draws, so neither it nor the next push reads the gone form.
TEST_F(FormTransition, AFormDestroyedDuringItsClosingSlideLeavesNothingBehind) {
    auto card = std::make_unique<SelfRemovingForm>(stack_);
    // card gets its own slide so that its removal starts a closing transition.
    card->animation = std::make_unique<SlideAnimation>(0);
    stack_.push(card.get(), false, false);
    stack_.remove(card.get(), true);
    ASSERT_NE(stack_.transition(), nullptr);
    // The card is destroyed while its slide runs. The paints and the tick that follow draw from
    // the transition's saved pictures.
    card.reset();
    paint();
    stack_.tick(0.05);
    paint();

    stack_.push(&b_, false, true);
    ASSERT_NE(stack_.transition(), nullptr);
    EXPECT_EQ(pixel_at(stack_.transition()->from_surface, 0, 0), kStackFormA);
    EXPECT_EQ(take_all(stack_), (std::vector<const FormNode*>{&b_, &a_}));
}

}  // namespace foundation
