#pragma once

// Panemo end to end: a fresh device made by the device tool with every
// program of the build installed, the programs started headless with input
// scripts as the user, and what the tests read back (the journal, the
// registry, the page file, the frames and the window table).

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "framework/platform/ipc/WindowTable.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeldFrames.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace panemo_e2e {

namespace fs = std::filesystem;

constexpr const char* kPanemoKey = "HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo";
constexpr const char* kPageFile = "Program Files/Ostrel/Panemo/pages.db";

inline bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline std::optional<platform::WindowEntry> find_window_of(const std::u16string& class_name) {
    for (auto& entry : platform::enumerate_windows()) {
        if (entry.class_name == class_name) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

inline bool window_of(const std::u16string& class_name) {
    return find_window_of(class_name).has_value();
}

// A Pellow that the shell started, not the test: it runs until it is closed.
// The guard closes it as the session's end would (SIGTERM, its normal close)
// and waits for its window to go, so that later tests find none; one that
// does not close is killed, and the test fails.
class PellowGuard {
public:
    ~PellowGuard() { close(); }

    // Closes Pellow now, if it runs; it is gone when this returns.
    void close() {
        if (const auto pellow = find_window_of(u"HideraClass_Pellow"); pellow && pellow->pid > 0) {
            kill(pellow->pid, SIGTERM);
        }
        if (eventually([] { return !window_of(u"HideraClass_Pellow"); }, 30000)) {
            return;
        }
        ADD_FAILURE() << "Pellow did not close on SIGTERM";
        for (const auto& entry : platform::enumerate_windows()) {
            if (entry.class_name == u"HideraClass_Pellow" && entry.pid > 0) {
                kill(entry.pid, SIGKILL);
            }
        }
    }
};

// The icons of a page file with their parameters, in the file's order: a
// count, then for each icon its page (4 bytes), its kind and its parameter,
// in the record encoding. Empty when the file does not read whole.
struct PageIcon {
    int page;
    std::string kind;
    std::string parameter;
};

inline std::vector<PageIcon> page_icons(const std::string& file) {
    const foundation::ByteBuffer buffer(static_cast<int>(file.size()), file.data());
    foundation::MemoryReader reader(buffer);
    int count = 0;
    if (!foundation::read_int(reader, count, 4)) {
        return {};
    }
    std::vector<PageIcon> icons;
    for (int i = 0; i < count; ++i) {
        int page = 0;
        WString kind;
        WString parameter;
        if (!foundation::read_int(reader, page, 4) || page < 0 ||
            !foundation::read_string(reader, kind) || !foundation::read_string(reader, parameter)) {
            return {};
        }
        icons.push_back({page, platform::utf16_to_utf8(kind), platform::utf16_to_utf8(parameter)});
    }
    return icons;
}

// The kinds of the icons of a page file, page by page.
inline std::vector<std::vector<std::string>> kinds_by_page(const std::string& file) {
    std::vector<std::vector<std::string>> pages;
    for (const PageIcon& icon : page_icons(file)) {
        pages.resize(std::max(pages.size(), static_cast<size_t>(icon.page) + 1));
        pages[static_cast<size_t>(icon.page)].push_back(icon.kind);
    }
    return pages;
}

// The pixels that differ between two frames inside a rectangle (left, top,
// right, bottom).
inline int differing_pixels(const platform::Surface& a, const platform::Surface& b,
                            const int box[4]) {
    int count = 0;
    for (int y = box[1]; y < std::min({box[3], a.height, b.height}); ++y) {
        for (int x = box[0]; x < std::min({box[2], a.width, b.width}); ++x) {
            count += a.row(y)[x] != b.row(y)[x];
        }
    }
    return count;
}

class PanemoDevice : public ::testing::Test {
protected:
    void SetUp() override {
        const auto installed = tool({"init", "--build", OSTREL_BUILD_DIR});
        ASSERT_EQ(installed.status, 0) << installed.out;
    }

    std::vector<std::string> env() const {
        return {"OSTREL_DEVICE=" + device.root().string(), "OSTREL_DISPLAY=headless",
                "ASAN_OPTIONS=detect_leaks=0"};
    }
    // The outside world; what it starts gets its environment too.
    SubprocessResult tool(std::vector<std::string> args,
                          std::vector<std::string> extra = {}) const {
        args.insert(args.begin(), OSTREL_DEVICE_TOOL);
        if (extra.empty()) {
            extra = env();
        }
        return run_subprocess(args, extra, 30000, true);
    }
    std::vector<std::string> scripted(const std::string& script,
                                      const std::string& name = "script.txt") const {
        const fs::path file = device.root() / name;
        std::ofstream(file) << script;
        std::vector<std::string> extra = env();
        extra.push_back("OSTREL_SCRIPT=" + file.string());
        return extra;
    }
    std::string hold(const std::string& name) const {
        return held_frames::hold(device.root(), name);
    }
    std::unique_ptr<platform::Surface> frame_at(const std::string& name) const {
        return held_frames::frame_at(device.root(), name);
    }
    std::string shot(const std::string& name) const {
        return "shot " + (device.root() / name).string() + "\n";
    }
    std::unique_ptr<platform::Surface> frame(const std::string& name) const {
        return read_bmp_file(device.root() / name);
    }
    std::string reg(const std::string& key, const std::string& value) const {
        std::string out = tool({"reg", "get", key, value}).out;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
            out.pop_back();
        }
        return out;
    }
    std::string journal() const { return device.read_file("../journal.log"); }

    TempDevice device;
};

}  // namespace panemo_e2e
