#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "framework/foundation/program/ProgramProfile.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/ElementKind.h"

namespace foundation {
class Application;
class ApplicationListener;
}  // namespace foundation

namespace skin {

class Properties;

// What a program's controller is built with.
struct ProgramContext {
    Application& app;
    // The program's skin and language texts: chosen already when the start
    // chose them, empty otherwise.
    Properties& properties;
    // The command line the program was started with; empty for none.
    WString command_line;
};

// The steps of a start that a program may time.
enum class StartStep {
    // This start is the program's first instance (nothing was handed over).
    instance_checked,
    // The application exists in its screen mode; the controller comes next.
    application_built,
};

// How one program starts: everything its main hands to program_main.
struct ProgramStart {
    // "Magniva": the window class and instance lock, the caption of the
    // start's message boxes and the fatal report, and the installed entry
    // "\Program Files\Ostrel\<name>\<name>.exe" when the launcher names none.
    WString name;
    ProgramProfile profile;
    // The program's own element kinds, registered after the toolkit's for
    // the whole run.
    std::span<const ElementKind> own_kinds;
    // When set, the language and the skin are chosen before the controller
    // is built, the skins from this folder's "skins/bin/"; when the choice
    // fails the program ends. Unset, the controller chooses them itself
    // (choose_language_and_skin), typically behind its splash screen.
    std::optional<WString> skin_base;
    // Builds the controller, which becomes the application's listener; null
    // (the program could not start, and said why) ends it without running
    // the loop, with a non-zero exit code.
    std::function<std::unique_ptr<ApplicationListener>(ProgramContext&)> make_controller;
    // Told as each step ends, when set.
    std::function<void(StartStep)> on_step;
};

// A program's whole life: the hand-over of its command line to a running
// instance, the application in full-screen mode, the element kinds, the
// language and skin, the controller and the run loop; then the controller,
// the skin, the kinds and the application go, in that order. A skin that
// lacks a section or node the program needs ends in the fatal report.
// Returns the process's exit code: 0 after a run or a hand-over to the
// running instance, not 0 when the program could not start (no device, no
// display, no language or skin).
int program_main(int argc, char** argv, const ProgramStart& start);

// Loads the language of the user's choice, then the skin of the user's
// choice from the folder's "skins/bin/" (empty: "%app_path%"). When either
// cannot load, a message box over the main window says so (in two
// languages when no language file could be read) and false comes back.
bool choose_language_and_skin(Application& app, Properties& properties, WStringView program_name,
                              WStringView skin_base);

}  // namespace skin
