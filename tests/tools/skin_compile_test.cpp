/*
 * Compiles skin source text into the binary skin format with SkinSource and SkinWriter. The
 * results are checked three ways: the dumper must print them back in canonical form, the runtime
 * reader must see the compiled values, and each kind of bad input must be refused with a message
 * that begins with the file name and line. The fixture puts a 40 x 20 bitmap at Skins/button.bmp,
 * so pictures named "button" can take their size from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkinDump.h"
#include "SkinSource.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/skin/file/Properties.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

using namespace skin;

namespace {

// Every value type, keywords of every checked list, nesting, a picture with
// and one without its points, and a second section.
const char* const canonical = R"(section Alpha {
}

section main {
    anchor_x = MIN_SIDE
    anchor_y = CENTER_NO_SIZE
    border_min = -3 5
    cache = 1
    cache_alpha = -1
    design_size = 32767 -32768
    font = "10 1 0 0 Tahoma"
    id = "title \"quoted\" \\ here"
    outside_color = 255 0 7
    visibility_animation = flip
    node {
        bind_key = /
        color = 1 2 3
        halign = JUSTIFY
        picture = "button" 0 0 8 4 24 12 32 16 flag 1
        type = button
        valign = BOTTOM
        node {
            picture = "button" 0 0 0 0 40 20 40 20 flag 0
            type = icon_page
        }
    }
    node {
        id = "title \"quoted\" \\ here"
        type = text
    }
}
)";

// Every test starts from a device whose Skins folder holds only button.bmp. A picture that names
// any other file fails, which the missing-bitmap case relies on.
class SkinCompile : public ::testing::Test {
protected:
    void SetUp() override {
        auto surface = platform::create_surface(40, 20);
        // The bitmap's 40 x 20 size is where a picture written without points gets its "0 0 0 0 40
        // 20 40 20".
        device.write_file("Skins/button.bmp", bmp_file_bytes(*surface));
    }

    // Compiles the source with pictures from Skins/; false with error_ set.
    bool compile(const std::string& source, std::string& file) {
        SkinWriter writer;
        // "in.skin.txt" is only the name used in error messages; pictures are looked up in the
        // device's Skins folder on the host.
        if (!SkinSource("in.skin.txt", device.host("Skins")).compile(source, writer, error_))
            return false;
        // The writer's own limit checks run only after the source has compiled without error.
        return writer.build_checked(file, error_);
    }

    TempDevice device;
    std::string error_;
};

TEST_F(SkinCompile, CanonicalSourceComesBackThroughTheDumper) {
    std::string file;
    ASSERT_TRUE(compile(canonical, file)) << error_;
    std::string text;
    ASSERT_TRUE(SkinDump().dump(file, text, error_)) << error_;
    EXPECT_EQ(text, canonical);
}

TEST_F(SkinCompile, ShuffledSourceDumpsInCanonicalForm) {
    const std::string source =
        "# comment\n"
        "section b {\n  cache = 2\n  id = \"x\"\n  picture = \"button\" flag 3\n}\n"
        "\n"
        "section a {\n}\n";
    std::string file;
    ASSERT_TRUE(compile(source, file)) << error_;
    std::string text;
    ASSERT_TRUE(SkinDump().dump(file, text, error_)) << error_;
    // Canonical form drops comments, orders sections (a before b) and attributes by name, and
    // indents by four spaces. It also fills in a picture's missing points from the bitmap.
    EXPECT_EQ(text,
              "section a {\n}\n\nsection b {\n    cache = 2\n    id = \"x\"\n"
              "    picture = \"button\" 0 0 0 0 40 20 40 20 flag 3\n}\n");
}

TEST_F(SkinCompile, TheReaderSeesTheCompiledValues) {
    std::string file;
    ASSERT_TRUE(compile(canonical, file)) << error_;
    device.write_file("Skins/Test.skin", file);
    Properties properties;
    ScreenInfo screen;
    // With this screen the reader returns points at twice their written values: border_min -3 5
    // reads as -6 10, and the picture's 8 4 and 32 16 read as 16 8 and 64 32.
    screen.dpi_scale = 1;
    ASSERT_TRUE(properties.load_skin(u"\\Skins\\Test.skin", screen));
    const SkinRecord main = properties.find_section(u"main");
    ASSERT_TRUE(main);
    EXPECT_TRUE(properties.find_section(u"Alpha"));
    EXPECT_EQ(properties.get_point(main, u"border_min", {}), (Point{-6, 10}));
    EXPECT_EQ(properties.get_int(main, u"cache_alpha", 0), -1);
    // The default alpha of 3 must not show through: a colour written with three parts reads back
    // with alpha 255.
    const Color color = properties.get_color(main, u"outside_color", {0, 0, 0, 3});
    EXPECT_EQ(color.r, 255);
    EXPECT_EQ(color.b, 7);
    EXPECT_EQ(color.a, 255);
    EXPECT_EQ(properties.get_string(main, u"anchor_x", u""), u"MIN_SIDE");
    EXPECT_EQ(properties.get_string(main, u"visibility_animation", u""), u"flip");
    // Offset of main's first child, the button node, which carries the picture checked below.
    const uint32_t first_child = main.child_offset(0);
    const SkinRecord button = properties.child_record(first_child);
    ASSERT_TRUE(button);
    const Picture picture = properties.get_picture(button, u"picture", Picture());
    EXPECT_EQ(picture.p1(), (Point{16, 8}));
    EXPECT_EQ(picture.p3(), (Point{64, 32}));
}

TEST_F(SkinCompile, RejectsWithTheLine) {
    std::string many_pictures = "section s {\n";
    for (int i = 0; i < 257; ++i) {
        many_pictures +=
            "  node {\n    picture = \"p" + std::to_string(i) + "\" 0 0 0 0 1 1 1 1\n  }\n";
    }
    many_pictures += "}\n";
    std::string many_fonts = "section s {\n";
    for (int i = 1; i <= 65; ++i)
        many_fonts += "  node {\n    font = \"" + std::to_string(i) + " 0 0 0 Tahoma\"\n  }\n";
    many_fonts += "}\n";
    std::string many_strings;
    for (int i = 0; i < 4097; ++i) {
        const std::string n = std::to_string(i);
        many_strings += "section s" + n + " {\n  id = \"" + n + "\"\n}\n";
    }
    // 1 + 31 x (1 + 32) = 1024 nodes, and one more in the first child.
    std::string many_nodes = "section s {\n}\nsection t {\n";
    for (int i = 0; i < 31; ++i) {
        many_nodes += "  node {\n";
        for (int j = 0; j < (i == 0 ? 33 : 32); ++j)
            many_nodes += "    node {\n    }\n";
        many_nodes += "  }\n";
    }
    many_nodes += "}\n";
    struct Case {
        const char* name;
        std::string source;
        std::string error;
    } cases[] = {
        {"unknown key", "section s {\n  colour = 1 2 3\n}\n", "in.skin.txt:2: unknown attribute"},
        // The file's strings end with NUL, and its names are UTF-16: a printed
        // skin would otherwise not compile back to the same skin.
        {"NUL in a string", std::string("section s {\n  id = \"a\0b\"\n}\n", 27),
         "in.skin.txt:2: a NUL character in a string"},
        {"not UTF-8", "section s {\n}\nsection t\xE9 {\n}\n",
         "in.skin.txt:3: text that is not UTF-8"},
        {"unknown anchor", "section s {\n  anchor_x = LEFT\n}\n", "in.skin.txt:2: unknown anchor"},
        {"anchor in the wrong case", "section s {\n  anchor_y = min_side\n}\n",
         "in.skin.txt:2: unknown anchor"},
        {"unknown alignment", "section s {\n  valign = CENTER\n}\n",
         "in.skin.txt:2: unknown vertical alignment"},
        {"unknown key name", "section s {\n  bind_key = Nothing\n}\n",
         "in.skin.txt:2: unknown key name"},
        {"unknown type", "section s {\n  node {\n    type = Text\n  }\n}\n",
         "in.skin.txt:3: unknown node type"},
        {"transition in the wrong case", "section s {\n  visibility_animation = Scale\n}\n",
         "in.skin.txt:2: unknown transition"},
        {"unknown transition", "section s {\n  visibility_animation = \"fade\"\n}\n",
         "in.skin.txt:2: unknown transition"},
        {"duplicate section", "section s {\n}\nsection s {\n}\n",
         "in.skin.txt:3: duplicate section"},
        {"duplicate attribute", "section s {\n  cache = 1\n  cache = 2\n}\n",
         "in.skin.txt:3: duplicate attribute"},
        {"over 256 pictures", many_pictures, "in.skin.txt:771: more than 256 pictures"},
        {"over 64 fonts", many_fonts, "in.skin.txt:195: more than 64 fonts"},
        {"over 4096 strings", many_strings, "in.skin.txt:12290: more than 4096 different strings"},
        {"over 1024 nodes in a section", many_nodes,
         "in.skin.txt:3: section t has more than 1024 nodes"},
        {"font size above the range", "section s {\n  font = \"129 0 0 0 Tahoma\"\n}\n",
         "in.skin.txt:2: font size outside 1 .. 128: \"129 0 0 0 Tahoma\""},
        {"font size 0", "section s {\n  font = \"0 1 0 0 Tahoma\"\n}\n",
         "in.skin.txt:2: font size outside 1 .. 128"},
        {"font size overflowing", "section s {\n  font = \"99999999 0 0 0 Tahoma\"\n}\n",
         "in.skin.txt:2: font size outside 1 .. 128"},
        {"point above 16 bits", "section s {\n  border_max = 32768 0\n}\n",
         "in.skin.txt:2: 32768 is outside"},
        {"point below 16 bits", "section s {\n  border_max = 0 -32769\n}\n",
         "in.skin.txt:2: -32769 is outside"},
        {"picture point above 16 bits", "section s {\n  picture = \"b\" 0 0 0 0 1 1 65536 1\n}\n",
         "in.skin.txt:2: 65536 is outside"},
        {"missing bitmap", "section s {\n  picture = \"absent\"\n}\n",
         "in.skin.txt:2: cannot read the size of picture"},
        {"colour above 255", "section s {\n  color = 0 256 0\n}\n", "in.skin.txt:2: 256 is"},
        {"unquoted string", "section s {\n  id = title\n}\n", "in.skin.txt:2: id takes a quoted"},
        {"unclosed section", "\nsection s {\n  cache = 1\n", "in.skin.txt:2: section s has no"},
        {"attribute outside a section", "cache = 1\n", "in.skin.txt:1: expected \"section"},
    };
    for (const Case& c : cases) {
        std::string file;
        // Clearing error_ stops a message left over from an earlier case from passing this one.
        error_.clear();
        EXPECT_FALSE(compile(c.source, file)) << c.name;
        // rfind(..., 0) == 0 checks that the error starts with the expected text, so expected
        // entries can stop early, as "256 is" does.
        EXPECT_EQ(error_.rfind(c.error, 0), 0u) << c.name << ": " << error_;
    }
}

}  // namespace
