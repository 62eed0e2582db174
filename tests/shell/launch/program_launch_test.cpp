/*
 * Tests run_program and the contact actions against a headless shell whose programs are entries
 * that start /bin/true, so each start leaves only a line in the journal. journal strips the
 * leading fields of each line so that cases compare only the action, and suspended reports whether
 * the shell stepped aside for a start. The cases cover a shortcut whose folder moved, targets that
 * do not exist, plain program starts, the choice between Pellow and the message composer, and
 * shortcuts to registered aliases, including chains, loops and empty commands. The last test uses
 * a device set up by the device tool instead.
 */
#include "shell/launch/ProgramLaunch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "shell/launch/Shortcuts.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/support/Subprocess.h"

namespace panemo {

namespace fs = std::filesystem;

namespace {

// A headless shell in a fresh device whose system programs and Pellow are
// entries that start /bin/true, so each start shows only in the journal.
class ProgramLaunchTest : public AppTest {
protected:
    ProgramLaunchTest() {
        // Only tmail.exe and iexplore.exe exist here, since they are the targets of the contact
        // actions and of the aliases below.
        for (const char* name : {"Windows/tmail.exe", "Windows/iexplore.exe"}) {
            device_.write_file(name, "exec = /bin/true\n");
        }
    }

    // The InstallDir value is always written; with with_entry false it points at a folder with no
    // Pellow.exe, which is the "registered but gone" case.
    void install_pellow(bool with_entry) {
        ASSERT_TRUE(registry_write_string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Ostrel Pellow",
                                          u"InstallDir", u"\\Program Files\\Ostrel\\Pellow"));
        if (with_entry) {
            device_.write_file("Program Files/Ostrel/Pellow/Pellow.exe", "exec = /bin/true\n");
        }
    }

    // The journal's lines without their time stamps.
    std::vector<std::string> journal() const {
        std::vector<std::string> lines;
        std::ifstream in(device_.root() / "journal.log");
        std::string line;
        while (std::getline(in, line)) {
            // This keeps the text after the second space, for example "a b start X" becomes "start
            // X". A line with fewer than two spaces is kept whole, because npos + 1 wraps to 0.
            lines.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
        }
        return lines;
    }

    bool suspended() { return game().suspended(); }

    // A start-menu shortcut whose command is a shell alias, with aliases
    // registered as a phone's may be.
    void alias_shortcut(const std::string& command) {
        // :Web is a quoted full path with an argument, and :Mail is a bare name followed by a
        // trailing blank. :Next names another alias with "?" text, :Loop names itself and :Empty
        // has no command, which covers the chain, loop and empty cases.
        const struct {
            const char16_t* name;
            const char16_t* command;
        } aliases[] = {
            {u":Web", u"\"\\Windows\\iexplore.exe\" http://example.com/"},
            {u":Mail", u"tmail.exe -service \"SMS\" "},
            {u":Next", u":Web?view more"},
            {u":Loop", u":Loop"},
            {u":Empty", u""},
        };
        for (const auto& alias : aliases) {
            // Each alias's command is stored as value "1" under kShellAliasKey followed by the
            // alias name.
            registry_write_string(WString(kShellAliasKey) + alias.name, u"1", alias.command);
        }
        // The body is the command's length, then "#", then the command, so ":Web" is written as
        // "4#:Web".
        device_.write_file("Windows/Start Menu/Alias.lnk",
                           std::to_string(command.size()) + "#" + command);
    }
};

}  // namespace

