/*
 * Tests the recipient picker, FormContacts, over a store the fixture fills. It covers filtering by
 * name word starts and number substrings, the colours of matched letters and kinds, the number
 * button that adds or chooses a typed number, and ticking in multiple choice against choosing and
 * closing in single choice. It also covers the alphabet ruler and its hint, and rows that stay
 * consistent while contacts change underneath. make_form pushes each form onto the stack, children
 * are reached by name, and calls that reach the main screen are recorded in main.calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/platform/state/SystemPower.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Edit.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "sms/recipients/ContactItem.h"
#include "sms/recipients/FormContacts.h"
#include "tests/sms/PickScreenFixture.h"

namespace pellow {

namespace {

class FormContactsTest : public PickScreenFixture {
protected:
    // Four contacts, one with three numbers, and a conversation with a
    // number no contact has; the index in list order.
    void SetUp() override {
        PickScreenFixture::SetUp();
        // Stops when the fixture's setup failed, so contacts are not added to a half-built store.
        if (HasFatalFailure()) {
            return;
        }
        // Contacts are added in an order unlike the sorted one. The message from +15550199 gives a
        // record without a contact, and clearing the current key leaves every record unflagged.
        anna = add_contact(u"Anna", u"Berg",
                           {{kMobile, u"+7 912 345-67-89"},
                            {kHome, u"8 495 123-45-67"},
                            {kBusiness, u"8 800 555-35-35"}});
        boris = add_contact(u"Boris", u"Annenkov", {{kMobile, u"+7 903 111-22-33"}});
        add_contact(u"Joanna", u"Smith", {{kMobile, u"+44 20 7946 0018"}});
        add_contact(u"Dan", u"", {{kMobile, u"+15550101"}});
        receive(u"", u"+15550199", u"hello");
        open().set_current_key(u"");
    }

    // true selects multiple choice, where taps tick; false selects single choice, where a tap
    // chooses and closes.
    std::unique_ptr<FormContacts> make_form(bool multiple) {
        auto form = std::make_unique<FormContacts>(properties, *store, main);
        form->set_mode(multiple);
        app().add_modal_form(form.get(), false, false);
        return form;
    }

    // The rows are read right after this, so setting the edit's text must refilter at once.
    static void type(FormContacts& form, const WString& text) {
        child<Edit>(form, u"edit").set_text(text);
    }

    // The rows as "display text|number".
    static std::vector<std::string> shown(const FormContacts& form) {
        std::vector<std::string> out;
        for (size_t row = 0; row < form.rows().size(); ++row) {
            const ContactRecord* r = form.record_at(static_cast<int>(row));
            out.push_back(r ? platform::utf16_to_utf8(FormContacts::display_text(*r)) + "|" +
                                  platform::utf16_to_utf8(r->number)
                            : "<none>");
        }
        return out;
    }

    // The row item of index, bound as the list binds it.
    std::unique_ptr<ContactItem> item(FormContacts& form, int index) {
        // Builds the row through the form's create_item as the list does, then sets the index and
        // binds it without painting. It fails the test and returns null when no ContactItem comes
        // back.
        VList& list = child<VList>(form, u"list");
        std::unique_ptr<ListItem> out;
        form.create_item(out, &list, index);
        if (!dynamic_cast<ContactItem*>(out.get())) {
            ADD_FAILURE() << "no row " << index;
            return nullptr;
        }
        std::unique_ptr<ContactItem> row(static_cast<ContactItem*>(out.release()));
        row->index = index;
        row->bind(&list, index, true);
        return row;
    }

    // Returns the size of the records when no record has exactly this number.
    size_t position_of(WStringView number) const {
        const auto& records = store->contacts().records();
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].number == number) {
                return i;
            }
        }
        return records.size();
    }

    uint32_t anna = 0;
    uint32_t boris = 0;
};

// The unfiltered rows: the contactless number first, then by display name with the last name
// first. Anna's three numbers follow one another.
const std::vector<std::string> kAll = {
    "+15550199|+15550199",          "Annenkov Boris|+7 903 111-22-33", "Berg Anna|+7 912 345-67-89",
    "Berg Anna|8 495 123-45-67",    "Berg Anna|8 800 555-35-35",       "Dan|+15550101",
    "Smith Joanna|+44 20 7946 0018"};

TEST_F(FormContactsTest, FilterFindsWordStartsInNamesAndAnyPartOfNumbers) {
    auto form = make_form(true);
    ASSERT_EQ(shown(*form), kAll);
    struct Case {
        const char16_t* filter;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // "Joanna" holds the letters only inside the word.
        {u"ann", {kAll[1], kAll[2], kAll[3], kAll[4]}},
        {u"smith jo", {kAll[6]}},
        {u"jo", {kAll[6]}},
        // Names are compared in lower case, the filter as typed.
        {u"Ann", {}},
        {u"Berg", {}},
        {u"345", {kAll[2]}},
        {u"555", {kAll[0], kAll[4], kAll[5]}},
        {u"+1", {kAll[0], kAll[5]}},
        {u"", kAll},
    };
    for (const Case& c : cases) {
        type(*form, c.filter);
        EXPECT_EQ(shown(*form), c.rows) << platform::utf16_to_utf8(c.filter);
        // The list's count follows the rows.
        EXPECT_EQ(child<VList>(*form, u"list").count(), static_cast<int>(c.rows.size()));
    }
}

TEST_F(FormContactsTest, FilteredLettersAndKindsShowInTheirColours) {
    auto form = make_form(true);
    // Both colours come from the skin and must differ, or the runs could not tell matched letters
    // from the kind text.
    const Color filtered =
        properties.get_color(properties.find_section(u"filtered_color"), u"color", Color{});
    const Color kind =
        properties.get_color(properties.find_section(u"type_color"), u"color", Color{});
    ASSERT_NE(filtered, kind);
    type(*form, u"ann");
    auto annenkov = item(*form, 0);
    // Brackets mark the runs drawn in the colour given.
    EXPECT_EQ(runs_of(child<RichText>(*annenkov, u"title"), filtered), "[Ann]enkov Boris");
    auto berg = item(*form, 1);
    EXPECT_EQ(runs_of(child<RichText>(*berg, u"title"), filtered), "Berg [Ann]a");
    EXPECT_EQ(runs_of(child<RichText>(*berg, u"number"), kind), "+7 912 345-67-89[ mobile]");

    type(*form, u"555");
    // A number without a name is the title, with the filter's first match.
    auto stranger = item(*form, 0);
    EXPECT_EQ(runs_of(child<RichText>(*stranger, u"title"), filtered), "+1[555]0199");
    EXPECT_FALSE(child<RichText>(*stranger, u"number").visible);
}

TEST_F(FormContactsTest, NumberButtonOfTheModeShowsForPhoneNumbersOnly) {
    struct Case {
        const char16_t* filter;
        bool shown;
    };
    // Only digits, spaces, + and - count as a typed phone number. A letter or parentheses hide the
    // button, and so does an empty filter.
    const Case cases[] = {
        {u"+7 912", true}, {u"8-800 555", true}, {u"555", true}, {u"55a", false},
        {u"(495)", false}, {u"ann", false},      {u"", false},
    };
    for (const bool multiple : {true, false}) {
        auto form = make_form(multiple);
        // Each mode has its own button, and the other mode's button never shows.
        Button& mine = child<Button>(*form, multiple ? u"btnAdd" : u"btnWrite");
        Button& other = child<Button>(*form, multiple ? u"btnWrite" : u"btnAdd");
        EXPECT_EQ(form->number_button(), &mine);
        for (const Case& c : cases) {
            type(*form, c.filter);
            EXPECT_EQ(mine.visible, c.shown) << platform::utf16_to_utf8(c.filter);
            EXPECT_FALSE(other.visible) << platform::utf16_to_utf8(c.filter);
        }
        // The form leaves the stack before the next mode makes its own.
        app().remove_modal_form(form.get(), false);
    }
}

TEST_F(FormContactsTest, NumberButtonInSingleChoiceHandsTheNumberOver) {
    auto form = make_form(false);
    type(*form, u"+1 555 0123");
    // The typed number goes to the main screen as a choice and the picker closes, leaving no form.
    form->on_click(form->number_button(), ClickEvent{});
    EXPECT_EQ(main.calls, std::vector<std::string>{"choose_contact +1 555 0123"});
    EXPECT_EQ(app().form_count(), 0u);
}

TEST_F(FormContactsTest, NumberButtonInMultipleChoiceAddsARecipient) {
    auto form = make_form(true);
    type(*form, u"+1 555 0123");
    form->on_click(form->number_button(), ClickEvent{});
    // In multiple choice the main screen hears nothing; the number becomes a flagged record while
    // the filter clears and the button hides.
    EXPECT_TRUE(main.calls.empty());
    EXPECT_EQ(child<Edit>(*form, u"edit").get_text(), u"");
    EXPECT_FALSE(form->number_button()->visible);
    const std::vector<ContactRecord> flagged = store->flagged_contacts();
    ASSERT_EQ(flagged.size(), 1u);
    EXPECT_EQ(flagged[0].number, u"+1 555 0123");
    // Sorted with the chosen first, and the rows follow.
    EXPECT_EQ(shown(*form).front(), "+1 555 0123|+1 555 0123");
    // One row more than kAll: the new record.
    EXPECT_EQ(form->rows().size(), kAll.size() + 1);
}

TEST_F(FormContactsTest, OpenConversationsPartyStaysTickedOthersToggle) {
    // Dan's number becomes the current conversation before the form opens.
    store->set_current_key(store->contacts().records()[position_of(u"+15550101")].key);
    auto form = make_form(true);
    // The open conversation's party comes first, flagged.
    ASSERT_EQ(shown(*form).front(), "Dan|+15550101");
    auto dan = item(*form, 0);
    // The current party shows as active, with the checkbox place but no checkbox.
    EXPECT_TRUE(child<Node>(*dan, u"active").visible);
    EXPECT_FALSE(child<Node>(*dan, u"checkbox").visible);
    EXPECT_TRUE(child<Node>(*dan, u"checkbox_place").visible);

    VList& list = child<VList>(*form, u"list");
    // Selecting the current party leaves its flag set, while row 1 toggles its flag on each tap.
    form->on_select(&list, 0);
    EXPECT_TRUE(store->contacts().records()[position_of(u"+15550101")].flag);
    form->on_select(&list, 1);
    EXPECT_TRUE(form->record_at(1)->flag);
    EXPECT_TRUE(child<Node>(*item(*form, 1), u"checkbox").visible);
    form->on_select(&list, 1);
    EXPECT_FALSE(form->record_at(1)->flag);
    EXPECT_FALSE(child<Node>(*item(*form, 1), u"checkbox").visible);
    EXPECT_TRUE(main.calls.empty());
}

TEST_F(FormContactsTest, SingleChoiceTapChoosesAndCloses) {
    auto form = make_form(false);
    // Single choice shows neither the checkbox place nor the active mark, and a tap on row 1
    // chooses Boris's number and closes.
    auto row = item(*form, 1);
    EXPECT_FALSE(child<Node>(*row, u"checkbox_place").visible);
    EXPECT_FALSE(child<Node>(*row, u"active").visible);
    form->on_select(&child<VList>(*form, u"list"), 1);
    EXPECT_EQ(main.calls, std::vector<std::string>{"choose_contact +7 903 111-22-33"});
    EXPECT_EQ(app().form_count(), 0u);
}

TEST_F(FormContactsTest, ContactWithThreeNumbersShowsItsNameOnce) {
    auto form = make_form(true);
    std::vector<bool> titles;
    // Rows 2 to 4 are Anna's three numbers and row 5 is Dan's. Only the first of Anna's rows shows
    // a title, while every row shows its number.
    for (int row = 2; row <= 5; ++row) {
        auto contact = item(*form, row);
        titles.push_back(child<RichText>(*contact, u"title").visible);
        EXPECT_TRUE(child<RichText>(*contact, u"number").visible) << row;
    }
    EXPECT_EQ(titles, (std::vector<bool>{true, false, false, true}));
}

TEST_F(FormContactsTest, RulerLettersAndHint) {
    auto form = make_form(true);
    // One letter for each first letter of the shown rows, with + for the contactless number.
    EXPECT_EQ(form->ruler().all_letters(), (std::vector<WString>{u"+", u"A", u"B", u"D", u"S"}));
    type(*form, u"555");
    // Filtering by 555 leaves the contactless number, Anna's business number under B, and Dan.
    EXPECT_EQ(form->ruler().all_letters(), (std::vector<WString>{u"+", u"B", u"D"}));

    Node& hint = child<Node>(*form, u"hint");
    EXPECT_FALSE(hint.visible);
    // A choice whose flags are true shows the hint with its letter, and one whose flags are false
    // hides it.
    form->on_letter(&form->ruler(), RulerChoice{2, u"D", true, true});
    EXPECT_TRUE(hint.visible);
    EXPECT_EQ(child<Text>(hint, u"#text").text, u"D");
    form->on_letter(&form->ruler(), RulerChoice{2, u"D", false, false});
    EXPECT_FALSE(hint.visible);
}

// A name that begins beyond U+FFFF (an emoji, a rare Han character) has its
// whole first character on the ruler and in the hint, not half a surrogate
// pair.
TEST_F(FormContactsTest, RulerLettersBeyondTheBasicPlaneAreWhole) {
    for (const uint32_t added :
         {add_contact(u"\U0001F355", u"", {{kMobile, u"+39 06 1234 5678"}}),
          add_contact(u"\u82b1\u5b50", u"\U00020BB7\u7530", {{kMobile, u"+81 3 1234 5678"}})}) {
        // Each added contact enters the index through the store's change notice before the form
        // opens.
        store->on_contact_changed(store->contacts_session(), added);
    }
    auto form = make_form(true);
    const std::vector<WString>& letters = form->ruler().all_letters();
    for (const WString letter : {u"\U0001F355", u"\U00020BB7"}) {
        EXPECT_NE(std::find(letters.begin(), letters.end(), letter), letters.end())
            << platform::utf16_to_utf8(letter);
    }
    for (const WString& letter : letters) {
        // A UTF-16 unit from 0xD800 up to but not including 0xE000 standing alone would be half of
        // a pair.
        EXPECT_FALSE(letter.size() == 1 && letter[0] >= 0xD800 && letter[0] < 0xE000)
            << "half a surrogate pair";
    }
}

// The ruler's letters fill the strip the skin gives them, upright and
// turned, in both skins, and a finger on a letter shows that letter.
TEST_F(FormContactsTest, RulerFillsItsStripAndTakesTapsInBothOrientationsAndSkins) {
    struct Case {
        const char16_t* skin;
        int quarter_turns;
    };
    const Case cases[] = {{u"default", 0}, {u"default", 1}, {u"dark", 0}, {u"dark", 1}};
    std::vector<WString> alphabet;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        alphabet.push_back(WString(1, letter));
    }
    for (const Case& c : cases) {
        const std::string name =
            platform::utf16_to_utf8(c.skin) + " turned " + std::to_string(c.quarter_turns);
        // Each case turns the display, refits the app and loads the skin for that screen before
        // the form is made.
        ASSERT_TRUE(platform::change_display_orientation(c.quarter_turns)) << name;
        app().ResolutionChanged();
        app().set_fullscreen(get_screen_info().orientation);
        ASSERT_TRUE(properties.load_skin(WString(kFolder) + u"skins\\bin\\" + c.skin + u".skin",
                                         get_screen_info()))
            << name;
        auto form = make_form(true);
        // 480 wide upright and 640 wide turned.
        ASSERT_EQ(form->width, c.quarter_turns == 0 ? 480 : 640) << name;
        Text letter;
        letter.load_from_skin(properties, u"AlphabetRulerText");
        const int letter_height = letter.height_range().preferred;
        ASSERT_GT(letter_height, 0) << name;

        // The whole alphabet: as many letters as the strip has room for.
        form->ruler().set_letters(alphabet);
        auto& table = child<Node>(*form, u"ruler_table");
        const auto& shown = form->ruler().shown_nodes();
        EXPECT_GE(shown.size(), 8u) << name;
        // The ruler shows as many letters as whole letter heights fit in the table, capped at 26;
        // a 400 high table with 20 high letters would show 20.
        EXPECT_EQ(static_cast<int>(shown.size()), std::min(26, table.height / letter_height))
            << name;

        // Fewer letters than fit: each one shown, and each one taken by a tap.
        const std::vector<WString> few(alphabet.begin(), alphabet.begin() + 8);
        form->ruler().set_letters(few);
        // shown refers to the ruler's own node list, so it reflects the new letters.
        ASSERT_EQ(shown.size(), few.size()) << name;
        const Text& hint = child<Text>(child<Node>(*form, u"hint"), u"#text");
        for (size_t i = 0; i < shown.size(); ++i) {
            // Presses at the centre of each letter, checks the hint while the press holds, and
            // then releases.
            PointerEvent at{shown[i]->x + shown[i]->width / 2, shown[i]->y + shown[i]->height / 2};
            at.pressed = true;
            app().on_pointer_button(at);
            EXPECT_EQ(hint.text, few[i]) << name << " letter " << i;
            at.pressed = false;
            app().on_pointer_button(at);
        }
        app().remove_modal_form(form.get(), false);
    }
}

TEST_F(FormContactsTest, CloseClearsTheTextsAndUpdatesTheConversationInMultipleChoice) {
    for (const bool multiple : {true, false}) {
        main.calls.clear();
        store->forward_text = u"forwarded";
        store->insert_text = u"inserted";
        auto form = make_form(multiple);
        form->on_click(&child<Button>(*form, u"btnClose"), ClickEvent{});
        // Both modes clear the store's forward and insert texts, but only multiple choice asks the
        // main screen to refresh the conversation.
        EXPECT_EQ(store->forward_text, u"");
        EXPECT_EQ(store->insert_text, u"");
        EXPECT_EQ(main.calls,
                  multiple ? std::vector<std::string>{"refresh_chat"} : std::vector<std::string>{});
        EXPECT_EQ(app().form_count(), 0u);
    }
}

TEST_F(FormContactsTest, BackspaceTakesTheFiltersLastCharacter) {
    auto form = make_form(true);
    type(*form, u"ann");
    // The press and the release are both handled, and together they remove one character.
    EXPECT_TRUE(form->on_key(KeyEvent{KeyCode::Backspace, true}));
    EXPECT_TRUE(form->on_key(KeyEvent{KeyCode::Backspace, false}));
    EXPECT_EQ(child<Edit>(*form, u"edit").get_text(), u"an");
    // "an" still starts the words Annenkov and Anna, which gives four rows.
    EXPECT_EQ(form->rows().size(), 4u);
}

// A contact change rebuilds or reorders the index under the screen: rows
// must never name another record or one past the end.
TEST_F(FormContactsTest, RowsFollowContactChanges) {
    auto form = make_form(true);
    VList& list = child<VList>(*form, u"list");
    ASSERT_EQ(form->rows().size(), kAll.size());

    // The index is rebuilt without Anna's three records, but the form's rows stay stale until it
    // updates.
    platform::PimStore::current()->remove(anna);
    store->on_contact_removed(store->contacts_session(), anna);
    // Before the screen's next frame: no row answers, and a tap chooses
    // nothing but brings the rows up to date.
    std::unique_ptr<ListItem> out;
    form->create_item(out, &list, 6);
    EXPECT_FALSE(out);
    form->on_select(&list, 2);
    EXPECT_TRUE(store->flagged_contacts().empty());
    // Seven rows become four.
    EXPECT_EQ(shown(*form), (std::vector<std::string>{kAll[0], kAll[1], kAll[5], kAll[6]}));
    EXPECT_EQ(list.count(), 4);

    // A renamed contact goes to the end of the index; the next frame
    // follows.
    const std::vector<platform::PimValue> renamed{{kFirstName, 0, 0, u"Zed"}};
    platform::PimStore::current()->change(boris, renamed);
    store->on_contact_changed(store->contacts_session(), boris);
    // One frame brings the rows up to date with the reordered index. Annenkov Zed lists last even
    // though its name sorts earlier, so the rows keep the index order.
    form->tick(0.0);
    EXPECT_EQ(shown(*form), (std::vector<std::string>{kAll[0], kAll[5], kAll[6],
                                                      "Annenkov Zed|+7 903 111-22-33"}));
    for (int row = 0; row < 4; ++row) {
        auto bound = item(*form, row);
        // Each bound item's record equals record_at for its row, so no row names another record.
        EXPECT_EQ(bound->record(), *form->record_at(row)) << row;
    }
}

}  // namespace

}  // namespace pellow
