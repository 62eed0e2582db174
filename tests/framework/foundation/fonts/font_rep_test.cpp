/*
 * Tests FontRep, the face resolver and font_pixel_height, which turns a point size and scale into
 * a negative cell height bounded at 1365. A FontRep is built from a FontDesc, or from a FaceSource
 * when one is given. It falls back to another face when its file fails to open. It exposes metrics
 * and a GlyphCache, and logs its creation when the registry Log value is 1. The fixture's
 * TempDevice gives those logs a device of their own. Tests that need the system Tahoma file skip
 * when it is not readable.
 */
#include "framework/foundation/fonts/FontRep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "framework/foundation/fonts/FaceResolver.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/TempDevice.h"

namespace foundation {

namespace {

// access with R_OK checks that the file exists and can be read.
bool have_wine_tahoma() {
    return access("/usr/share/wine/fonts/tahoma.ttf", R_OK) == 0;
}

// Fonts log as they are made; a device of their own keeps that out of the
// user's device.
class FontRepTest : public ::testing::Test {
protected:
    TempDevice device;
};

// The log file's text, narrowed (it is UTF-16LE; the tests log ASCII).
std::string narrow_log(const std::string& bytes) {
    std::string text;
    // Starting at byte 2 skips the first code unit, and i + 1 < size drops an odd trailing byte.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The low byte of each little-endian unit is the whole character for ASCII, so the high
        // byte is dropped.
        text += bytes[i];
    }
    return text;
}

}  // namespace

// The scale multiplies the size before the lookup, so size 10 at scale 2 gives -26, the same as
// size 20. From 12 up, the height is size * 96 / 72, so 12 gives -16 and 24 gives -32.
TEST(FontPixelHeight, FollowsTheTableThenNinetySixOverSeventyTwo) {
    struct Case {
        const char* name;
        int size, scale, want;
    };
    const Case cases[] = {
        {"zero", 0, 1, 0},           {"one", 1, 1, -1},
        {"two", 2, 1, -3},           {"eight", 8, 1, -11},
        {"ten", 10, 1, -14},         {"twelve", 12, 1, -16},
        {"nineteen", 19, 1, -25},    {"ten at scale 2", 10, 2, -26},
        {"twenty", 20, 1, -26},      {"twenty four", 24, 1, -32},
        {"twenty five", 25, 1, -33}, {"nine at scale 3", 9, 3, -36},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font_pixel_height(c.size, c.scale), c.want) << c.name;
    }
}

// Every size and scale product, overflowing or not, is clamped to a magnitude of 1365. INT_MIN
// gives +1365 and INT_MIN times -1 gives -1365, so neither wraps.
TEST(FontPixelHeight, HugeSizesAreBoundedWithoutOverflow) {
    struct Case {
        const char* name;
        int size, scale, want;
    };
    // 1024 x 96 / 72 = 1365; a negative size asks for a cell, as below 0.
    const Case cases[] = {
        {"largest unbounded", 1024, 1, -1365},     {"size past the bound", 99999999, 1, -1365},
        {"product past int", 50000, 50000, -1365}, {"largest int at scale 4", INT_MAX, 4, -1365},
        {"smallest int", INT_MIN, 1, 1365},        {"smallest int times -1", INT_MIN, -1, -1365},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font_pixel_height(c.size, c.scale), c.want) << c.name;
    }
}

TEST_F(FontRepTest, AHugeSizeMakesABoundedFont) {
    const FontRep rep(FontDesc(u"Tahoma", 99999999, 1));
    ASSERT_TRUE(rep.has_face());
    // The clamped request is -1365, and the face's real cell height lies between 1365 and twice
    // that.
    EXPECT_EQ(rep.pixel_height(), -1365);
    EXPECT_GE(rep.height(), 1365);
    EXPECT_LT(rep.height(), 2 * 1365);
}

TEST_F(FontRepTest, SizeZeroHasNoFace) {
    const FontRep rep(FontDesc(u"Tahoma", 0, 1));
    // Size 0 gives no face and height 0, the same as a default FontRep.
    EXPECT_FALSE(rep.has_face());
    EXPECT_EQ(rep.height(), 0);
    const FontRep empty;
    EXPECT_FALSE(empty.has_face());
    EXPECT_EQ(empty.height(), 0);
}

