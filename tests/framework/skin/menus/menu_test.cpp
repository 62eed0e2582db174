/*
 * Tests SoftkeyMenu against a small skin the fixture builds: a "Menu" section whose panel pops in
 * with a caption, a vlist and a cancel button, and row sections sharing #text, separator and
 * checked children, with disabled, cancel-row and button-bar variants. RecordingOwner supplies
 * each level's rows and records every fill_menu call. The tests read the names the menu asked for:
 * the root on open, a deeper level or refresh on select, a command, or an empty name on cancel.
 * The menu is built lazily after the skin is loaded. Tests drive it directly through open,
 * on_select and on_key, or through the application's ticks and pointer events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/menus/MenuRow.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/tree/Binding.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "tests/framework/skin/menus/MenuTestSupport.h"

namespace skin {

using menu_test::item;
using menu_test::RecordingOwner;

namespace {

class MenuTest : public menu_test::MenuSkinTest {
protected:
    MenuTest() {
        app().add_modal_form(&screen_, false, false);
        SkinNode panel = node(u"", u"panel",
                              {sized(node(u"text", u"caption"), 20), node(u"vlist", u"vlist"),
                               sized(node(u"button", u"cancel"), 20)});
        // The "pop" animation is what makes panel()->animation run whenever a level shows with a
        // transition.
        panel.strings.push_back({u"visibility_animation", str(u"pop")});
        add_section(u"Menu", node(u"", u"", {panel}));
        // Every row section is 20 high, which the pointer tests rely on: row i's middle lies at
        // the list's y plus scroll plus i*20+10.
        add_section(u"MenuElement", row({}));
        add_section(u"MenuElementDisabled", row({node(u"", u"disabled")}));
        add_section(u"MenuElementCancel", row({node(u"", u"cancel_row")}));
        std::vector<SkinNode> buttons;
        // Each button's text is its id plus " text", so a click on Help reports the caption "Help
        // text".
        for (const char16_t* id : {u"About", u"Help", u"Minimize", u"Exit"}) {
            SkinNode button = node(u"button", id);
            button.strings.push_back({u"text", str(std::u16string(id) + u" text")});
            buttons.push_back(button);
        }
        add_section(u"MenuElement4Buttons", row(buttons));
        // A three-button bar; RowsShowTheirItem shows it stays a selectable row with its own text,
        // unlike the four-button bar.
        add_section(u"MenuElementThree", row({buttons[0], buttons[1], buttons[2]}));
    }

    // All row variants share the same base ids so a test can probe any row alike; extra adds the
    // variant's marker node or buttons.
    SkinNode row(std::vector<SkinNode> extra) {
        std::vector<SkinNode> children = {node(u"text", u"#text"), node(u"", u"separator"),
                                          node(u"", u"checked")};
        children.insert(children.end(), extra.begin(), extra.end());
        return sized(node(u"", u"", children), 20);
    }

    // Built on first use so load_skin sees every add_section a test made first; context_'s address
    // is what the owner receives as context.
    SoftkeyMenu& menu() {
        if (!menu_) {
            load_skin();
            menu_.emplace(&context_, properties, &owner_, u"Menu", u"MenuElement");
        }
        return *menu_;
    }

    // The row the menu makes for index, bound as the list would.
    std::unique_ptr<ListItem> bound_row(int index) {
        std::unique_ptr<ListItem> out;
        menu().create_item(out, menu().list(), index);
        EXPECT_TRUE(out);
        // The index is set before bind, as the list does, so the row shows that item.
        out->index = index;
        out->bind(menu().list(), index, true);
        return out;
    }

    static WString text_of(const Node& root, const WString& id) {
        const Text* text = nullptr;
        return find_child_as(text, root, id) ? text->text : u"<none>";
    }
    static bool shown(const Node& root, const WString& id) {
        const Node* found = root.find_child(id);
        return found && found->visible;
    }
    // True only while the menu itself is the top form; it dereferences menu_, so it is used after
    // menu() has built it.
    bool on_stack() const { return app_->top_form() == &*menu_; }
    std::vector<WString> called_names() const {
        std::vector<WString> names;
        for (const auto& call : owner_.calls) {
            names.push_back(call.name);
        }
        return names;
    }

    // Its value is never read; only its address is checked as the context the owner is given.
    int context_{0};
    RecordingOwner owner_;
    RecordingForm screen_;
    std::optional<SoftkeyMenu> menu_;
};

}  // namespace

TEST_F(MenuTest, RootLevelOpensAsPopupWithItsCaption) {
    properties.entries[u"Main"] = u"Main menu";
    owner_.levels[u"Main"] = {item(u"Open"), item(u"Tick")};
    menu().open(u"Main", u"", true);

    // One owner call on open, with the caption looked up in the properties' entries for "Main".
    ASSERT_EQ(owner_.calls.size(), 1u);
    EXPECT_EQ(owner_.calls[0].context, &context_);
    EXPECT_EQ(owner_.calls[0].name, u"Main");
    EXPECT_EQ(owner_.calls[0].caption, u"Main menu");
    EXPECT_TRUE(on_stack());
    EXPECT_FALSE(screen_.visible) << "a popup hides the screen beneath";
    EXPECT_EQ(menu().list()->count(), 2);
    EXPECT_EQ(text_of(menu(), u"caption"), u"Main menu");
    EXPECT_TRUE(menu().panel()->visible);
    EXPECT_TRUE(menu().panel()->animation->running()) << "the panel shows with its transition";

    // On reopen the given caption "Given" goes to the owner, while the shown caption is the one
    // the owner writes back.
    owner_.captions[u"Main"] = u"Rewritten";
    menu().open(u"Main", u"Given", true);
    EXPECT_EQ(owner_.calls[1].caption, u"Given");
    EXPECT_EQ(text_of(menu(), u"caption"), u"Rewritten");
    EXPECT_EQ(app().form_count(), 2u) << "opening the root again does not push twice";
}

TEST_F(MenuTest, LevelsCommandsAndInPlaceRefresh) {
    owner_.levels[u"Main"] = {item(u"Sub"), item(u"Tick"), item(u"Run")};
    owner_.levels[u"Sub"] = {item(u"A"), item(u"B")};
    // Tick's level repeats Main's names with row 1 checked, so choosing Tick counts as a refresh
    // of the same level.
    owner_.levels[u"Tick"] = owner_.levels[u"Main"];
    owner_.levels[u"Tick"][1].checked = true;
    menu().open(u"Main", u"", true);
    // Letting the pop transition finish means a running animation later marks a new transition.
    app().tick(1.0);  // the panel's transition ends
    ASSERT_FALSE(menu().panel()->animation->running());

    menu().on_select(menu().list(), 1);  // "Tick": the same names come back
    EXPECT_TRUE(on_stack());
    EXPECT_TRUE(menu().items()[1].checked);
    EXPECT_FALSE(menu().panel()->animation->running()) << "refreshed in place, no transition";
    EXPECT_EQ(owner_.calls.back().caption, u"Tick") << "the caption is the row's name";

    menu().on_select(menu().list(), 0);  // "Sub": a deeper level replaces the rows
    EXPECT_EQ(menu().items().size(), 2u);
    EXPECT_EQ(menu().list()->count(), 2);
    EXPECT_TRUE(menu().panel()->animation->running());
    EXPECT_TRUE(on_stack());

    // B has no level of its own, so it is a command and the popup closes.
    menu().on_select(menu().list(), 1);  // "B" is a command: the popup closes
    EXPECT_EQ(called_names(), (std::vector<WString>{u"Main", u"Tick", u"Sub", u"B"}));
    EXPECT_EQ(app().top_form(), &screen_);
    EXPECT_TRUE(screen_.visible);
}

// With no rows for Main, open pushes nothing and only the screen stays on the stack.
TEST_F(MenuTest, AnOwnerWithoutRowsForTheRootShowsNothing) {
    menu().open(u"Main", u"", true);
    EXPECT_EQ(app().form_count(), 1u);
    EXPECT_EQ(app().top_form(), &screen_);
}

TEST_F(MenuTest, DisabledRowsCannotBeChosen) {
    owner_.levels[u"Main"] = {item(u"Off"), item(u"On")};
    owner_.levels[u"Main"][0].enabled = false;
    menu().open(u"Main", u"", true);
    menu().on_select(menu().list(), 0);
    // Index 7 lies past the two rows and is ignored like the disabled row: no owner call, and the
    // menu stays open.
    menu().on_select(menu().list(), 7);  // past the end
    EXPECT_EQ(called_names(), std::vector<WString>{u"Main"});
    EXPECT_TRUE(on_stack());
}

TEST_F(MenuTest, CancelTellsTheOwnerAndCloses) {
    struct Case {
        const char* name;
        bool by_key;
    };
    const Case cases[] = {{"Backspace", true}, {"the cancel button", false}};
    owner_.levels[u"Main"] = {item(u"A")};
    for (const Case& c : cases) {
        // Cleared per case, so two calls means the root's fill plus the cancel call.
        owner_.calls.clear();
        menu().open(u"Main", u"", true);
        if (c.by_key) {
            EXPECT_TRUE(menu().on_key(KeyEvent{KeyCode::Backspace, true, true})) << c.name;
        } else {
            Button* cancel = nullptr;
            ASSERT_TRUE(find_child_as(cancel, menu(), u"cancel"));
            cancel->button_listener->on_click(cancel, ClickEvent{});
        }
        ASSERT_EQ(owner_.calls.size(), 2u) << c.name;
        // Cancel reaches the owner as an empty name with an empty caption.
        EXPECT_EQ(owner_.calls[1].name, u"") << c.name;
        EXPECT_EQ(owner_.calls[1].caption, u"") << c.name;
        EXPECT_EQ(app().top_form(), &screen_) << c.name;
    }
    owner_.calls.clear();
    menu().open(u"Main", u"", true);
    // Up goes to the list and moves its highlight; the owner is not called again.
    menu().on_key(KeyEvent{KeyCode::Up, true, true});  // the list's highlight
    EXPECT_EQ(owner_.calls.size(), 1u) << "other keys do not cancel";
    EXPECT_TRUE(on_stack());
}

TEST_F(MenuTest, RowsShowTheirItem) {
    struct Case {
        const char* name;
        MenuItem item;
        const char16_t* text;
        bool separator, checked, disabled_section, selectable;
    };
    // Per the table, a row shows its item's own text first; without one it shows the translation
    // of its name from the properties, else the name itself.
    MenuItem plain = item(u"Open", u"Open now");
    MenuItem translated = item(u"Known");
    MenuItem untranslated = item(u"Unknown");
    MenuItem decorated = item(u"Deco", u"Deco");
    decorated.separator = decorated.checked = true;
    MenuItem disabled = item(u"Off", u"Off");
    disabled.enabled = false;
    // The bar's text "ignored" is never drawn: its #text stays empty and the row cannot be
    // selected.
    MenuItem bar = item(u"Magic4Buttons", u"ignored");
    bar.kind = u"MenuElement4Buttons";
    MenuItem three = item(u"Three", u"Three");
    three.kind = u"MenuElementThree";
    const Case cases[] = {
        {"its own text", plain, u"Open now", false, false, false, true},
        {"the translation of its name", translated, u"Known text", false, false, false, true},
        {"a missing translation shows the name", untranslated, u"Unknown", false, false, false,
         true},
        {"separator and check", decorated, u"Deco", true, true, false, true},
        {"a disabled row loads the Disabled section", disabled, u"Off", false, false, true, true},
        {"the button bar keeps its texts and is skipped", bar, u"", false, false, false, false},
        {"three buttons are still a choice", three, u"Three", false, false, false, true},
    };
    // Only "Known" gets a translation, so "Unknown" falls back to its name.
    properties.entries[u"Known"] = u"Known text";
    for (const Case& c : cases) {
        owner_.levels[u"Main"] = {c.item};
        menu().open(u"Main", u"", true);
        const std::unique_ptr<ListItem> row = bound_row(0);
        EXPECT_EQ(text_of(*row, u"#text"), c.text) << c.name;
        EXPECT_EQ(shown(*row, u"separator"), c.separator) << c.name;
        EXPECT_EQ(shown(*row, u"checked"), c.checked) << c.name;
        // The disabled section is the only one with a "disabled" child, so that child's presence
        // shows which section was loaded.
        EXPECT_EQ(row->find_child(u"disabled") != nullptr, c.disabled_section) << c.name;
        EXPECT_EQ(row->selectable, c.selectable) << c.name;
    }
}

TEST_F(MenuTest, RebindingFollowsTheItem) {
    owner_.levels[u"Main"] = {item(u"A", u"A")};
    menu().open(u"Main", u"", true);
    const std::unique_ptr<ListItem> row = bound_row(0);
    owner_.levels[u"Main"][0].checked = true;
    owner_.levels[u"Main"][0].enabled = false;
    // Reopening refills the items; binding the same row again must show the new check and swap in
    // the disabled section.
    menu().open(u"Main", u"", false);
    row->bind(menu().list(), 0, false);
    EXPECT_TRUE(shown(*row, u"checked"));
    EXPECT_NE(row->find_child(u"disabled"), nullptr);
}

// A level's rows come back for the next level and show only its items: a
// row that had a separator, a check, the disabled section or the buttons
// shows what the new item asks for, as a row made for it does.
TEST_F(MenuTest, TheNextLevelReusesTheRowsAndShowsOnlyItsItems) {
    MenuItem decorated = item(u"Deco", u"Deco");
    decorated.separator = decorated.checked = true;
    MenuItem disabled = item(u"Off", u"Off");
    disabled.enabled = false;
    MenuItem bar = item(u"Magic4Buttons", u"ignored");
    bar.kind = u"MenuElement4Buttons";
    // Main has five rows and Sub six, each variant at a different index in each, so every reused
    // row is bound to an item of another kind.
    owner_.levels[u"Main"] = {item(u"Sub", u"Sub"), decorated, disabled, bar, item(u"E", u"E")};
    MenuItem ticked = item(u"T", u"T");
    ticked.checked = true;
    owner_.levels[u"Sub"] = {disabled, item(u"Plain", u"Plain"), ticked,
                             bar,      item(u"Q", u"Q"),         decorated};
    menu().open(u"Main", u"", true);
    app().tick(1.0);
    std::vector<const ListItem*> before;
    for (const auto& row : menu().list()->rows()) {
        before.push_back(row.node.get());
    }
    // Keeps the addresses of Main's row nodes to tell reused rows from new ones after the level
    // changes.
    ASSERT_EQ(before.size(), 5u);
    menu().on_select(menu().list(), 0);
    app().tick(1.0);
    const VList& list = *menu().list();
    ASSERT_EQ(list.rows().size(), 6u);
    size_t reused = 0;
    for (const auto& row : list.rows()) {
        const int index = row.node->index;
        SCOPED_TRACE(index);
        // Adds 1 for a row whose node was one of Main's and 0 for a new one: five reused plus one
        // made gives Sub's six.
        reused += std::count(before.begin(), before.end(), row.node.get());
        // A row freshly made and bound for the same index is the reference each reused row must
        // match.
        const std::unique_ptr<ListItem> fresh = bound_row(index);
        EXPECT_EQ(text_of(*row.node, u"#text"), text_of(*fresh, u"#text"));
        EXPECT_EQ(shown(*row.node, u"separator"), shown(*fresh, u"separator"));
        EXPECT_EQ(shown(*row.node, u"checked"), shown(*fresh, u"checked"));
        EXPECT_EQ(row.node->find_child(u"disabled") != nullptr,
                  fresh->find_child(u"disabled") != nullptr);
        // The About button belongs only to the bar, so its presence tests that bar buttons come
        // and go with the item.
        EXPECT_EQ(row.node->find_child(u"About") != nullptr,
                  fresh->find_child(u"About") != nullptr);
        EXPECT_EQ(row.node->selectable, fresh->selectable);
    }
    EXPECT_EQ(reused, 5u);
}

TEST_F(MenuTest, ButtonBarSendsItsButtonsAsNames) {
    MenuItem bar = item(u"Magic4Buttons");
    bar.kind = u"MenuElement4Buttons";
    owner_.levels[u"Plus"] = {bar, item(u"Add")};
    menu().open(u"Plus", u"", true);
    const std::unique_ptr<ListItem> row = bound_row(0);
    Button* help = nullptr;
    ASSERT_TRUE(find_child_as(help, *row, u"Help"));
    // The bar's Help button reports "Help" as a name with its button text as caption; Plus has no
    // Help level, so the menu closes.
    help->button_listener->on_click(help, ClickEvent{});
    ASSERT_EQ(owner_.calls.size(), 2u);
    EXPECT_EQ(owner_.calls[1].name, u"Help");
    EXPECT_EQ(owner_.calls[1].caption, u"Help text");
    EXPECT_EQ(app().top_form(), &screen_) << "Help is a command here";
}

TEST_F(MenuTest, MissingSkinPartsThrow) {
    load_skin();
    // "Gone" is not a section of the skin, so construction fails with NodeNotFoundInSkin.
    EXPECT_THROW(SoftkeyMenu(&context_, properties, &owner_, u"Gone", u"MenuElement"),
                 kelmon::NodeNotFoundInSkin);
    skin.sections.clear();
    // Menu lacks a panel and Popup lacks a vlist, so both fail with NodeNotFound; Fine has both.
    add_section(u"Menu", node(u"", u"", {node(u"vlist", u"vlist")}));
    add_section(u"Popup", node(u"", u"", {node(u"", u"panel")}));
    add_section(u"Fine", node(u"", u"", {node(u"", u"panel"), node(u"vlist", u"vlist")}));
    load_skin();
    for (const char16_t* section : {u"Menu", u"Popup"}) {
        EXPECT_THROW(SoftkeyMenu(&context_, properties, &owner_, section, u"MenuElement"),
                     kelmon::NodeNotFound);
    }
    // A missing row section does not stop construction or create_item; only bind throws, naming
    // the section.
    SoftkeyMenu fine(&context_, properties, &owner_, u"Fine", u"NoSuchRow");
    owner_.levels[u"Main"] = {item(u"A")};
    fine.open(u"Main", u"", true);
    std::unique_ptr<ListItem> row;
    fine.create_item(row, fine.list(), 0);
    try {
        row->bind(fine.list(), 0, true);
        ADD_FAILURE() << "a missing row section must throw";
    } catch (const kelmon::NodeNotFoundInSkin& missing) {
        EXPECT_EQ(missing.name, u"NoSuchRow");
    }
    fine.close();
}

TEST_F(MenuTest, ADestroyedMenuLeavesTheStack) {
    owner_.levels[u"Main"] = {item(u"A")};
    menu().open(u"Main", u"", true);
    // Destroying the open menu pops it and shows the screen again.
    menu_.reset();
    EXPECT_EQ(app().form_count(), 1u);
    EXPECT_EQ(app().top_form(), &screen_);
    EXPECT_TRUE(screen_.visible);
}

// Through the application and the real list: rows are made in the frame and
// chosen with the pointer.
TEST_F(MenuTest, OnlyAReleaseOverThePressedRowChoosesIt) {
    struct Case {
        const char* name;
        bool cancelled;
        bool chosen;
    };
    const Case cases[] = {{"a release over the row", false, true},
                          {"a cancelled release", true, false}};
    for (int i = 0; i < 8; ++i) {
        // Eight rows Row0 to Row7; WString(1, u'0' + i) builds each one-digit suffix.
        owner_.levels[u"Main"].push_back(MenuItem(u"Row" + WString(1, u'0' + i), u""));
    }
    for (const Case& c : cases) {
        owner_.calls.clear();
        menu().open(u"Main", u"", true);
        app().tick(1.0);
        // The second tick passes no time; after it row 5 is expected to exist.
        app().tick(0.0);
        const ListItem* row = menu().list()->item_at(5);
        ASSERT_NE(row, nullptr) << c.name;
        const int at_y =
            menu().list()->y + static_cast<int>(menu().list()->scroll_position()) + 5 * 20 + 10;
        app().on_pointer_button(PointerEvent{30, at_y, 0, 0, true, false});
        // The release comes 10 ms later at the same point; its last field carries the case's
        // cancelled flag, and only an uncancelled release sends Row5.
        app().on_pointer_button(PointerEvent{30, at_y, 10, 0, false, c.cancelled});
        const std::vector<WString> want =
            c.chosen ? std::vector<WString>{u"Main", u"Row5"} : std::vector<WString>{u"Main"};
        EXPECT_EQ(called_names(), want) << c.name;
        // Closed between cases so the next open pushes the menu afresh.
        menu().close();
    }
}

TEST_F(MenuTest, AMissingRowSectionEndsThroughTheFatalReport) {
    struct Case {
        const char* name;
        bool in_place;  // refreshed in place rather than made by the list's frame
    };
    const Case cases[] = {{"a row made in the frame", false}, {"a row refreshed in place", true}};
    // The application runs a thread; a fresh process is the safe way to die.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        owner_.levels[u"Main"] = {item(u"A"), item(u"B")};
        owner_.levels[u"A"] = owner_.levels[u"Main"];
        // Level A repeats Main, but B's kind names a section the skin lacks.
        owner_.levels[u"A"][1].kind = u"MenuElementGone";
        EXPECT_DEATH(
            {
                if (c.in_place) {
                    menu().open(u"Main", u"", true);
                    app().tick(1.0);
                    // Choosing A returns Main's names, so the level refreshes in place and rebinds
                    // B with the missing section.
                    menu().on_select(menu().list(), 0);
                } else {
                    // Here Main itself holds the bad row, which the list makes during the frame
                    // the tick runs.
                    owner_.levels[u"Main"] = owner_.levels[u"A"];
                    menu().open(u"Main", u"", true);
                    app().tick(1.0);
                }
            },
            "Gluck: no skin section \"MenuElementGone\"")
            << c.name;
    }
}

// Waits for the list to pass presses on to rows the highlight skips: today
// it presses only selectable rows, so the bar's buttons get no pointer.
TEST_F(MenuTest, AButtonOfTheBarClickedInTheListRunsItsCommand) {
    MenuItem bar = item(u"Magic4Buttons");
    bar.kind = u"MenuElement4Buttons";
    // Below the cancel button, which this skin lays over the first row.
    owner_.levels[u"Plus"] = {item(u"Add"), item(u"Remove"), bar};
    menu().open(u"Plus", u"", true);
    app().tick(1.0);
    app().tick(0.0);
    ASSERT_NE(menu().list()->item_at(2), nullptr);
    const int at_y =
        menu().list()->y + static_cast<int>(menu().list()->scroll_position()) + 2 * 20 + 10;
    // The buttons overlap in this skin; the topmost one, "Exit", takes the
    // press. The command closes the menu and the list drops the row.
    app().on_pointer_button(PointerEvent{30, at_y, 0, 0, true, false});
    app().on_pointer_button(PointerEvent{30, at_y, 10, 0, false, false});
    // The owner gets Plus on open and Exit from the topmost button of the bar.
    EXPECT_EQ(called_names(), (std::vector<WString>{u"Plus", u"Exit"}));
    EXPECT_EQ(app().top_form(), &screen_);
}

}  // namespace skin
