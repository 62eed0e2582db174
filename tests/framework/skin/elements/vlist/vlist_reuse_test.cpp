// Rows that leave the view are kept and bound again to the rows that come
// in, when the provider reuses rows: scrolling then makes no row, and
// allocates nothing, once a screenful exists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "tests/framework/skin/elements/vlist/VListTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace skin {

using namespace vlist_test;

namespace {

// Two kinds of row, each showing the index it was bound to last.
class EvenRow : public ListItem {
public:
    void bind(VList*, const int& row, bool fresh) override {
        shown = row;
        fresh_binds += fresh ? 1 : 0;
    }
    int shown{-1};
    int fresh_binds{0};
};
class OddRow : public EvenRow {};

// Even rows and odd rows of their own classes; reuses rows when asked to.
class ReusingProvider : public FakeProvider {
public:
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override {
        std::unique_ptr<EvenRow> row;
        if (reuse) {
            row = index % 2 == 0 ? list->reuse_row<EvenRow>() : list->reuse_row<OddRow>();
        }
        if (row) {
            ++reused;
        } else {
            row = index % 2 == 0 ? std::make_unique<EvenRow>() : std::make_unique<OddRow>();
            row->set_design_size(Point{0, row_height(index)});
            ++created;
        }
        out = std::move(row);
    }
    bool reuses_rows() const override { return reuse; }

    bool reuse{true};
    int reused{0};
};

class VListReuseTest : public VListTest {
protected:
    void SetUp() override {
        list.place(kWidth, kHeight);
        list.set_provider(&rows);
        list.reset(1000);
        frame();
    }

    void frame() {
        list.tick(kDt);
        list.draw(surface, Point{0, 0});
    }

    // Flicks toward the end and runs frames until the list rests.
    void fling_down() {
        flick(600, -150);
        for (int i = 0; i < 400 && list.velocity() != 0.0; ++i) {
            frame();
        }
    }

    // Every row shows its own index and is of its index's class.
    void expect_rows_bound() {
        for (const auto& row : list.rows()) {
            const auto& shown = static_cast<const EvenRow&>(*row.node);
            EXPECT_EQ(shown.shown, row.node->index);
            EXPECT_EQ(dynamic_cast<const OddRow*>(row.node.get()) != nullptr,
                      row.node->index % 2 == 1)
                << "row " << row.node->index;
        }
    }

    ReusingProvider rows;
    RenderSurface surface{Size{kWidth, kHeight}};
};

}  // namespace

TEST_F(VListReuseTest, AFlingBindsTheRowsThatLeftToTheRowsThatCome) {
    const int first_screen = rows.created;
    ASSERT_EQ(first_screen, 13);
    fling_down();
    ASSERT_GT(list.row_above(), 20);
    // A row or two more than a screenful: those that come in before others
    // leave.
    EXPECT_LE(rows.created, first_screen + 2);
    EXPECT_GT(rows.reused, 10);
    expect_rows_bound();
    for (const auto& row : list.rows()) {
        EXPECT_LE(static_cast<const EvenRow&>(*row.node).fresh_binds, 1);
    }
}

TEST_F(VListReuseTest, FramesAllocateNothingOnceAScreenfulAndItsSparesExist) {
    fling_down();
    size_t allocations = 0;
    int frames = 0;
    // Up, down and up again: rows leave at either end.
    for (const int dy : {150, -150, 150}) {
        flick(dy > 0 ? 100 : 600, dy);
        while (list.velocity() != 0.0 && frames < 2000) {
            const AllocationCounter counter;
            frame();
            allocations += counter.count();
            ++frames;
        }
    }
    EXPECT_GT(frames, 200);
    EXPECT_EQ(allocations, 0u);
    expect_rows_bound();
}

TEST_F(VListReuseTest, RowsStayBoundToTheirOwnIndexWhileRowsAreRemovedAndInserted) {
    fling_down();
    const int middle = list.row_above() + 5;
    list.remove_item(middle);
    list.remove_item(middle + 1);
    for (int i = 0; i < 100; ++i) {
        frame();
    }
    fling_down();
    flick(100, 150);
    for (int i = 0; i < 400 && list.velocity() != 0.0; ++i) {
        frame();
    }
    expect_rows_bound();
}

TEST_F(VListReuseTest, AResetKeepsTheRowsForTheNewContent) {
    const int made = rows.created;
    list.reset(500);
    frame();
    EXPECT_EQ(rows.created, made);
    expect_rows_bound();
}

// Rows made for another provider, or from a skin loaded before, are never
// handed out; a provider that does not reuse rows has them destroyed.
TEST_F(VListReuseTest, KeptRowsGoWithTheirProviderAndTheirSkin) {
    list.reset(1000);
    ASSERT_GT(list.spare_rows(), 0u);
    ReusingProvider other;
    list.set_provider(&other);
    EXPECT_EQ(list.spare_rows(), 0u);
    list.reset(1000);
    frame();
    EXPECT_EQ(other.reused, 0);

    other.reuse = false;
    list.reset(1000);
    EXPECT_EQ(list.spare_rows(), 0u);
    fling_down();
    EXPECT_EQ(list.spare_rows(), 0u);
    EXPECT_GT(other.created, 30);
}

