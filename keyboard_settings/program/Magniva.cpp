// The settings program of the zooming keyboard: its whole screen is a menu
// over the keyboard's settings file and layout list.

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/foundation/system/Paths.h"
#include "framework/foundation/system/ProgramBuild.h"
#include "framework/foundation/system/SingleInstance.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/skin/choice/SkinChoice.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "keyboard_settings/KeyboardSettings.h"
#include "keyboard_settings/LayoutList.h"
#include "keyboard_settings/MainForm.h"

namespace {

constexpr const WChar* kName = u"Magniva";
constexpr const WChar* kSkinBase = u"%program_files%/Ostrel/Magniva/";
// Shown in two languages because no language file could be read.
constexpr const WChar* kNoLanguages =
    u"No languages, please reinstall\n"
    u"\u041d\u0435 \u043d\u0430\u0439\u0434\u0435\u043d\u044b \u044f\u0437\u044b\u043a\u043e\u0432"
    u"\u044b\u0435 \u0444\u0430\u0439\u043b\u044b, \u043d\u0443\u0436\u043d\u0430 \u043f\u0435"
    u"\u0440\u0435\u0443\u0441\u0442\u0430\u043d\u043e\u0432\u043a\u0430\n";

// From the skin on: the program's screens, until the user leaves them.
int run(Application& app, std::unique_ptr<LayoutList>& layouts) {
    Properties properties;
    if (!load_language_choice(properties, kName)) {
        app.show_message_box(kNoLanguages, kName);
        return 0;
    }
    if (!load_skin_choice(properties, kName, kSkinBase)) {
        app.show_message_box(properties.translate(u"NoSkins"), kName);
        return 0;
    }
    layouts = std::make_unique<LayoutList>();
    KeyboardSettings settings;
    try {
        MainForm form(app, properties, *layouts, settings);
        form.open_root_menu();
        app.listener = &form;
        app.run();
    } catch (const kelmon::NodeNotFoundInSkin& missing) {
        const std::string message =
            "the skin has no section \"" + narrow_from_wide(missing.name) + "\"";
        fatal_error("Magniva", message.c_str());
    } catch (const kelmon::NodeNotFound& missing) {
        const std::string message = "the skin's section \"" + narrow_from_wide(missing.where) +
                                    "\" has no node \"" + narrow_from_wide(missing.name) + "\"";
        fatal_error("Magniva", message.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    set_program_build(ProgramBuild::Magniva);
    if (!std::getenv("OSTREL_APP")) {
        set_app_path(u"\\Program Files\\Ostrel\\Magniva\\Magniva.exe");
    }
    if (SingleInstance::show_running_instance_open_bracket(
            platform::command_line_from_main(argc, argv), kName)) {
        return 0;
    }
    // Saved when the program's globals go, after everything else.
    std::unique_ptr<LayoutList> layouts;
    Application app(kName);
    BuiltinKinds kinds;
    app.set_gx_input(false);
    app.set_windowed(false);
    app.set_fullscreen(get_screen_info().orientation);
    return run(app, layouts);
}
