#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "sms/PellowNamespace.h"
#include "sms/app/MainScreen.h"
#include "sms/conversations/FormChat.h"
#include "sms/store/ChatStore.h"
#include "tests/sms/SmsDevice.h"
#include "tests/support/ProfileScope.h"

namespace pellow {

// What the conversation screen asked of the conversation list.
class RecordingMainScreen : public MainScreen {
public:
    void show_contacts(bool multiple) override {
        calls.push_back(multiple ? u"contacts multiple" : u"contacts single");
    }
    void show_templates(int mode) override {
        calls.push_back(mode == 1 ? u"templates pick" : u"templates manage");
    }
    void choose_contact(const ContactRecord& record) override {
        calls.push_back(u"choose " + record.number);
    }
    void open_chat(const ContactRecord& record) override {
        calls.push_back(u"open " + record.number);
    }
    void refresh_chat() override { calls.push_back(u"refresh"); }
    void load_chat_entry() override { calls.push_back(u"load entry"); }

    std::vector<WString> calls;
};

// Every event of the store, with the key of the conversation it names.
class ChatEventRecorder : public DocumentListener<ChatEvent> {
public:
    struct Seen {
        int32_t kind;
        int32_t index;
        const Chat* chat;
        bool operator==(const Seen&) const = default;
    };
    void on_document_refresh(const ChatEvent& event) override {
        seen.push_back({event.kind, event.index, event.chat});
    }
    std::vector<Seen> seen;
};

// Pellow's conversation screen as the program shows it: a headless
// application on a virtual clock, Pellow's built skin and English texts
// installed in a temporary device, the device's messaging and contacts
// programs as entries that start /bin/true (their starts land in the
// device's journal), a real conversation store and a recording list.
class ChatScreenFixture : public SmsDevice {
protected:
    // Pellow's lists take inserted rows and keep their rich text fragments.
    static ProgramProfile pellow_lists() {
        ProgramProfile profile;
        profile.list_inserts_rows = true;
        profile.rich_text_keeps_fragments = true;
        return profile;
    }

    static constexpr const WChar* kFolder = u"\\Program Files\\Ostrel\\Pellow\\";

    void SetUp() override {
        SmsDevice::SetUp();
        setenv("OSTREL_DISPLAY", "headless", 1);
        platform::set_clock(clock_);
        app_ = std::make_unique<Application>(u"Pellow");
        app_->set_windowed(false);
        app_->set_fullscreen(get_screen_info().orientation);
        const std::filesystem::path installed = device.host("Program Files/Ostrel/Pellow");
        std::filesystem::create_directories(installed);
        std::filesystem::copy(OSTREL_PELLOW_DIR, installed,
                              std::filesystem::copy_options::recursive);
        for (const char* program : {"tmail.exe", "iexplore.exe", "poutlook.exe"}) {
            install_program(std::string("Windows/") + program);
        }
        ASSERT_TRUE(properties_.load(WString(kFolder) + u"English.lng"));
        ASSERT_TRUE(properties_.load_skin(WString(kFolder) + u"skins\\bin\\default.skin",
                                          get_screen_info()));
    }
    void TearDown() override {
        form_.reset();
        store_.reset();
        app_.reset();
        platform::set_clock(nullptr);
        unsetenv("OSTREL_DISPLAY");
    }

    // A program of the device at `relative`, which starts /bin/true.
    void install_program(const std::string& relative) {
        device.write_file(relative, platform::format_program_entry({"/bin/true", {}}));
    }

    // The store over the messages written so far, read once.
    ChatStore& store() {
        if (!store_) {
            store_ = std::make_unique<ChatStore>();
            store_->update_chats(false);
        }
        return *store_;
    }
    FormChat& form() {
        if (!form_) {
            form_ = std::make_unique<FormChat>(properties_, store(), main_);
        }
        return *form_;
    }
    // Opens the conversation as the list does: its party becomes a recipient
    // and the screen is pushed.
    void open(Chat& chat) {
        store().find_or_add(ContactRecord::from_chat(chat));
        store().set_current_key(chat.key);
        form().set_chat(&chat);
        app_->add_modal_form(&form(), false, false);
    }
    // Adds a further recipient to the conversation being written.
    void add_recipient(const ContactRecord& record) {
        store().contacts().set_flag(store().find_or_add(record), true);
    }
    Chat& chat(size_t index) { return *store().chats().begin()[index]; }
    static WString chat_key(const WString& number) {
        return ContactRecord::from_number(number).key;
    }

    // A second of frames: transitions end and the list makes its rows.
    void run_frames() {
        for (int frame = 0; frame < 25; ++frame) {
            app_->tick(0.05);
            app_->paint(screen_);
        }
    }
    // Frames until the open conversation's rows are prepared, then a
    // second more.
    void run_until_rows_prepared() {
        for (int frame = 0; frame < 2000 && !form().rows_prepared(); ++frame) {
            app_->tick(0.05);
            app_->paint(screen_);
        }
        ASSERT_TRUE(form().rows_prepared());
        run_frames();
    }
    std::vector<WString> menu_names(const WString& level) {
        WString caption;
        std::vector<MenuItem> items;
        form().fill_menu(&form().menu(), level, caption, items);
        std::vector<WString> names;
        for (const MenuItem& item : items) {
            names.push_back(item.text.empty() ? item.name : item.name + u"=" + item.text);
        }
        return names;
    }
    void run_command(const WString& name) { menu_names(name); }
    // The device's journal of started programs and calls since the last call.
    std::string take_journal() {
        const std::string text = device.read_file("../journal.log");
        std::string fresh = text.substr(std::min(journal_seen_, text.size()));
        journal_seen_ = text.size();
        return fresh;
    }
    WString translate(const WString& key) const { return properties_.translate(key); }

    ProfileScope profile_{pellow_lists()};
    std::shared_ptr<platform::VirtualClock> clock_ = std::make_shared<platform::VirtualClock>(1000);
    std::unique_ptr<Application> app_;
    BuiltinKinds kinds_;
    Properties properties_;
    RenderSurface screen_{Size{480, 640}};
    RecordingMainScreen main_;
    std::unique_ptr<ChatStore> store_;
    std::unique_ptr<FormChat> form_;

private:
    size_t journal_seen_ = 0;
};

}  // namespace pellow
