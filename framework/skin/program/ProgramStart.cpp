#include "framework/skin/program/ProgramStart.h"

#include <cstdlib>
#include <string>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/program/SingleInstance.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/device/DeviceCheck.h"
#include "framework/platform/display/ScreenWindow.h"
#include "framework/platform/ipc/RunFolder.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/skin/choice/SkinChoice.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/KelmonExceptions.h"

namespace skin {

namespace {

// The exit code of a program that could not start: its message was shown.
constexpr int kCannotStart = 1;

// Shown in two languages because no language file could be read.
constexpr const WChar* kNoLanguages =
    u"No languages, please reinstall\n"
    u"\u041d\u0435 \u043d\u0430\u0439\u0434\u0435\u043d\u044b \u044f\u0437\u044b\u043a\u043e\u0432"
    u"\u044b\u0435 \u0444\u0430\u0439\u043b\u044b, \u043d\u0443\u0436\u043d\u0430 \u043f\u0435"
    u"\u0440\u0435\u0443\u0441\u0442\u0430\u043d\u043e\u0432\u043a\u0430\n";

// A skin that lacks what a screen needs is a broken install: the program
// cannot show its screens, so it ends with a report of what is missing.
[[noreturn]] void report_missing(const ProgramStart& start, const std::string& message) {
    fatal_error(narrow_from_wide(start.name).c_str(), message.c_str());
}

// From the element kinds on: the program's screens, until the user leaves
// them. The objects go in reverse order: controller, skin, kinds. Returns
// the run loop's exit code: not zero when the program could not run at all
// (no display, a bad input script, no language or skin).
int run_controller(Application& app, const ProgramStart& start, const WString& command_line) {
    BuiltinKinds builtin;
    KindRegistration own(start.own_kinds);
    Properties properties;
    if (start.skin_base &&
        !choose_language_and_skin(app, properties, start.name, *start.skin_base)) {
        return kCannotStart;
    }
    ProgramContext context{app, properties, command_line};
    try {
        std::unique_ptr<ApplicationListener> controller = start.make_controller(context);
        if (!controller) {
            return kCannotStart;
        }
        app.listener = controller.get();
        const int status = app.run();
        controller.reset();
        app.listener = nullptr;
        return status;
    } catch (const kelmon::NodeNotFoundInSkin& missing) {
        report_missing(start, "the skin has no section \"" + narrow_from_wide(missing.name) + "\"");
    } catch (const kelmon::NodeNotFound& missing) {
        report_missing(start, "the skin's section \"" + narrow_from_wide(missing.where) +
                                  "\" has no node \"" + narrow_from_wide(missing.name) + "\"");
    }
}

}  // namespace

int program_main(int argc, char** argv, const ProgramStart& start) {
    set_program_profile(start.profile);
    if (!std::getenv("OSTREL_APP")) {
        set_app_path(u"\\Program Files\\Ostrel\\" + start.name + u"\\" + start.name + u".exe");
    }
    // Without its device a program has nothing to run on: say so plainly,
    // rather than blame a missing install.
    if (const std::string problem = platform::device_problem(platform::Device::current());
        !problem.empty()) {
        platform::print_message(narrow_from_wide(start.name), problem);
        return kCannotStart;
    }
    // Without a private run folder another user could hold the instance
    // lock and run a second instance beside this one (run_folder said why).
    if (!platform::run_folder()) {
        return kCannotStart;
    }
    const WString command_line = platform::command_line_from_main(argc, argv);
    hold_log_until_instance_known();
    const bool handed_over =
        SingleInstance::show_running_instance_open_bracket(command_line, start.name);
    release_held_log(!handed_over);
    if (handed_over) {
        return 0;
    }
    const auto step = [&start](StartStep done) {
        if (start.on_step) {
            start.on_step(done);
        }
    };
    step(StartStep::instance_checked);
    Application app(start.name);
    app.set_gx_input(false);
    app.set_windowed(false);
    app.set_fullscreen(get_screen_info().orientation);
    step(StartStep::application_built);
    return run_controller(app, start, command_line);
}

bool choose_language_and_skin(Application& app, Properties& properties, WStringView program_name,
                              WStringView skin_base) {
    if (!load_language_choice(properties, program_name)) {
        app.show_message_box(kNoLanguages, program_name);
        return false;
    }
    if (!load_skin_choice(properties, program_name, skin_base)) {
        app.show_message_box(properties.translate(u"NoSkins"), program_name);
        return false;
    }
    return true;
}

}  // namespace skin
