/*
 * Checks that Properties loads binary skin files written by SkinBuilder into a temporary device.
 * Once loaded, sections are found by name and typed attributes (int, point, string, color,
 * picture, font) are read from their records, scaled by the screen's dpi scale. Malformed files,
 * pools, indices and nesting must be rejected while the previously loaded skin stays in use. Other
 * tests cover releasing cached fonts on a skin change and broadcasting reload_skin to listeners
 * that delete themselves or each other. The fixture turns logging on so tests can search the log
 * file for the loader's messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/file/SkinListener.h"
#include "tests/framework/skin/SkinBuilder.h"
#include "tests/framework/skin/SkinLimitCases.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace skin {

namespace {

// Reads four bytes little-endian, the byte at at+3 being most significant: bytes 01 00 00 00 give
// 1. The caller keeps at+3 inside b.
uint32_t get_u32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}
// Reads two bytes little-endian. The caller keeps at+1 inside b.
uint16_t get_u16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                                 (static_cast<uint8_t>(b[at + 1]) << 8));
}
// Writes v little-endian into two existing bytes without growing b.
void set_u16(std::string& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}
// Writes v little-endian into four existing bytes without growing b.
void set_u32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

// Only dpi_scale is set. The tests show scale 1 doubling coordinates and scale 2 making font scale
// 4.
ScreenInfo screen(int scale) {
    ScreenInfo info;
    info.dpi_scale = scale;
    return info;
}

// Sections in a tree whose root is "Form", which has one attribute of each
// kind but pictures and fonts, and one child.
SkinBuilder sample() {
    SkinBuilder skin;
    skin.string_values = {u"hello"};
    SkinNode form;
    // "Width" differs from "width" only in case, which checks that attribute lookup is
    // case-sensitive.
    form.ints = {{u"width", 40}, {u"height", -7}, {u"Width", 1}};
    form.points = {{u"origin", {-3, 5}}};
    // The 0 is an index into string_values, so "title" reads "hello".
    form.strings = {{u"title", 0}};
    form.colors = {{u"back", {10, 20, 30}}};
    SkinNode child;
    child.ints = {{u"depth", 2}};
    form.children = {child};
    // Sections are listed out of name order, and the lookup test must still find each one.
    skin.sections = {{u"Form", form}, {u"Menu", {}}, {u"Beta", {}}, {u"Alpha", {}}};
    return skin;
}

// Each test gets a fresh temporary device and Properties. Skins are written under Skins/ and
// loaded through backslash paths.
class PropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // log() reads Temp/Panemo.exe.txt, whose name matches the file name in this app path.
        set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
        // Tests that search the log need the Log value written here before any load.
        ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1));
    }
    // The log is UTF-16LE after a byte-order mark; its lines here are ASCII.
    std::string log() const {
        const std::string bytes = device.read_file("Temp/Panemo.exe.txt");
        std::string text;
        // Skips the two-byte mark and keeps the low byte of each UTF-16 unit. The loop stops when
        // fewer than two bytes remain.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += bytes[i];
        return text;
    }

    // The name is widened one char at a time, so it must be ASCII. Scale defaults to 0, where
    // coordinates are not scaled.
    bool load(const std::string& bytes, int scale = 0, const char* name = "Test") {
        device.write_file(std::string("Skins/") + name + ".skin", bytes);
        std::u16string path = u"\\Skins\\";
        for (const char* c = name; *c != '\0'; ++c)
            path += static_cast<char16_t>(*c);
        return properties.load_skin(path + u".skin", screen(scale));
    }

    // The bitmap is written next to the skins, where picture names resolve ("wide" becomes
    // "\Skins\wide").
    void write_bmp(const std::string& name, int width, int height) {
        auto surface = platform::create_surface(width, height);
        device.write_file("Skins/" + name + ".bmp", bmp_file_bytes(*surface));
    }

    TempDevice device;
    Properties properties;
};

}  // namespace

TEST_F(PropertiesTest, ReadsEachTypeFromItsOwnTable) {
    ASSERT_TRUE(load(sample().build(), 1));
    EXPECT_EQ(properties.skin_path(), u"\\Skins\\Test.skin");
    // A SkinRecord converts to false when the lookup fails, which the ASSERT relies on.
    const SkinRecord form = properties.find_section(u"Form");
    ASSERT_TRUE(form);
    EXPECT_EQ(properties.get_int(form, u"width", 0), 40);
    EXPECT_EQ(properties.get_int(form, u"height", 0), -7);
    EXPECT_EQ(properties.get_int(form, u"Width", 0), 1);
    EXPECT_EQ(properties.get_int(form, u"widt", 99), 99);
    // Each attribute type lives in its own table, so asking for an int's name as a point misses
    // and returns the default.
    EXPECT_EQ(properties.get_point(form, u"width", Point{4, 4}), (Point{4, 4}));
    // At scale 1 the stored {-3, 5} doubles to {-6, 10}.
    EXPECT_EQ(properties.get_point(form, u"origin", Point{}), (Point{-6, 10}));
    EXPECT_EQ(properties.get_string(form, u"title", u""), u"hello");
    const WString fallback = u"none";
    // On a miss get_string returns a reference to the caller's fallback object itself, as the
    // address comparison shows.
    EXPECT_EQ(&properties.get_string(form, u"origin", fallback), &fallback);
    // A stored color comes back with alpha 255. A missing one returns the default unchanged, alpha
    // 4 included.
    EXPECT_EQ(properties.get_color(form, u"back", Color{1, 2, 3, 4}), (Color{10, 20, 30, 255}));
    EXPECT_EQ(properties.get_color(form, u"fore", Color{1, 2, 3, 4}), (Color{1, 2, 3, 4}));
    ASSERT_EQ(form.child_count(), 1);
    const SkinRecord child = properties.child_record(form.child_offset(0));
    ASSERT_TRUE(child);
    EXPECT_EQ(properties.get_int(child, u"depth", 0), 2);
    // Only the exact offset of a child record is accepted. One byte further yields an empty
    // record.
    EXPECT_FALSE(properties.child_record(form.child_offset(0) + 1));
    for (const char16_t* name : {u"Alpha", u"Menu", u"Beta"}) {
        // The failure message shows only the section name's first character.
        EXPECT_TRUE(properties.find_section(name)) << std::string(name, name + 1);
    }
    EXPECT_FALSE(properties.find_section(u"Form2"));
    // Neither a longer name nor a prefix matches a section.
    EXPECT_FALSE(properties.find_section(u"For"));
}

TEST_F(PropertiesTest, NoSectionsFindsNothing) {
    SkinBuilder skin;
    const std::string bytes = skin.build();
    // An empty builder stores 0xFFFFFFFF as the root section offset at byte 72, meaning no
    // sections. Loading still succeeds.
    ASSERT_EQ(get_u32(bytes, 72), 0xFFFFFFFFu);
    ASSERT_TRUE(load(bytes));
    EXPECT_FALSE(properties.find_section(u""));
    EXPECT_FALSE(properties.find_section(u"Form"));
}

TEST_F(PropertiesTest, PicturesShareTheirSourceAndReadUnsignedCoordinates) {
    write_bmp("wide", 16384, 2);
    SkinBuilder skin;
    skin.picture_names = {u"wide"};
    SkinNode form;
    // Coordinates are read as unsigned 16-bit values. 16383 and 16384 lie inside the 16384-wide
    // source, while 65534 and 65535 do not.
    form.pictures = {{u"bar", {0, 0, 1, 0, 16383, 1, 16384, 1}, 0, 1},
                     {u"huge", {0, 0, 1, 0, 65534, 1, 65535, 1}, 0, 0},
                     {u"small", {0, 0, 1, 0, 2, 1, 3, 2}, 0, 0}};
    skin.sections = {{u"Form", form}};
    ASSERT_TRUE(load(skin.build(), 0));
    const SkinRecord record = properties.find_section(u"Form");
    const Picture bar = properties.get_picture(record, u"bar", Picture());
    // At scale 0 the last pair {16384, 1} comes back unscaled.
    EXPECT_EQ(bar.p3(), (Point{16384, 1}));
    // Surfaces are at most 16384 wide, so a coordinate of 65535 (read
    // unsigned) reaches outside every source and gives the default.
    EXPECT_EQ(properties.get_picture(record, u"huge", Picture()), Picture());
    EXPECT_TRUE(bar.flag());
    EXPECT_EQ(bar.shift(), 0);

    // Under a second skin at scale 1, small's {2, 1} and {3, 2} double to {4, 2} and {6, 4}, and
    // shift reports 1.
    ASSERT_TRUE(load(skin.build(), 1, "Two"));
    const Picture small =
        properties.get_picture(properties.find_section(u"Form"), u"small", Picture());
    EXPECT_EQ(small.p2(), (Point{4, 2}));
    EXPECT_EQ(small.p3(), (Point{6, 4}));
    EXPECT_EQ(small.shift(), 1);
    EXPECT_FALSE(small.flag());
    // The source is named by folder and picture name, without extension.
    EXPECT_EQ(small.source()->name(), u"\\Skins\\wide");
    EXPECT_NE(log().find("PropertiesImpl::PropertiesImpl picture load time="), std::string::npos);
}

// The description "10 1 0 0 Tahoma" yields size 10 and bold. At dpi scale 2 the font scale is 4.
// The unparsable "junk" description does not make the load fail.
TEST_F(PropertiesTest, FontsAreMadeAtTheScreenScale) {
    SkinBuilder skin;
    skin.font_descriptions = {u"10 1 0 0 Tahoma", u"junk"};
    SkinNode form;
    form.fonts = {{u"title", 0}, {u"body", 1}};
    skin.sections = {{u"Form", form}};
    ASSERT_TRUE(load(skin.build(), 2));
    const SkinRecord record = properties.find_section(u"Form");
    const Font title = properties.get_font(record, u"title", Font());
    EXPECT_EQ(title.desc().size, 10);
    EXPECT_EQ(title.desc().scale, 4);
    EXPECT_TRUE(title.desc().bold);
    EXPECT_EQ(properties.get_font(record, u"body", Font()).desc().scale, 4);
}

// Every one of the 60 descriptions adds a cache entry, though the form uses only index 29. Loading
// another skin must drop the fonts nothing still holds.
TEST_F(PropertiesTest, ReleasingASkinReleasesTheFontsNothingElseUses) {
    const size_t before = font_cache_size();
    SkinBuilder skin;
    for (int size = 1; size <= 60; ++size) {
        // Description i holds size i+1, so index 29 is the size-30 font.
        const std::string text = std::to_string(size) + " 0 0 0 DejaVu Sans";
        skin.font_descriptions.emplace_back(text.begin(), text.end());
    }
    SkinNode form;
    form.fonts = {{u"title", 29}};
    skin.sections = {{u"Form", form}};
    ASSERT_TRUE(load(skin.build()));
    EXPECT_EQ(font_cache_size(), before + 60);
    {
        // A node still showing the title keeps its font across the change.
        const Font title = properties.get_font(properties.find_section(u"Form"), u"title", Font());
        const Size measured = title.measure(u"Title", -1, nullptr);
        ASSERT_TRUE(load(sample().build(), 0, "Other"));
        // The held title font may stay cached, so at most one extra entry remains.
        EXPECT_LE(font_cache_size(), before + 1);
        EXPECT_EQ(title.desc().size, 30);
        // The font the node still holds keeps measuring the same after the skin change.
        EXPECT_EQ(title.measure(u"Title", -1, nullptr), measured);
        EXPECT_TRUE(title == get_font(FontDesc(u"DejaVu Sans", 30, 1)));
    }
    // The next skin released takes the title's font too.
    ASSERT_TRUE(load(sample().build(), 0, "Third"));
    EXPECT_LE(font_cache_size(), before);
}

TEST_F(PropertiesTest, MissingPictureRejectsTheSkinWithItsMessage) {
    ASSERT_TRUE(load(sample().build()));
    SkinBuilder skin;
    skin.picture_names = {u"missing"};
    // A picture that cannot be loaded makes the whole skin fail. The failing name is logged in
    // braces, and the earlier skin stays loaded.
    EXPECT_FALSE(load(skin.build(), 0, "Other"));
    EXPECT_NE(log().find("PropertiesImpl::PropertiesImpl picture failed to load {missing}\n"),
              std::string::npos);
    EXPECT_EQ(properties.skin_path(), u"\\Skins\\Test.skin");
}

TEST_F(PropertiesTest, FailedLoadKeepsThePreviousSkin) {
    ASSERT_TRUE(load(sample().build()));
    std::string bad = sample().build();
    // A changed first byte must be rejected before anything else is read.
    bad[0] = 'X';
    EXPECT_FALSE(load(bad, 0, "Bad"));
    // The header uses bytes 72, 84 and 88, so cutting at 91 bytes loses the last byte of the value
    // at 88.
    EXPECT_FALSE(load(bad.substr(0, 91), 0, "Short"));
    EXPECT_FALSE(properties.load_skin(u"\\Skins\\Absent.skin", screen(0)));
    EXPECT_EQ(properties.skin_path(), u"\\Skins\\Test.skin");
    EXPECT_EQ(properties.get_int(properties.find_section(u"Form"), u"width", 0), 40);
    // Each failed load writes step lines to the log, and the test expects them in this order.
    EXPECT_NE(log().find("Properties::load_skin 1\nsizeof(Node*4)=8\n"), std::string::npos);
    EXPECT_NE(log().find("Properties::load_skin 2\nProperties::load_skin 3\n"), std::string::npos);
}

// Each case corrupts one field in a copy of a good file, and parse must refuse it. The shown
// layout: byte 72 holds the root section entry's offset, 84 the string pool's offset and 88 its
// count. A section entry holds its left link at +0 and its name offset at +8, with its record 12
// bytes in. A record holds u16 fields at +0, +12 and +14 and a child offset at +16.
TEST_F(PropertiesTest, RejectsMalformedOffsets) {
    const std::string good = sample().build();
    const uint32_t root = get_u32(good, 72);
    // The root section's record starts 12 bytes into its entry.
    const uint32_t record = root + 12;
    const auto size = static_cast<uint32_t>(good.size());
    struct Case {
        const char* name;
        void (*corrupt)(std::string& bytes, uint32_t root, uint32_t record, uint32_t size);
    };
    const Case cases[] = {
        {"root past the end",
         [](std::string& b, uint32_t, uint32_t, uint32_t n) { set_u32(b, 72, n); }},
        {"root entry cut short",
         [](std::string& b, uint32_t, uint32_t, uint32_t n) { set_u32(b, 72, n - 20); }},
        {"left entry past the end",
         [](std::string& b, uint32_t r, uint32_t, uint32_t n) { set_u32(b, r, n + 100); }},
        {"section name past the end",
         [](std::string& b, uint32_t r, uint32_t, uint32_t n) { set_u32(b, r + 8, n); }},
        {"section name without its end",
         [](std::string& b, uint32_t r, uint32_t, uint32_t n) {
             // Two bytes are appended without a terminator, and the name is pointed at them, so
             // the name runs to the end of the file.
             b += "AB";
             set_u32(b, r + 8, n);
         }},
        {"table start after its end",
         [](std::string& b, uint32_t, uint32_t rec, uint32_t) { set_u16(b, rec, 0x7FFF); }},
        {"table past the end",
         [](std::string& b, uint32_t, uint32_t rec, uint32_t) { set_u16(b, rec + 12, 0xFFFF); }},
        {"table size not whole entries",
         [](std::string& b, uint32_t, uint32_t rec, uint32_t) {
             // Shrinking the value by 4 leaves a size that no longer divides into whole entries.
             set_u16(b, rec + 12, static_cast<uint16_t>(get_u16(b, rec + 12) - 4));
         }},
        {"child count past the end",
         [](std::string& b, uint32_t, uint32_t rec, uint32_t) { set_u16(b, rec + 14, 0xFFFF); }},
        {"child offset past the end",
         [](std::string& b, uint32_t, uint32_t rec, uint32_t n) { set_u32(b, rec + 16, n); }},
        {"attribute name past the end",
         [](std::string& b, uint32_t, uint32_t rec, uint32_t) {
             // The low byte at rec locates the first table, and its first u16 is an attribute's
             // name offset.
             set_u16(b, rec + static_cast<uint8_t>(b[rec]), 0xFFFF);
         }},
        {"string index past the pool",
         [](std::string& b, uint32_t, uint32_t, uint32_t) { set_u32(b, 88, 0); }},
        {"pool past the end",
         [](std::string& b, uint32_t, uint32_t, uint32_t n) { set_u32(b, 84, n); }},
        {"pool count past the end",
         [](std::string& b, uint32_t, uint32_t, uint32_t) { set_u32(b, 88, 0x7FFFFFFF); }},
        {"section tree loops",
         [](std::string& b, uint32_t r, uint32_t, uint32_t) { set_u32(b, r, get_u32(b, 72)); }},
        {"record is its own child",
         [](std::string& b, uint32_t, uint32_t rec, uint32_t) { set_u32(b, rec + 16, rec); }},
        {"child is another section's record",
         [](std::string& b, uint32_t r, uint32_t rec, uint32_t) {
             // The child points at the record of the root's left section, so one record would
             // appear twice in the tree.
             set_u32(b, rec + 16, get_u32(b, r) + 12);
         }},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.corrupt(bytes, root, record, size);
        // A fresh PropertiesImpl per case keeps one rejection from affecting the next.
        PropertiesImpl impl;
        EXPECT_FALSE(
            impl.parse(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()), u"\\Skins", 0))
            << c.name;
    }
    PropertiesImpl impl;
    // The untouched file must parse, so each rejection above comes from its corruption alone.
    EXPECT_TRUE(impl.parse(ByteBuffer(static_cast<int>(good.size()), good.data()), u"\\Skins", 0));
}

// Each case references index 0 in an empty pool, or nests nodes 71 levels deep. All must fail to
// parse.
TEST_F(PropertiesTest, RejectsIndicesOutsideThePoolsAndDeepNesting) {
    struct Case {
        const char* name;
        SkinNode node;
    };
    SkinNode font;
    font.fonts = {{u"f", 0}};
    SkinNode picture;
    picture.pictures = {{u"p", {}, 0, 0}};
    SkinNode string;
    string.strings = {{u"s", 0}};
    SkinNode deep;
    // Wraps the empty node 70 times. A copy is taken each round, so each parent holds the whole
    // chain below it.
    for (int i = 0; i < 70; ++i) {
        SkinNode parent;
        parent.children = {deep};
        deep = parent;
    }
    const Case cases[] = {{"font index", font},
                          {"picture index", picture},
                          {"string index", string},
                          {"depth", deep}};
    for (const Case& c : cases) {
        SkinBuilder skin;
        skin.sections = {{u"Form", c.node}};
        const std::string bytes = skin.build();
        PropertiesImpl impl;
        EXPECT_FALSE(
            impl.parse(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()), u"\\Skins", 0))
            << c.name;
    }
}

TEST_F(PropertiesTest, TakesSkinsAtEachLimitAndRejectsThosePastIt) {
    // Limit cases that use pictures need a source, and this 2×2 bitmap serves them.
    write_bmp("p", 2, 2);
    for (const SkinLimitCase& c : skin_limit_cases()) {
        // Each case is built at its limit, where parse must succeed, and one past it, where parse
        // must fail.
        for (const bool past : {false, true}) {
            SkinBuilder skin;
            c.fill(skin, past);
            const std::string bytes = skin.build();
            PropertiesImpl impl;
            EXPECT_EQ(
                impl.parse(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()), u"\\Skins", 0),
                !past)
                << c.name << (past ? " past the limit" : " at the limit");
        }
    }
}

namespace {

// Counts reload_skin calls. When remove is set, it destroys that listener from inside the
// broadcast.
class Counter : public SkinListener {
public:
    explicit Counter(Properties& properties) : SkinListener(properties) {}
    void reload_skin(Properties&) override {
        ++calls;
        if (remove != nullptr)
            remove->reset();
    }
    int calls{0};
    std::unique_ptr<Counter>* remove{nullptr};
};

}  // namespace

// first destroys second before second's turn, and third destroys itself during its call. The
// broadcast must cope with both, leaving first as the only registered listener.
TEST_F(PropertiesTest, BroadcastSurvivesListenersRemovingThemselvesOrOthers) {
    auto first = std::make_unique<Counter>(properties);
    auto second = std::make_unique<Counter>(properties);
    auto third = std::make_unique<Counter>(properties);
    Counter* first_raw = first.get();
    Counter* third_raw = third.get();
    first->remove = &second;  // removes the next one before its turn
    third->remove = &third;   // removes itself
    properties.send_reload_skin();
    EXPECT_EQ(first_raw->calls, 1);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third, nullptr);
    ASSERT_EQ(properties.listeners().size(), 1u);
    EXPECT_EQ(properties.listeners()[0], first_raw);
    (void)third_raw;
    // The broadcast logs its timing line even though listeners vanished partway through.
    EXPECT_NE(log().find("PropertiesImpl::send_reload_skin the rest time="), std::string::npos);
}

}  // namespace skin
