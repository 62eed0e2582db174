#pragma once

#include <memory>

#include "framework/skin/program/ProgramStart.h"
#include "keyboard_settings/MagnivaNamespace.h"

namespace magniva {

class KeyboardSettings;
class LayoutList;

// Magniva knows every path macro but %appdata%; the rest is the framework's
// plain behaviour.
ProgramProfile magniva_profile();

// How Magniva starts: its name, profile and skin folder, and the controller
// built once the language and skin are chosen: the main form over the layout
// list and the settings, which the caller keeps alive past the application
// (the layout list is saved when it goes, with the program's globals).
ProgramStart magniva_program(std::unique_ptr<LayoutList>& layouts,
                             std::unique_ptr<KeyboardSettings>& settings);

}  // namespace magniva
