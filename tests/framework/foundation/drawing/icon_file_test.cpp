/*
 * Checks three things about icons: the large and small system icon sizes read from the device
 * profile, icon_from_picture turning a picture into a square icon, and load_icon_file reading a
 * bitmap from the device into the platform icon table. In the icon, key-coloured pixels are
 * transparent; the icon has a 0 to 31 coverage mask and an averaged colour layer. configure must
 * run before a size is read, because it rewrites the profile and reloads it.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/drawing/IconFile.h"
#include "framework/platform/device/Device.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace foundation {

namespace {

// Pixels of this value count as transparent when a picture becomes an icon; any other value is
// opaque.
constexpr uint16_t kKey = 0xF81F;

// A picture whose left half is the key and whose right half is the colour.
std::unique_ptr<platform::Surface> half_keyed(int size, uint16_t colour) {
    auto picture = platform::create_surface(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            picture->row(y)[x] = x < size / 2 ? kKey : colour;
        }
    }
    return picture;
}

class IconFileTest : public testing::Test {
protected:
    // Writes the text to ../device.conf through the temporary device and reloads the
    // configuration, so the next size query reads it.
    void configure(const std::string& profile) {
        device_.write_file("../device.conf", profile);
        platform::Device::current().reload_config();
    }

    TempDevice device_;
};

}  // namespace

TEST_F(IconFileTest, TheSystemIconSizeComesFromTheProfile) {
    const struct {
        const char* profile;
        int large;
    } cases[] = {
        {"", 64},  // the default profile's 192-dpi size
        {"SM_CXICON = 0\n", 32},
        {"SM_CXICON = 48\n", 48},
        {"SM_CXICON = -16\n", 32},
        {"SM_CXICON = 100000\n", 32},
        {"SM_CXICON = big\n", 32},
    };
    // Zero, negative, oversized and non-numeric SM_CXICON values each fall back to 32, and in
    // every case the small size is half the large one.
    for (const auto& c : cases) {
        configure(c.profile);
        EXPECT_EQ(system_icon_size(), c.large) << c.profile;
        EXPECT_EQ(small_icon_size(), c.large / 2) << c.profile;
    }
}

TEST(IconFromPicture, AveragesWhatEachIconPixelCovers) {
    // 4 x 4 to 2 x 2: each icon pixel covers 2 x 2 pixels.
    auto picture = platform::create_surface(4, 4);
    const uint16_t rows[4][4] = {
        {0xFFFF, 0xFFFF, kKey, kKey},
        {0xFFFF, 0xFFFF, kKey, kKey},
        {0x0000, 0xF800, 0x001F, kKey},
        {0x0000, 0xF800, kKey, kKey},
    };
    for (int y = 0; y < 4; ++y) {
        std::copy(rows[y], rows[y] + 4, picture->row(y));
    }
    const auto icon = icon_from_picture(*picture, 2);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 2);
    EXPECT_EQ(icon->mask().row(0)[0], 31) << "opaque";
    EXPECT_EQ(icon->mask().row(0)[1], 0) << "transparent";
    // Icon pixel (1, 1) covers 0x001F and three key pixels: one opaque pixel in four gives 31 / 4
    // = 7.75, rounded to 8, and its colour comes from that pixel alone.
    EXPECT_EQ(icon->mask().row(1)[1], 8) << "a quarter covered, rounded";
    EXPECT_EQ(icon->colour().row(0)[0], 0xFFFF);
    // Two black and two 0xF800 pixels: the red field averages (31 + 31) / 4 = 15.5, rounded to 16,
    // and 16 << 11 is 0x8000.
    EXPECT_EQ(icon->colour().row(1)[0], 0x8000) << "red averaged with black, rounded";
    EXPECT_EQ(icon->colour().row(1)[1], 0x001F) << "only opaque pixels give the colour";
}

TEST(IconFromPicture, EnlargingRepeatsPixels) {
    const auto icon = icon_from_picture(*half_keyed(2, 0x07E0), 4);
    ASSERT_NE(icon, nullptr);
    for (int x = 0; x < 4; ++x) {
        // Each source column is repeated twice, so icon columns 0 and 1 come from the key pixel,
        // with mask 0 and colour 0, and columns 2 and 3 come from the 0x07E0 pixel.
        EXPECT_EQ(icon->mask().row(3)[x], x < 2 ? 0 : 31) << x;
        EXPECT_EQ(icon->colour().row(3)[x], x < 2 ? 0 : 0x07E0) << x;
    }
    EXPECT_EQ(icon_from_picture(*half_keyed(2, 0), 0), nullptr);
    EXPECT_EQ(icon_from_picture(*half_keyed(2, 0), 257), nullptr);
    EXPECT_EQ(icon_from_picture(*platform::create_surface(0, 0), 8), nullptr);
}

TEST_F(IconFileTest, LoadsAPictureFileAsANewIcon) {
    device_.write_file("Windows/Icons/a.bmp", bmp_file_bytes(*half_keyed(64, 0x07E0)));
    device_.write_file("Windows/Icons/text.bmp", "not a picture");
    auto& table = platform::IconTable::instance();
    const size_t live = table.live_count();

    // A missing file, a file that is not a bitmap and a folder each give handle 0 and add nothing
    // to the icon table.
    EXPECT_EQ(load_icon_file(u"\\Windows\\Icons\\missing.bmp", 32), 0u);
    EXPECT_EQ(load_icon_file(u"\\Windows\\Icons\\text.bmp", 32), 0u);
    EXPECT_EQ(load_icon_file(u"\\Windows\\Icons", 32), 0u) << "a folder";
    EXPECT_EQ(table.live_count(), live);

    // The %windows% form and a different letter case still reach Windows/Icons/a.bmp. The 64-pixel
    // bitmap shrinks four to one, so mask column 4 comes from the key half and column 12 from the
    // coloured half.
    const platform::IconHandle icon = load_icon_file(u"%windows%\\icons\\A.bmp", 16);
    ASSERT_NE(icon, 0u);
    const auto image = table.find(icon);
    EXPECT_EQ(image->width(), 16);
    EXPECT_EQ(image->height(), 16);
    EXPECT_EQ(image->mask().row(5)[4], 0);
    EXPECT_EQ(image->mask().row(5)[12], 31);
    EXPECT_TRUE(table.destroy(icon));
    EXPECT_EQ(table.live_count(), live);
}

}  // namespace foundation
