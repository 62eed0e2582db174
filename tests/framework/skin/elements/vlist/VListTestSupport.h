#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "tests/support/TempDevice.h"

namespace skin {

namespace vlist_test {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kRowHeight = 50;
constexpr double kDt = 0.01;

// Rows of a fixed height; some may refuse the highlight.
class FakeProvider : public VListItemProvider {
public:
    void on_select(VList*, const int& index) override { chosen.push_back(index); }
    void create_item(std::unique_ptr<ListItem>& out, VList*, int index) override {
        auto row = std::make_unique<ListItem>();
        row->set_design_size(Point{0, row_height(index)});
        row->selectable = selectable(index);
        ++created;
        out = std::move(row);
    }

    std::function<int(int)> row_height = [](int) { return kRowHeight; };
    std::function<bool(int)> selectable = [](int) { return true; };
    std::vector<int> chosen;
    int created{0};
};

// A 480x640 list of 1000 rows of 50 px, driven by ticks of fixed length.
class VListTest : public ::testing::Test {
protected:
    void start(int count = 1000, int border_min = 0) {
        list.scroll_border_min = border_min;
        list.place(kWidth, kHeight);
        list.set_provider(&provider);
        list.reset(count);
        list.tick(kDt);
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            list.tick(kDt);
        }
    }

    static PointerEvent press(int x, int y, int time) { return PointerEvent{x, y, time, 0, true}; }
    static PointerEvent at(int x, int y, int time) { return PointerEvent{x, y, time, 0, false}; }

    // Press at y, move by dy in 50 ms and let go there: a flick whose
    // tracker velocity is -dy * 20 px/s.
    void flick(int y, int dy) {
        list.on_pointer_button(press(100, y, 0));
        list.on_pointer_move(at(100, y + dy, 50));
        list.on_pointer_button(at(100, y + dy, 50));
    }

    void key(KeyCode code, bool down) { list.on_key(KeyEvent{code, down, true}); }

    // Top of the row bound to index, in the list's coordinates.
    int top_of(int index) const {
        int top = static_cast<int>(list.scroll_position());
        for (const auto& row : list.rows()) {
            if (row.node->index == index) {
                return top;
            }
            top += static_cast<int>(row.shown_height);
        }
        ADD_FAILURE() << "row " << index << " is not materialised";
        return 0;
    }

    // The tests speak of the dead zone of a 96 dpi screen (10 px).
    struct LowDensity {
        explicit LowDensity(const TempDevice& device) {
            device.write_file("../device.conf", "dpi = 96\n");
        }
    };

    TempDevice device;
    LowDensity low_density{device};
    FakeProvider provider;
    VList list;
};

}  // namespace vlist_test

}  // namespace skin
