/*
 * Draws a skin form offscreen at 240 by 320 pixels and compares the result, pixel for pixel, with
 * stored BMP references. SetUp copies the skin and its bitmap from the host into a TempDevice,
 * then loads the skin and the form. It then finds four typed children that the tests change before
 * drawing. draw() places the form, renders it into a RenderSurface and releases the finished
 * Surface. check() either rewrites the reference or compares against it. In the comparison, only
 * pixels inside the caption's placed rectangle get any tolerance. On failure it saves the actual
 * picture next to the references, and on success it deletes any leftover one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/display/Surface.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Progress.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace skin {

// A form drawn headless and compared, pixel for pixel, with the reference
// pictures in tests/framework/skin/reference/. With
// OSTREL_REGENERATE_REFERENCES=1 the test writes the references instead.

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// Lets write_bmp_565 write to the host disk rather than the test device; write reports n bytes on
// success and 0 once the stream has failed.
class FileWriter : public ByteWriter {
public:
    explicit FileWriter(const fs::path& path) : out_(path, std::ios::binary) {}
    int write(const void* source, int n) override {
        out_.write(static_cast<const char*>(source), n);
        return out_ ? n : 0;
    }
    bool is_open() const override { return out_.is_open(); }

private:
    std::ofstream out_;
};

bool save_bmp(const platform::Surface& surface, const fs::path& path) {
    // Creates missing folders first, so a first run or an empty output folder can still be
    // written.
    fs::create_directories(path.parent_path());
    FileWriter out(path);
    return out.is_open() && write_bmp_565(surface, out);
}

std::string read_host_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Rect {
    int x{0};
    int y{0};
    int width{0};
    int height{0};
    // Half-open bounds: x 10 with width 5 covers columns 10 through 14.
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// Glyph edges depend on the FreeType build that draws them, so inside the
// text's rectangle a pixel may be off by a quarter of each channel's range,
// and a few pixels (2 %) by more; everywhere else every pixel must match.
bool close_enough(uint16_t a, uint16_t b) {
    // In RGB565, red is the top 5 bits, green the middle 6 and blue the low 5; the limits 8, 16
    // and 8 are a quarter of 32, 64 and 32. For example 0xF800 against 0xE000 differ by 3 in red
    // and pass.
    auto near = [](int p, int q, int limit) { return std::abs(p - q) <= limit; };
    return near(a >> 11, b >> 11, 8) && near((a >> 5) & 0x3F, (b >> 5) & 0x3F, 16) &&
           near(a & 0x1F, b & 0x1F, 8);
}

// Empty when the pictures agree, else what differs.
std::string compare(const platform::Surface& want, const platform::Surface& got, Rect text) {
    // Different sizes can't be compared pixel by pixel, so this is reported alone.
    if (want.width != got.width || want.height != got.height) {
        return "the sizes differ";
    }
    int exact_misses = 0;
    int text_misses = 0;
    std::string first;
    for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
            const uint16_t w = want.row(y)[x];
            const uint16_t g = got.row(y)[x];
            if (w == g) {
                continue;
            }
            // Inside the caption only pixels beyond the tolerance count, and they never count as
            // exact misses.
            if (text.contains(x, y)) {
                text_misses += close_enough(w, g) ? 0 : 1;
                continue;
            }
            // Only the first exact miss is located, to keep the failure message short.
            if (exact_misses++ == 0) {
                first = "first at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    // Integer 2 % of the caption's area: a 100 by 30 caption allows 3000 / 50 = 60 pixels.
    const int text_allowed = text.width * text.height / 50;
    if (exact_misses == 0 && text_misses <= text_allowed) {
        return {};
    }
    return std::to_string(exact_misses) + " pixels differ outside the text (" + first + "), " +
           std::to_string(text_misses) + " inside it (" + std::to_string(text_allowed) +
           " allowed)";
}

class PixelFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build provides the host folder; the files land under Skins/ so the device path
        // loaded next finds them.
        for (const char* file : {"PixelForm.skin", "swatch.bmp"}) {
            device.write_file(std::string("Skins/") + file,
                              read_host_file(fs::path(OSTREL_PIXEL_SKINS) / file));
        }
        ASSERT_TRUE(properties.load_skin(u"\\Skins\\PixelForm.skin", ScreenInfo{}));
        ASSERT_TRUE(form.load_from_skin(properties, u"PixelForm"));
        // A failed ASSERT in SetUp skips the test body, so no test ever uses one of these pointers
        // while it is null.
        ASSERT_TRUE(find_child_as(button, form, u"button"));
        ASSERT_TRUE(find_child_as(progress, form, u"progress"));
        ASSERT_TRUE(find_child_as(multi, form, u"multi"));
        ASSERT_TRUE(find_child_as(caption, form, u"caption"));
    }

    std::unique_ptr<platform::Surface> draw() {
        // Placing comes first because drawing, and the tests' later reads of positions and caption
        // lines, use the placed layout.
        form.place(kWidth, kHeight);
        RenderSurface surface(Size{kWidth, kHeight});
        form.draw(surface);
        std::unique_ptr<platform::Surface> pixels;
        // Hands the pixels out of the render surface; check() asserts the result is not null.
        surface.release(pixels);
        return pixels;
    }

    // Compares with the reference of that name, or writes it on request.
    void check(const std::string& name) {
        auto got = draw();
        ASSERT_NE(got, nullptr);
        const fs::path reference = fs::path(OSTREL_PIXEL_REFERENCES) / (name + ".bmp");
        const fs::path actual = fs::path(OSTREL_PIXEL_ACTUAL) / (name + ".bmp");
        const char* regenerate = std::getenv("OSTREL_REGENERATE_REFERENCES");
        // Only the exact value "1" regenerates; any other value compares.
        if (regenerate && std::string(regenerate) == "1") {
            ASSERT_TRUE(save_bmp(*got, reference)) << reference;
            return;
        }
        auto want = read_bmp_file(reference);
        // The caption's bounds are those set by place() inside draw().
        const Rect text{caption->x, caption->y, caption->width, caption->height};
        // A missing reference counts as a failure, so the actual picture is still saved for
        // inspection.
        const std::string problem = want ? compare(*want, *got, text) : "no reference picture";
        if (problem.empty()) {
            // A picture left from an earlier failure would only mislead.
            std::error_code ignored;
            fs::remove(actual, ignored);
            return;
        }
        // The failed picture is saved where the message points, beside the reference path.
        ASSERT_TRUE(save_bmp(*got, actual)) << actual;
        FAIL() << name << ": " << problem << "\n  reference: " << reference.string()
               << "\n  actual:    " << actual.string()
               << "\n  (OSTREL_REGENERATE_REFERENCES=1 rewrites the references)";
    }

    TempDevice device;
    BuiltinKinds kinds;
    Properties properties;
    Node form;
    Button* button{nullptr};
    Progress* progress{nullptr};
    MultiNode* multi{nullptr};
    Text* caption{nullptr};
};

TEST_F(PixelFormTest, FirstLook) {
    progress->set_value(0.3);
    check("pixel_form_initial");
}

TEST_F(PixelFormTest, ButtonPressedAndProgressFurther) {
    // The first draw places the button, so the press 10 pixels inside its corner lands on it.
    draw();
    PointerEvent press{button->x + 10, button->y + 10};
    press.pressed = true;
    ASSERT_TRUE(button->on_pointer_button(press));
    ASSERT_TRUE(button->pressed());
    progress->set_value(0.8);
    multi->set_state(1, 0);
    check("pixel_form_pressed");
}

TEST_F(PixelFormTest, TheCaptionOverflowsItsBox) {
    // The pictures are meant to show a wrapped text cut short by the
    // ellipsis; a skin change that gave it room for everything would lose
    // that without a difference the text tolerance catches.
    draw();
    // extent.height serves as one line's height. With 12-pixel lines, three lines need 36 pixels,
    // which must exceed the box, while the box must still hold 24.
    ASSERT_GT(caption->extent.height, 0);
    EXPECT_GE(caption->lines.size(), 3u);
    EXPECT_GT(static_cast<int>(caption->lines.size()) * caption->extent.height, caption->height);
    EXPECT_GE(caption->height, 2 * caption->extent.height) << "two lines and the ellipsis fit";
}

}  // namespace

}  // namespace skin
