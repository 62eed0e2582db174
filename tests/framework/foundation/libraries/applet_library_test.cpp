/*
 * Checks AppletLibrary, which answers the applet calls from a text descriptor made of applet, info
 * and icon lines. A fixture writes one descriptor with two applets; the second has over-long texts
 * and a picture that does not exist. The tests open the descriptor, call init, count, stop and
 * inquire, and check the filled record, the icon it creates in the platform icon table, and the
 * refusals that leave a record unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/foundation/drawing/IconFile.h"
#include "framework/foundation/libraries/AppletLibrary.h"
#include "framework/platform/device/Device.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace foundation {

namespace {

class AppletLibraryTest : public testing::Test {
protected:
    // The power picture is an 8 by 8 surface saved as BMP; the second applet's 40-character name
    // and 70-character info exceed their fields.
    AppletLibraryTest() {
        auto picture = platform::create_surface(8, 8);
        device_.write_file("Windows/Icons/power.bmp", bmp_file_bytes(*picture));
        device_.write_file("Windows/system.cpl",
                           "applet = Power\n"
                           "info = Battery and power saving\n"
                           "icon = \\Windows\\Icons\\power.bmp\n"
                           "applet = " +
                               std::string(40, 'N') + "\n" + "info = " + std::string(70, 'I') +
                               "\n" + "icon = \\Windows\\Icons\\missing.bmp\n");
    }

    // A record as the home screen hands it over: zeroed, with its size.
    static NewAppletInfo fresh_record() {
        NewAppletInfo record;
        // Zeroing every byte lets a refused call be detected later by comparing the whole record.
        std::memset(&record, 0, sizeof record);
        record.size = sizeof record;
        return record;
    }

    TempDevice device_;
};

}  // namespace

TEST_F(AppletLibraryTest, AnswersTheAppletProtocolFromItsDescriptor) {
    // The path is given in a different case from the one written, so the lookup ignores case.
    const auto library = AppletLibrary::open(u"\\windows\\SYSTEM.cpl");
    ASSERT_NE(library, nullptr);
    // Init returns 1 when the descriptor holds applets; the empty descriptor below gets 0.
    EXPECT_EQ(library->call(kAppletInit, 0, nullptr), 1);
    EXPECT_EQ(library->call(kAppletGetCount, 0, nullptr), 2);
    EXPECT_EQ(library->call(kAppletStop, 0, nullptr), 0);

    auto& icons = platform::IconTable::instance();
    // The live icon count is taken before the inquiries so the second applet can be shown to
    // create no icon.
    const size_t live = icons.live_count();
    NewAppletInfo record = fresh_record();
    ASSERT_EQ(library->call(kAppletNewInquire, 0, &record), 0);
    // The size written by fresh_record is kept, and data holds the applet's index.
    EXPECT_EQ(record.size, 468u);
    EXPECT_EQ(record.data, 0);
    EXPECT_EQ(WString(record.name), u"Power");
    EXPECT_EQ(WString(record.info), u"Battery and power saving");
    EXPECT_EQ(record.help_file[0], 0);
    ASSERT_NE(record.icon, 0u);
    // The icon's width is system_icon_size(), not the picture's 8.
    EXPECT_EQ(icons.find(record.icon)->width(), system_icon_size());
    // Destroyed here so the icon table's live count returns to what it was.
    EXPECT_TRUE(icons.destroy(record.icon));

    // Texts are cut to their fields; a missing picture gives no icon, which
    // the home screen takes as an applet not to offer.
    record = fresh_record();
    ASSERT_EQ(library->call(kAppletNewInquire, 1, &record), 0);
    EXPECT_EQ(record.data, 1);
    // The 40 N's are cut to 31 and the 70 I's to 63.
    EXPECT_EQ(WString(record.name), WString(31, u'N'));
    EXPECT_EQ(WString(record.info), WString(63, u'I'));
    EXPECT_EQ(record.icon, 0u);
    EXPECT_EQ(icons.live_count(), live);
}

TEST_F(AppletLibraryTest, RefusesWhatItCannotAnswer) {
    const auto library = AppletLibrary::open(u"\\Windows\\system.cpl");
    ASSERT_NE(library, nullptr);
    const NewAppletInfo untouched = fresh_record();
    // With two applets the valid indexes are 0 and 1, so -1 and 2 are out of range.
    for (const int32_t index : {-1, 2}) {
        NewAppletInfo record = untouched;
        EXPECT_EQ(library->call(kAppletNewInquire, index, &record), 1) << index;
        EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0) << index;
    }
    NewAppletInfo wrong_size = fresh_record();
    wrong_size.size = 400;
    // A size other than the record's own is refused before any field is written.
    EXPECT_EQ(library->call(kAppletNewInquire, 0, &wrong_size), 1);
    EXPECT_EQ(wrong_size.name[0], 0);
    EXPECT_EQ(library->call(kAppletNewInquire, 0, nullptr), 1);

    EXPECT_EQ(AppletLibrary::open(u"\\Windows\\missing.cpl"), nullptr);
    device_.write_file("Windows/empty.cpl", "# no applets\n");
    const auto empty = AppletLibrary::open(u"\\Windows\\empty.cpl");
    ASSERT_NE(empty, nullptr);
    // A descriptor holding only a comment opens, but init reports failure.
    EXPECT_EQ(empty->call(kAppletInit, 0, nullptr), 0) << "initialisation fails";
}

}  // namespace foundation
