/*
 * Tests the mapping between device paths and host paths under a TempDevice, along with the device
 * layout, the profile parser and the choice of default root. Each test constructs a TempDevice
 * before calling the helpers, which query Device::current(). Paths are matched component by
 * component, ignoring case, and any result that resolves outside the device's fs folder is
 * refused.
 */
#include "framework/platform/device/Device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "framework/platform/device/DeviceLayout.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using platform::Device;

namespace {

std::string host(const WString& device_path) {
    const auto path = Device::current().host_path(device_path);
    return path ? path->string() : "<none>";
}

// The fs folder is canonicalized because host_path returns resolved paths. An empty relative part
// stands for the device root itself.
std::string under(const TempDevice& device, const std::string& relative) {
    return fs::canonical(device.fs()).string() + relative;
}

}  // namespace

TEST(DevicePaths, ComponentsMatchIgnoringCaseExactFirst) {
    TempDevice device;
    // Both "Docs" and "docs" exist, which is possible only on a case-sensitive host, so
    // exact-match precedence can be observed.
    fs::create_directories(device.host("Docs/Sub"));
    fs::create_directories(device.host("docs"));
    device.write_file("Docs/Sub/Note.TXT", "x");

    struct Case {
        const char* name;
        WString path;
        std::string want;
    };
    // Once a component does not exist, it and the rest keep their spelling, as in "New/File.txt".
    // ".." never climbs above the device root.
    const Case cases[] = {
        {"exact", u"\\Docs\\Sub\\Note.TXT", "/Docs/Sub/Note.TXT"},
        {"exact wins over another case", u"\\docs", "/docs"},
        {"other case finds the entry", u"\\DOCS\\sub\\note.txt", "/Docs/Sub/Note.TXT"},
        {"forward slashes", u"/Docs/Sub/Note.TXT", "/Docs/Sub/Note.TXT"},
        {"missing tail kept as written", u"\\Docs\\New\\File.txt", "/Docs/New/File.txt"},
        {"root", u"\\", ""},
        {"dot and doubled separators", u"\\Docs\\.\\\\Sub", "/Docs/Sub"},
        {"dot-dot", u"\\Docs\\Sub\\..\\Sub", "/Docs/Sub"},
        {"dot-dot clamped at root", u"\\..\\..\\Docs", "/Docs"},
        {"relative path is from the root", u"Docs", "/Docs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host(c.path), under(device, c.want)) << c.name;
    }
}

TEST(DevicePaths, SymbolicLinksStayInsideTheDevice) {
    TempDevice device;
    fs::create_directories(device.host("Real"));
    device.write_file("Real/a.txt", "a");
    fs::create_directory_symlink(device.host("Real"), device.host("Inside"));
    fs::create_directory_symlink("/etc", device.host("Outside"));
    fs::create_symlink("/etc/passwd", device.host("Real/passwd"));
    fs::create_symlink(device.root() / "nowhere", device.host("Dangling"));
    // From Real, "../.." leads above the fs folder, so paths through this link are refused. The
    // Dangling link, whose target does not exist, is refused as well.
    fs::create_symlink("../..", device.host("Real/up"));

    EXPECT_EQ(host(u"\\Inside\\a.txt"), under(device, "/Real/a.txt"));
    EXPECT_EQ(host(u"\\Outside\\passwd"), "<none>");
    EXPECT_EQ(host(u"\\Real\\passwd"), "<none>");
    EXPECT_EQ(host(u"\\Dangling"), "<none>");
    EXPECT_EQ(host(u"\\Real\\up\\x"), "<none>");
}

TEST(DevicePaths, RejectsEmbeddedNul) {
    TempDevice device;
    // Passing the length 3 keeps the embedded NUL, which a C-string constructor would cut off.
    EXPECT_FALSE(Device::current().host_path(WString(u"a\0b", 3)));
}

TEST(DevicePaths, DevicePathOfHostPath) {
    TempDevice device;
    EXPECT_EQ(Device::current().device_path(device.host("Temp/x.txt")), u"\\Temp\\x.txt");
    // The fs folder itself maps to the device root "\\". A host path outside the device has no
    // device path.
    EXPECT_EQ(Device::current().device_path(device.fs()), u"\\");
    EXPECT_FALSE(Device::current().device_path("/etc"));
}

TEST(DeviceLayout, MakesPrivateFoldersAndProfile) {
    TempDevice device;
    for (const char* folder : {"My Documents", "Windows/StartUp", "Windows/Start Menu/Programs",
                               "Program Files", "Application Data", "Temp", "Storage Card"}) {
        EXPECT_TRUE(fs::is_directory(device.host(folder))) << folder;
    }
    struct stat info;
    // The run folder must be 0700 and the profile 0600, masked to the permission bits.
    ASSERT_EQ(stat((device.root() / "run").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((device.root() / "device.conf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Device::current().config().get_int("screen_width", 0), 480);
    // Index 5 names "\\My Documents". An unknown index gives an empty path.
    EXPECT_EQ(platform::special_folder_path(5), u"\\My Documents");
    EXPECT_EQ(platform::special_folder_path(99), u"");
}

TEST(DeviceConfig, ReadsOverridesAndCards) {
    TempDevice device;
    // write_file is relative to the fs folder, so "../device.conf" is the profile in the device
    // root. reload_config is needed because the profile was already read when the device was set
    // up.
    device.write_file("../device.conf",
                      "# comment\nscreen_width = 240\nlanguage_id=0x0407\nbroken line\n"
                      "storage_cards = SD, Big Card\ncard.Big Card.size = 5000000\n");
    Device::current().reload_config();
    const auto& config = Device::current().config();
    EXPECT_EQ(config.get_int("screen_width", 0), 240);
    // The profile leaves screen_height out, and the line without '=' is skipped, so the default of
    // 640 still applies.
    EXPECT_EQ(config.get_int("screen_height", 0), 640);
    EXPECT_EQ(config.get_int("language_id", 0), 0x407);
    EXPECT_EQ(config.get_int("oem_info", -1), -1);
    const auto cards = config.storage_cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].name, "SD");
    // A card listed without a "card.<name>.size" key has no size. The list is split on commas and
    // trimmed, which keeps the inner blank in "Big Card".
    EXPECT_FALSE(cards[0].size);
    EXPECT_EQ(cards[1].name, "Big Card");
    EXPECT_EQ(cards[1].size, 5000000u);
}

TEST(DeviceConfig, AProfileThatIsNotARegularFileGivesTheDefaults) {
    TempDevice device;
    fs::remove(device.root() / "device.conf");
    // A FIFO in place of the profile would block a reader until a writer appears.
    // returns_without_peer checks that the lookup returns anyway and that the defaults are used.
    make_fifo(device.root() / "device.conf");
    Device::current().reload_config();
    int64_t width = 0;
    EXPECT_TRUE(returns_without_peer(device.root() / "device.conf", [&] {
        width = Device::current().config().get_int("screen_width", 0);
    }));
    EXPECT_EQ(width, 480);
}

TEST(DeviceConfig, IntegersOutOfRangeOrMalformedGiveTheFallback) {
    struct Case {
        const char* text;
        int64_t want;
    };
    constexpr int64_t kFallback = 77;
    // Both decimal and "0x" forms accept a leading '-' and cover the full int64 range.
    // "-0x8000000000000000" gives INT64_MIN, but "0x8000000000000000" is one past INT64_MAX and
    // falls back. A doubled sign, a sign after "0x", '+', a bare sign or prefix, and trailing text
    // all fall back too.
    const Case cases[] = {
        {"42", 42},
        {"-42", -42},
        {"0x1F", 31},
        {"-0x10", -16},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"0x7FFFFFFFFFFFFFFF", INT64_MAX},
        {"-0x8000000000000000", INT64_MIN},
        {"9223372036854775808", kFallback},
        {"-9223372036854775809", kFallback},
        {"0x8000000000000000", kFallback},
        {"18446744073709551616", kFallback},
        {"--9223372036854775808", kFallback},
        {"--5", kFallback},
        {"0x-5", kFallback},
        {"+5", kFallback},
        {"-", kFallback},
        {"0x", kFallback},
        {"12abc", kFallback},
    };
    // Built from the defaults alone, so no device folder is needed.
    platform::DeviceConfig config = platform::DeviceConfig::defaults();
    for (const Case& c : cases) {
        config.set("value", c.text);
        EXPECT_EQ(config.get_int("value", kFallback), c.want) << c.text;
    }
}

TEST(DeviceRoot, DefaultFollowsEnvironment) {
    // The value is copied into a string before the cases overwrite HOME, so the test can restore
    // it at the end for later tests.
    const char* const saved = std::getenv("HOME");
    const std::string home = saved ? saved : "";
    struct Case {
        const char* name;
        const char* device;
        const char* data;
        const char* home;
        const char* root;
    };
    // nullptr: unset. A relative base directory is ignored, as the XDG rules
    // say; with no HOME there is no folder to name.
    const Case cases[] = {
        {"OSTREL_DEVICE first", "/somewhere/dev", "/xdg", "/h", "/somewhere/dev"},
        {"XDG_DATA_HOME", nullptr, "/xdg", "/h", "/xdg/ostrel/device"},
        {"empty XDG_DATA_HOME", "", "", "/h", "/h/.local/share/ostrel/device"},
        {"relative XDG_DATA_HOME", nullptr, "xdg", "/h", "/h/.local/share/ostrel/device"},
        {"no HOME", nullptr, nullptr, nullptr, ""},
        {"relative HOME", nullptr, "xdg", "h", ""},
    };
    const auto set = [](const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
    };
    // Every case sets or unsets all three variables, so no case inherits the previous one's
    // environment.
    for (const Case& c : cases) {
        set("OSTREL_DEVICE", c.device);
        set("XDG_DATA_HOME", c.data);
        set("HOME", c.home);
        // An empty OSTREL_DEVICE is passed over. XDG_DATA_HOME "/xdg" gives "/xdg/ostrel/device",
        // and without it the base is HOME plus "/.local/share". A relative HOME, like a missing
        // one, gives an empty root.
        EXPECT_EQ(Device::default_root(), c.root) << c.name;
    }
    unsetenv("OSTREL_DEVICE");
    unsetenv("XDG_DATA_HOME");
    saved ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}