TEST_F(FontRepTest, MetricsAreCellHeightAboveTheEm) {
    // An unknown face name still gets a face by fallback, so every case must show the same metric
    // rules.
    for (const char16_t* face : {u"Tahoma", u"DejaVu Sans", u"No Such Face Anywhere"}) {
        const FontRep rep(FontDesc(face, 10, 1));
        const std::string name = platform::utf16_to_utf8(face);
        ASSERT_TRUE(rep.has_face()) << name;
        // A size 10 font asks for -14, an em of 14 pixels. height is the full cell, and the
        // leading is whatever the cell adds above the em.
        EXPECT_EQ(rep.pixel_height(), -14) << name;
        EXPECT_EQ(rep.ascent() + rep.descent(), rep.height()) << name;
        EXPECT_GT(rep.descent(), 0) << name;
        EXPECT_GE(rep.height(), 14) << name;
        EXPECT_EQ(rep.internal_leading(), rep.height() - 14) << name;
        EXPECT_GE(rep.underline_offset(), 0) << name;
        EXPECT_GE(rep.underline_thickness(), 1) << name;
        // The underline, from its offset through its thickness, must fit inside the descent.
        EXPECT_LE(rep.underline_offset() + rep.underline_thickness(), rep.descent()) << name;
    }
}

TEST_F(FontRepTest, LargerSizesGiveTallerFonts) {
    int previous = 0;
    for (const int size : {6, 8, 10, 14, 20, 30}) {
        const FontRep rep(FontDesc(u"Tahoma", size, 1));
        // Each size must be strictly taller than the one before it.
        EXPECT_GT(rep.height(), previous) << size;
        previous = rep.height();
    }
}

TEST_F(FontRepTest, BoldIsWiderAndItalicLeansRight) {
    FontDesc desc(u"Tahoma", 12, 1);
    FontRep regular(desc);
    desc.bold = true;
    FontRep bold(desc);
    desc.bold = false;
    desc.italic = true;
    FontRep italic(desc);
    int regular_width = 0;
    int bold_width = 0;
    // The advances of the mixed text are summed so that bold's extra width shows up over many
    // glyphs.
    for (const char32_t c : U"mmmmHello") {
        regular_width += regular.glyphs().advance(c);
        bold_width += bold.glyphs().advance(c);
    }
    EXPECT_GT(bold_width, regular_width);
    // A slanted 'l' reaches further right at its top than at its bottom.
    const Glyph upright = regular.glyphs().rendered(U'l');
    const Glyph& slanted = italic.glyphs().rendered(U'l');
    // The slant widens the rendered bitmap of 'l' beyond the upright one.
    EXPECT_GT(slanted.width, upright.width);
}

TEST_F(FontRepTest, GlyphsAreRenderedOnceAndTheOtherGlyphsStayBounded) {
    FontRep rep(FontDesc(u"DejaVu Sans", 10, 1));
    const Glyph& a = rep.glyphs().rendered(U'A');
    ASSERT_TRUE(a.rendered);
    ASSERT_GT(a.width, 0);
    ASSERT_GT(a.rows, 0);
    // Coverage holds one byte per pixel, width * rows in all, and some pixels must be fully
    // covered at 255.
    EXPECT_EQ(a.coverage.size(), static_cast<size_t>(a.width * a.rows));
    int full = 0;
    for (const uint8_t v : a.coverage) {
        full += v == 255;
    }
    EXPECT_GT(full, 0);
    // A second request returns the same cached Glyph object, so the glyph is not rendered again.
    EXPECT_EQ(&rep.glyphs().rendered(U'A'), &a);
    EXPECT_GT(rep.glyphs().advance(U'A'), 0);
    EXPECT_EQ(rep.glyphs().advance(U' '), rep.glyphs().rendered(U' ').advance);
    const int advance = rep.glyphs().advance(U'A');
    // Asking for three times kMaxOtherGlyphs of these characters must never let the other-glyph
    // count pass its bound.
    for (char32_t c = 0x4E00; c < 0x4E00 + 3 * GlyphCache::kMaxOtherGlyphs; ++c) {
        rep.glyphs().advance(c);
        EXPECT_LE(rep.glyphs().other_glyphs(), GlyphCache::kMaxOtherGlyphs);
    }
    // clear empties the other glyphs, and afterwards 'A' still gives the same advance and can be
    // rendered again.
    rep.glyphs().clear();
    EXPECT_EQ(rep.glyphs().other_glyphs(), 0u);
    EXPECT_EQ(rep.glyphs().advance(U'A'), advance);
    EXPECT_TRUE(rep.glyphs().rendered(U'A').rendered);
}

