#pragma once

#include <vector>

#include "framework/foundation/app/ApplicationListener.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/file/SkinListener.h"
#include "framework/skin/menus/MenuItem.h"
#include "framework/skin/menus/SkinChoiceMenu.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/screens/AboutContainer.h"
#include "keyboard_settings/MagnivaNamespace.h"

namespace foundation {
class Application;
}
namespace skin {
class Properties;
}

namespace magniva {

class KeyboardSettings;
class LayoutList;

// The settings program's controller. The program has no screen of its own:
// its screen is the soft-key menu, opened with the root level at start, and
// the about screen. Every command rewrites the keyboard's files at once;
// the keyboard's start-up entry follows the "default_keyboard" check when
// the program ends.
class MainForm : public ApplicationListener, public SkinListener, public SoftkeyMenuListener {
public:
    static constexpr const WChar* kSelectorPath = u"%program_files%/Ostrel/Magniva/kq_select.exe";
    static constexpr const WChar* kStartupEntryPath = u"%startup%/kq_select.exe";
    static constexpr const WChar* kRootMenu = u"MainMenu";

    MainForm(Application& app, Properties& properties, LayoutList& layouts,
             KeyboardSettings& settings);
    // Installs or removes the start-up entry when the check was toggled.
    ~MainForm() override;
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // Shows the root level of the menu as the first form on the stack.
    void open_root_menu();

    SoftkeyMenu& menu() { return menu_; }
    AboutContainer& about() { return about_; }
    bool startup_wanted() const { return startup_wanted_; }
    bool startup_changed() const { return startup_changed_; }

    // ApplicationListener: closing is always allowed (the base's answer).
    void on_form_removed(FormNode* form) override;
    void on_resolution_changed() override;

    // SkinListener: the menu and the about screen reload themselves.
    void reload_skin(Properties&) override {}

    void fill_menu(void* context, const WString& name, WString& caption,
                   std::vector<MenuItem>& items) override;

private:
    bool on_layouts_command(const WString& name, WString& caption, std::vector<MenuItem>& items);
    bool on_zoom_types_command(const WString& name, std::vector<MenuItem>& items);
    void root_items(WString& caption, std::vector<MenuItem>& items);
    void update_startup_entry();

    // First, so that the logged construction time covers the skin loads of
    // the menu and the about screen.
    Stopwatch construction_;
    Application& app_;
    Properties& properties_;
    LayoutList& layouts_;
    KeyboardSettings& settings_;
    FileInfo selector_{kSelectorPath};
    bool startup_wanted_{false};
    bool startup_changed_{false};
    SoftkeyMenu menu_;
    AboutContainer about_;
    SkinChoiceMenu skin_choice_;
};

}  // namespace magniva
