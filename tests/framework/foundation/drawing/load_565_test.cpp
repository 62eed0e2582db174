#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/system/Paths.h"
#include "framework/foundation/system/Registry.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace {

// The UTF-16LE bytes with a byte-order mark of an ASCII text.
std::string utf16_file(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

class Load565 : public ::testing::Test {
protected:
    void SetUp() override {
        set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
        ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1));
    }
    std::string log() const { return device.read_file("Temp/Panemo.exe.txt"); }

    TempDevice device;
};

}  // namespace

TEST_F(Load565, ReadsTheBitmapWithItsExtensionAppended) {
    auto surface = platform::create_surface(3, 2);
    surface->row(1)[2] = 0x1234;
    device.write_file("Temp/arrow.bmp", bmp_file_bytes(*surface));

    const Picture picture = load_565(u"\\Temp\\arrow");
    EXPECT_EQ(picture.source()->name(), u"\\Temp\\arrow");
    EXPECT_EQ(picture.p0(), (Point{0, 0}));
    EXPECT_EQ(picture.p1(), (Point{0, 0}));
    EXPECT_EQ(picture.p2(), (Point{3, 2}));
    EXPECT_EQ(picture.p3(), (Point{3, 2}));
    EXPECT_EQ(picture.source()->surface().row(1)[2], 0x1234);
    EXPECT_EQ(log(), "") << "nothing logged";
}

TEST_F(Load565, FailuresAreLoggedAndGiveTheDefaultPicture) {
    struct Case {
        const char* name;
        const char16_t* path;
        std::string bytes;  // written as <path>.bmp unless empty
        const char* logged;
    };
    std::string wrong_depth = bmp_file_bytes(*platform::create_surface(2, 2));
    wrong_depth[28] = 24;
    const Case cases[] = {
        {"missing file", u"\\Temp\\missing", "", "load_565 \\Temp\\missing is not 16bit bitmap\n"},
        {"24 bits", u"\\Temp\\deep", wrong_depth, "load_565 \\Temp\\deep is not 16bit bitmap\n"},
        {"already has the extension", u"\\Temp\\deep.bmp", "",
         "load_565 \\Temp\\deep.bmp is not 16bit bitmap\n"},
    };
    std::string expected;
    for (const auto& c : cases) {
        if (!c.bytes.empty()) {
            std::string relative = "Temp/";
            for (const char16_t* p = c.path + 6; *p; ++p) {
                relative += static_cast<char>(*p);
            }
            device.write_file(relative + ".bmp", c.bytes);
        }
        EXPECT_EQ(load_565(c.path), Picture()) << c.name;
        expected += c.logged;
        EXPECT_EQ(log(), utf16_file(expected)) << c.name;
    }
}