TEST_F(FontRepTest, CreationIsLogged) {
    // set_app_path decides the log file's name, and the Log value of 1 turns logging on.
    set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
    ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1));
    const FontRep rep(FontDesc(u"Tahoma", 9, 1));
    const FontRep none(FontDesc(u"Nothing", 0, 1));
    // The size 0 font makes no log line, so the log holds exactly one line.
    const std::string log = narrow_log(device.read_file("Temp/Panemo.exe.txt"));
    // One line, the seconds with six decimals; nothing for the size 0 font.
    EXPECT_THAT(log,
                ::testing::MatchesRegex("Creating font: \\{Tahoma\\} elapsed=[0-9]+\\.[0-9]{6}\n"));
}

TEST_F(FontRepTest, AFileThatCannotBeOpenedFallsBackAndSaysSo) {
    set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
    ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1));
    const FontDesc desc(u"Broken", 10, 1);
    // The FaceSource points at a file that does not exist, which forces the fallback.
    FontRep rep(desc, FaceSource{(device.root() / "missing.ttf").string(), 0, false, false});
    ASSERT_TRUE(rep.has_face());
    EXPECT_GT(rep.height(), 14);
    EXPECT_GT(rep.glyphs().advance(U'x'), 0);
    const std::string log = narrow_log(device.read_file("Temp/Panemo.exe.txt"));
    // rfind starting at 0 tests that the log begins with the error line followed by the creation
    // line.
    EXPECT_EQ(log.rfind("ERROR: FontRep::FontRep() Failed to create font\n"
                        "Creating font: {Broken} elapsed=",
                        0),
              0u)
        << log;
}

// The family name matches in any letter case. Bold picks its own file, while italic keeps the
// regular file and sets the slant flag.
TEST(FaceResolver, TahomaIsTheWineFileInAnyCase) {
    if (!have_wine_tahoma()) {
        GTEST_SKIP() << "fonts-wine is not installed";
    }
    struct Case {
        const char* name;
        const char16_t* face;
        bool bold, italic;
        FaceSource want;
    };
    const Case cases[] = {
        {"regular", u"Tahoma", false, false, {"/usr/share/wine/fonts/tahoma.ttf", 0, false, false}},
        {"lower case",
         u"tahoma",
         false,
         false,
         {"/usr/share/wine/fonts/tahoma.ttf", 0, false, false}},
        {"bold file",
         u"TAHOMA",
         true,
         false,
         {"/usr/share/wine/fonts/tahomabd.ttf", 0, false, false}},
        {"italic slanted",
         u"Tahoma",
         false,
         true,
         {"/usr/share/wine/fonts/tahoma.ttf", 0, false, true}},
    };
    for (const Case& c : cases) {
        FontDesc desc(c.face, 10, 1);
        desc.bold = c.bold;
        desc.italic = c.italic;
        FaceSource source;
        // resolve_face fills source and returns whether it found one.
        ASSERT_TRUE(resolve_face(desc, source)) << c.name;
        EXPECT_EQ(source, c.want) << c.name;
    }
}

// Other families go through fontconfig. An unknown family still resolves to some path, and
// fallback_face gives a file whose path names the DejaVu Sans family.
TEST(FaceResolver, OtherFacesGoThroughFontconfigWithAFallback) {
    FontDesc desc(u"DejaVu Sans", 10, 1);
    FaceSource source;
    ASSERT_TRUE(resolve_face(desc, source));
    EXPECT_NE(source.path.find("DejaVuSans"), std::string::npos) << source.path;
    EXPECT_FALSE(source.embolden || source.slant);
    desc.face = u"Zz No Such Family";
    ASSERT_TRUE(resolve_face(desc, source));
    EXPECT_FALSE(source.path.empty());
    ASSERT_TRUE(fallback_face(true, false, source));
    EXPECT_NE(source.path.find("DejaVuSans"), std::string::npos) << source.path;
}

}  // namespace foundation
