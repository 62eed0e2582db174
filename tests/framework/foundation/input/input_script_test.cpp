/*
 * Checks the input-script parser and runner: parse_input_script (or load_input_script for a host
 * file) turns script text into a list of commands, and ScriptRunner plays that list against a
 * ScriptTarget. RecordingTarget turns each target call into one line of text, and play parses a
 * script, steps it to the end and returns those lines, so a whole run is checked with one
 * comparison. The tables cover every command, the spacing and line-end rules, drag interpolation
 * over virtual time, and the exact wording of each parse error. The runner tests show that parsing
 * succeeds or fails for the whole script before anything runs, and that stepping ends at quit or
 * at a failed shot.
 */
#include "framework/foundation/input/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDevice.h"

namespace foundation {

namespace {

// Writes down every call as a line of text, so that a whole run compares in
// one expectation.
class RecordingTarget : public ScriptTarget {
public:
    void pointer_down(int x, int y) override { add("down " + xy(x, y)); }
    void pointer_move(int x, int y) override { add("move " + xy(x, y)); }
    void pointer_up(int x, int y) override { add("up " + xy(x, y)); }
    void key(KeyCode code, bool down) override {
        // The key is recorded by its name from the key table rather than as a number, so the
        // expected runs read as "key Enter down".
        add(std::string("key ") + find_key_name(code)->name + (down ? " down" : " up"));
    }
    void character(char16_t unit) override {
        char hex[16];
        // The unit is printed as four upper-case hex digits: 'H' (0x48) becomes "char 0048". A
        // char16_t never needs more than four digits, so the 16-byte buffer always holds the
        // result, and each surrogate half arrives as a separate call.
        std::snprintf(hex, sizeof hex, "char %04X", static_cast<unsigned>(unit));
        add(hex);
    }
    void advance(int ms) override { add("advance " + std::to_string(ms)); }
    // It returns shot_result, so a test can make a screenshot fail and then check that the runner
    // stops.
    bool shot(const std::string& path) override {
        add("shot " + path);
        return shot_result;
    }
    void activate(bool active) override { add(active ? "activate" : "deactivate"); }
    void quit() override { add("quit"); }

