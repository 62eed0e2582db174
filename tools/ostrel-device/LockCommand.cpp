#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/MessageQueue.h"
#include "framework/platform/launcher/Launcher.h"
#include "tools/ostrel-device/DeviceTool.h"

// ostrel-device lock watch|up: the outside end of the home screen's lock;
// and the phone's own starts of the shell.
// "watch" is the reader of the queue through which the shell tells that its
// lock screen was engaged (16) or released (17); "up" hands the running shell
// its "lockup" command, as the phone's own lock does when it is released.

namespace {

constexpr char16_t kQueueName[] = u"Ostrel/Panemo";
constexpr size_t kMaxMessageBytes = 274;
constexpr char16_t kShell[] = u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe";

int watch() {
    const auto queue = platform::MessageQueueReader::open(kQueueName, kMaxMessageBytes);
    if (!queue) {
        std::fprintf(stderr,
                     "ostrel-device: cannot read the lock queue (another reader has it, or "
                     "the device's run folder is not usable)\n");
        return 1;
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
        std::fprintf(stderr,
                     "ostrel-device: the shell is not installed (no \\Program Files\\Ostrel\\"
                     "Panemo\\Panemo.exe in the device)\n");
        return 1;
    }
    if (!platform::launch(kShell, command_word)) {
        std::fprintf(stderr, "ostrel-device: cannot start the shell\n");
        return 1;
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
    std::fputs("usage: ostrel-device lock watch | lock up\n", stderr);
    return 2;
}