TEST_F(VListReuseTest, NoMoreRowsAreKeptThanAScreenfulAndSome) {
    for (int i = 0; i < 5; ++i) {
        fling_down();
        ASSERT_LE(list.spare_rows(), list.rows().size() + VList::kRefillMargin + 2);
    }
}

// A row pressed when it scrolled away comes back without its pressed look.
TEST_F(VListReuseTest, ARowReusedAfterAPressShowsNoPress) {
    struct StateRow : public ListItem {
        StateRow() {
            for (const char16_t* id : {u"#vlist_normal", u"#vlist_pressed", u"#vlist_selected"}) {
                auto child = std::make_unique<Node>();
                child->id = id;
                insert_child(std::move(child), static_cast<int>(children.size()));
            }
            set_design_size(Point{0, kRowHeight});
        }
        bool pressed_look() const { return find_child(u"#vlist_pressed")->visible; }
    };
    struct StateRows : public ReusingProvider {
        void create_item(std::unique_ptr<ListItem>& out, VList* list, int) override {
            std::unique_ptr<StateRow> row = list->reuse_row<StateRow>();
            if (!row) {
                row = std::make_unique<StateRow>();
                ++created;
            }
            out = std::move(row);
        }
    } state_rows;
    VList skinned;
    skinned.place(kWidth, kHeight);
    skinned.set_provider(&state_rows);
    skinned.reset(1000);
    skinned.tick(kDt);
    skinned.on_pointer_button(press(100, 25, 0));
    ASSERT_TRUE(static_cast<const StateRow&>(*skinned.rows()[0].node).pressed_look());
    // The finger drags the row out of the view at the top; the rows that
    // come in at the bottom are the ones that left.
    for (int step = 1; step <= 10; ++step) {
        skinned.on_pointer_move(at(100, 25 - 60 * step, 30 * step));
        skinned.tick(kDt);
    }
    skinned.on_pointer_button(at(100, -575, 300));
    for (int i = 0; i < 300; ++i) {
        skinned.tick(kDt);
    }
    ASSERT_GT(skinned.row_above(), 5);
    EXPECT_LE(state_rows.created, 15);
    for (const auto& row : skinned.rows()) {
        EXPECT_FALSE(static_cast<const StateRow&>(*row.node).pressed_look())
            << "row " << row.node->index;
    }
}

namespace {

struct FreshFlingCase {
    const char* what;
    bool reuse;
    // From the last row toward the first; else from the first toward the last.
    bool from_end;
    int row_height;
};

// Rows of 40 px: a screenful of 16 rows fills its vector, and a fling shows
// a 17th; rows of 10 px: a screenful is more than the room a list makes
// before it has rows.
class VListFreshFlingTest : public VListReuseTest,
                            public ::testing::WithParamInterface<FreshFlingCase> {
protected:
    void SetUp() override {
        rows.row_height = [](int) { return GetParam().row_height; };
        rows.reuse = GetParam().reuse;
        VListReuseTest::SetUp();
        if (GetParam().from_end) {
            list.scroll_to(999);
            frame();
        }
    }
};

const FreshFlingCase kFreshFlings[] = {
    {"RowsKeptTowardTheEnd", true, false, 40},
    {"RowsKeptTowardTheStart", true, true, 40},
    {"RowsMadeTowardTheEnd", false, false, 40},
    {"RowsMadeTowardTheStart", false, true, 40},
    {"SmallRowsKeptTowardTheEnd", true, false, 10},
    {"SmallRowsMadeTowardTheStart", false, true, 10},
};

}  // namespace

// The first screenful drawn and the tick after it run, a fresh list flung
// past its first screenful makes no row in any frame when it keeps its rows,
// so allocates nothing; whether or not it does, no frame grows its rows.
TEST_P(VListFreshFlingTest, NoFrameOfTheFirstFlingMakesARowOrGrowsTheRows) {
    const bool toward_end = !GetParam().from_end;
    ASSERT_EQ(list.rows().size(), static_cast<size_t>(kHeight / GetParam().row_height));
    frame();
    const int made = rows.created;
    const size_t room = list.rows().capacity();
    size_t allocations = 0;
    int frames = 0;
    for (int flick_count = 0; flick_count < 3; ++flick_count) {
        flick(toward_end ? 600 : 100, toward_end ? -150 : 150);
        while (list.velocity() != 0.0 && frames < 2000) {
            const AllocationCounter counter;
            frame();
            allocations += counter.count();
            ++frames;
            ASSERT_EQ(list.rows().capacity(), room) << "frame " << frames;
        }
    }
    ASSERT_GT(frames, 100);
    if (toward_end) {
        EXPECT_GT(list.row_above(), 40);
    } else {
        EXPECT_LT(list.row_after(), 960);
    }
    if (GetParam().reuse) {
        EXPECT_EQ(rows.created, made);
        EXPECT_EQ(allocations, 0u);
        expect_rows_bound();
    }
}

INSTANTIATE_TEST_SUITE_P(Flings, VListFreshFlingTest, ::testing::ValuesIn(kFreshFlings),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace skin
