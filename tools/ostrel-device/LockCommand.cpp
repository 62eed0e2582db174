#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/NamedQueue.h"
#include "framework/platform/launcher/Launcher.h"
#include "tools/ostrel-device/DeviceTool.h"

// ostrel-device lock watch|up: the outside end of the home screen's lock;
// and the phone's own starts of the shell.
// "watch" is the reader of the queue through which the shell tells that its
// lock screen was engaged (16) or released (17); "up" hands the running shell
// its "lockup" command, as the phone's own lock does when it is released.

extern const ToolUsage kLockUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] lock watch\n"
    "       ostrel-device [--device DIR] lock up\n"
    "watch prints each byte of the shell's lock queue (16 engaged, 17 released) on a\n"
    "line of its own until stopped; up hands the running shell its \"lockup\" command.\n"};

namespace {

constexpr char16_t kQueueName[] = u"Ostrel/Panemo";
constexpr size_t kMaxMessageBytes = 274;
constexpr char16_t kShell[] = u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe";

int watch() {
    const auto queue = platform::NamedQueueReader::open(kQueueName, kMaxMessageBytes);
    if (!queue) {
        return tool_failure(
            "cannot read the lock queue (another reader has it, or the device's run folder is "
            "not usable)");
    }
    while (true) {
        const auto message = queue->read(std::chrono::milliseconds(-1));
        if (!message) {
            continue;
        }
        for (const uint8_t byte : *message) {
            std::printf("%u\n", byte);
        }
        std::fflush(stdout);
    }
}

}  // namespace

int start_shell(const char16_t* command_word) {
    const auto host = platform::Device::current().host_path(kShell);
    if (!host || !std::filesystem::is_regular_file(*host)) {
        return tool_failure(
            "the shell is not installed (no \\Program Files\\Ostrel\\Panemo\\Panemo.exe in the "
            "device)");
    }
    if (!platform::launch(kShell, command_word)) {
        return tool_failure("cannot start the shell");
    }
    return 0;
}

int lock_command(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "watch") {
        return watch();
    }
    if (args.size() == 1 && args[0] == "up") {
        return start_shell(u"lockup");
    }
    if (args.empty()) {
        return kLockUsage.wrong("lock needs watch or up");
    }
    if (args[0] != "watch" && args[0] != "up") {
        return kLockUsage.wrong("unknown lock command '" + args[0] + "'");
    }
    return kLockUsage.wrong("lock " + args[0] + " takes no arguments");
}
