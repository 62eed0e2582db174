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
#include "framework/platform/messages/MessageNumbers.h"

using namespace platform;

namespace {

// Shots go to host files: they are for whoever runs the script.
class HostFileWriter : public ByteWriter {
public:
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
    game_.queue().post_quit(0);
    return false;
}

void ScriptDriver::key(KeyCode code, bool down) {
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

// Dispatches what is ready; false when the quit request came (it stays
// queued for the run loop).
bool ScriptDriver::dispatch_ready() {
    MessageQueue& queue = game_.queue();
    Message message;
    while (queue.peek(message, PeekMode::keep)) {
        if (message.message == WM_QUIT) {
            return false;
        }
        queue.peek(message, PeekMode::remove);
        queue.dispatch(message);
    }
    return true;
}

// Lets ms of time pass as the run loop would spend it: messages handled,
// frames drawn (full screen every 10 ms, windowed on the frame timer).
void ScriptDriver::advance(int ms) {
    Clock& time = platform::clock();
    const uint64_t until = time.now() + static_cast<uint64_t>(std::max(ms, 0));
    while (dispatch_ready() && time.now() < until) {
        const uint64_t now = time.now();
        if (!game_.inactive() && !game_.suspended() && game_.has_display()) {
            game_.frame(false);
            time.sleep(static_cast<uint32_t>(std::min<uint64_t>(10, until - now)));
            continue;
        }
        const auto due = game_.queue().next_timer_due();
        const uint64_t next = std::min(until, due ? std::max(*due, now + 1) : until);
        if (time.is_virtual()) {
            time.advance_to(next);
        } else {
            game_.screen()->pump_events(host_, static_cast<int>(next - now));
        }
    }
    dispatch_ready();
}

bool ScriptDriver::shot(const std::string& path) {
    if (!game_.screen()) {
        return false;
    }
    const Surface* frame = game_.current_frame();
    HostFileWriter out(path);
    return frame && out.is_open() && write_bmp_565(*frame, out) && out.close();
}
