// Parses arbitrary bytes as an input script. A failure must name a line of the
// input; a success must hold only commands within the script's limits, which
// then play against a target that checks every call.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/foundation/input/InputScript.h"

using namespace foundation;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// This is the signed 16-bit range. Every coordinate the parser keeps and the runner passes on must
// lie in it.
bool is_coordinate(int value) {
    return value >= -32768 && value <= 32767;
}

// Each callback checks what the runner hands it: coordinates in range, a named key other than
// None, a non-negative advance and a non-empty shot path.
class CheckingTarget : public ScriptTarget {
public:
    void pointer_down(int x, int y) override { check(is_coordinate(x) && is_coordinate(y)); }
    void pointer_move(int x, int y) override { check(is_coordinate(x) && is_coordinate(y)); }
    void pointer_up(int x, int y) override { check(is_coordinate(x) && is_coordinate(y)); }
    void key(KeyCode code, bool) override { check(find_key_name(code) && code != KeyCode::None); }
    void character(char16_t) override {}
    void advance(int ms) override { check(ms >= 0); }
    bool shot(const std::string& path) override {
        check(!path.empty());
        return true;
    }
    void activate(bool) override {}
    void quit() override {}
};

// Counts newlines plus one, so empty text has 1 line and "a\nb\n" has 3. Any reported line above
// this lies outside the input.
int count_lines(std::string_view text) {
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n';
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto commands = parse_input_script(text, error);
    if (!commands) {
        const std::string prefix = "script line ";
        // A failed parse must report "script line N" with N between 1 and the text's line count.
        check(error.compare(0, prefix.size(), prefix) == 0);
        const int line = std::atoi(error.c_str() + prefix.size());
        check(line >= 1 && line <= count_lines(text));
        return 0;
    }
    int previous_line = 0;
    int64_t drag_steps = 0;
    for (const ScriptCommand& command : *commands) {
        // Command line numbers strictly rise, so no two commands share a line and they keep the
        // text's order.
        check(command.line > previous_line && command.line <= count_lines(text));
        previous_line = command.line;
        check(is_coordinate(command.from.x) && is_coordinate(command.from.y));
        check(is_coordinate(command.to.x) && is_coordinate(command.to.y));
        check(command.ms >= 0);
        if (command.kind == ScriptCommandKind::Drag) {
            // A drag is counted as its length in whole kDragStepMs steps plus one. The sum is kept
            // in int64 so that many long drags cannot overflow it.
            drag_steps += command.ms / ScriptRunner::kDragStepMs + 1;
        }
    }
    // Long drags only repeat the same arithmetic; keep each run quick.
    if (drag_steps > 100000) {
        return 0;
    }
    CheckingTarget target;
    ScriptRunner runner(std::move(*commands), target);
    // step runs until it returns false, and done must then hold, so the runner never stops before
    // finishing its commands.
    while (runner.step()) {
    }
    check(runner.done());
    return 0;
}
