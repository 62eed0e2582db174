#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Input scripts drive a program without a person: end-to-end tests name one
// in OSTREL_SCRIPT and the headless run loop plays it command by command.
// A script is UTF-8 text, one command a line:
//
//     tap X Y | press X Y | move X Y | release X Y
//     drag X1 Y1 X2 Y2 MS          press, moves every 16 ms of virtual time, release
//     key NAME [down|up]           a key of KeyCode.h by its exact name
//     text STRING                  the rest of the line, typed unit by unit
//     wait MS                      virtual time passes and frames run
//     shot FILE.bmp                the last frame, to a host path
//     activate | deactivate | quit
//
// Blank lines and lines whose first non-blank character is '#' are ignored.
// Coordinates are -32768 .. 32767 (what a pointer message carries); times
// are 0 or more milliseconds.

enum class ScriptCommandKind {
    Tap,
    Press,
    Move,
    Release,
    Drag,
    Key,
    Text,
    Wait,
    Shot,
    Activate,
    Deactivate,
    Quit,
};

// What a key command does with its key.
enum class KeyStroke {
    PressAndRelease,
    Down,
    Up,
};

// One parsed line. Only the fields of its kind are meaningful.
struct ScriptCommand {
    ScriptCommandKind kind{ScriptCommandKind::Quit};
    int line{0};  // 1-based, for messages
    Point from;   // the position of tap, press, move, release; drag's start
    Point to;     // drag's end
    int ms{0};    // drag's duration, wait's time
    KeyCode key{KeyCode::None};
    KeyStroke stroke{KeyStroke::PressAndRelease};
    WString text;      // UTF-16 units to type
    std::string path;  // shot's host file, as written
};

// Parses the whole script. Nothing when a line is unknown or malformed; the
// error then names the first such line ("script line 7: unknown command
// \"tapp 1 2\""), so a bad script fails before it does anything.
std::optional<std::vector<ScriptCommand>> parse_input_script(std::string_view text,
                                                             std::string& error);

// Reads a script from a host file and parses it; the error tells a file that
// cannot be read from a bad line.
std::optional<std::vector<ScriptCommand>> load_input_script(const std::string& host_path,
                                                            std::string& error);

// What a script drives: the run loop of a headless program, or a fake in tests.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;

    virtual void pointer_down(int x, int y) = 0;
    virtual void pointer_move(int x, int y) = 0;
    virtual void pointer_up(int x, int y) = 0;
    virtual void key(KeyCode code, bool down) = 0;
    virtual void character(char16_t unit) = 0;
    // Moves the virtual clock on by ms and runs the frames that fall due.
    virtual void advance(int ms) = 0;
    // Writes the last frame as a 16-bit BMP to the host path; false when it
    // could not.
    virtual bool shot(const std::string& path) = 0;
    virtual void activate(bool active) = 0;
    virtual void quit() = 0;
};

// Plays parsed commands against a target, one command a step, so that the run
// loop can serve its own messages between them.
class ScriptRunner {
public:
    // Virtual time between the moves of a drag.
    static constexpr int kDragStepMs = 16;

    ScriptRunner(std::vector<ScriptCommand> commands, ScriptTarget& target);

    // Runs the next command. False when there was none left, after a quit
    // command (the target's quit has run; later lines are skipped), and after
    // a shot that could not be written (error() says which); the caller then
    // ends the run.
    bool step();

    bool done() const { return next_ >= commands_.size(); }
    // Empty unless a command failed.
    const std::string& error() const { return error_; }

private:
    void drag(const ScriptCommand& command);
    void key(const ScriptCommand& command);
    bool run(const ScriptCommand& command);

    std::vector<ScriptCommand> commands_;
    ScriptTarget& target_;
    size_t next_{0};
    std::string error_;
};

}  // namespace foundation
