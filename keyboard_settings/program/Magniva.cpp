// The settings program of the zooming keyboard: its whole screen is a menu
// over the keyboard's settings file and layout list.

#include <memory>

#include "keyboard_settings/app/MagnivaProgram.h"
#include "keyboard_settings/layouts/LayoutList.h"
#include "keyboard_settings/settings/KeyboardSettings.h"

using namespace magniva;

int main(int argc, char** argv) {
    // Saved when the program's globals go, after everything else.
    std::unique_ptr<LayoutList> layouts;
    std::unique_ptr<KeyboardSettings> settings;
    return program_main(argc, argv, magniva_program(layouts, settings));
}
