#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "shell/PanemoNamespace.h"
#include "shell/app/ShellElementKinds.h"
#include "shell/home/FormMain.h"
#include "shell/icons/Icon.h"
#include "shell/pages/MultiIcon.h"
#include "shell/store/ItemStore.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/support/Subprocess.h"

namespace panemo {

// The home screen in process: a device made by the device tool's init with
// Panemo's built content installed, a headless application on a virtual
// clock, the item store, and the home screen on the form stack.
class HomeScreenTest : public AppTest {
public:
    static constexpr const char* kFolder = "Program Files/Ostrel/Panemo/";

protected:
    void SetUp() override {
        // Pellow.exe starts a program that ends at once: a tap that starts
        // Pellow shows in the journal and leaves no program running on after
        // the test's device is gone.
        const auto result = run_subprocess({OSTREL_DEVICE_TOOL, "--device", device_.root().string(),
                                            "init", "--pellow", "/bin/true"});
        ASSERT_EQ(result.status, 0) << result.out;
        platform::Device::current().reload_config();
        // A phone whose edit-mode hint was seen: the hint would hold the
        // pages still in every test that enters edit mode.
        ASSERT_TRUE(registry_write_dword(FormMain::kSettingsKey, u"First", 0));
        const std::filesystem::path installed = device_.host(kFolder);
        std::filesystem::create_directories(installed);
        std::filesystem::copy(OSTREL_PANEMO_DIR, installed,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
        app().set_windowed(false);
        app().set_fullscreen(get_screen_info().orientation);
    }
    void TearDown() override {
        close();
        store.reset();
    }

    // English and a skin (the default one unless named), the store, then the
    // home screen on the stack.
    void open(const char16_t* skin = u"default") {
        ASSERT_TRUE(properties.load(u"\\Program Files\\Ostrel\\Panemo\\English.lng"));
        ASSERT_TRUE(properties.load_skin(
            u"\\Program Files\\Ostrel\\Panemo\\skins\\bin\\" + std::u16string(skin) + u".skin",
            get_screen_info()));
        if (!store) {
            store = std::make_unique<ItemStore>();
        }
        form = std::make_unique<FormMain>(properties);
        app().add_modal_form(form.get(), false, false);
        run_for(20);
    }
    // Ends the home screen as the program does: it saves on its way out.
    void close() {
        if (form) {
            app().remove_modal_form(form.get(), false);
            form.reset();
        }
    }

    std::string page_file() const { return device_.read_file(std::string(kFolder) + "pages.db"); }
    void write_page_file(const std::string& bytes) const {
        device_.write_file(std::string(kFolder) + "pages.db", bytes);
    }

    // A finger pressed at a point for `hold_ms` and lifted, then `after_ms`
    // pass.
    void tap(Point at, int hold_ms = 50, int after_ms = 50) {
        PointerEvent press{at.x, at.y};
        press.pressed = true;
        app().on_pointer_button(press);
        run_for(hold_ms);
        PointerEvent release = press;
        release.pressed = false;
        app().on_pointer_button(release);
        run_for(after_ms);
    }

    // The kinds of the home screen's icons, page after page; "" for an empty
    // slot.
    std::vector<WString> icon_kinds() const {
        std::vector<WString> kinds;
        MultiIcon& pages = *form->pages();
        for (int page = 0; page < pages.page_count(); ++page) {
            for (int i = 0; i < pages.icon_count(page); ++i) {
                const Icon* icon = dynamic_cast<const Icon*>(pages.icon_at(page, i));
                kinds.push_back(icon ? icon->kind() : u"");
            }
        }
        return kinds;
    }

    // Time passes in frames of 10 ms.
    void run_for(int ms) {
        for (int passed = 0; passed < ms; passed += 10) {
            clock().advance(10);
            drain();
            game().frame(false);
        }
    }

    BuiltinKinds kinds_;
    KindRegistration shell_kinds_{shell_element_kinds()};
    Properties properties;
    std::unique_ptr<ItemStore> store;
    std::unique_ptr<FormMain> form;
};

}  // namespace panemo
