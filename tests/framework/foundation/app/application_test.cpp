#include <gtest/gtest.h>

#include "framework/foundation/animation/SlideAnimation.h"
#include "tests/framework/foundation/app/AppFixture.h"

namespace foundation {

namespace {

constexpr uint16_t kFormA = 0x07E0;
constexpr uint16_t kFormB = 0x001F;

}  // namespace

// The stack's own transitions are tested in form_stack_test.cpp; the
// application draws frames while one runs and gives the top form the input.
TEST_F(AppTest, WhileATransitionRunsFramesAreDrawnAndTheTopFormGetsTheInput) {
    RecordingForm a(kFormA);
    RecordingForm b(kFormB);
    a.animation = std::make_unique<SlideAnimation>(0);
    b.animation = std::make_unique<SlideAnimation>(0);
    app().add_modal_form(&a, false, true);
    app().add_modal_form(&b, false, true);
    ASSERT_NE(app().transition(), nullptr);
    const ScreenInfo area = app().get_client_rect();
    RenderSurface frame(Size{area.usable_width, area.usable_height});
    app().paint(frame);
    ASSERT_FALSE(app().needs_redraw(false)) << "the frame was drawn";

    app().tick(0.1);
    EXPECT_TRUE(app().needs_redraw(false));
    app().on_key(KeyEvent{});
    EXPECT_EQ(b.keys.size(), 1u) << "input still reaches the top form";
}

}  // namespace foundation
