// Pellow, the SMS program: conversations grouped by the other party.

#include <memory>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/scheduler/TickStopwatch.h"
#include "framework/skin/program/ProgramStart.h"
#include "sms/app/AppController.h"

using namespace pellow;

int main(int argc, char** argv) {
    // The whole start, and the laps between its steps.
    TickStopwatch total;
    TickStopwatch lap;
    ProgramStart start;
    start.name = AppController::kProgramName;
    start.profile = AppController::profile();
    // time1: the instance check; time2: the application and its screen mode.
    start.on_step = [&lap](StartStep done) {
        const char* label = done == StartStep::instance_checked ? "time1: " : "time2: ";
        log_stream() << label << static_cast<int>(lap.lap_ms()) << "\n";
    };
    // The controller chooses the language and skin itself, behind the
    // splash (or not at all before the first alert).
    start.make_controller = [&](ProgramContext& context) -> std::unique_ptr<ApplicationListener> {
        if (!AppController::can_start(context.app)) {
            return nullptr;
        }
        auto controller =
            std::make_unique<AppController>(context.app, context.properties, context.command_line);
        log_stream() << "time3:" << static_cast<int>(lap.lap_ms()) << "\n";
        log_stream() << "total_load_time:" << static_cast<int>(total.elapsed_ms()) << "\n";
        return controller;
    };
    return program_main(argc, argv, start);
}
