#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "sms/PellowNamespace.h"
#include "sms/app/MainScreen.h"
#include "sms/recipients/ContactRecord.h"
#include "sms/store/ChatStore.h"
#include "tests/sms/SmsDevice.h"

namespace pellow {

// What the recipients and templates screens ask of the conversation list,
// one line a call.
class RecordingMain : public MainScreen {
public:
    void show_contacts(bool multiple) override {
        calls.push_back(multiple ? "show_contacts multiple" : "show_contacts single");
    }
    void show_templates(int mode) override {
        calls.push_back("show_templates " + std::to_string(mode));
    }
    void choose_contact(const ContactRecord& record) override {
        calls.push_back("choose_contact " + platform::utf16_to_utf8(record.number));
    }
    void open_chat(const ContactRecord& record) override {
        calls.push_back("open_chat " + platform::utf16_to_utf8(record.number));
    }
    void refresh_chat() override { calls.push_back("refresh_chat"); }
    void load_chat_entry() override { calls.push_back("load_chat_entry"); }

    std::vector<std::string> calls;
};

// Pellow's built content (OSTREL_PELLOW_DIR) installed in a fresh device,
// a headless application full screen on a virtual clock, the light skin
// and a language loaded, and a ChatStore over the device's contacts, which
// the tests write through the device's own contacts store before open().
class PickScreenFixture : public SmsDevice {
public:
    static constexpr const WChar* kFolder = u"\\Program Files\\Ostrel\\Pellow\\";

    static constexpr uint32_t kFirstName = 0x0082001F;
    static constexpr uint32_t kLastName = 0x0084001F;
    static constexpr uint32_t kMobile = 0x0096001F;
    static constexpr uint32_t kBusiness = 0x0097001F;
    static constexpr uint32_t kHome = 0x0099001F;

protected:
    void SetUp() override {
        SmsDevice::SetUp();
        std::error_code error;
        const auto folder = device.host("Program Files/Ostrel/Pellow");
        std::filesystem::create_directories(folder, error);
        std::filesystem::copy(OSTREL_PELLOW_DIR, folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              error);
        ASSERT_FALSE(error) << error.message();
        setenv("OSTREL_DISPLAY", "headless", 1);
        platform::set_clock(clock_);
        app_ = std::make_unique<Application>(u"Pellow");
        app_->set_windowed(false);
        app_->set_fullscreen(get_screen_info().orientation);
        ASSERT_TRUE(load_language(u"English.lng"));
        ASSERT_TRUE(properties.load_skin(WString(kFolder) + u"skins\\bin\\default.skin",
                                         get_screen_info()));
    }

    void TearDown() override {
        if (app_) {
            // The store's contacts session hears the window's messages.
            app_->game_base().set_contact_notifier(nullptr);
        }
        store.reset();
        app_.reset();
        platform::set_clock(nullptr);
        unsetenv("OSTREL_DISPLAY");
    }

    bool load_language(const WChar* file) { return properties.load(WString(kFolder) + file); }

    // A contact of the address book: first and last name, then its phone
    // fields as (property, number).
    static uint32_t add_contact(const WString& first, const WString& last,
                                const std::vector<std::pair<uint32_t, WString>>& phones) {
        std::vector<platform::PimValue> values{{kFirstName, 0, 0, first}, {kLastName, 0, 0, last}};
        for (const auto& [property, number] : phones) {
            values.push_back({property, 0, 0, number});
        }
        return platform::PimStore::current()->add(platform::kContactsFolder, values);
    }

    // The store over what the device holds now, its contacts index loaded.
    ChatStore& open() {
        store = std::make_unique<ChatStore>();
        store->refresh_at_start();
        return *store;
    }

    Application& app() { return *app_; }

    // The text of a rich text, its runs joined; a run in the colour given
    // is put in brackets.
    static std::string runs_of(const RichText& rich, Color marked) {
        std::string out;
        for (const auto& run : rich.runs()) {
            if (run->kind != RichTextRun::text_run) {
                continue;
            }
            const std::string text = platform::utf16_to_utf8(run->text);
            out += run->colour == marked ? "[" + text + "]" : text;
        }
        return out;
    }

    template <typename Kind>
    static Kind& child(const Node& root, const WString& id) {
        Kind* found = nullptr;
        EXPECT_TRUE(find_child_as(found, root, id)) << platform::utf16_to_utf8(id);
        return *found;
    }

    std::shared_ptr<platform::VirtualClock> clock_ = std::make_shared<platform::VirtualClock>(1000);
    BuiltinKinds kinds;
    std::unique_ptr<Application> app_;
    Properties properties;
    std::unique_ptr<ChatStore> store;
    RecordingMain main;
};

}  // namespace pellow
