#pragma once

#include <string>
#include <vector>

#include "tools/common/ToolUsage.h"

namespace platform {
class Device;
}

// The subcommands of ostrel-device. Each takes its own arguments and returns
// the process exit code; messages go to stdout, errors to stderr.

// Each command's usage: what its --help prints and what follows the line
// naming a wrong argument.
extern const ToolUsage kPathUsage;
extern const ToolUsage kInitUsage;
extern const ToolUsage kInstallUsage;
extern const ToolUsage kRegistryUsage;
extern const ToolUsage kJournalUsage;
extern const ToolUsage kNotifyUsage;
extern const ToolUsage kSmsUsage;
extern const ToolUsage kContactUsage;
extern const ToolUsage kAppointmentUsage;
extern const ToolUsage kStateUsage;
extern const ToolUsage kLockUsage;
extern const ToolUsage kStartUsage;
extern const ToolUsage kSystemUsage;
// A failure of any command: the tool's name and the reason; returns 1.
int tool_failure(const std::string& problem);

int init_device(const std::vector<std::string>& args);
int registry_command(const std::vector<std::string>& args);
int show_journal(const std::vector<std::string>& args);
int system_program(const std::vector<std::string>& args);
int install_command(const std::vector<std::string>& args);
int notify_command(const std::vector<std::string>& args);
// The browser, the dialer and the control panel among the system programs.
bool is_services_program(const std::string& name);
int services_program(const std::vector<std::string>& args);
int sms_command(const std::vector<std::string>& args);
// The system's messaging program (args[0] its name, then its arguments).
int mail_program(const std::vector<std::string>& args);
// A few messages in the Inbox and Sent Items of a device whose message
// database does not exist yet.
bool add_sample_messages();
int contact_command(const std::vector<std::string>& args);
int appointment_command(const std::vector<std::string>& args);

// The system's contacts program (started as \Windows\poutlook.exe).
int poutlook_program(const std::vector<std::string>& args);
// A sample address book and calendar for a new device; nothing when the
// device has them already.
bool add_pim_samples();

// The install options ([--build DIR] [--magniva FILE] [--pellow FILE]
// [--lumadex]) that init shares with install: what is wrong with them (empty
// when they parse), and installing the programs the build has made once the
// device exists (a missing build is reported, not an error).
std::string install_options_problem(const std::vector<std::string>& args);
int install_after_init(const std::vector<std::string>& args);

// The maker's contacts program Lumadex, which is not part of this system: a
// stand-in installed only when asked for (install --lumadex), as
// \Program Files\Ostrel\Lumadex\Lumadex.exe registered under the product
// key "Ostrel Lumadex". Started, it records its arguments in the journal
// ("lumadex open:+15550101").
bool install_lumadex(const platform::Device& device);
int lumadex_program(const std::vector<std::string>& args);
// The phone's state (state set|get|list) and the outside end of the shell's
// lock (lock watch|up).
int state_command(const std::vector<std::string>& args);
int lock_command(const std::vector<std::string>& args);
// Starts the installed shell with a command word through the launcher, as
// the phone does: "lockup" when its own lock is released, "runsplash" when
// it is switched on.
int start_shell(const char16_t* command_word);
// The device's pictures from a build's rendered artwork: \Windows\Icons with
// its table of file kinds, and "<entry>.ico.bmp" beside each program entry.
// A build without them is only reported.
int install_icons(const std::string& build);
// The control-panel applet descriptors (\Windows\*.cpl) and, in the profile,
// the device model their numbering is for.
int install_applets();
// The control panel started for one applet ("<file>,<index>"): records it.
int start_applet(const std::vector<std::string>& args);
// The start menu of a device: the shortcuts of its programs (the Ostrel ones
// that are installed), the shell aliases they use, the system programs only
// they start, and the browser's favourites. What the user has is kept.
bool write_start_menu();
// The browser's favourites and link list, part of the start menu's writing.
bool write_favorites();
// The system programs that write_start_menu adds; they record their
// arguments as the browser does.
bool is_start_menu_program(const std::string& name);
