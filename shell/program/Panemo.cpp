// Panemo, the home screen: pages of icons for programs, contacts and the
// phone's state, and the lock screen.

#include <memory>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/platform/clock/Clock.h"
#include "framework/skin/program/ProgramStart.h"
#include "shell/app/ShellController.h"
#include "shell/app/ShellElementKinds.h"

using namespace panemo;

namespace {

// A start that is none of the command words: the shell runs only from its
// links and the device's start-up.
constexpr const WChar* kRunLinks = u"Please run links\n";

}  // namespace

int main(int argc, char** argv) {
    bool refused = false;
    ProgramStart start;
    start.name = ShellController::kProgramName;
    start.profile = ShellController::profile();
    start.own_kinds = shell_element_kinds();
    // The controller chooses the language and skin itself, behind the splash.
    start.make_controller = [&](ProgramContext& context) -> std::unique_ptr<ApplicationListener> {
        log_stream() << static_cast<int>(platform::tick_count()) << "WinMain 3\n";
        if (!ShellController::accepts(context.command_line)) {
            context.app.show_message_box(kRunLinks, ShellController::kProgramName);
            log_stream() << static_cast<int>(platform::tick_count()) << "WinMain 5\n";
            refused = true;
            return nullptr;
        }
        auto controller = std::make_unique<ShellController>(context.app, context.properties,
                                                            context.command_line);
        log_stream() << static_cast<int>(platform::tick_count()) << "WinMain 4\n";
        return controller;
    };
    const int status = program_main(argc, argv, start);
    // A refused start has said why and ends as a handled one.
    return refused ? 0 : status;
}