    std::vector<std::string> calls;
    // Defaults to true so that ordinary runs carry on past their shots.
    bool shot_result{true};

private:
    static std::string xy(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    void add(std::string call) { calls.push_back(std::move(call)); }
};

// Parses and runs the script to its end; a parse error is a test failure.
std::vector<std::string> play(const std::string& script, bool shot_result = true) {
    std::string error;
    auto commands = parse_input_script(script, error);
    // An EXPECT is used because an ASSERT cannot appear in a function that returns a value. The
    // parse error is attached to the failure, and an empty run is returned.
    EXPECT_TRUE(commands) << error;
    if (!commands) {
        return {};
    }
    RecordingTarget target;
    target.shot_result = shot_result;
    // The runner takes ownership of the commands. step returns false once the script has ended, so
    // the empty loop runs every command, or stops early at quit or at a failed shot.
    ScriptRunner runner(std::move(*commands), target);
    while (runner.step()) {
    }
    return target.calls;
}

using Calls = std::vector<std::string>;

// One table row: the label reported on failure, the script text, and the exact calls it must
// produce.
struct RunCase {
    const char* name;
    const char* script;
    Calls calls;
};

// A bare "key NAME" becomes a press followed by a release. "text" types everything after the
// single blank that follows the command, including inner and trailing blanks. "shot" drops
// trailing blanks but keeps inner ones. "wait 0" still advances the clock. Words may be separated
// by tabs or runs of blanks, leading blanks and CRLF endings are allowed, and a last line without
// a line end is still parsed.
TEST(InputScript, EachCommandDrivesTheTarget) {
    const RunCase cases[] = {
        {"tap is down then up at once", "tap 10 20", {"down 10 20", "up 10 20"}},
        {"press", "press 1 2", {"down 1 2"}},
        {"move", "move -5 300", {"move -5 300"}},
        {"release", "release 7 8", {"up 7 8"}},
        {"key alone is a press and a release", "key Enter", {"key Enter down", "key Enter up"}},
        {"key down", "key SOFT_LEFT down", {"key SOFT_LEFT down"}},
        {"key up", "key 5 up", {"key 5 up"}},
        {"key named by a symbol", "key #", {"key # down", "key # up"}},
        {"text", "text Hi", {"char 0048", "char 0069"}},
        {"text keeps inner and trailing blanks",
         "text a b ",
         {"char 0061", "char 0020", "char 0062", "char 0020"}},
        {"text typing nothing", "text ", {}},
        {"wait", "wait 250", {"advance 250"}},
        {"wait of no time still lets frames run", "wait 0", {"advance 0"}},
        {"shot", "shot out/first.bmp", {"shot out/first.bmp"}},
        {"shot path with a blank", "shot my shots/a.bmp  ", {"shot my shots/a.bmp"}},
        {"activate", "activate", {"activate"}},
        {"deactivate", "deactivate", {"deactivate"}},
        {"quit", "quit", {"quit"}},
        {"words separated by tabs and runs of blanks", "tap\t3    4", {"down 3 4", "up 3 4"}},
        {"indented", "   key Up", {"key Up down", "key Up up"}},
        {"windows line ends", "press 1 1\r\nrelease 2 2\r\n", {"down 1 1", "up 2 2"}},
        {"no final line end", "wait 5\nwait 6", {"advance 5", "advance 6"}},
        {"extreme coordinates", "move -32768 32767", {"move -32768 32767"}},
    };
    for (const auto& c : cases) {
        // The case name is streamed into the failure, so a failing row names itself.
        EXPECT_EQ(play(c.script), c.calls) << c.name;
    }
}

// UTF-8 text is decoded and sent one UTF-16 unit per character call. A four-byte character
// therefore gives two calls, high surrogate first.
TEST(InputScript, TextOfNonAsciiIsTypedAsUtf16Units) {
    // e acute (two bytes), the euro sign (three) and G clef (four: a pair).
    EXPECT_EQ(play("text \xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E!"),
              (Calls{"char 00E9", "char 20AC", "char D834", "char DD1E", "char 0021"}));
}

// A comment is a # after optional blanks. Comment lines, empty lines, whitespace-only lines and a
// bare CRLF produce no commands, but they still count toward line numbers.
TEST(InputScript, BlankAndCommentLinesAreSkipped) {
    const std::string script =
        "# a comment\n"
        "\n"
        "   \t \n"
        "  # an indented comment: tapp 1 2\n"
        "tap 1 2\n"
        "#quit\n"
        "\r\n";
    std::string error;
    const auto commands = parse_input_script(script, error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 1u);
    // Lines are counted from 1, including the skipped lines above. This stored number is the one
    // that parse errors and runner errors quote.
    EXPECT_EQ((*commands)[0].line, 5);
    EXPECT_EQ(play(script), (Calls{"down 1 2", "up 1 2"}));
}

// Same shape as RunCase, kept separate for the drag table.
struct DragCase {
    const char* name;
    const char* script;
    Calls calls;
};

// A drag presses at the start, then repeats advance and move in steps of at most 16 ms, and
// releases at the end. Each point is the start plus the offset times elapsed/total, rounded to the
// nearest pixel with halves rounded away from the start. Example: "drag 10 10 50 10 40" moves at
// 16, 32 and 40 ms to 10+40*16/40=26, 10+40*32/40=42 and 50. With no time there is no advance,
// only a single move to the end.
TEST(InputScript, DragMovesEvery16MsOfVirtualTime) {
    const DragCase cases[] = {
        {"two whole steps",
         "drag 0 0 32 -64 32",
         {"down 0 0", "advance 16", "move 16 -32", "advance 16", "move 32 -64", "up 32 -64"}},
        {"last step shorter",
         "drag 10 10 50 10 40",
         {"down 10 10", "advance 16", "move 26 10", "advance 16", "move 42 10", "advance 8",
          "move 50 10", "up 50 10"}},
        {"shorter than one step",
         "drag 0 0 9 9 5",
         {"down 0 0", "advance 5", "move 9 9", "up 9 9"}},
        {"no time: straight to the end", "drag 1 2 3 4 0", {"down 1 2", "move 3 4", "up 3 4"}},
        {"rounds to the nearest pixel",
         "drag 0 0 2 -2 48",
         {"down 0 0", "advance 16", "move 1 -1", "advance 16", "move 1 -1", "advance 16",
          "move 2 -2", "up 2 -2"}},
        {"halves round away from the start",
         "drag 0 0 1 -1 32",
         {"down 0 0", "advance 16", "move 1 -1", "advance 16", "move 1 -1", "up 1 -1"}},
        {"standing still", "drag 5 5 5 5 16", {"down 5 5", "advance 16", "move 5 5", "up 5 5"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.script), c.calls) << c.name;
    }
}

TEST(InputScript, LongDragAcrossTheWholeRange) {
    // The coordinates span the whole accepted range: -32768 is the lowest value allowed, and the
    // error table rejects 32768.
    const Calls calls = play("drag -32768 0 32767 0 1000");
    // One press, 63 steps (62 of 16 ms and one of 8), one release.
    ASSERT_EQ(calls.size(), 2u + 2u * 63u);
    EXPECT_EQ(calls[1], "advance 16");
    EXPECT_EQ(calls[2], "move -31719 0");  // -32768 + 65535 * 16 / 1000, rounded
    EXPECT_EQ(calls[calls.size() - 3], "advance 8");
    EXPECT_EQ(calls[calls.size() - 2], "move 32767 0");
    EXPECT_EQ(calls.back(), "up 32767 0");
}

// A table row for a script that must fail to parse, with the exact message expected.
struct ErrorCase {
    const char* name;
    const char* script;
    const char* error;
};

// Every message begins "script line N:". N counts every line, so the bad line in the first row is
// 4 even though two lines before it are a comment and a blank. Commands and key names are case
// sensitive. Numbers may not have a plus sign or a suffix. Coordinates must fit -32768..32767, and
// times must be non-negative and fit an int. "None" is rejected even though the key table has a
// row for it. The quoted line loses its CR and, for shot, its trailing blanks.
TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    const ErrorCase cases[] = {
        {"unknown command", "# start\n\ntap 1 2\ntapp 1 2\n",
         "script line 4: unknown command \"tapp 1 2\""},
        {"commands are lower case", "Tap 1 2", "script line 1: unknown command \"Tap 1 2\""},
        {"missing coordinate", "tap 1", "script line 1: malformed \"tap 1\" (usage: tap X Y)"},
        {"extra word", "press 1 2 3",
         "script line 1: malformed \"press 1 2 3\" (usage: press X Y)"},
        {"not a number", "move 1 y", "script line 1: malformed \"move 1 y\" (usage: move X Y)"},
        {"number with trailing junk", "release 1 2px",
         "script line 1: malformed \"release 1 2px\" (usage: release X Y)"},
        {"plus sign", "tap +1 2", "script line 1: malformed \"tap +1 2\" (usage: tap X Y)"},
        {"coordinate out of range", "tap 32768 0",
         "script line 1: malformed \"tap 32768 0\" (usage: tap X Y)"},
        {"number past int", "wait 99999999999",
         "script line 1: malformed \"wait 99999999999\" (usage: wait MS)"},
        {"negative wait", "wait -1", "script line 1: malformed \"wait -1\" (usage: wait MS)"},
        {"wait without time", "wait", "script line 1: malformed \"wait\" (usage: wait MS)"},
        {"drag short", "drag 1 2 3 4",
         "script line 1: malformed \"drag 1 2 3 4\" (usage: drag X1 Y1 X2 Y2 MS)"},
        {"drag negative time", "drag 1 2 3 4 -16",
         "script line 1: malformed \"drag 1 2 3 4 -16\" (usage: drag X1 Y1 X2 Y2 MS)"},
        {"key without name", "key", "script line 1: malformed \"key\" (usage: key NAME [down|up])"},
        {"unknown key", "key Entr", "script line 1: unknown key \"Entr\" in \"key Entr\""},
        {"key names are exact", "key enter",
         "script line 1: unknown key \"enter\" in \"key enter\""},
        {"key None", "key None", "script line 1: unknown key \"None\" in \"key None\""},
        {"bad stroke", "key Enter press",
         "script line 1: malformed \"key Enter press\" (usage: key NAME [down|up])"},
        {"text without a blank", "text", "script line 1: malformed \"text\" (usage: text STRING)"},
        {"text of bad UTF-8", "text a\xFF",
         "script line 1: text is not valid UTF-8 in \"text a\xFF\""},
        {"text of an over-long form", "text \xC0\xAF",
         "script line 1: text is not valid UTF-8 in \"text \xC0\xAF\""},
        {"text of an encoded surrogate", "text \xED\xA0\x80",
         "script line 1: text is not valid UTF-8 in \"text \xED\xA0\x80\""},
        {"text cut in a sequence", "text \xE2\x82",
         "script line 1: text is not valid UTF-8 in \"text \xE2\x82\""},
        {"shot without file", "shot  ", "script line 1: malformed \"shot\" (usage: shot FILE.bmp)"},
        {"quit with argument", "quit now", "script line 1: malformed \"quit now\" (usage: quit)"},
        {"activate with argument", "activate 1",
         "script line 1: malformed \"activate 1\" (usage: activate)"},
        {"windows line end not part of the text", "tap 1 2\r\nzap\r\n",
         "script line 2: unknown command \"zap\""},
    };
    for (const auto& c : cases) {
        std::string error;
        // A failed parse gives a result that tests false; no commands come back with the error.
        EXPECT_FALSE(parse_input_script(c.script, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// The error string is written only on failure, so a caller can share one string across loads.
// Empty input is an empty command list, not an error.
TEST(InputScript, AGoodScriptLeavesTheErrorAlone) {
    std::string error = "untouched";
    const auto commands = parse_input_script("", error);
    ASSERT_TRUE(commands);
    EXPECT_TRUE(commands->empty());
    EXPECT_EQ(error, "untouched");
}

// Parsing is all or nothing: three valid lines before the bad one still give no commands, so no
// part of a bad script ever runs.
TEST(InputScript, ABadLineLaterStopsTheWholeScriptBeforeItRuns) {
    std::string error;
    EXPECT_FALSE(parse_input_script("tap 1 2\nwait 100\nquit\nbogus\n", error));
    EXPECT_EQ(error, "script line 4: unknown command \"bogus\"");
}

// Each step runs exactly one command and returns true, including the last one. After that, done()
// is true and further steps return false without touching the target. error() stays empty when a
// run finishes normally.
TEST(ScriptRunner, StepsOneCommandAtATimeUntilDone) {
    std::string error;
    auto commands = parse_input_script("press 1 1\nwait 10\nrelease 1 1\n", error);
    ASSERT_TRUE(commands);
    RecordingTarget target;
    ScriptRunner runner(std::move(*commands), target);
    EXPECT_TRUE(runner.step());
    EXPECT_EQ(target.calls, (Calls{"down 1 1"}));
    EXPECT_TRUE(runner.step());
    EXPECT_TRUE(runner.step());
    EXPECT_TRUE(runner.done());
    EXPECT_FALSE(runner.step());
    EXPECT_FALSE(runner.step());
    EXPECT_EQ(target.calls, (Calls{"down 1 1", "advance 10", "up 1 1"}));
    EXPECT_EQ(runner.error(), "");
}

TEST(ScriptRunner, QuitEndsTheScript) {
    // quit reaches the target and ends the run, so the tap after it never runs.
    EXPECT_EQ(play("tap 1 1\nquit\ntap 2 2\n"), (Calls{"down 1 1", "up 1 1", "quit"}));
}

TEST(ScriptRunner, AShotThatFailsStopsTheRunWithAnError) {
    std::string error;
    auto commands = parse_input_script("wait 1\n\nshot /no/such/dir/a.bmp\nwait 2\n", error);
    ASSERT_TRUE(commands);
    RecordingTarget target;
    target.shot_result = false;
    ScriptRunner runner(std::move(*commands), target);
    EXPECT_TRUE(runner.step());
    EXPECT_FALSE(runner.step());
    EXPECT_TRUE(runner.done());
    EXPECT_FALSE(runner.step());
    EXPECT_EQ(target.calls, (Calls{"advance 1", "shot /no/such/dir/a.bmp"}));
    EXPECT_EQ(runner.error(), "script line 3: could not write the frame to \"/no/such/dir/a.bmp\"");
}

TEST(InputScript, LoadsFromAHostFile) {
    TempDevice device;  // for its private temporary folder
    const std::string path = (device.root() / "script.txt").string();
    // Written in binary so the file holds exactly these bytes, with no line-end translation.
    std::ofstream(path, std::ios::binary) << "key Down\nquit\n";
    std::string error;
    const auto commands = load_input_script(path, error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 2u);
    // The parsed command stores the key's code, here the one named "Down".
    EXPECT_EQ((*commands)[0].key, KeyCode::Down);

    // Opening with trunc empties the file, and the temporary stream closes it before the load.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    EXPECT_TRUE(load_input_script(path, error)) << "an empty file is a script of nothing";

    const std::string missing = (device.root() / "missing.txt").string();
    EXPECT_FALSE(load_input_script(missing, error));
    // A file that cannot be opened gives a "cannot be read" error that quotes the path as it was
    // given.
    EXPECT_EQ(error, "script \"" + missing + "\" cannot be read");
    // A folder also fails to load; only the failure is checked here, not the message.
    EXPECT_FALSE(load_input_script(device.root().string(), error)) << "a folder";
}

}  // namespace

}  // namespace foundation
