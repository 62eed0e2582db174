/*
 * Tests the item store's scan of the device: settings applets and the status applets derived from
 * them, start menu shortcuts stored by kind, the device log written at open, and the window mode
 * and icon cache written when the store closes. Local helpers split text into lines, count
 * substrings and read a file's permission bits.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/foundation/io/MemoryWriter.h"
#include "framework/platform/text/Unicode.h"
#include "shell/store/SettingsCache.h"
#include "tests/shell/store/StoreFixture.h"

namespace panemo {

namespace fs = std::filesystem;

namespace {

// The registry key under which the store keeps its status applets and its window mode.
constexpr WStringView kProgramKey = ItemStore::kProgramKey;

std::vector<std::u16string> lines_of(const std::u16string& text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    // Only text that ends in a newline becomes a line; a last line without a newline is dropped.
    for (size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

size_t count_of(const std::u16string& text, std::u16string_view part) {
    size_t count = 0;
    // Each search restarts one past the last match, so overlapping matches are each counted.
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

unsigned permissions(const fs::path& file) {
    struct stat info {};
    // Gives 0 when stat fails; otherwise it gives only the permission bits, such as 0600 for a
    // file only its owner can read and write.
    return stat(file.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

std::string utf8(WStringView text) {
    return platform::utf16_to_utf8(text);
}

using ItemStoreTest = StoreTest;

}  // namespace

// A derived status applet is returned by status_applet and also written to the registry under its
// kind, and the setting itself takes that kind. A second scan_settings adds no settings or icons
// and logs the applet library count only once.
TEST_F(ItemStoreTest, TheDevicesAppletsGiveTheStatusApplets) {
    init_device();
    ItemStore& store = open_store();
    const auto& settings = store.settings();
    // The system's 24 applets, the model's 8 and the four built-ins.
    ASSERT_EQ(settings.size(), 36u);
    // The model's own battery applet comes after the system's power applet,
    // so it is the one the battery opens; both are battery items.
    const struct {
        const char16_t* kind;
        const char16_t* applet;
    } derived[] = {
        {u"battery", u"mycpl.cpl,7"},     {u"memory", u"cplmain.cpl,4"},
        {u"clock", u"cplmain.cpl,16"},    {u"wifi", u"cplmain.cpl,17"},
        {u"operator", u"cplmain.cpl,20"}, {u"bluetooth", u"cplmain.cpl,23"},
    };
    for (const auto& d : derived) {
        SCOPED_TRACE(utf8(d.kind));
        EXPECT_EQ(store.status_applet(d.kind), d.applet);
        WString kept;
        EXPECT_TRUE(registry_read_string(kProgramKey, d.kind, kept));
        EXPECT_EQ(kept, d.applet);
        EXPECT_EQ(settings.at(d.applet).kind, d.kind);
    }
    EXPECT_EQ(settings.at(u"cplmain.cpl,3").kind, u"battery");
    EXPECT_EQ(settings.at(u"cplmain.cpl,12").kind, u"setting");
    EXPECT_EQ(settings.at(u"cplmain.cpl,12").title, u"Regional Settings");
    EXPECT_TRUE(store.status_applet(u"profile").empty());

    // find_setting returns an applet's item together with its icon, which must be present and
    // non-zero.
    const auto [battery, icon] = store.find_setting(u"mycpl.cpl,7");
    EXPECT_EQ(battery.title, u"Battery");
    EXPECT_EQ(battery.key, u"mycpl.cpl,7");
    EXPECT_TRUE(icon && *icon != 0);
    // A built-in setting has no icon of an applet to offer.
    EXPECT_EQ(settings.at(u"AppletScreenRotation").kind, u"sscreenrotation");
    EXPECT_FALSE(store.find_setting(u"AppletScreenRotation").second);
    // An unknown key gives an item with an empty kind.
    EXPECT_TRUE(store.find_setting(u"cplmain.cpl,99").first.kind.empty());

    const size_t icons = store.icons().size();
    store.scan_settings();
    EXPECT_EQ(settings.size(), 36u);
    EXPECT_EQ(store.icons().size(), icons);
    EXPECT_EQ(count_of(log(), u"Settings applets num is 2\n"), 1u);
}

// A status applet already in the registry is used as written, even when it names the regional
// settings applet. No other status applet is derived or written, and no applet search is logged.
TEST_F(ItemStoreTest, StatusAppletsKeptInTheRegistryAreTakenAsTheyAre) {
    init_device();
    ASSERT_TRUE(registry_write_string(kProgramKey, u"battery", u"cplmain.cpl,12"));
    ItemStore& store = open_store();
    EXPECT_EQ(store.status_applet(u"battery"), u"cplmain.cpl,12");
    EXPECT_EQ(store.settings().at(u"cplmain.cpl,12").kind, u"battery");
    // Nothing derived: no other status icon has an applet to open.
    for (const char16_t* kind : {u"memory", u"clock", u"wifi", u"operator", u"bluetooth"}) {
        WString kept;
        EXPECT_FALSE(registry_read_string(kProgramKey, kind, kept)) << utf8(kind);
        EXPECT_TRUE(store.status_applet(kind).empty()) << utf8(kind);
    }
    EXPECT_EQ(store.settings().at(u"mycpl.cpl,7").kind, u"setting");
    EXPECT_EQ(count_of(log(), u"find applet "), 0u);
}

// A known program's key is "Applet" followed by its kind, so the kind is the key after the
// six-letter prefix. Each known program also takes its title from the shortcut file name and gets
// an icon.
TEST_F(ItemStoreTest, TheStartMenuGivesTheProgramsKnownByKind) {
    init_device();
    ItemStore& store = open_store();
    store.scan_programs();
    const auto& programs = store.programs();
    const struct {
        const char16_t* key;
        const char16_t* path;
        const char16_t* target;
    } known[] = {
        {u"Appletcontacts", u"\\Windows\\Start Menu\\Contacts.lnk", u"\\windows\\poutlook.exe"},
        {u"Appletcalendar", u"\\Windows\\Start Menu\\Calendar.lnk", u"\\windows\\poutlook.exe"},
        {u"Applettasks", u"\\Windows\\Start Menu\\Programs\\Tasks.lnk", u"\\windows\\poutlook.exe"},
        {u"Appletcalc", u"\\Windows\\Start Menu\\Programs\\Tools\\Calculator.lnk",
         u"\\windows\\calc.exe"},
        {u"Appletie", u"\\Windows\\Start Menu\\Browser.lnk", u"\\windows\\iexplore.exe"},
        {u"Appletactivesync", u"\\Windows\\Start Menu\\Programs\\Sync.lnk",
         u"\\windows\\repllog.exe"},
    };
    for (const auto& k : known) {
        SCOPED_TRACE(utf8(k.key));
        ASSERT_EQ(programs.count(k.key), 1u);
        const ShellItem& item = programs.at(k.key);
        EXPECT_EQ(item.kind, WString(k.key).substr(6));
        EXPECT_EQ(item.path, k.path);
        EXPECT_EQ(item.target, k.target);
        EXPECT_EQ(item.title, file_title(k.path));
        EXPECT_TRUE(store.program_icon(k.path));
    }
    EXPECT_EQ(programs.at(u"AppletPhone").kind, u"phone");
    EXPECT_EQ(programs.at(u"AppletSms").title, u"Sms");
    // The phone's own shortcut is the built-in phone.
    for (const auto& [key, item] : programs) {
        EXPECT_NE(item.target, u"\\windows\\cprog.exe") << utf8(key);
    }
}

TEST_F(ItemStoreTest, ShortcutsAreStoredByTheKindTheirTargetIsKnownBy) {
    const struct {
        const char* file;
        const char* command;
    } shortcuts[] = {
        {"Address Book.lnk", "\"\\Program Files\\Ostrel\\Lumadex\\Lumadex.exe\""},
        {"Calculator.lnk", "\\Windows\\calc.exe"},
        {"icon.lnk", "\\Windows\\notes.exe"},
        {"Lumadex.lnk", "\"\\Program Files\\Ostrel\\Lumadex\\Lumadex.exe\""},
        {"Phone.lnk", "\\Windows\\cprog.exe"},
        {"Programs/Game.lnk", "\\Games\\game.exe -full"},
        {"Programs/Zeta Calc.lnk", "\\Windows\\MobileCalculator.exe"},
    };
    for (const auto& s : shortcuts) {
        // Each shortcut file is written as the command's length, a #, and then the command.
        device_.write_file(std::string("Windows/Start Menu/") + s.file,
                           std::to_string(std::string(s.command).size()) + "#" + s.command);
    }
    ItemStore& store = open_store();
    store.scan_programs();
    const WString menu = u"\\Windows\\Start Menu\\";
    std::vector<WString> keys;
    for (const auto& [key, item] : store.programs()) {
        keys.push_back(key);
    }
    // Programs with a known target are keyed by Applet plus kind, and other kept shortcuts by
    // their start menu path; the keys come back in ascending order, with built-ins such as
    // AppletEmail present even without a shortcut.
    EXPECT_EQ(keys, (std::vector<WString>{u"AppletEmail", u"AppletPhone", u"AppletSms",
                                          u"Appletcalc", u"Appletcontacts", menu + u"Lumadex.lnk",
                                          menu + u"Programs\\Game.lnk"}));
    // Of two shortcuts of one kind the later found is kept.
    EXPECT_EQ(store.programs().at(u"Appletcalc").path, menu + u"Programs\\Zeta Calc.lnk");
    // Lumadex stands for the contacts, but not under its own name.
    EXPECT_EQ(store.programs().at(u"Appletcontacts").path, menu + u"Address Book.lnk");
    const ShellItem& lumadex = store.programs().at(menu + u"Lumadex.lnk");
    EXPECT_EQ(lumadex.kind, u"link");
    // A link's target is kept in lower case and without its quotes.
    EXPECT_EQ(lumadex.target, u"\\program files\\ostrel\\lumadex\\lumadex.exe");

    // A second scan leaves the number of programs unchanged, so rescanning does not add
    // duplicates.
    store.scan_programs();
    EXPECT_EQ(store.programs().size(), keys.size());
}

// An old log holding "old" with mode 0644 is replaced: the new file starts with the UTF-16 byte
// order mark, has mode 0600 and keeps nothing of the old text. Even after two scans, the
// application section and each shortcut line appear only once.
TEST_F(ItemStoreTest, TheDeviceLogDescribesTheDeviceItsAppletsAndItsProgramsOnce) {
    init_device();
    device_.write_file(app_file("device.log"), "old");
    fs::permissions(device_.host(app_file("device.log")), fs::perms(0644));
    ItemStore& store = open_store();
    store.scan_programs();
    store.scan_programs();

    const std::string bytes = device_.read_file(app_file("device.log"));
    ASSERT_TRUE(bytes.starts_with("\xFF\xFE"));
    EXPECT_EQ(permissions(device_.host(app_file("device.log"))), 0600u);
    const std::u16string text = text_file(app_file("device.log"));
    const std::vector<std::u16string> lines = lines_of(text);
    ASSERT_GT(lines.size(), 5u);
    EXPECT_TRUE(lines[0].starts_with(u"Device Info v=1&OSmajor=")) << utf8(lines[0]);
    EXPECT_NE(lines[0].find(u"&OEM=WIZA200"), std::u16string::npos);
    EXPECT_EQ(lines[1], u"Device Name WIZA200");
    EXPECT_EQ(lines[2], u"Settings applets :");
    EXPECT_EQ(lines[3], u"library_path: \\Windows\\cplmain.cpl Cpl: cplmain.cpl");
    EXPECT_TRUE(lines[4].starts_with(
        u"Name {Owner Information} Info {Your name and how to reach you}  i=0 Icon="))
        << utf8(lines[4]);
    // The system's 24 applets plus the model's 8 give 32 Name entries.
    EXPECT_EQ(count_of(text, u"Name {"), 32u);
    EXPECT_EQ(count_of(text, u"Application applets :\n"), 1u);
    EXPECT_EQ(
        count_of(text, u"\nexe \\Windows\\Start Menu\\Contacts.lnk \\windows\\poutlook.exe\n"), 1u);
    EXPECT_EQ(text.find(u"old"), std::u16string::npos);
}

// For windowed and full screen in turn, closing the store writes WindowedMode as 1 or 0. It also
// saves an icon cache, with mode 0600, that matches byte for byte what write_settings_cache makes
// from the store's icons.
TEST_F(ItemStoreTest, LeavingWritesTheWindowModeAndTheIconIndex) {
    init_device();
    for (const bool windowed : {true, false}) {
        SCOPED_TRACE(windowed);
        ItemStore& store = open_store();
        windowed ? app().set_windowed(true) : app().set_fullscreen(0);
        ASSERT_EQ(app().is_windowed(), windowed);
        ASSERT_FALSE(store.icons().index().empty());
        MemoryWriter expected;
        ASSERT_TRUE(write_settings_cache(expected, store.icons()));
        close_store();

        // 7 is neither expected value, so a read that left the variable untouched would fail the
        // check.
        uint32_t mode = 7;
        EXPECT_TRUE(registry_read_dword(kProgramKey, u"WindowedMode", mode));
        EXPECT_EQ(mode, windowed ? 1u : 0u);
        const std::string file = device_.read_file(app_file("settings_cache.db"));
        EXPECT_EQ(file, std::string(expected.bytes.begin(), expected.bytes.end()));
        EXPECT_EQ(permissions(device_.host(app_file("settings_cache.db"))), 0600u);
    }
}

// With the cache file below in place, the store finds no icon for x. Removing the application
// folder then makes saving fail, and closing logs the failure instead of stopping.
TEST_F(ItemStoreTest, ADamagedOrUnwritableIconIndexIsNoObstacle) {
    // One key, its index past every icon the store will hold.
    device_.write_file(app_file("settings_cache.db"),
                       std::string("\x01\x00\x00\x00\x01x\x00\x07\x00\x00\x00", 11));
    ItemStore& store = open_store();
    EXPECT_FALSE(store.program_icon(u"x"));
    fs::remove_all(device_.host(kAppFolder));
    close_store();
    EXPECT_NE(log().find(u"save_settings_cache failed"), std::u16string::npos);
}

// With no application running, a lone store holds only the four built-in settings, writes no
// WindowedMode and saves an icon cache of four zero bytes.
TEST(ItemStoreAloneTest, WithoutAnApplicationNoWindowModeIsKept) {
    TempDevice device;
    set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
    fs::create_directories(device.host("Program Files/Ostrel/Panemo"));
    {
        ItemStore store;
        EXPECT_EQ(store.settings().size(), 4u);
    }
    uint32_t mode = 0;
    EXPECT_FALSE(registry_read_dword(kProgramKey, u"WindowedMode", mode));
    EXPECT_EQ(device.read_file("Program Files/Ostrel/Panemo/settings_cache.db"),
              std::string(4, '\0'));
}

}  // namespace panemo
