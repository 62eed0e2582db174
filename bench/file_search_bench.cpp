// The recursive file search over 10,000 files in 1,000 folders, as the
// shell searches its start menu (file pattern "*.lnk", every folder,
// recursive), in two shapes of tree:
//
//   search_flat   the 1,000 folders side by side under one folder
//   search_deep   800 of them nested one in the other, the other 200 beside
//                 every fourth of those
//
// Each folder holds 10 shortcuts. A search costs what it lists, not how
// deep it goes: goal, the deep search within 2x the flat one.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/io/FileSearch.h"

using namespace foundation;

namespace {

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 10;
constexpr int kChain = 800;

// Ten shortcuts in the folder open as fd.
void add_files(int fd) {
    for (int i = 0; i < kFilesPerFolder; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Program %02d.lnk", i);
        const int file = openat(fd, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (file >= 0) {
            [[maybe_unused]] const ssize_t written = write(file, "9#calc.exe", 10);
            close(file);
        }
    }
}

// A new folder of that name in the folder open as fd, open itself, with its
// shortcuts. Made through folder handles: the deepest host paths are longer
// than any one path the system takes whole.
int add_folder(int fd, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d", number);
    mkdirat(fd, name, 0700);
    const int folder = openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        add_files(folder);
    }
    return folder;
}

void make_flat(const std::filesystem::path& top) {
    std::filesystem::create_directories(top);
    const int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < kFolders; ++i) {
        close(add_folder(fd, i));
    }
    close(fd);
}

void make_deep(const std::filesystem::path& top) {
    std::filesystem::create_directories(top);
    int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int number = 0;
    for (int level = 0; level < kChain && fd >= 0; ++level) {
        const int next = add_folder(fd, number++);
        if (level % 4 == 0) {
            close(add_folder(fd, number++));
        }
        close(fd);
        fd = next;
    }
    close(fd);
}

// The device with both trees, for the whole run.
bool made() {
    static BenchDevice device;
    static const bool ready = [] {
        make_flat(device.root() / "fs" / "Flat");
        make_deep(device.root() / "fs" / "Deep");
        return true;
    }();
    return ready;
}

void search(benchmark::State& state, const char16_t* folder) {
    if (!made()) {
        state.SkipWithError("the trees could not be made");
        return;
    }
    for (auto _ : state) {
        FileSearchResult found;
        find_files(found, folder, u"*.lnk", u"*", true);
        if (found.files.size() != kFolders * kFilesPerFolder || found.folders.size() != kFolders) {
            state.SkipWithError("the tree is not searched whole");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
}

void search_flat(benchmark::State& state) {
    search(state, u"\\Flat");
}
BENCHMARK(search_flat)->Unit(benchmark::kMillisecond);

void search_deep(benchmark::State& state) {
    search(state, u"\\Deep");
}
BENCHMARK(search_deep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_ratio_goal("deep search", "search_deep", "search_flat", "flat search", 2.0);
    });
}
