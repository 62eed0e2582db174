// Panemo's contacts end to end: contacts the device tool adds to the
// address book, ticked in the contacts list and brought home as icons in the
// page file; a contact icon opening the contact card, whose SMS button hands
// the number to Pellow through the launcher.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/foundation/io/MemoryWriter.h"
#include "tests/e2e/PanemoDevice.h"

using namespace foundation;

namespace {

using namespace panemo_e2e;

// Where things lie on the default 480 x 640 screen in the default skin: the
// plus icon, the plus menu's "Add icon" row and the Contacts row of that
// level.
constexpr const char* kOpenContactsList =
    "tap 60 65\nwait 1000\ntap 240 331\nwait 1000\ntap 240 319\n";
// The contacts list: a tap on a row's name ticks it; the tick sits at the
// row's right end. Back lies under the list.
constexpr int kRowY[] = {120, 232, 344};
constexpr const char* kTapListBack = "tap 240 592\n";
// The second cell of the first page, and the SMS button of the first number
// row of the contact card of a contact with two numbers (the card stands in
// the middle of the screen, as high as its rows).
constexpr const char* kTapSecondCell = "tap 180 65\n";
constexpr const char* kTapFirstSms = "tap 400 298\n";
// The middle of the screen, where the card stands over an empty page.
constexpr int kCardMiddle[4] = {40, 200, 440, 460};

// A page file holding these icons.
std::string page_file(const std::vector<PageIcon>& icons) {
    MemoryWriter writer;
    write_int(writer, static_cast<int>(icons.size()), 4);
    for (const PageIcon& icon : icons) {
        write_int(writer, icon.page, 4);
        write_string(writer, platform::utf8_to_utf16(icon.kind));
        write_string(writer, platform::utf8_to_utf16(icon.parameter));
    }
    return std::string(writer.bytes.begin(), writer.bytes.end());
}

// The parameters of the contact icons of a page file: the contacts' ids.
std::vector<std::string> contact_ids(const std::string& file) {
    std::vector<std::string> ids;
    for (const PageIcon& icon : page_icons(file)) {
        if (icon.kind == "contact") {
            ids.push_back(icon.parameter);
        }
    }
    return ids;
}

int contact_icon_count(const std::string& file) {
    int count = 0;
    for (const auto& page : kinds_by_page(file)) {
        count += static_cast<int>(std::count(page.begin(), page.end(), "contact"));
    }
    return count;
}

class PanemoContacts : public PanemoDevice {
protected:
    // A point of the script where the program stands still while the test
    // looks: frame_at(name) returns once it got there, frame_at(name +
    // "_go") lets it go on.
    std::string pause(const std::string& name) const { return hold(name) + hold(name + "_go"); }
    // Adds a contact with a mobile and a home number to the device's address
    // book; its id as the tool printed it, empty when the tool failed.
    std::string add_contact(const std::string& first, const std::string& last,
                            const std::string& mobile) const {
        const auto added = tool({"contact", "add", "--first", first, "--last", last, "--mobile",
                                 mobile, "--home", "+1 555 0100"});
        EXPECT_EQ(added.status, 0) << added.out;
        std::string id = added.out;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
            id.pop_back();
        }
        return added.status == 0 ? id : std::string();
    }
};

}  // namespace