// run_program gets a path in an "Old Folder" that does not exist, with an upper-case .LNK. The
// cases show that a shortcut of the same name is taken from Start Menu\Programs when it is there,
// and from Start Menu only otherwise.
TEST_F(ProgramLaunchTest, AMovedShortcutIsFoundInProgramsThenInTheStartMenu) {
    device_.write_file("My Documents/programs.txt", "p");
    device_.write_file("My Documents/menu.txt", "m");
    struct Case {
        const char* name;
        bool in_programs;
        bool in_start_menu;
        const char* opened;
    };
    const Case cases[] = {
        {"in both", true, true, "open \\My Documents\\programs.txt"},
        {"in the programs", true, false, "open \\My Documents\\programs.txt"},
        {"in the start menu", false, true, "open \\My Documents\\menu.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both candidate shortcuts and the journal are removed at the start of each case, so one
        // case's files cannot decide the next.
        fs::remove(device_.host("Windows/Start Menu/Programs/Notes.lnk"));
        fs::remove(device_.host("Windows/Start Menu/Notes.lnk"));
        fs::remove(device_.root() / "journal.log");
        if (c.in_programs) {
            device_.write_file("Windows/Start Menu/Programs/Notes.lnk",
                               "30#\"\\My Documents\\programs.txt\"");
        }
        if (c.in_start_menu) {
            device_.write_file("Windows/Start Menu/Notes.lnk", "26#\"\\My Documents\\menu.txt\"");
        }
        EXPECT_TRUE(run_program(u"\\Windows\\Start Menu\\Old Folder\\Notes.LNK", u""));
        // A shortcut to a document journals "open" with the document's path, not "start".
        EXPECT_EQ(journal(), std::vector<std::string>{c.opened});
    }
    EXPECT_TRUE(suspended());
}

// Gone.lnk is never written in this fixture, and Programs has only a differently named shortcut,
// so no shortcut can be found. The notes.txt path does not exist either, and the notes.txt in
// Programs is not taken in its place.
TEST_F(ProgramLaunchTest, NothingToStartReportsFalseAndKeepsTheShellRunning) {
    // A document of the same name among the programs is no stand-in: only
    // shortcuts are looked for elsewhere.
    device_.write_file("Windows/Start Menu/Programs/notes.txt", "n");
    device_.write_file("Windows/Start Menu/Programs/Other.lnk", "17#\\Windows\\calc.exe");
    for (const char16_t* path :
         {u"\\Windows\\Start Menu\\Gone.lnk", u"\\My Documents\\notes.txt"}) {
        EXPECT_FALSE(run_program(path, u"-x"));
    }
    EXPECT_FALSE(suspended());
    EXPECT_TRUE(journal().empty());
}

TEST_F(ProgramLaunchTest, AProgramStartsWithTheParameters) {
    // The %windows% placeholder and the forward slash come out as "\Windows\iexplore.exe" in the
    // journal, with the parameters after one space.
    EXPECT_TRUE(run_program(u"%windows%/iexplore.exe", u"http://example.com/"));
    EXPECT_TRUE(suspended());
    EXPECT_EQ(journal(),
              std::vector<std::string>{"start \\Windows\\iexplore.exe http://example.com/"});
}

// With Pellow registered and present, the number goes to Pellow as "open:" plus the number, and
// the shell is not suspended, unlike the composer start below.
TEST_F(ProgramLaunchTest, TextMessagesGoToPellowWhenItIsInstalled) {
    install_pellow(true);
    send_sms(u"+15550101");
    EXPECT_FALSE(suspended());
    EXPECT_EQ(journal(), std::vector<std::string>{
                             "start \\Program Files\\Ostrel\\Pellow\\Pellow.exe open:+15550101"});
}

TEST_F(ProgramLaunchTest, TextMessagesGoToTheComposerWithoutPellow) {
    // Registered but gone: the composer takes over, as when never installed.
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered);
        fs::remove(device_.root() / "journal.log");
        if (registered) {
            install_pellow(false);
        }
        send_sms(u"+15550101");
        EXPECT_EQ(journal(),
                  std::vector<std::string>{
                      "start \\Windows\\tmail.exe -service \"SMS\" -to \"+15550101\" -body \"\""});
    }
    EXPECT_TRUE(suspended());
}

