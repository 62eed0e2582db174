/*
 * Runs the form stack scenarios through the application. Forms are added and removed with
 * add_modal_form and remove_modal_form, time passes through app().tick, and frames come from
 * app().paint. The checks match those made on the stack itself, plus two more while a slide runs:
 * the application still asks for redraws, and key events still reach the top form.
 */
#include <gtest/gtest.h>

#include "framework/foundation/animation/SlideAnimation.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/display/Surface.h"
#include "tests/framework/foundation/app/AppFixture.h"

namespace {

constexpr uint16_t kFormA = 0x07E0;
constexpr uint16_t kPopup = 0xF800;
constexpr uint16_t kFormB = 0x001F;

uint16_t pixel_at(const Canvas& canvas, int x, int y) {
    return canvas.surface()->row(y)[x];
}

// A colour as a fade at that level leaves it.
uint16_t faded(uint16_t colour, int level) {
    // Fading a real pixel keeps the expected colour in step with FadeOp.
    RenderSurface pixel(Size{1, 1});
    pixel.fill({0, 0}, {1, 1}, SolidFillOp(colour));
    pixel.fill({0, 0}, {1, 1}, FadeOp(level));
    return pixel_at(pixel, 0, 0);
}

// Form A at the bottom; B slides in from the right; P is a 10 x 10 popup.
class FormTransition : public AppTest {
protected:
    FormTransition() {
        a_.animation = std::make_unique<SlideAnimation>(0);
        b_.animation = std::make_unique<SlideAnimation>(0);
        popup_.drawn = {10, 10};
        // The third argument asks for a transition, yet A on an empty stack starts none. Frames
        // are then sized to the usable area the application reports, so (width - 1, 0) is the
        // right edge of the forms' area.
        app().add_modal_form(&a_, false, true);
        const ScreenInfo area = app().get_client_rect();
        size_ = {area.usable_width, area.usable_height};
    }

    // Paints a frame and returns it.
    RenderSurface& paint() {
        frame_.recreate(size_);
        app().paint(frame_);
        return frame_;
    }

    RecordingForm a_{kFormA};
    RecordingForm popup_{kPopup};
    RecordingForm b_{kFormB};
    Size size_;
    RenderSurface frame_;
};

}  // namespace

TEST_F(FormTransition, PushingOntoAnEmptyStackStartsNone) {
    EXPECT_EQ(app().transition(), nullptr);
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
        // Every case adds and removes B on top of A. The pop result must match the push, and a
        // running transition must be a copy of B's animation, not the object itself.
        app().add_modal_form(&b_, false, c.with_transition);
        EXPECT_EQ(app().transition() != nullptr, c.runs) << c.name << " push";
        app().remove_modal_form(&b_, c.with_transition);
        EXPECT_EQ(app().transition() != nullptr, c.runs) << c.name << " pop";
        if (app().transition()) {
            EXPECT_NE(app().transition(), b_.animation.get()) << c.name << ": a clone";
        }
    }
}

TEST_F(FormTransition, PushSlidesTheFormOverTheOldScreenWhichWaits) {
    app().add_modal_form(&b_, false, true);
    const VisibilityAnimation* transition = app().transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->direction, 1);
    EXPECT_EQ(pixel_at(transition->from_surface, 0, 0), kFormA);
    EXPECT_EQ(pixel_at(transition->to_surface, 0, 0), kFormB);
    EXPECT_FALSE(a_.visible);
    EXPECT_TRUE(b_.visible);

    // At 0.1 the application reports it needs a redraw. The frame shows A at the left and B at the
    // right from the saved pictures, and B is neither drawn nor ticked.
    app().tick(0.1);
    EXPECT_TRUE(app().needs_redraw(false));
    RenderSurface& half = paint();
    EXPECT_EQ(pixel_at(half, 0, 0), kFormA);
    EXPECT_EQ(pixel_at(half, size_.width - 1, 0), kFormB);
    EXPECT_EQ(b_.draws, 0);
    EXPECT_TRUE(b_.ticks.empty());
    // An empty key event goes to B even while the slide runs.
    app().on_key(KeyEvent{});
    EXPECT_EQ(b_.keys.size(), 1u) << "input still reaches the top form";

    // 0.1 + 0.11 ends the slide and ticks B once in that same tick.
    app().tick(0.11);
    EXPECT_EQ(app().transition(), nullptr);
    EXPECT_EQ(b_.ticks.size(), 1u) << "ticked in the tick that ends the transition";
    paint();
    EXPECT_EQ(b_.draws, 1);
}

TEST_F(FormTransition, PopHidesTheFormOverTheFormBeneath) {
    app().add_modal_form(&b_, false, false);
    // A pop starts at progress 1.0 and runs backwards. Painting it leaves A's draw count
    // unchanged.
    ASSERT_TRUE(app().remove_modal_form(&b_, true));
    const VisibilityAnimation* transition = app().transition();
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
    app().add_modal_form(&popup_, true, false);
    // Nine paints bring the dim level under the popup to 128. The slide then starts from that
    // screen: the popup inside 10 x 10 and A faded at 128 outside it.
    for (int i = 0; i < 9; ++i) {
        paint();
    }
    ASSERT_EQ(app().dim_level(), 128);
    app().add_modal_form(&b_, false, true);
    const VisibilityAnimation* transition = app().transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(pixel_at(transition->from_surface, 9, 9), kPopup);
    EXPECT_EQ(pixel_at(transition->from_surface, 10, 10), faded(kFormA, 128));
    EXPECT_EQ(app().dim_level(), 256);
    EXPECT_FALSE(popup_.visible);
}

TEST_F(FormTransition, PoppingBackToAPopupRedrawsTheFullScreenFormBeneathIt) {
    app().add_modal_form(&popup_, true, false);
    app().add_modal_form(&b_, false, false);
    // Returning to the popup slides from A drawn alone, and the popup records being shown a second
    // time.
    ASSERT_TRUE(app().remove_modal_form(&b_, true));
    const VisibilityAnimation* transition = app().transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(pixel_at(transition->from_surface, 0, 0), kFormA);
    EXPECT_EQ(popup_.animated, (std::vector<bool>{true, true})) << "pushed, then shown again";
    EXPECT_FALSE(a_.visible);

    // After 0.21 the finished frame is the popup over A faded at 256.
    app().tick(0.21);
    EXPECT_EQ(app().transition(), nullptr);
    RenderSurface& frame = paint();
    EXPECT_EQ(pixel_at(frame, 0, 0), kPopup);
    EXPECT_EQ(pixel_at(frame, 10, 10), faded(kFormA, 256));
}

TEST_F(FormTransition, APopupEndsARunningTransition) {
    app().add_modal_form(&b_, false, true);
    ASSERT_NE(app().transition(), nullptr);
    // A popup pushed mid-slide ends the slide and is animated once.
    app().add_modal_form(&popup_, true, true);
    EXPECT_EQ(app().transition(), nullptr);
    EXPECT_EQ(popup_.animated, std::vector<bool>{true});
}
