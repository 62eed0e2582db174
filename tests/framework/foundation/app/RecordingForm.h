#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/animation/VisibilityAnimation.h"
#include "framework/foundation/app/FormNode.h"
#include "framework/foundation/core/Size.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// A form that records what the stack does to it and fills itself (or the
// top-left corner of the size `drawn`, when set) with one colour when drawn.
class RecordingForm : public FormNode {
public:
    explicit RecordingForm(uint16_t colour = 0x07E0) : colour_(colour) {}

    void place(int width, int height) override { size = {width, height}; }
    void tick(double seconds) override { ticks.push_back(seconds); }
    void draw(Canvas& canvas) override {
        ++draws;
        paint(canvas);
    }
    bool needs_redraw() const override { return dirty; }
    // What it fills itself with from the next draw on.
    void set_colour(uint16_t colour) { colour_ = colour; }
    void set_visible(bool shown) override { visible = shown; }
    void set_visible_with_animation(bool shown) override {
        visible = shown;
        animated.push_back(shown);
    }
    const VisibilityAnimation* visibility_animation() const override { return animation.get(); }
    // Like a node's cache: the key colour where the form draws nothing.
    RenderSurface& render_cache() override {
        picture.recreate(size);
        fill_rect(picture, {0, 0}, size, 255, 0, 255, 255);
        paint(picture);
        return picture;
    }
    bool on_pointer_move(const PointerEvent& event) override {
        moves.push_back(event);
        return true;
    }
    bool on_pointer_button(const PointerEvent& event) override {
        buttons.push_back(event);
        return true;
    }
    bool on_key(const KeyEvent& event) override {
        keys.push_back(event);
        return true;
    }
    bool on_text_input(const WString& text) override {
        texts.push_back(text);
        return true;
    }

    Size size;
    Size drawn;
    bool dirty{false};
    bool visible{false};
    int draws{0};
    std::vector<double> ticks;
    std::vector<PointerEvent> moves;
    std::vector<PointerEvent> buttons;
    std::vector<KeyEvent> keys;
    std::vector<WString> texts;
    std::vector<bool> animated;
    std::unique_ptr<VisibilityAnimation> animation;
    RenderSurface picture;

private:
    void paint(const Canvas& canvas) const {
        const Size area = drawn.width > 0 ? drawn : size;
        fill_rect(canvas, {0, 0}, area, (colour_ >> 8) & 0xF8, (colour_ >> 3) & 0xFC,
                  (colour_ << 3) & 0xF8, 255);
    }

    uint16_t colour_;
};

}  // namespace foundation
