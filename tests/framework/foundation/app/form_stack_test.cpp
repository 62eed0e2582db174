#include <gtest/gtest.h>

#include "framework/foundation/animation/SlideAnimation.h"
#include "framework/foundation/app/FormStack.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/display/Surface.h"
#include "tests/framework/foundation/app/RecordingForm.h"

namespace {

constexpr uint16_t kFormA = 0x07E0;
constexpr uint16_t kPopup = 0xF800;
constexpr uint16_t kFormB = 0x001F;

uint16_t pixel_at(const Canvas& canvas, int x, int y) {
    return canvas.surface()->row(y)[x];
}

// A colour as a fade at that level leaves it.
uint16_t faded(uint16_t colour, int level) {
    RenderSurface pixel(Size{1, 1});
    pixel.fill({0, 0}, {1, 1}, SolidFillOp(colour));
    pixel.fill({0, 0}, {1, 1}, FadeOp(level));
    return pixel_at(pixel, 0, 0);
}

constexpr uint8_t kBackground[4] = {0, 0, 0, 255};

// Form A at the bottom of a stack on a usable area of 480 x 536; B slides in
// from the right; P is a 10 x 10 popup.
class FormTransition : public ::testing::Test {
protected:
    FormTransition() {
        a_.animation = std::make_unique<SlideAnimation>(0);
        b_.animation = std::make_unique<SlideAnimation>(0);
        popup_.drawn = {10, 10};
        stack_.push(&a_, false, true);
    }

    // Paints a frame and returns it.
    RenderSurface& paint() {
        frame_.recreate(size_);
        stack_.paint(frame_, kBackground);
        return frame_;
    }

    RecordingForm a_{kFormA};
    RecordingForm popup_{kPopup};
    RecordingForm b_{kFormB};
    Size size_{480, 536};
    FormStack stack_{[this] { return size_; }};
    RenderSurface frame_;
};

}  // namespace

TEST_F(FormTransition, PushingOntoAnEmptyStackStartsNone) {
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
    for (const Case& c : cases) {
        b_.animation = c.has_animation ? std::make_unique<SlideAnimation>(1) : nullptr;
        stack_.push(&b_, false, c.with_transition);
        EXPECT_EQ(stack_.transition() != nullptr, c.runs) << c.name << " push";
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
    EXPECT_EQ(pixel_at(transition->from_surface, 0, 0), kFormA);
    EXPECT_EQ(pixel_at(transition->to_surface, 0, 0), kFormB);
    EXPECT_FALSE(a_.visible);
    EXPECT_TRUE(b_.visible);

    stack_.tick(0.1);
    RenderSurface& half = paint();
    EXPECT_EQ(pixel_at(half, 0, 0), kFormA);
    EXPECT_EQ(pixel_at(half, size_.width - 1, 0), kFormB);
    EXPECT_EQ(b_.draws, 0);
    EXPECT_TRUE(b_.ticks.empty());

    stack_.tick(0.11);
    EXPECT_EQ(stack_.transition(), nullptr);
    EXPECT_EQ(b_.ticks.size(), 1u) << "ticked in the tick that ends the transition";
    paint();
    EXPECT_EQ(b_.draws, 1);
}

TEST_F(FormTransition, PopHidesTheFormOverTheFormBeneath) {
    stack_.push(&b_, false, false);
    ASSERT_TRUE(stack_.remove(&b_, true));
    const VisibilityAnimation* transition = stack_.transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->direction, -1);
    EXPECT_EQ(transition->progress, 1.0);
    EXPECT_EQ(pixel_at(transition->from_surface, 0, 0), kFormA);
    EXPECT_EQ(pixel_at(transition->to_surface, 0, 0), kFormB);
    EXPECT_TRUE(a_.visible);
    EXPECT_FALSE(b_.visible);
    const int draws = a_.draws;
    paint();
    EXPECT_EQ(a_.draws, draws);
}

TEST_F(FormTransition, PushOverAPopupStartsFromThePopupOverTheDarkenedForm) {
    stack_.push(&popup_, true, false);
    for (int i = 0; i < 9; ++i) {
        paint();
    }
    ASSERT_EQ(stack_.dim_level(), 128);
    stack_.push(&b_, false, true);
    const VisibilityAnimation* transition = stack_.transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(pixel_at(transition->from_surface, 9, 9), kPopup);
    EXPECT_EQ(pixel_at(transition->from_surface, 10, 10), faded(kFormA, 128));
    EXPECT_EQ(stack_.dim_level(), 256);
    EXPECT_FALSE(popup_.visible);
}

TEST_F(FormTransition, PoppingBackToAPopupRedrawsTheFullScreenFormBeneathIt) {
    stack_.push(&popup_, true, false);
    stack_.push(&b_, false, false);
    ASSERT_TRUE(stack_.remove(&b_, true));
    const VisibilityAnimation* transition = stack_.transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(pixel_at(transition->from_surface, 0, 0), kFormA);
    EXPECT_EQ(popup_.animated, (std::vector<bool>{true, true})) << "pushed, then shown again";
    EXPECT_FALSE(a_.visible);

    stack_.tick(0.21);
    EXPECT_EQ(stack_.transition(), nullptr);
    RenderSurface& frame = paint();
    EXPECT_EQ(pixel_at(frame, 0, 0), kPopup);
    EXPECT_EQ(pixel_at(frame, 10, 10), faded(kFormA, 256));
}

TEST_F(FormTransition, APopupEndsARunningTransition) {
    stack_.push(&b_, false, true);
    ASSERT_NE(stack_.transition(), nullptr);
    stack_.push(&popup_, true, true);
    EXPECT_EQ(stack_.transition(), nullptr);
    EXPECT_EQ(popup_.animated, std::vector<bool>{true});
}
