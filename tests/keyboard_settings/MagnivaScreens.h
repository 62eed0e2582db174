#pragma once

#include <filesystem>
#include <optional>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Point.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "keyboard_settings/MagnivaNamespace.h"
#include "keyboard_settings/app/MagnivaProgram.h"
#include "keyboard_settings/app/MainForm.h"
#include "keyboard_settings/layouts/LayoutList.h"
#include "keyboard_settings/settings/KeyboardSettings.h"
#include "tests/support/ProfileScope.h"

namespace magniva {

// Magniva's screens as the program shows them, in process: its built
// content (OSTREL_MAGNIVA_DIR) in the current device, the application full
// screen, a language and skin loaded and the main form over them. Shared by
// the frame allocation test and benchmark, so both walk the same screens.
// Needs no test framework.

struct MagnivaSkin {
    const char* name;
    const WChar* skin;
    const WChar* language;
};

inline constexpr MagnivaSkin kMagnivaSkins[] = {
    {"light skin in English", u"default.skin", u"English.lng"},
    {"dark skin in German", u"dark.skin", u"German.lng"},
};

// Every screen: the root menu and what its rows open.
inline constexpr const WChar* kMagnivaScreens[] = {
    MainForm::kRootMenu, u"Language", u"Layouts_List", u"Zoom_Types", u"Skin", u"About",
};

class MagnivaScreens {
public:
    static constexpr const WChar* kFolder = u"\\Program Files\\Ostrel\\Magniva\\";

    // Copies the built content into the current device (both languages and
    // both skins, so the root menu offers every row), with the keyboard's
    // layouts folder.
    static bool install() {
        const auto folder = platform::Device::current().host_path(kFolder);
        std::error_code error;
        std::filesystem::create_directories(*folder / "layouts", error);
        std::filesystem::copy(OSTREL_MAGNIVA_DIR, *folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              error);
        return !error;
    }

    // The program's screen mode and its main form over the skin, showing
    // nothing yet; loaded() tells whether the skin and language loaded.
    MagnivaScreens(Application& app, const MagnivaSkin& skin) : app_(app) {
        set_app_path(WString(kFolder) + u"Magniva.exe");
        app.set_windowed(false);
        app.set_fullscreen(get_screen_info().orientation);
        loaded_ = properties_.load(WString(kFolder) + skin.language) &&
                  properties_.load_skin(WString(kFolder) + u"skins\\bin\\" + skin.skin,
                                        get_screen_info());
        if (loaded_) {
            form_.emplace(app, properties_, layouts_, settings_);
        }
    }
    ~MagnivaScreens() {
        if (form_ && app_.listener == &*form_) {
            app_.listener = nullptr;
        }
    }
    MagnivaScreens(const MagnivaScreens&) = delete;
    MagnivaScreens& operator=(const MagnivaScreens&) = delete;

    bool loaded() const { return loaded_; }
    MainForm& form() { return *form_; }

    // Shows the root menu, then, for any other screen, chooses its row there
    // as a tap does. False when the root menu has no such row.
    bool open(WStringView screen) {
        app_.listener = &*form_;
        form_->open_root_menu();
        if (screen == MainForm::kRootMenu) {
            return true;
        }
        const std::vector<MenuItem>& items = form_->menu().items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].name == screen) {
                form_->menu().on_select(form_->menu().list(), static_cast<int>(i));
                return true;
            }
        }
        return false;
    }

    // The middle of the list of the screen on top (each has one).
    Point list_point() const {
        const Node* top = dynamic_cast<const Node*>(app_.top_form());
        const VList* list = top ? first_list(*top) : nullptr;
        return list ? Point{list->x + list->width / 2, list->y + list->height / 2} : Point{};
    }

private:
    static const VList* first_list(const Node& node) {
        if (const auto* list = dynamic_cast<const VList*>(&node)) {
            return list;
        }
        for (const auto& child : node.children) {
            if (const VList* list = first_list(*child)) {
                return list;
            }
        }
        return nullptr;
    }

    ProfileScope profile_{magniva_profile()};
    BuiltinKinds kinds_;
    Application& app_;
    Properties properties_;
    LayoutList layouts_;
    KeyboardSettings settings_;
    bool loaded_{false};
    std::optional<MainForm> form_;
};

}  // namespace magniva
