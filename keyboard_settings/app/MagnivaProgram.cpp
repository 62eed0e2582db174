/*
 * Describes to the framework how Magniva starts: a profile that treats %appdata% as unknown, its
 * skin folder, and a factory for the controller. The factory runs once language and skin are
 * chosen. It creates the layout list and the settings into the caller's pointers, then the main
 * form over them with its root menu open.
 */
#include "keyboard_settings/app/MagnivaProgram.h"

#include "keyboard_settings/app/MainForm.h"
#include "keyboard_settings/layouts/LayoutList.h"
#include "keyboard_settings/settings/KeyboardSettings.h"

namespace magniva {

ProgramProfile magniva_profile() {
    ProgramProfile profile;
    profile.unknown_path_macros = {u"%appdata%"};
    return profile;
}

ProgramStart magniva_program(std::unique_ptr<LayoutList>& layouts,
                             std::unique_ptr<KeyboardSettings>& settings) {
    ProgramStart start;
    start.name = u"Magniva";
    start.profile = magniva_profile();
    start.skin_base = u"%program_files%/Ostrel/Magniva/";
    start.make_controller =
        [&layouts, &settings](ProgramContext& context) -> std::unique_ptr<ApplicationListener> {
        layouts = std::make_unique<LayoutList>();
        settings = std::make_unique<KeyboardSettings>();
        auto form =
            std::make_unique<MainForm>(context.app, context.properties, *layouts, *settings);
        form->open_root_menu();
        return form;
    };
    return start;
}

}  // namespace magniva
