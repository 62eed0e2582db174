#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Progress.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"
#include "shell/store/ItemStore.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/shell/icons/IconSkinTest.h"
#include "tests/support/Subprocess.h"

namespace panemo {

// A headless shell in a fresh device with the item store, a skin of every
// status icon's section, and the device's programs as entries that start
// /bin/true, so that each start shows only in the journal.
class StatusIconTest : public AppTest {
protected:
    // The multi-state children and how many states each has.
    struct StateChild {
        const char16_t* id;
        int states;
    };

    StatusIconTest() {
        quiet_programs();
        write_skin();
        store_ = std::make_unique<ItemStore>();
    }
    ~StatusIconTest() override { store_.reset(); }

    // The device as its tool's init makes it (its applet libraries and the
    // model they are numbered for), its programs quiet again.
    void init_device() {
        const auto result =
            run_subprocess({OSTREL_DEVICE_TOOL, "--device", device_.root().string(), "init"});
        ASSERT_EQ(result.status, 0) << result.out;
        platform::Device::current().reload_config();
        quiet_programs();
    }

    // A new item store over the device and the registry as they are now.
    void restart_store() {
        store_.reset();
        store_ = std::make_unique<ItemStore>();
    }

    // Sets a value of the device's state as its tool does.
    void set(const std::string& key, const std::string& value) const {
        const auto result = run_subprocess(
            {OSTREL_DEVICE_TOOL, "--device", device_.root().string(), "state", "set", key, value},
            {}, 20000, true);
        ASSERT_EQ(result.status, 0) << key << " " << value << ": " << result.out;
        platform::Device::current().reload_config();
    }

    // A program installed as another program of the phone finds it.
    void install(const char16_t* key, const std::string& folder, const std::string& file) {
        ASSERT_TRUE(registry_write_string(
            u"HKEY_LOCAL_MACHINE\\Software\\Apps\\" + std::u16string(key), u"InstallDir",
            u"\\" + std::u16string(folder.begin(), folder.end())));
        device_.write_file(folder + "/" + file, "exec = /bin/true\n");
    }

    void refresh() {
        ShellEvent event;
        event.refresh_status = true;
        store_->notify(event);
    }

    static void click(Icon& icon) {
        auto* button = dynamic_cast<Button*>(icon.find_child(u"btnIcon"));
        ASSERT_NE(button, nullptr);
        icon.on_click(button, ClickEvent{});
    }

    template <typename Kind>
    static Kind& child(const Node& icon, const char16_t* id) {
        auto* found = dynamic_cast<Kind*>(icon.find_child(id));
        EXPECT_NE(found, nullptr) << "no child";
        return *found;
    }
    static bool shown(const Icon& icon, const char16_t* id) {
        return child<Node>(icon, id).visible;
    }
    static std::u16string text(const Icon& icon, const char16_t* id) {
        return child<Text>(icon, id).text;
    }
    // The badge's number, or "" while it is hidden.
    static std::u16string badge(const Icon& icon) {
        const Node& indicator = child<Node>(icon, u"indicator");
        return indicator.visible ? child<Text>(indicator, u"text").text : u"";
    }
    static int state(const Icon& icon, const char16_t* id) {
        return child<MultiNode>(icon, id).current;
    }

    // The journal's lines without their time stamps, from the last call on.
    std::vector<std::string> journal() {
        std::vector<std::string> lines = icon_test::journal_lines(device_);
        std::filesystem::remove(device_.root() / "journal.log");
        return lines;
    }

    ShellItem item(const std::u16string& kind, const std::u16string& path = u"") const {
        ShellItem made;
        made.kind = kind;
        made.path = path;
        return made;
    }

    // Loads the skin as the sections stand now.
    void load_skin() { icon_test::load_skin(device_, skin_, properties_, "Test"); }

    BuiltinKinds kinds_;
    SkinBuilder skin_;
    Properties properties_;
    std::unique_ptr<ItemStore> store_;

private:
    void quiet_programs() {
        for (const char* name :
             {"tmail.exe", "cprog.exe", "ctlpnl.exe", "poutlook.exe", "repllog.exe"}) {
            device_.write_file(std::string("Windows/") + name, "exec = /bin/true\n");
        }
    }

    SkinNode node(const char16_t* type, const char16_t* id) {
        return icon_test::typed_node(skin_, type, id);
    }

    SkinNode section(std::vector<SkinNode> extra) {
        return icon_test::icon_section(skin_, std::move(extra));
    }

    SkinNode states(const StateChild& child) {
        SkinNode made = node(u"multinode", child.id);
        for (int i = 0; i < child.states; ++i) {
            made.children.push_back(node(u"node", u"state"));
        }
        return made;
    }

    void write_skin() {
        skin_.sections = {
            {u"BatteryIcon",
             section({node(u"progress", u"power_progress"), node(u"node", u"critical"),
                      node(u"progress", u"power_progress_critical"), node(u"node", u"charging")})},
            {u"MemoryIcon", section({node(u"text", u"phys")})},
            {u"PhoneIcon", section({})},
            {u"EmailIcon", section({})},
            {u"SmsIcon", section({})},
            {u"TasksIcon", section({})},
            {u"ClockIcon", section({node(u"text", u"time")})},
            {u"OperatorIcon",
             section({node(u"progress", u"strength_progress"), node(u"text", u"name")})},
            {u"CalendarIcon", section({node(u"text", u"dayofweek"), node(u"text", u"day")})},
            {u"ProfileIcon", section({states({u"indicator_profile", 3})})},
            {u"BluetoothStatusIcon", section({states({u"indicator_bluetooth", 2})})},
            {u"WifiIcon", section({states({u"indicator_wifi", 2})})},
            {u"ActiveSyncIcon", section({states({u"indicator_action", 2})})},
            {u"ScreenIcon", section({states({u"indicator_screen", 3})})},
            {u"WeatherIcon", section({node(u"text", u"m_degree"), states({u"state", 49})})},
        };
        load_skin();
    }
};

}  // namespace panemo