TEST_F(ProgramLaunchTest, ContactActionsSuspendTheShellAndStartTheService) {
    // A call journals "call" rather than a start, e-mail goes to tmail.exe as a mailto: argument,
    // and a link containing a blank reaches iexplore.exe in quotes.
    call_number(u"+15550102");
    send_email(u"ann@example.com");
    open_link(u"http://example.com/a b");
    EXPECT_TRUE(suspended());
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "call +15550102",
                             "start \\Windows\\tmail.exe mailto:ann@example.com",
                             "start \\Windows\\iexplore.exe \"http://example.com/a b\"",
                         }));
}

TEST_F(ProgramLaunchTest, AnAliasShortcutStartsTheProgramItsAliasNames) {
    const struct {
        const char* command;
        const char16_t* parameters;
        const char* started;
    } cases[] = {
        {":Web", u"", "start \\Windows\\iexplore.exe http://example.com/"},
        {":Mail -to 5", u"-body x", "start \\Windows\\tmail.exe -service \"SMS\" -to 5 -body x"},
        {":Next", u"", "start \\Windows\\iexplore.exe http://example.com/ more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        fs::remove(device_.root() / "journal.log");
        alias_shortcut(c.command);
        EXPECT_TRUE(run_program(u"%start_menu%\\Alias.lnk", c.parameters));
        EXPECT_EQ(journal(), std::vector<std::string>{c.started});
    }
    EXPECT_TRUE(suspended());
}

TEST_F(ProgramLaunchTest, AnAliasThatLeadsNowhereStartsNothing) {
    const struct {
        const char* command;
        bool web_registered;
    } cases[] = {{":Missing", true}, {":Loop", true}, {":Empty", true}, {":Next", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        alias_shortcut(c.command);
        if (!c.web_registered) {
            // alias_shortcut registered :Web again a line earlier, so deleting its value here
            // breaks only the last case's chain.
            ASSERT_TRUE(registry_delete_value(WString(kShellAliasKey) + u":Web", u"1"));
        }
        EXPECT_FALSE(run_program(u"%start_menu%\\Alias.lnk", u""));
    }
    EXPECT_FALSE(suspended());
    EXPECT_TRUE(journal().empty());
}

// The organiser's views through the aliases the device registers itself.
TEST(ProgramLaunchDeviceTest, TheOrganisersShortcutsStartItWithTheirView) {
    // The device is made by the device tool's init, so poutlook.exe and the Contacts, Calendar and
    // Tasks shortcuts are the ones the tool writes. The organiser then writes its own "poutlook
    // <view>" line once it runs.
    TempDevice device;
    const auto init =
        run_subprocess({OSTREL_DEVICE_TOOL, "--device", device.root().string(), "init"});
    ASSERT_EQ(init.status, 0) << init.out;
    platform::Device::current().reload_config();
    const struct {
        const char16_t* shortcut;
        const char16_t* parameters;
        std::string view;
    } cases[] = {
        {u"%start_menu%\\Contacts.lnk", u"", "contacts"},
        {u"%start_menu%\\Calendar.lnk", u"-d 20261214", "calendar -d 20261214"},
        {u"%programs%\\Tasks.lnk", u"", "tasks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        ASSERT_TRUE(run_program(c.shortcut, c.parameters));
        // The organiser records its view a moment after its start.
        std::string journal;
        // The loop polls up to 500 times at 10 ms, about five seconds, until the organiser's own
        // line appears. The journal keeps its leading fields here, so matches are framed by a
        // leading space and a trailing newline.
        for (int i = 0; i < 500 && journal.find(" poutlook " + c.view + "\n") == std::string::npos;
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            journal = device.read_file("../journal.log");
        }
        // The shell's start line must carry the view the alias gives, with Calendar's "-d"
        // parameters after it, and the organiser must record that same view.
        EXPECT_NE(journal.find(" start \\Windows\\poutlook.exe " + c.view + "\n"),
                  std::string::npos)
            << journal;
        EXPECT_NE(journal.find(" poutlook " + c.view + "\n"), std::string::npos) << journal;
    }
}

}  // namespace panemo
