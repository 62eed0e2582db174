#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/input/InputScript.h"
#include "framework/platform/display/HostEvents.h"

namespace foundation {

class GameBase;

// Plays the input script OSTREL_SCRIPT names into the program, a line each
// time the run loop is idle: pointer, keys and typing arrive as the host's
// events would, a wait runs the loop for that much (virtual) time, a shot
// writes the frame on the screen, and the script's end quits the program.
class ScriptDriver : private ScriptTarget {
public:
    // The driver of the script OSTREL_SCRIPT names. Null when it names none,
    // and when the script cannot be read or parsed: error then says why.
    static std::unique_ptr<ScriptDriver> load(GameBase& game, platform::HostEventSink& host,
                                              std::string& error);

    ScriptDriver(std::vector<ScriptCommand> commands, GameBase& game,
                 platform::HostEventSink& host);

    // A line is playing: the loop it runs must not play the next one.
    bool playing() const { return playing_; }
    // Plays the next line. False when the script has ended: the program was
    // asked to quit, and a failed line was logged and told on standard
    // error.
    bool step();

private:
    void pointer_down(int x, int y) override { host_.on_pointer_down(x, y); }
    void pointer_move(int x, int y) override { host_.on_pointer_move(x, y); }
    void pointer_up(int x, int y) override { host_.on_pointer_up(x, y); }
    void key(KeyCode code, bool down) override;
    void character(char16_t unit) override { host_.on_char(unit); }
    void advance(int ms) override;
    bool shot(const std::string& path) override;
    void activate(bool active) override { host_.on_activate(active); }
    void quit() override;

    GameBase& game_;
    platform::HostEventSink& host_;
    ScriptRunner runner_;
    bool playing_{false};
};

}  // namespace foundation
