#include "framework/platform/ipc/RunFolder.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "framework/platform/device/Device.h"
#include "framework/platform/device/PrivateFolder.h"

namespace platform {
namespace {

// Says once per problem, not at every use of the folder.
void report(const std::string& problem) {
    static std::mutex mutex;
    static std::string last;
    std::lock_guard lock(mutex);
    if (problem != last) {
        last = problem;
        std::fprintf(stderr, "ostrel: the device's run folder is not used: %s\n", problem.c_str());
    }
}

}  // namespace

std::optional<std::filesystem::path> run_folder() {
    std::filesystem::path folder = Device::current().run_dir();
    // mkdir applies the umask, which can only narrow 0700; an existing folder
    // keeps the mode the device was made with.
    mkdir(folder.c_str(), 0700);
    if (const std::string problem = private_folder_problem(folder); !problem.empty()) {
        report(problem);
        return std::nullopt;
    }
    return folder;
}

}  // namespace platform
