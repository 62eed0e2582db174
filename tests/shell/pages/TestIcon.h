#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/platform/display/Surface.h"
#include "shell/PanemoNamespace.h"
#include "shell/pages/PageItem.h"

namespace panemo {

// A page item of one colour for the icon pages' tests and benchmark: a
// picture drawn over its whole cell (spill pixels beyond it on every side,
// to show the clipping), a delete corner that edit mode shows, a record of
// its page and name, and a log of the pointer events it hears.
class TestIcon : public PageItem {
public:
    // The delete child: a square in the icon's top-left corner.
    static constexpr int kDeleteSide = 12;

    explicit TestIcon(std::u16string icon_name, uint16_t colour = 0x001F, int spill = 0)
        : name(std::move(icon_name)), spill_(spill) {
        auto surface = platform::create_surface(8, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                surface->row(y)[x] = colour;
            }
        }
        picture_ = make_picture(std::move(surface));
    }

    bool save(ByteWriter& writer, int page) override {
        return !fail_save && write_int(writer, page, 4) && write_string(writer, name);
    }
    void set_edit_mode(bool on) override { edit = on; }
    void set_bottom_visible(bool visible) override { bottom = visible; }
    bool hit_delete(Point point) override {
        return edit && deletable && point.x >= 0 && point.y >= 0 && point.x < kDeleteSide &&
               point.y < kDeleteSide;
    }

    bool on_pointer_button(const PointerEvent& event) override {
        if (event.cancelled) {
            note("cancel");
        } else {
            note((event.pressed ? "press " : "release ") + at(event));
        }
        return true;
    }
    bool on_pointer_move(const PointerEvent& event) override {
        note("move " + at(event));
        return true;
    }

    void draw_content(const Canvas& canvas, Point origin) override {
        picture_.draw(canvas, origin - Point{spill_, spill_},
                      Size{width + 2 * spill_, height + 2 * spill_}, copy_);
    }

    std::u16string name;
    bool edit{false};
    bool bottom{true};
    bool fail_save{false};
    // What it heard, "; " between events, while log_events is set.
    std::string events;
    bool log_events{true};

private:
    static std::string at(const PointerEvent& event) {
        return std::to_string(event.x) + "," + std::to_string(event.y);
    }
    void note(const std::string& entry) {
        if (log_events) {
            events += (events.empty() ? "" : "; ") + entry;
        }
    }

    int spill_;
    Picture picture_;
    CopyOp copy_;
};

}  // namespace panemo
