/*
 * Tests SystemIcon, the node that draws a platform icon handle. Its design size comes from the
 * device's icon metrics when it is built, with a zero in either metric giving 32 x 32, and the raw
 * metrics are logged. set_hicon ignores the handle it already holds and otherwise marks the node
 * dirty without touching its size. Drawing lays the colour surface through the mask and changes
 * only pixels whose colour differs, and with no handle it leaves the canvas as it was.
 */
#include "shell/icons/SystemIcon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/display/Surface.h"
#include "framework/platform/icons/IconImage.h"
#include "framework/platform/icons/IconTable.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TestFiles.h"

namespace panemo {

namespace {

class SystemIconTest : public ProgramLogTest {
protected:
    // The metrics file sits one level above the device root, and reload_config applies it before
    // the next SystemIcon is built.
    void set_metrics(const std::string& profile) {
        device.write_file("../device.conf", profile);
        platform::Device::current().reload_config();
    }
};

// kGround is what fill_rect with 64, 64, 64, 255 produces, as the drawing test asserts before it
// draws.
constexpr uint16_t kGround = 0x4208;  // grey, solid bit clear
constexpr uint16_t kRed = 0xF800;

// A 4 x 4 icon: column 0 opaque red, column 1 opaque in the ground's own
// colour, columns 2 and 3 transparent red.
platform::IconHandle make_test_icon() {
    auto colour = platform::create_surface(4, 4);
    auto mask = platform::create_surface(4, 4);
    for (int y = 0; y < 4; ++y) {
        const uint16_t colours[] = {kRed, kGround, kRed, kRed};
        // Mask weight per column: 31 for the opaque columns, 0 for the transparent ones.
        const uint16_t weights[] = {31, 31, 0, 0};
        for (int x = 0; x < 4; ++x) {
            colour->row(y)[x] = colours[x];
            mask->row(y)[x] = weights[x];
        }
    }
    return platform::IconTable::instance().create(
        platform::IconImage::make(std::move(colour), std::move(mask)));
}

}  // namespace

TEST_F(SystemIconTest, SizeComesFromTheIconMetricsWithThirtyTwoForAZero) {
    struct Case {
        const char* profile;
        Point size;
    };
    const Case cases[] = {
        {"", {64, 64}},  // the default profile's 192-dpi size
        {"SM_CXICON = 0\nSM_CYICON = 48\n", {32, 32}},
        {"SM_CXICON = 48\nSM_CYICON = 0\n", {32, 32}},
        {"SM_CXICON = 48\nSM_CYICON = 40\n", {48, 40}},
    };
    // Each case builds a new SystemIcon after setting the metrics, because the size is fixed at
    // construction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        set_metrics(c.profile);
        SystemIcon icon;
        EXPECT_EQ(icon.design_size, c.size);
    }
}

TEST_F(SystemIconTest, LogsTheMetricsAsTheProfileGivesThem) {
    set_log(1);
    set_metrics("SM_CXICON = 0\nSM_CYICON = 48\n");
    SystemIcon icon;
    // The log keeps the zero width as given, though the size it yields is 32 x 32.
    EXPECT_EQ(log_file(), utf16_file(u"Icon GetSystemMetrics :0 48\n"));
}

TEST_F(SystemIconTest, TheSameHandleAgainChangesNothing) {
    SystemIcon icon;
    const platform::IconHandle handle = make_test_icon();
    icon.set_hicon(handle, false);
    EXPECT_TRUE(icon.has_icon());
    // dirty and design_size are set by hand so that any change the repeated call made would show.
    icon.dirty = false;
    icon.design_size = {10, 10};
    icon.set_hicon(handle, true);
    EXPECT_FALSE(icon.dirty);
    EXPECT_EQ(icon.design_size, (Point{10, 10}));
    // Handle 0 clears the icon and marks the node dirty, yet the design size stays 10 x 10 instead
    // of going back to the metrics.
    icon.set_hicon(0, true);
    EXPECT_TRUE(icon.dirty);
    EXPECT_FALSE(icon.has_icon());
    EXPECT_EQ(icon.design_size, (Point{10, 10}));
    // The test created the handle, so it destroys it in the table itself.
    platform::IconTable::instance().destroy(handle);
}

TEST_F(SystemIconTest, DrawsTheIconThroughItsMaskAndFlagsOnlyChangedPixels) {
    SystemIcon icon;
    const platform::IconHandle handle = make_test_icon();
    icon.set_hicon(handle, false);
    RenderSurface canvas(Size{40, 40});
    fill_rect(canvas, {0, 0}, {40, 40}, 64, 64, 64, 255);
    ASSERT_EQ(canvas.surface()->row(0)[0], kGround);
    icon.draw_content(canvas, {2, 3});
    const platform::Surface& pixels = *canvas.surface();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool red = x == 2 && y >= 3 && y < 7;
            // Only icon column 0, at x 2 for rows 3 to 6, changes, turning red with the 0x20 bit
            // kGround lacks; column 1 is opaque but equals the ground, so it stays untouched, as
            // do the transparent columns.
            ASSERT_EQ(pixels.row(y)[x], red ? (kRed | 0x20) : kGround) << x << "," << y;
        }
    }
    platform::IconTable::instance().destroy(handle);
}

TEST_F(SystemIconTest, WithoutAHandleTheGroundStaysAsItWas) {
    SystemIcon icon;
    RenderSurface canvas(Size{40, 40});
    fill_rect(canvas, {0, 0}, {40, 40}, 64, 64, 64, 255);
    // Drawing without a handle must leave every pixel at kGround.
    icon.draw_content(canvas, {0, 0});
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(canvas.surface()->row(y)[x], kGround);
        }
    }
}

}  // namespace panemo
