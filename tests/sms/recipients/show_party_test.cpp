/*
 * Checks what show_party does with a conversation's party, depending on whether a registry entry
 * points at an installed program. With that program, every number is started in it. Without it, a
 * contact opens its address-book card and a bare number pushes the offer form from form().link().
 * The fixture's journal records each program start, call and page open, and take_journal returns
 * and clears it, so each case takes it once first to drop what receiving and opening wrote.
 * SMSItem::open_link routing spans to dial, browse or mail, and MessageDialog handing its buttons
 * to a listener, are checked here too.
 */
#include "sms/recipients/ShowParty.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/tree/Binding.h"
#include "sms/app/MessageDialog.h"
#include "sms/conversations/SMSItem.h"
#include "sms/recipients/FormLink.h"
#include "tests/sms/conversations/ChatScreenFixture.h"

namespace pellow {

namespace {

// Property id of the contact's first-name field, passed to the store as given.
constexpr uint32_t kPartyFirstName = 0x0082001F;

class ShowPartyTest : public ChatScreenFixture {
protected:
    // Writes the registry value and places the executable under the folder it names; the start
    // command expected below uses that registry path, with backslashes.
    void install_lumadex() {
        ASSERT_TRUE(registry_write_string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Ostrel Lumadex",
                                          u"InstallDir", u"\\Program Files\\Lumadex"));
        install_program("Program Files/Lumadex/Lumadex.exe");
    }
    // A conversation whose party is a contact of the address book.
    Chat& chat_with_contact() {
        // Adds a contact holding only a first name to the contacts folder and links chat 0 to it
        // by the id the store returns; the same object as chat(0) is returned, so its number stays
        // +15550101.
        chat(0).contact_id = static_cast<int32_t>(platform::PimStore::current()->add(
            platform::kContactsFolder,
            std::vector<platform::PimValue>{{kPartyFirstName, 0, 0, u"Amy"}}));
        return chat(0);
    }
    // The offer counts as shown exactly when the chat form's link form is the app's topmost form.
    bool offered() { return app_->top_form() == &form().link(); }
};

// Once the program is installed, it takes the number even after the chat gains a contact, so no
// card is opened and no offer appears; the log records the path read from the registry.
TEST_F(ShowPartyTest, LumadexTakesEveryNumberWhenInstalled) {
    receive(u"", u"+15550101", u"hi");
    install_lumadex();
    open(chat(0));
    take_journal();
    show_party(chat(0), form().link());
    EXPECT_FALSE(offered());
    EXPECT_NE(take_journal().find(" start \\Program Files\\Lumadex\\Lumadex.exe open:+15550101\n"),
              std::string::npos);
    EXPECT_NE(take_log().find(u"Lumadex path:\\Program Files\\Lumadex\\Lumadex.exe"),
              std::u16string::npos);

    // chat_with_contact changes chat(0) in place, which is why the same number is still expected.
    show_party(chat_with_contact(), form().link());
    EXPECT_NE(take_journal().find("Lumadex.exe open:+15550101\n"), std::string::npos);
}

// Without the program, a conversation linked to a contact starts the platform's card viewer with
// that contact's id.
TEST_F(ShowPartyTest, WithoutLumadexAContactOpensItsCard) {
    receive(u"", u"+15550101", u"hi");
    open(chat(0));
    take_journal();
    const Chat& party = chat_with_contact();
    show_party(party, form().link());
    EXPECT_FALSE(offered());
    EXPECT_NE(take_journal().find(" start \\Windows\\poutlook.exe -card " +
                                  std::to_string(party.contact_id) + "\n"),
              std::string::npos);
}

// Clicking the title button leads to show_party for a bare number; the offer carries translated
// texts on its label, text child and buttons, and Cancel returns to the chat form with nothing
// journaled and the same chat open.
TEST_F(ShowPartyTest, WithoutLumadexANumberGetsTheOfferThatCancelLeaves) {
    receive(u"", u"+15550101", u"hi");
    open(chat(0));
    take_journal();
    Button* title = nullptr;
    ASSERT_TRUE(find_child_as(title, form(), u"btnTitle"));
    form().on_click(title, ClickEvent{});
    ASSERT_TRUE(offered());
    FormLink& link = form().link();
    EXPECT_EQ(link.text(), translate(u"NoLumadex"));
    const Text* text = nullptr;
    ASSERT_TRUE(find_child_as(text, link, u"text"));
    EXPECT_EQ(text->text, translate(u"NoLumadex"));
    EXPECT_EQ(link.install_button()->text, translate(u"InstallLumadex"));
    EXPECT_EQ(link.about_button()->text, translate(u"AboutLumadex"));

    link.on_click(link.cancel_button(), ClickEvent{});
    EXPECT_EQ(app_->top_form(), &form());
    EXPECT_EQ(take_journal(), "");
    EXPECT_EQ(form().chat(), &chat(0));
}

// The offer is shown again before each click because every click closes it; install and about open
// the addresses the loaded language gives, while OK opens nothing.
TEST_F(ShowPartyTest, TheOffersLinksOpenTheLanguagesAddresses) {
    receive(u"", u"+15550101", u"hi");
    open(chat(0));
    // A language whose addresses are local pages, so that opening them is
    // recorded.
    device.write_file("Program Files/Ostrel/Pellow/Local.lng",
                      "InstallLumadexLink=\\My Documents\\install.htm\n"
                      "AboutLumadexLink=\\My Documents\\about.htm\n");
    device.write_file("My Documents/install.htm", "x");
    device.write_file("My Documents/about.htm", "x");
    // After this load, translate returns these local paths, which the device opens and the journal
    // records.
    ASSERT_TRUE(properties_.load(WString(kFolder) + u"Local.lng"));
    FormLink& link = form().link();
    struct Case {
        Button* button;
        const char* journal;
    };
    const Case cases[] = {{link.install_button(), " open \\My Documents\\install.htm\n"},
                          {link.about_button(), " open \\My Documents\\about.htm\n"},
                          {link.ok_button(), nullptr}};
    take_journal();
    for (const Case& c : cases) {
        show_party(chat(0), link);
        ASSERT_TRUE(offered());
        link.on_click(c.button, ClickEvent{});
        EXPECT_EQ(app_->top_form(), &form());
        const std::string journal = take_journal();
        if (c.journal) {
            EXPECT_NE(journal.find(c.journal), std::string::npos) << journal;
        } else {
            EXPECT_EQ(journal, "");
        }
    }
}

// The action recorded depends on the span: a phone number is dialled as written, a www or http
// address is started in the browser, and an e-mail address is started in the mail program with a
// mailto: prefix.
TEST_F(ShowPartyTest, LinksOfAMessageDialBrowseOrMail) {
    struct Case {
        const WChar* span;
        const char* journal;
    };
    const Case cases[] = {
        {u"+7 912 345-67-89", " call +7 912 345-67-89\n"},
        {u"www.ostrel.com", " start \\Windows\\iexplore.exe www.ostrel.com\n"},
        {u"http://ostrel.ru/a", " start \\Windows\\iexplore.exe http://ostrel.ru/a\n"},
        {u"amy@ostrel.com", " start \\Windows\\tmail.exe mailto:amy@ostrel.com\n"},
    };
    take_journal();
    for (const Case& c : cases) {
        SMSItem::open_link(c.span);
        const std::string journal = take_journal();
        EXPECT_NE(journal.find(c.journal), std::string::npos) << journal;
    }
}

// The dialog is added as a modal form before each click because the click removes it; the listener
// must receive OK then Cancel in that order.
TEST_F(ShowPartyTest, MessageDialogClosesAndHandsOnItsButtons) {
    struct Listener : ButtonListener {
        void on_click(Button* button, const ClickEvent&) override { clicked.push_back(button); }
        std::vector<Button*> clicked;
    } listener;
    MessageDialog dialog(properties_, &listener, u"FormMessage");
    dialog.set_text(u"Saved");
    const Text* text = nullptr;
    ASSERT_TRUE(find_child_as(text, dialog, u"text"));
    EXPECT_EQ(text->text, u"Saved");
    for (Button* button : {dialog.ok_button(), dialog.cancel_button()}) {
        app_->add_modal_form(&dialog, true, false);
        dialog.on_click(button, ClickEvent{});
        EXPECT_NE(app_->top_form(), &dialog);
    }
    EXPECT_EQ(listener.clicked, (std::vector<Button*>{dialog.ok_button(), dialog.cancel_button()}));
    // The text survives a reload of the skin.
    properties_.send_reload_skin();
    // The text child is looked up again after the reload rather than reused from before it.
    ASSERT_TRUE(find_child_as(text, dialog, u"text"));
    EXPECT_EQ(text->text, u"Saved");
}

}  // namespace

}  // namespace pellow
