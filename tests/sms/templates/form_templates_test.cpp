/*
 * Tests FormTemplates, the form that lists message templates: user templates stored as one
 * slash-joined registry value under ChatStore's settings key, followed by the language's
 * DefaultTemplates. The fixture opens the screen, splits the defaults with FormTemplates::split,
 * and drives the form through its edit box, add button, list and menu as a user would. In manage
 * mode a menu follows a selection, with Delete only for user templates; pick mode passes the
 * chosen text to the open conversation and shows no menu.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Edit.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/menus/MenuItem.h"
#include "sms/templates/FormTemplates.h"
#include "sms/templates/TemplateItem.h"
#include "tests/sms/PickScreenFixture.h"

namespace pellow {

namespace {

class FormTemplatesTest : public PickScreenFixture {
protected:
    // Skips open when the base set-up failed fatally. At least three defaults are needed because
    // later tests choose indices 1 and 2.
    void SetUp() override {
        PickScreenFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        open();
        split(properties.get(u"DefaultTemplates", WString()), english_defaults);
        ASSERT_GE(english_defaults.size(), 3u);
    }

    static void split(const WString& text, std::vector<WString>& out) {
        FormTemplates::split(text, out);
    }

    // The returned unique_ptr owns the form, which is also registered with the app as a modal
    // form.
    std::unique_ptr<FormTemplates> make_form(int mode) {
        auto form = std::make_unique<FormTemplates>(properties, *store, main);
        form->set_mode(mode);
        app().add_modal_form(form.get(), false, false);
        return form;
    }

    static void store_value(const WString& value) {
        ASSERT_TRUE(registry_write_string(ChatStore::kSettingsKey, u"Templates", value));
    }
    // The stored value, or "<none>" without one.
    static std::string stored() {
        WString value;
        return registry_read_string(ChatStore::kSettingsKey, u"Templates", value)
                   ? platform::utf16_to_utf8(value)
                   : "<none>";
    }

    // Types text into the edit box and clicks btnAdd, just as a user adds a template.
    static void add(FormTemplates& form, const WString& text) {
        child<Edit>(form, u"edit").set_text(text);
        form.on_click(&child<Button>(form, u"btnAdd"), ClickEvent{});
    }

    // Chooses template index in the list, then, when given, the menu row.
    static void choose(FormTemplates& form, int index, const WString& command = WString()) {
        form.on_select(&child<VList>(form, u"list"), index);
        if (command.empty()) {
            return;
        }
        // Finds the menu row by its name and selects its index; a missing row fails the test.
        const std::vector<MenuItem>& items = form.menu().items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].name == command) {
                form.menu().on_select(form.menu().list(), static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no menu row " << platform::utf16_to_utf8(command);
    }

    static std::vector<std::string> menu_rows(FormTemplates& form) {
        std::vector<std::string> out;
        for (const MenuItem& item : form.menu().items()) {
            out.push_back(platform::utf16_to_utf8(item.name));
        }
        return out;
    }

    std::vector<WString> english_defaults;
};

// Splitting on '/' keeps empty parts, except after a trailing slash. The user parts come first,
// then the defaults, and user_count and the list's row count must agree with them.
TEST_F(FormTemplatesTest, StoredValueSplitsIntoUserTemplatesBeforeTheDefaults) {
    struct Case {
        const char* name;
        const char16_t* value;  // null: no value
        std::vector<WString> user;
    };
    const Case cases[] = {
        {"no value", nullptr, {}},
        {"one", u"Hi", {u"Hi"}},
        {"two", u"Hi/Bye", {u"Hi", u"Bye"}},
        {"an empty part between two slashes", u"Hi//Bye", {u"Hi", u"", u"Bye"}},
        {"a trailing slash adds none", u"Hi/Bye/", {u"Hi", u"Bye"}},
        {"a leading slash", u"/Hi", {u"", u"Hi"}},
    };
    for (const Case& c : cases) {
        // Clears the value so that no case sees the one before it.
        registry_delete_value(ChatStore::kSettingsKey, u"Templates");
        if (c.value) {
            store_value(c.value);
        }
        auto form = make_form(FormTemplates::kManage);
        std::vector<WString> expected = c.user;
        expected.insert(expected.end(), english_defaults.begin(), english_defaults.end());
        EXPECT_EQ(form->templates(), expected) << c.name;
        EXPECT_EQ(form->user_count(), c.user.size()) << c.name;
        EXPECT_EQ(child<VList>(*form, u"list").count(), static_cast<int>(expected.size()))
            << c.name;
    }
}

// An empty add writes nothing. Each new template goes to the front, so "Second :)" comes before
// "First", and the edit box is cleared. Each delete rewrites the value at once, and deleting the
// last user template removes the value altogether.
TEST_F(FormTemplatesTest, AddingAndDeletingWriteTheValueAtOnce) {
    auto form = make_form(FormTemplates::kManage);
    add(*form, u"");
    EXPECT_EQ(stored(), "<none>") << "nothing typed, nothing added";
    add(*form, u"First");
    EXPECT_EQ(stored(), "First");
    EXPECT_EQ(child<Edit>(*form, u"edit").get_text(), u"");
    add(*form, u"Second :)");
    EXPECT_EQ(stored(), "Second :)/First");
    ASSERT_EQ(form->templates()[0], u"Second :)");
    EXPECT_EQ(child<VList>(*form, u"list").count(), static_cast<int>(english_defaults.size()) + 2);

    choose(*form, 0, u"Delete");
    EXPECT_EQ(stored(), "First");
    choose(*form, 0, u"Delete");
    EXPECT_EQ(stored(), "<none>") << "the last user template deletes the value";
    EXPECT_EQ(form->templates(), english_defaults);
    EXPECT_EQ(child<VList>(*form, u"list").count(), static_cast<int>(english_defaults.size()));
}

// The slash is written as it is, so reading the value again splits "at 5/6" into two user
// templates. The inner scope destroys the first form before the second one reads the value.
TEST_F(FormTemplatesTest, TemplateWithSlashComesBackAsTwo) {
    {
        auto form = make_form(FormTemplates::kManage);
        add(*form, u"at 5/6");
    }
    EXPECT_EQ(stored(), "at 5/6");
    auto form = make_form(FormTemplates::kManage);
    EXPECT_EQ(form->user_count(), 2u);
    EXPECT_EQ(form->templates()[0], u"at 5");
    EXPECT_EQ(form->templates()[1], u"6");
}

// Index 0 is the stored user template and gets Delete; index 1 is a default and gets only Send and
// Cancel. The menu is closed between the two selections.
TEST_F(FormTemplatesTest, MenuOffersDeleteForUserTemplatesOnly) {
    store_value(u"Mine");
    auto form = make_form(FormTemplates::kManage);
    choose(*form, 0);
    EXPECT_EQ(menu_rows(*form), (std::vector<std::string>{"Delete", "Send", "Cancel"}));
    form->menu().close();
    choose(*form, 1);
    EXPECT_EQ(menu_rows(*form), (std::vector<std::string>{"Send", "Cancel"}));
}

// Send puts the template into the store's insert_text and asks main for a single-contact picker,
// and the form is no longer on top.
TEST_F(FormTemplatesTest, SendStartsAMessageToOneParty) {
    auto form = make_form(FormTemplates::kManage);
    choose(*form, 1, u"Send");
    EXPECT_EQ(store->insert_text, english_defaults[1]);
    EXPECT_EQ(main.calls, std::vector<std::string>{"show_contacts single"});
    EXPECT_FALSE(app().top_form() == form.get());
}

// Choosing in pick mode needs no menu row: the text goes to insert_text, main loads the chat
// entry, and no form is left open.
TEST_F(FormTemplatesTest, PickModeHandsTheTextToTheOpenConversation) {
    auto form = make_form(FormTemplates::kPick);
    choose(*form, 2);
    EXPECT_EQ(store->insert_text, english_defaults[2]);
    EXPECT_EQ(main.calls, std::vector<std::string>{"load_chat_entry"});
    EXPECT_EQ(app().form_count(), 0u);
    EXPECT_TRUE(form->menu().items().empty()) << "no menu in pick mode";
}

// After loading Russian and reloading the skin, the open form shows the Russian defaults, which
// must differ from the English ones, still after the user's "Mine".
TEST_F(FormTemplatesTest, DefaultTemplatesFollowTheLanguage) {
    store_value(u"Mine");
    auto form = make_form(FormTemplates::kManage);
    ASSERT_TRUE(load_language(u"Russian.lng"));
    properties.send_reload_skin();
    std::vector<WString> russian;
    split(properties.get(u"DefaultTemplates", WString()), russian);
    ASSERT_EQ(russian.size(), english_defaults.size());
    EXPECT_NE(russian, english_defaults);
    russian.insert(russian.begin(), u"Mine");
    EXPECT_EQ(form->templates(), russian);
    EXPECT_EQ(form->user_count(), 1u);
}

// Rows 0 (a user template) and 1 (a default) each get a TemplateItem that shows its template in
// non-empty rich text; an index one past the end gives no row.
TEST_F(FormTemplatesTest, RowsShowTheirTemplate) {
    store_value(u"Call me :)");
    auto form = make_form(FormTemplates::kManage);
    VList& list = child<VList>(*form, u"list");
    for (const int index : {0, 1}) {
        std::unique_ptr<ListItem> row;
        form->create_item(row, &list, index);
        ASSERT_TRUE(row);
        row->bind(&list, index, true);
        auto* item = dynamic_cast<TemplateItem*>(row.get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), form->templates()[static_cast<size_t>(index)]);
        EXPECT_FALSE(child<RichText>(*item, u"text").runs().empty());
    }
    std::unique_ptr<ListItem> past;
    form->create_item(past, &list, static_cast<int>(form->templates().size()));
    EXPECT_FALSE(past);
}

}  // namespace

}  // namespace pellow
