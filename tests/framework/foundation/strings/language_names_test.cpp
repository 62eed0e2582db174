/*
 * Checks language_name_of, which maps a numeric language id to an upper-case name and fills in a
 * two-letter code when the id has one. It also checks language_name, which does the same for the
 * language_id in the device configuration.
 */
#include "framework/foundation/strings/LanguageNames.h"

#include <gtest/gtest.h>

#include "framework/platform/device/Device.h"
#include "tests/support/TempDevice.h"

namespace foundation {

TEST(LanguageNames, TableRows) {
    struct Case {
        unsigned id;
        const char16_t* name;
        const char16_t* code;
    };
    const Case cases[] = {
        {0x0409, u"ENGLISH", u"EN"}, {0x0426, u"LATVIAN", u""},  {0x0407, u"GERMAN", u"DE"},
        {0x0445, u"BENGALI", u""},   {0x0461, u"NEPALI", u"NE"}, {0x0062, u"", u""},
        {0x0000, u"", u""},          {0x0417, u"", u""},
    };
    for (const auto& c : cases) {
        // code starts out non-empty, so an expected empty code shows that ids without a code, and
        // unknown ids, clear it.
        WString code = u"untouched";
        EXPECT_EQ(language_name_of(c.id, &code), c.name) << c.id;
        EXPECT_EQ(code, c.code) << c.id;
    }
}

TEST(LanguageNames, DeviceLanguage) {
    TempDevice device;
    device.write_file("../device.conf", "language_id = 0x0407\n");
    // The configuration is read again so the language_id just written takes effect.
    platform::Device::current().reload_config();
    WString code;
    EXPECT_EQ(language_name(&code), u"GERMAN");
    EXPECT_EQ(code, u"DE");
}

}  // namespace foundation