// The plus menu's Add icon level opens the contacts list; two of its rows
// ticked and the list left by Back, the home screen holds an icon for each
// of those two contacts, kept in the page file by their ids.
TEST_F(PanemoContacts, TwoContactsTickedInTheListBecomeIconsInThePageFile) {
    // The names sort before the device's sample contacts: they are the
    // list's first three rows.
    const std::string first = add_contact("Aaron", "Aabel", "+15550101");
    const std::string second = add_contact("Abby", "Abbot", "+15550102");
    const std::string third = add_contact("Acel", "Acker", "+15550103");
    ASSERT_FALSE(first.empty() || second.empty() || third.empty());

    Subprocess shell({OSTREL_PANEMO, "run"},
                     scripted("wait 2000\n" + std::string(kOpenContactsList) + "wait 1500\n" +
                              hold("list") + "tap 250 " + std::to_string(kRowY[0]) +
                              "\nwait 500\ntap 250 " + std::to_string(kRowY[2]) + "\nwait 500\n" +
                              hold("ticked") + kTapListBack + "wait 1500\n" + "quit\n"),
                     true);
    ASSERT_TRUE(shell.started());
    const auto list = frame_at("list");
    ASSERT_TRUE(list);
    // The home screen saved its pages when it loaded them.
    const std::string before = device.read_file(kPageFile);
    ASSERT_FALSE(kinds_by_page(before).empty()) << "the page file reads whole";
    const auto ticked = frame_at("ticked");
    ASSERT_TRUE(ticked);
    EXPECT_EQ(shell.wait(30000), 0) << shell.output();

    // Only the rows tapped got their tick.
    for (int row = 0; row < 3; ++row) {
        const int tick[4] = {360, kRowY[row] - 25, 420, kRowY[row] + 25};
        if (row == 1) {
            EXPECT_EQ(differing_pixels(*list, *ticked, tick), 0) << "row " << row;
        } else {
            EXPECT_GT(differing_pixels(*list, *ticked, tick), 20) << "row " << row;
        }
    }
    const std::string after = device.read_file(kPageFile);
    EXPECT_EQ(contact_icon_count(after), contact_icon_count(before) + 2);
    std::vector<std::string> expected = contact_ids(before);
    expected.push_back(first);
    expected.push_back(third);
    EXPECT_EQ(contact_ids(after), expected);
}

// A contact icon opens the contact card; the SMS button of its mobile
// number starts Pellow with "open:" and the number, and closes the card.
// Pellow's window covers the shell's, which draws nothing while covered: the
// card is seen closed once Pellow has gone and the shell is in front again.
TEST_F(PanemoContacts, AContactIconOpensTheCardWhoseSmsButtonStartsPellow) {
    const std::string id = add_contact("Dora", "Dahl", "+15550199");
    ASSERT_FALSE(id.empty());
    device.write_file(kPageFile, page_file({{0, "plus", ""}, {0, "contact", id}, {0, "task", ""}}));

    // Pellow runs on its own, without the shell's script, until the guard
    // closes it.
    PellowGuard pellow;
    Subprocess shell({OSTREL_PANEMO, "run"},
                     scripted("wait 2000\n" + shot("home.bmp") + kTapSecondCell + "wait 1500\n" +
                              pause("card") + kTapFirstSms + "wait 500\n" + pause("tapped") +
                              "wait 1500\n" + hold("sent") + "quit\n"),
                     true);
    ASSERT_TRUE(shell.started());
    const auto card = frame_at("card");
    ASSERT_TRUE(card);
    const auto home = frame("home.bmp");
    ASSERT_TRUE(home);
    EXPECT_GT(differing_pixels(*home, *card, kCardMiddle), 400 * 260 / 2) << "the card is up";
    EXPECT_FALSE(has(journal(), "Pellow")) << "the card starts nothing by itself";

    ASSERT_TRUE(frame_at("card_go"));
    ASSERT_TRUE(frame_at("tapped"));
    EXPECT_TRUE(eventually([&] {
        return has(journal(), "start \\Program Files\\Ostrel\\Pellow\\Pellow.exe open:+15550199\n");
    })) << journal();
    EXPECT_TRUE(eventually([] { return window_of(u"HideraClass_Pellow"); }, 30000));
    pellow.close();

    ASSERT_TRUE(frame_at("tapped_go"));
    const auto sent = frame_at("sent");
    ASSERT_TRUE(sent);
    EXPECT_LT(differing_pixels(*home, *sent, kCardMiddle), 400 * 260 / 20) << "the card closed";
    EXPECT_EQ(shell.wait(30000), 0) << shell.output();
}
