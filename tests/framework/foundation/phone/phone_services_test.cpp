/*
 * Checks the phone services against a temporary device whose config can be rewritten and whose
 * journal log records calls and program starts. configure replaces device.conf and reloads it, so
 * calls made afterwards see the new profile. journal returns the whole log text for searching.
 * fields and keys split the '&'-joined device info into key/value pairs, so the tests can check
 * key order and values by position.
 */
#include "framework/foundation/phone/PhoneServices.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/TempDevice.h"

namespace foundation {

namespace {

class PhoneServicesTest : public testing::Test {
protected:
    void configure(const std::string& profile) {
        device_.write_file("../device.conf", profile);
        platform::Device::current().reload_config();
    }
    std::string journal() const { return device_.read_file("../journal.log"); }

    TempDevice device_;
};

// The keys and values of the description, in order.
std::vector<std::pair<std::string, std::string>> fields(const WString& info) {
    // "a=1&b" gives {a, 1} and {b, ""}: a field without '=' keeps its text as the key and an empty
    // value.
    std::vector<std::pair<std::string, std::string>> out;
    const std::string text = platform::utf16_to_utf8(info);
    size_t start = 0;
    // Using <= lets the last field run to the end of the text; an empty text yields one empty
    // pair. After the last field start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string field = text.substr(start, end - start);
        const size_t eq = field.find('=');
        out.emplace_back(field.substr(0, eq), eq == std::string::npos ? "" : field.substr(eq + 1));
        start = end + 1;
    }
    return out;
}

std::vector<std::string> keys(const WString& info) {
    std::vector<std::string> out;
    for (const auto& [key, value] : fields(info)) {
        out.push_back(key);
    }
    return out;
}

}  // namespace

TEST_F(PhoneServicesTest, CallsAreJournalledUnlessTheDeviceHasNoPhone) {
    // A successful call appends " call <number>\n" to the journal. With phone = 0 the call fails
    // and leaves no trace of the number.
    EXPECT_TRUE(make_phone_call(u"+49 170 1234"));
    EXPECT_NE(journal().find(" call +49 170 1234\n"), std::string::npos) << journal();
    configure("phone = 0\n");
    EXPECT_FALSE(make_phone_call(u"112"));
    EXPECT_EQ(journal().find("112"), std::string::npos) << journal();
}

TEST_F(PhoneServicesTest, OpenUrlStartsTheBrowserWithTheAddress) {
    // open_url fails until a program entry exists at Windows/iexplore.exe. The entry written here
    // runs /bin/true, and the journal shows the start with a backslash path and the address
    // quoted, keeping its space.
    EXPECT_FALSE(open_url(u"http://example.com/")) << "no browser on this device yet";
    device_.write_file("Windows/iexplore.exe", platform::format_program_entry({"/bin/true", {}}));
    EXPECT_TRUE(open_url(u"http://example.com/a b"));
    EXPECT_NE(journal().find(" start \\Windows\\iexplore.exe \"http://example.com/a b\"\n"),
              std::string::npos)
        << journal();
}

TEST_F(PhoneServicesTest, OemInfoIsCutAt1024Characters) {
    EXPECT_EQ(get_oem_info(), u"Ostrel Virtual Phone");
    // 1500 characters of OEM info come back cut to the first 1024.
    configure("oem_info = " + std::string(1500, 'x') + "\n");
    EXPECT_EQ(get_oem_info(), WString(1024, u'x'));
}

TEST_F(PhoneServicesTest, DeviceInfoKeepsItsKeyOrder) {
    const WString info = get_device_info();
    EXPECT_EQ(keys(info),
              (std::vector<std::string>{"v", "OSmajor", "OSminor", "OSbuild", "OSplatform",
                                        "OSname", "RAMtotal", "RAMfree", "sx", "sy", "dpi", "card0",
                                        "card0total", "card0free", "OEM", "PFtype"}));
    // Values are checked by position in the key list above: index 8 is sx, 11 to 13 are the card
    // name and its total and free sizes, 14 is OEM and 15 is PFtype.
    const auto values = fields(info);
    EXPECT_EQ(values[0].second, "1");
    EXPECT_EQ(values[1].second, "5");
    EXPECT_GT(std::stoull(values[6].second), 0u);
    EXPECT_EQ(values[8].second, "480");
    EXPECT_EQ(values[11].second, "\\Storage Card");
    EXPECT_EQ(values[12].second, "2048");
    EXPECT_EQ(values[13].second, "1024");
    EXPECT_EQ(values[14].second, "Ostrel Virtual Phone");
    EXPECT_EQ(values[15].second, "PocketPC");
}

TEST_F(PhoneServicesTest, DeviceInfoWithoutCardsOrPlatformType) {
    // Empty storage_cards and platform_type drop the card0 triple and PFtype entirely rather than
    // leaving empty values, so OEM becomes the last field.
    configure("storage_cards =\nplatform_type =\noem_info = Maker\n");
    EXPECT_EQ(
        keys(get_device_info()),
        (std::vector<std::string>{"v", "OSmajor", "OSminor", "OSbuild", "OSplatform", "OSname",
                                  "RAMtotal", "RAMfree", "sx", "sy", "dpi", "OEM"}));
    EXPECT_TRUE(platform::utf16_to_utf8(get_device_info()).ends_with("&OEM=Maker"));
}

}  // namespace foundation
