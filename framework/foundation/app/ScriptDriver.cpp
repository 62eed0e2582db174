/*
 * Connects the input script to the program. ScriptDriver is the runner's target: each command it
 * plays becomes a host event, a run of the loop or a frame written to a file. step plays one line,
 * and once the runner ends it posts quit. load reads the script that OSTREL_SCRIPT names, and
 * HostFileWriter writes shot bytes to that file on the host.
 */
#include "framework/foundation/app/ScriptDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/window_messages/MessageNumbers.h"

namespace foundation {

using namespace platform;

namespace {

// Shots go to host files: they are for whoever runs the script.
class HostFileWriter : public ByteWriter {
public:
    // A failed fopen leaves file_ null: write then returns 0 and is_open returns false.
    explicit HostFileWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
    ~HostFileWriter() override {
        if (file_) {
            std::fclose(file_);
        }
    }
    int write(const void* source, int n) override {
        return file_ ? static_cast<int>(std::fwrite(source, 1, static_cast<size_t>(n), file_)) : 0;
    }
    bool is_open() const override { return file_ != nullptr; }
    // file_ is cleared so the destructor does not close it a second time; the result is false when
    // nothing was open or fclose failed.
    bool close() {
        const bool ok = file_ && std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }

private:
    std::FILE* file_;
};

}  // namespace

std::unique_ptr<ScriptDriver> ScriptDriver::load(GameBase& game, HostEventSink& host,
                                                 std::string& error) {
    const char* path = std::getenv("OSTREL_SCRIPT");
    // An unset or empty variable means no script and leaves error untouched.
    if (!path || !*path) {
        return nullptr;
    }
    std::string failure;
    auto commands = load_input_script(path, failure);
    if (!commands) {
        error = failure;
        return nullptr;
    }
    return std::make_unique<ScriptDriver>(std::move(*commands), game, host);
}

ScriptDriver::ScriptDriver(std::vector<ScriptCommand> commands, GameBase& game, HostEventSink& host)
    : game_(game), host_(host), runner_(std::move(commands), *this) {}

bool ScriptDriver::step() {
    // playing_ is true only while the runner plays a line, so a loop that advance runs from inside
    // the line can see it.
    playing_ = true;
    const bool more = runner_.step();
    playing_ = false;
    if (more) {
        return true;
    }
    if (!runner_.error().empty()) {
        log_stream() << "GameBase: " << runner_.error().c_str() << "\n";
        std::fprintf(stderr, "%s\n", runner_.error().c_str());
    }
    // Quit is posted whether the script ended normally or on a failed line.
    game_.queue().post_quit(0);
    return false;
}

void ScriptDriver::key(KeyCode code, bool down) {
    // Scans virtual keys 8 to 120 for the first that maps to code; when none does, the key is
    // dropped without a word. It always goes as no repeat.
    for (int vk = 8; vk <= 120; ++vk) {
        if (map_virtual_key(vk) == code) {
            host_.on_key(vk, down, false);
            return;
        }
    }
}

void ScriptDriver::quit() {
    game_.queue().post_quit(0);
}

// Lets ms of time pass as the run loop would spend it: messages handled,
// frames drawn while anything moves.
void ScriptDriver::advance(int ms) {
    // A negative ms counts as 0, so the deadline is never before now.
    const uint64_t until = platform::clock().now() + static_cast<uint64_t>(std::max(ms, 0));
    // dispatch_ready runs only when run_until returns true.
    if (game_.run_until(until)) {
        game_.dispatch_ready();
    }
}

bool ScriptDriver::shot(const std::string& path) {
    if (!game_.screen()) {
        return false;
    }
    const Surface* frame = game_.current_frame();
    HostFileWriter out(path);
    // Each step must pass in order: no frame, a file that will not open, a failed write or a
    // failed close each give false.
    return frame && out.is_open() && write_bmp_565(*frame, out) && out.close();
}

}  // namespace foundation
