#include "shell/launch/ProgramLaunch.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/mapi/Composer.h"
#include "framework/foundation/phone/PhoneServices.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/launcher/ShortcutFile.h"
#include "shell/launch/Shortcuts.h"

namespace panemo {

namespace {

// The shell rests while another program has the screen. Without an
// application (a tool or a test calling in) there is nothing to rest.
void suspend_shell() {
    if (Application* app = Application::instance()) {
        app->suspend();
    }
}

// Where a path to start is: itself, or for a shortcut that was moved, the
// shortcut of that file name among the programs, then in the start menu.
bool find_startable(WStringView path, WString& found) {
    if (FileInfo(path).exists()) {
        found = WString(path);
        return true;
    }
    if (to_lower(file_extension(path)) != u"lnk") {
        return false;
    }
    const WString name = file_name(path);
    for (const WStringView folder : {u"%programs%", u"%start_menu%"}) {
        WString candidate = join_path(folder, name);
        if (FileInfo(candidate).exists()) {
            found = std::move(candidate);
            return true;
        }
    }
    return false;
}

}  // namespace

bool run_program(WStringView path, WStringView parameters) {
    WString found;
    if (!find_startable(path, found)) {
        return false;
    }
    // The launcher knows no shell aliases: what an alias names is started
    // here, with its arguments before the caller's.
    WString program, arguments;
    if (to_lower(file_extension(found)) == u"lnk" &&
        shortcut_alias_command(found, program, arguments)) {
        if (program.empty()) {
            return false;
        }
        suspend_shell();
        return execute_file(program, platform::join_arguments(arguments, parameters));
    }
    suspend_shell();
    return execute_file(found, parameters);
}

void call_number(WStringView number) {
    suspend_shell();
    make_phone_call(number);
}

void send_sms(WStringView number) {
    WString pellow;
    if (find_installed_file(u"Ostrel Pellow", u"Pellow.exe", pellow)) {
        execute_file(pellow, u"open:" + WString(number));
        return;
    }
    suspend_shell();
    compose_sms(number, u"");
}

void send_email(WStringView address) {
    suspend_shell();
    compose_email(u"mailto:" + WString(address));
}

void open_link(WStringView address) {
    suspend_shell();
    open_url(address);
}

}  // namespace panemo
