/*
 * Checks load_565, which appends .bmp to the given path, reads a 16-bit bitmap from the device and
 * wraps it as a picture named by the path without the extension. On failure it returns the default
 * picture and appends one UTF-16 line to the program log, which the fixture switches on before
 * each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/drawing/Picture.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TestFiles.h"

namespace foundation {

namespace {

// Loading as Panemo with its log on.
class Load565 : public ProgramLogTest {
protected:
    void SetUp() override {
        ProgramLogTest::SetUp();
        set_log(1);
    }
};

}  // namespace

TEST_F(Load565, ReadsTheBitmapWithItsExtensionAppended) {
    auto surface = platform::create_surface(3, 2);
    surface->row(1)[2] = 0x1234;
    device.write_file("Temp/arrow.bmp", bmp_file_bytes(*surface));

    const Picture picture = load_565(u"\\Temp\\arrow");
    EXPECT_EQ(picture.source()->name(), u"\\Temp\\arrow");
    // With p0 = p1 at the origin and p2 = p3 at the bitmap size there are no borders, so the whole
    // bitmap is the middle.
    EXPECT_EQ(picture.p0(), (Point{0, 0}));
    EXPECT_EQ(picture.p1(), (Point{0, 0}));
    EXPECT_EQ(picture.p2(), (Point{3, 2}));
    EXPECT_EQ(picture.p3(), (Point{3, 2}));
    EXPECT_EQ(picture.source()->surface().row(1)[2], 0x1234);
    EXPECT_EQ(log_file(), "") << "nothing logged";
}

TEST_F(Load565, FailuresAreLoggedAndGiveTheDefaultPicture) {
    struct Case {
        const char* name;
        const char16_t* path;
        std::string bytes;  // written as <path>.bmp unless empty
        const char16_t* logged;
    };
    std::string wrong_depth = bmp_file_bytes(*platform::create_surface(2, 2));
    // Offset 28 of a BMP file is the bits-per-pixel field of its info header, so this file claims
    // 24 bits.
    wrong_depth[28] = 24;
    const Case cases[] = {
        {"missing file", u"\\Temp\\missing", "", u"load_565 \\Temp\\missing is not 16bit bitmap\n"},
        {"24 bits", u"\\Temp\\deep", wrong_depth, u"load_565 \\Temp\\deep is not 16bit bitmap\n"},
        {"already has the extension", u"\\Temp\\deep.bmp", "",
         u"load_565 \\Temp\\deep.bmp is not 16bit bitmap\n"},
    };
    std::u16string expected;
    for (const auto& c : cases) {
        if (!c.bytes.empty()) {
            std::string relative = "Temp/";
            for (const char16_t* p = c.path + 6; *p; ++p) {
                relative += static_cast<char>(*p);
            }
            device.write_file(relative + ".bmp", c.bytes);
        }
        EXPECT_EQ(load_565(c.path), Picture()) << c.name;
        // The expected log grows with each case, so the lines from earlier failures must still be
        // in the file.
        expected += c.logged;
        EXPECT_EQ(log_file(), utf16_file(expected)) << c.name;
    }
}

}  // namespace foundation
