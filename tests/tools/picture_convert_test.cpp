/*
 * Checks the picture converter, which turns RGBA PNGs into 16-bit 565 BMPs and 565 BMPs back into
 * RGB PNGs. Each test writes its input with libpng's simplified API into its own temporary folder.
 * It runs the converter by path through posix_spawn and reads the result back with read_bmp_565 or
 * libpng. convert_row is the usual path: one row of pixels goes in and the converted 16-bit row
 * comes out, so one run can check many pixels.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/MemoryWriter.h"

using namespace foundation;

namespace fs = std::filesystem;

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

class PictureConvert : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("picture-convert-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Runs a program with an argument array; returns its exit status.
    static int run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            return -1;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void write_png(const std::string& file, int width, int height,
                   const std::vector<Rgba>& pixels) const {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGBA;
        // A row stride of 0 lets libpng take rows as width times four bytes, which matches the
        // packed Rgba vector.
        ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr));
    }

    std::unique_ptr<platform::Surface> read_bmp(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        // The bytes go through a MemoryReader so that read_bmp_565 decodes the file, not the
        // converter under test.
        MemoryReader reader(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()));
        return read_bmp_565(reader);
    }

    // Converts one row of pixels with the given options; returns the 16-bit row.
    std::vector<uint16_t> convert_row(const std::vector<Rgba>& pixels,
                                      std::vector<std::string> options) {
        const std::string png = path("in.png");
        const std::string bmp = path("out.bmp");
        write_png(png, static_cast<int>(pixels.size()), 1, pixels);
        std::vector<std::string> args{OSTREL_PICTURE_CONVERT};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(png);
        args.push_back(bmp);
        // A failed run is reported but the read goes on. A missing result then returns an empty
        // row, which fails the caller's comparison.
        EXPECT_EQ(run(args), 0);
        const auto surface = read_bmp(bmp);
        if (!surface) {
            ADD_FAILURE() << "no picture written";
            return {};
        }
        return std::vector<uint16_t>(surface->row(0), surface->row(0) + surface->width);
    }

    fs::path dir_;
};

}  // namespace

TEST_F(PictureConvert, PictureConventions) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        Rgba pixel;
        uint16_t want;
    };
    // Opaque pixels get bit 0x0020, the low green bit: black becomes 0x0020, and opaque magenta
    // becomes 0xF83F rather than the key 0xF81F. In the default mode, alpha 63 or less is
    // transparent and 192 or more is solid. Anything between becomes a half blend with that bit
    // clear, as red at 191 giving 0x8000 shows.
    const Case cases[] = {
        {"transparent", {}, {10, 20, 30, 0}, 0xF81F},
        {"barely visible stays transparent", {}, {255, 255, 255, 63}, 0xF81F},
        {"opaque white gets the solid bit", {}, {255, 255, 255, 255}, 0xFFFF},
        {"opaque black gets the solid bit", {}, {0, 0, 0, 255}, 0x0020},
        {"opaque magenta is not the key", {}, {255, 0, 255, 255}, 0xF83F},
        {"nearly opaque is solid", {}, {0, 255, 0, 192}, 0x07E0},
        // White at one half: 128 per channel, green field 32 with its low bit clear.
        {"half edge", {}, {255, 255, 255, 128}, 0x8410},
        {"half edge low end", {}, {255, 255, 255, 64}, 0x8410},
        {"half edge high end", {}, {255, 0, 0, 191}, 0x8000},
        // White at three quarters: 191 per channel.
        {"quarter share edge", {"--edges", "quarter"}, {255, 255, 255, 160}, 0xBDD7},
        {"quarter share transparent", {"--edges", "quarter"}, {255, 255, 255, 95}, 0xF81F},
        // White at one quarter: 64 per channel.
        {"three-quarter share edge", {"--edges", "three-quarter"}, {255, 255, 255, 64}, 0x4208},
        {"no edges: half alpha is solid", {"--edges", "none"}, {255, 255, 255, 128}, 0xFFFF},
        {"no edges: below half is transparent", {"--edges", "none"}, {255, 255, 255, 127}, 0xF81F},
    };
    // One run per set of options, with every case's pixel in one row.
    std::map<std::vector<std::string>, std::vector<const Case*>> runs;
    // Cases with equal option vectors share one map entry, so each set of options costs one PNG
    // and one converter run. The pointers stay valid because cases outlives runs.
    for (const auto& c : cases) {
        runs[c.options].push_back(&c);
    }
    for (const auto& [options, run] : runs) {
        std::vector<Rgba> pixels;
        for (const Case* c : run) {
            pixels.push_back(c->pixel);
        }
        const auto row = convert_row(pixels, options);
        ASSERT_EQ(row.size(), run.size());
        for (size_t i = 0; i < run.size(); ++i) {
            // Edge results keep the green low bit clear. In the quarter case, 191 per channel
            // gives red 23, green 47 and blue 23; 47 loses its low bit to become 46, giving
            // 0xBDD7.
            EXPECT_EQ(row[i], run[i]->want) << run[i]->name << std::hex << " got 0x" << row[i];
        }
    }
}

TEST_F(PictureConvert, MaskKeepsTheAlphaInTheLowFiveBits) {
    const auto row = convert_row(
        {{255, 0, 0, 0}, {1, 2, 3, 7}, {0, 0, 0, 8}, {9, 9, 9, 128}, {0, 0, 0, 255}}, {"--mask"});
    // The mask is the alpha shifted right by three, whatever the colour: 7 gives 0, 8 gives 1, 128
    // gives 16 and 255 gives 31.
    EXPECT_EQ(row, (std::vector<uint16_t>{0, 0, 1, 16, 31}));
}

TEST_F(PictureConvert, KeepsTheShapeOfThePicture) {
    const std::string png = path("shape.png");
    const std::string bmp = path("shape.bmp");
    std::vector<Rgba> pixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Red depends only on x and green only on y, so a transposed or flipped picture would
            // move the values checked below.
            pixels.push_back({static_cast<uint8_t>(x * 64), static_cast<uint8_t>(y * 128), 0, 255});
        }
    }
    write_png(png, 3, 2, pixels);
    ASSERT_EQ(run({OSTREL_PICTURE_CONVERT, png, bmp}), 0);
    const auto surface = read_bmp(bmp);
    ASSERT_TRUE(surface);
    ASSERT_EQ(surface->width, 3);
    ASSERT_EQ(surface->height, 2);
    // Pixel x 2, y 0 has red 128, whose top five bits sit from bit 11, plus the solid bit 0x20.
    EXPECT_EQ(surface->row(0)[2], (128 & 0xF8) << 8 | 0x20);
    // Pixel x 0, y 1 has green 128, whose top six bits sit from bit 5, plus the solid bit.
    EXPECT_EQ(surface->row(1)[0], (128 & 0xFC) << 3 | 0x20);
}

TEST_F(PictureConvert, BadInputFailsAndWritesNothing) {
    const std::string bmp = path("out.bmp");
    { std::ofstream(path("junk.png")) << "not a png"; }
    EXPECT_EQ(run({OSTREL_PICTURE_CONVERT, path("junk.png"), bmp}), 1);
    EXPECT_EQ(run({OSTREL_PICTURE_CONVERT, path("missing.png"), bmp}), 1);
    // An unknown --edges value and a missing output argument give status 2, against 1 for
    // unreadable or absent input.
    EXPECT_EQ(run({OSTREL_PICTURE_CONVERT, "--edges", "most", path("junk.png"), bmp}), 2);
    EXPECT_EQ(run({OSTREL_PICTURE_CONVERT, path("junk.png")}), 2);
    EXPECT_FALSE(fs::exists(bmp));
    // None of the failed runs may leave the output or a .part file behind.
    EXPECT_FALSE(fs::exists(bmp + ".part"));
}

TEST_F(PictureConvert, RendersAnSvgThroughThePipeline) {
    const char* rsvg = "/usr/bin/rsvg-convert";
    if (!fs::exists(rsvg)) {
        GTEST_SKIP() << "rsvg-convert is not installed";
    }
    {
        std::ofstream(path("square.svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2'>"
               "<rect x='0' y='0' width='2' height='2' fill='#ff0000'/></svg>";
    }
    ASSERT_EQ(run({rsvg, "-o", path("square.png"), path("square.svg")}), 0);
    ASSERT_EQ(run({OSTREL_PICTURE_CONVERT, path("square.png"), path("square.bmp")}), 0);
    const auto surface = read_bmp(path("square.bmp"));
    ASSERT_TRUE(surface);
    ASSERT_EQ(surface->width, 4);
    ASSERT_EQ(surface->height, 2);
    for (int y = 0; y < 2; ++y) {
        // The red square covers columns 0 and 1 of both rows: those are red with the solid bit,
        // and the uncovered columns are the transparent key.
        EXPECT_EQ(surface->row(y)[0], 0xF820);
        EXPECT_EQ(surface->row(y)[1], 0xF820);
        EXPECT_EQ(surface->row(y)[2], 0xF81F);
        EXPECT_EQ(surface->row(y)[3], 0xF81F);
    }
}

TEST_F(PictureConvert, ScreenshotsBecomeRgbPngs) {
    auto frame = platform::create_surface(5, 1);
    ASSERT_TRUE(frame);
    const uint16_t colours[] = {0xF800, 0x07E0, 0x001F, 0x0000, 0x8410};
    std::copy(std::begin(colours), std::end(colours), frame->row(0));
    MemoryWriter bmp;
    ASSERT_TRUE(write_bmp_565(*frame, bmp));
    {
        std::ofstream out(path("shot.bmp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bmp.bytes.data()),
                  static_cast<std::streamsize>(bmp.bytes.size()));
    }
    ASSERT_EQ(run({OSTREL_PICTURE_CONVERT, "--to-png", path("shot.bmp"), path("shot.png")}), 0);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path("shot.png").c_str()));
    // Asking for PNG_FORMAT_RGB gives three bytes per pixel, so five pixels fill fifteen bytes.
    // 0x8410 holds red 16, green 32 and blue 16, which expand as 16<<3 | 16>>2 = 132 and 32<<2 |
    // 32>>4 = 130.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    // Full channels stay full; the others spread their top bits downwards.
    EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 132, 130, 132}));

    { std::ofstream(path("junk.bmp")) << "not a bitmap"; }
    EXPECT_EQ(run({OSTREL_PICTURE_CONVERT, "--to-png", path("junk.bmp"), path("junk.png")}), 1);
    EXPECT_FALSE(fs::exists(path("junk.png")));
}
