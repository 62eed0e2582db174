/*
 * Drives the device tool's contact and appointment commands as a subprocess against a temporary
 * device and checks what they did in three ways: through a subscribed window whose contacts
 * session and calendar store record change messages, through the tool's own list output, and
 * through the PIM store opened directly. Each test builds its own TempDevice, so no state carries
 * from one test to the next. The helpers put the tool path and --device before every command line,
 * parse the oid an add prints, and split or read output. The tests also cover refused input,
 * escaping in lists, the init samples, file permissions and opening a contact card.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/foundation/pim/CalendarEventStore.h"
#include "framework/foundation/pim/ContactCard.h"
#include "framework/foundation/pim/ContactsSession.h"
#include "framework/platform/pim/PimStore.h"
#include "tests/framework/foundation/pim/PimListeners.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

using namespace foundation;

namespace fs = std::filesystem;

namespace {

// Puts the tool's path and the --device option ahead of the caller's arguments, so every command
// acts on the given device folder; the environment list passed along is empty.
SubprocessResult run_pim_tool(const fs::path& device, std::vector<std::string> args) {
    args.insert(args.begin(), {OSTREL_DEVICE_TOOL, "--device", device.string()});
    return run_subprocess(args, {}, 20000, true);
}

// Fails the test unless the command exited with status 0, then reads the oid from the number at
// the start of its output; std::stoul throws if that output starts with no digits.
uint32_t added_oid(const SubprocessResult& run) {
    EXPECT_EQ(run.status, 0) << run.out;
    return static_cast<uint32_t>(std::stoul(run.out));
}

// Splits on newlines; a trailing newline yields no empty last element and empty text yields no
// lines at all, so the count of lines is the count of records.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which the
// polling loop in the contact card test treats as not yet written.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A program's window with a contacts session and a calendar store
// subscribed to it, each handed the window's messages.
class SubscribedProgram {
public:
    // Members are built in declaration order, so both listeners exist before the session and store
    // that hold pointers to them, and all of them exist before this body installs the handler and
    // subscribes. Each recorded message goes to the contacts session and then to the calendar
    // store, and each must pick out what concerns it.
    explicit SubscribedProgram(platform::MessageQueue& queue) : window(queue, 0x8100, 0x8107) {
        window.on_message = [this](const MessageRecorder::Entry& e) {
            contacts.on_window_message(e.message, e.wparam, e.lparam);
            calendar.on_window_message(e.message, e.wparam, e.lparam);
        };
        EXPECT_TRUE(contacts.logon_and_subscribe(window.window()));
        EXPECT_TRUE(calendar.logon_and_subscribe(window.window()));
    }

    MessageRecorder window;
    RecordingContactsListener contact_calls;
    RecordingEventListener event_calls;
    ContactsSession contacts{&contact_calls};
    CalendarEventStore calendar{&event_calls};
};

}  // namespace

// The contact is added before the program subscribes, so only the change can reach it. After the
// first message, pump_for keeps the window running for 300 ms so that a second delivery of the
// same change would show in messages() and fail the comparison.
TEST(PimTool, ContactChangeReachesTheSubscribedProgramOnce) {
    TempDevice temp;
    const uint32_t oid = added_oid(
        run_pim_tool(temp.root(), {"contact", "add", "--first", "Anna", "--mobile", "1"}));
    platform::MessageQueue queue;
    SubscribedProgram program(queue);
    ASSERT_EQ(
        run_pim_tool(temp.root(), {"contact", "change", std::to_string(oid), "Mobile=2"}).status,
        0);
    ASSERT_TRUE(program.window.wait_for(1, 5000));
    program.window.pump_for(300);
    // Exactly one message is expected, carrying the contact's oid and the contacts folder.
    const std::vector<MessageRecorder::Entry> once = {
        {0x8102, oid, static_cast<intptr_t>(platform::kContactsFolder)}};
    EXPECT_EQ(program.window.messages(), once);
    EXPECT_EQ(program.contact_calls.changed, std::vector<uint32_t>{oid});
    // The calendar store sees the same message but must not report a changed event.
    EXPECT_TRUE(program.event_calls.changed.empty());
}

// Here the program subscribes first, so both the add and the remove reach it, one message after
// each command; hence waiting for one message and then for two.
TEST(PimTool, AppointmentsNeverReachTheContacts) {
    TempDevice temp;
    platform::MessageQueue queue;
    SubscribedProgram program(queue);
    const uint32_t oid =
        added_oid(run_pim_tool(temp.root(), {"appointment", "add", "--subject", "Dentist",
                                             "--start", "2026-03-02T16:00"}));
    ASSERT_TRUE(program.window.wait_for(1, 5000));
    ASSERT_EQ(run_pim_tool(temp.root(), {"appointment", "remove", std::to_string(oid)}).status, 0);
    ASSERT_TRUE(program.window.wait_for(2, 5000));
    program.window.pump_for(300);
    // The contacts session receives both messages too and must report neither of them.
    EXPECT_TRUE(program.contact_calls.added.empty());
    EXPECT_TRUE(program.contact_calls.removed.empty());
    ASSERT_EQ(program.event_calls.added.size(), 1u);
    EXPECT_EQ(program.event_calls.added[0].subject, u"Dentist");
    EXPECT_EQ(program.event_calls.removed, std::vector<uint32_t>{oid});
}

// Field options match names without regard to case, and some take short forms such as --first and
// --email; an empty assignment like homeTEL= clears the field. The list prints fields in its own
// fixed order rather than the order given, leaves out empty fields and shows the photo as its size
// in bytes.
TEST(PimTool, ContactCommandsKeepEveryField) {
    TempDevice temp;
    const fs::path photo = temp.root() / "face.png";
    // Writes a six-byte photo, which is why the expected list shows photo=6 bytes.
    std::ofstream(photo, std::ios::binary) << std::string("\x89PNG\0\1", 6);
    const uint32_t oid =
        added_oid(run_pim_tool(temp.root(), {"contact", "add", "--first", "Anna", "--LastName",
                                             "Berg", "--HomeTel", "3", "--email", "a@example.com",
                                             "--PagerNumber", "9", "--photo", photo.string()}));
    ASSERT_EQ(run_pim_tool(temp.root(), {"contact", "change", std::to_string(oid),
                                         "homeTEL=", "Mobile=1", "FirstName=Anne"})
                  .status,
              0);
    const SubprocessResult list = run_pim_tool(temp.root(), {"contact", "list"});
    ASSERT_EQ(list.status, 0);
    EXPECT_EQ(list.out, std::to_string(oid) +
                            "\tFirstName=Anne\tLastName=Berg\tMobile=1\tEmail1=a@example.com"
                            "\tPagerNumber=9\tphoto=6 bytes\n");
    ASSERT_EQ(run_pim_tool(temp.root(), {"contact", "remove", std::to_string(oid)}).status, 0);
    // Once the only contact is removed, the list prints nothing at all, not even a newline.
    EXPECT_EQ(run_pim_tool(temp.root(), {"contact", "list"}).out, "");
}

// The cases expect status 2 for command lines the tool cannot parse or accept, and status 1 for
// well-formed requests that fail against the device, such as a missing record or a photo it cannot
// read.
TEST(PimTool, RefusesWhatItCannotRead) {
    TempDevice temp;
    // The appointment is a real record of another kind, so removing its oid as a contact must fail
    // rather than delete it.
    const uint32_t appointment = added_oid(run_pim_tool(
        temp.root(), {"appointment", "add", "--subject", "x", "--start", "2026-01-01"}));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {"unknown field", {"contact", "add", "--shoe", "42"}, 2},
        {"option without value", {"contact", "add", "--first"}, 2},
        {"not an assignment", {"contact", "change", "1", "Mobile"}, 2},
        {"missing contact", {"contact", "change", "99", "Mobile=1"}, 1},
        {"an appointment is no contact", {"contact", "remove", std::to_string(appointment)}, 1},
        {"no start", {"appointment", "add", "--subject", "x"}, 2},
        {"bad date", {"appointment", "add", "--start", "2026-02-30"}, 2},
        {"end before start",
         {"appointment", "add", "--start", "2026-01-02", "--end", "2026-01-01"},
         2},
        {"unknown recurrence",
         {"appointment", "add", "--start", "2026-01-02", "--recurrence", "x"},
         2},
        {"both bounds",
         {"appointment", "add", "--start", "2026-01-02", "--recurrence", "daily", "--until",
          "2026-02-01", "--occurrences", "3"},
         2},
        {"missing appointment", {"appointment", "remove", "77"}, 1},
        // A photo is read up to its limit and one byte more, whatever the
        // file is.
        {"endless photo", {"contact", "add", "--first", "x", "--photo", "/dev/zero"}, 1},
        {"photo is a folder", {"contact", "add", "--first", "x", "--photo", "/"}, 1},
        {"no photo", {"contact", "add", "--first", "x", "--photo", "/nonexistent"}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_pim_tool(temp.root(), c.args).status, c.status) << c.name;
    }
    // None of the refused adds may leave a contact behind, including those that failed only at
    // reading the photo.
    EXPECT_EQ(run_pim_tool(temp.root(), {"contact", "list"}).out, "");
}

// A contact and its photo are one write: a watcher sees the contact created
// once, never without its photo.
TEST(PimTool, AContactAndItsPhotoAreOneWrite) {
    TempDevice temp;
    const fs::path photo = temp.root() / "face.png";
    std::ofstream(photo, std::ios::binary) << std::string("\x89PNG\0\1", 6);
    // Opens the same database the tool writes; the log position taken before the add lets
    // changes_after return only what the add caused.
    const auto store = platform::PimStore::open(temp.root() / "pim.db");
    ASSERT_TRUE(store);
    const int64_t before = store->log_position();
    const uint32_t oid = added_oid(run_pim_tool(
        temp.root(), {"contact", "add", "--first", "Anna", "--photo", photo.string()}));
    const std::vector<platform::PimChange> changes = store->changes_after(before);
    // One Created entry, not a create followed by a separate update for the photo.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, platform::PimChangeKind::Created);
    EXPECT_EQ(changes[0].oid, oid);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(store->read_photo(oid, bytes));
    EXPECT_EQ(bytes.size(), 6u);
}

// Lists keep one record a line and pass no control sequence to the
// terminal, whatever a value holds.
TEST(PimTool, ListsEscapeControlCharacters) {
    TempDevice temp;
    struct Case {
        const char* field;
        std::string value;
        std::string shown;
    };
    // Each case pairs a raw value with how the list must show it: carriage return, line feed and
    // tab as \r, \n and \t, a backslash doubled, other control characters as \x with two hex
    // digits, while the multibyte text in JobTitle passes through unchanged.
    const Case cases[] = {
        {"FirstName", "two\r\nlines", "two\\r\\nlines"},
        {"LastName", "a\tb", "a\\tb"},
        {"Company", "C:\\x", "C:\\\\x"},
        {"Mobile", "\x1b[2Jred\x07", "\\x1b[2Jred\\x07"},
        {"Email1", "csi \xc2\x9b", "csi \\x9b"},
        {"WebPage", "del\x7f", "del\\x7f"},
        {"JobTitle", "Gr\xc3\xbc\xc3\x9f\xe2\x82\xac", "Gr\xc3\xbc\xc3\x9f\xe2\x82\xac"},
    };
    std::vector<std::string> add = {"contact", "add"};
    std::string line;
    // All fields go into a single add, and the expected line is built in the same order, which is
    // also the order the list prints these fields in.
    for (const Case& c : cases) {
        add.insert(add.end(), {std::string("--") + c.field, c.value});
        line += std::string("\t") + c.field + "=" + c.shown;
    }
    const uint32_t oid = added_oid(run_pim_tool(temp.root(), add));
    EXPECT_EQ(run_pim_tool(temp.root(), {"contact", "list"}).out,
              std::to_string(oid) + line + "\n");

    ASSERT_EQ(run_pim_tool(temp.root(), {"appointment", "add", "--subject", "Lunch\r\n\x1b[2J\tnow",
                                         "--start", "2026-01-01T10:00"})
                  .status,
              0);
    const std::vector<std::string> events =
        lines_of(run_pim_tool(temp.root(), {"appointment", "list"}).out);
    // A single line shows the carriage return and line feed in the subject did not split the
    // record.
    ASSERT_EQ(events.size(), 1u);
    // The subject is the last field, so searching from the end for its leading tab skips whatever
    // the fields before it hold.
    EXPECT_EQ(events[0].substr(events[0].rfind("\tLunch")), "\tLunch\\r\\n\\x1b[2J\\tnow");
}

// Running init twice must not duplicate the samples: the counts below are those of a single run.
TEST(PimTool, InitAddsTheSamplesOnce) {
    TempDevice temp;
    const fs::path device = temp.root() / "phone";
    ASSERT_EQ(run_pim_tool(device, {"init"}).status, 0);
    ASSERT_EQ(run_pim_tool(device, {"init"}).status, 0);
    const std::vector<std::string> contacts =
        lines_of(run_pim_tool(device, {"contact", "list"}).out);
    EXPECT_EQ(contacts.size(), 8u);
    int companies_only = 0;
    int photos = 0;
    for (const std::string& line : contacts) {
        // Counts contacts that have a company but no first name; the bool adds as 0 or 1.
        companies_only += line.find("FirstName=") == std::string::npos &&
                          line.find("Company=") != std::string::npos;
        photos += line.find("\tphoto=") != std::string::npos;
    }
    EXPECT_EQ(companies_only, 1);
    EXPECT_EQ(photos, 1);
    const std::vector<std::string> events =
        lines_of(run_pim_tool(device, {"appointment", "list"}).out);
    EXPECT_EQ(events.size(), 4u);
    struct stat info;
    ASSERT_EQ(stat((device / "pim.db").c_str(), &info), 0);
    // The database file must be readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(PimTool, ContactCardOpensThroughTheContactsProgram) {
    TempDevice temp;
    ASSERT_EQ(run_pim_tool(temp.root(), {"init"}).status, 0);
    const uint32_t oid =
        added_oid(run_pim_tool(temp.root(), {"contact", "add", "--first", "Anna"}));
    // An oid 100 past the new contact is expected to match no contact, so opening its card is
    // refused.
    EXPECT_FALSE(open_contact_card(oid + 100, false));
    ASSERT_TRUE(open_contact_card(oid, false));
    // false asks for the card and true for editing, which the journal records as contact card and
    // contact edit lines.
    ASSERT_TRUE(open_contact_card(oid, true));
    const std::string card = " contact card " + std::to_string(oid) + "\n";
    const std::string edit = " contact edit " + std::to_string(oid) + "\n";
    std::string journal;
    // Polls the journal up to 100 times at 50 ms intervals, about five seconds, allowing for the
    // lines being written after open_contact_card returns; the loop stops as soon as both are
    // present.
    for (int i = 0; i < 100; ++i) {
        journal = read_file(temp.root() / "journal.log");
        if (journal.find(card) != std::string::npos && journal.find(edit) != std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(journal.find(card), std::string::npos) << journal;
    EXPECT_NE(journal.find(edit), std::string::npos) << journal;
}
