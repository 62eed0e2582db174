/*
 * Checks registry_notify_app and registry_stop_notification. A registration whose root is not
 * exactly a recognised hive name fails. A second registration under the same name reports that it
 * exists. Writing the watched value starts the registered command line, which the device journal
 * records. Stopping matches the name case-insensitively, and a second stop finds nothing.
 */
#include "framework/foundation/registry/AppNotification.h"

#include <gtest/gtest.h>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/launcher/Launcher.h"
#include "tests/support/TempDevice.h"

namespace foundation {

using namespace platform;

TEST(AppNotification, RegistersStartsAndStops) {
    TempDevice device;
    // The launcher entry points at /bin/true, so starting the program succeeds and does nothing
    // else.
    device.write_file("Windows/alert.exe", format_program_entry({"/bin/true", {}}));
    RegistryNotification registration;
    registration.name = u"Ostrel.Test.message";
    registration.key = u"System\\State\\Messages\\SMS\\Unread";
    registration.value = u"Count";
    registration.command_line = u"\\Windows\\alert.exe message";
    registration.flags = kNoNameOnCommandLine;
    // Empty, wrong case, trailing characters, and a root with a subkey appended are all rejected.
    for (const char16_t* root :
         {u"", u"hkey_current_user", u"HKEY_CURRENT_USERX", u"HKEY_CURRENT_USER\\System"}) {
        registration.root = root;
        EXPECT_EQ(registry_notify_app(registration), kNotificationFailed);
    }
    registration.root = u"HKEY_CURRENT_USER";
    EXPECT_EQ(registry_notify_app(registration), kNotificationOk);
    EXPECT_EQ(registry_notify_app(registration), kNotificationExists);

    ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread",
                                     u"Count", 2));
    // The journal lives one level above the device root, so the path starts with "..".
    EXPECT_NE(device.read_file("../journal.log").find(" start \\Windows\\alert.exe message\n"),
              std::string::npos);
    // The differently cased name still matches the registration.
    EXPECT_EQ(registry_stop_notification(u"ostrel.test.MESSAGE"), kNotificationOk);
    EXPECT_EQ(registry_stop_notification(u"Ostrel.Test.message"), kNotificationMissing);
}

}  // namespace foundation
