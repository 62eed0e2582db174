/*
 * Checks the settings cache's byte format and its file handling through an IconCache:
 * write_settings_cache writes each key with the index of its icon, read_settings_cache takes
 * entries back only for indices the cache already holds, and load_settings_cache refuses an
 * oversized file. The helpers build caches of 2x2 icons and spell out the expected bytes by hand,
 * so each expectation is the layout itself. That layout is a little-endian 32-bit count, then for
 * each entry a length prefix, that many UTF-16 units of key and a 32-bit index. Every read case
 * starts from a cache holding k0..k2, so what a read adds shows as the difference from that index.
 */
#include "shell/store/SettingsCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "framework/foundation/io/MemoryWriter.h"
#include "framework/platform/icons/IconTable.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/ProgramLog.h"

namespace panemo {

using namespace std::string_literals;

namespace {

// Each call registers a new icon in the shared IconTable, so every key added with it gets a handle
// of its own.
platform::IconHandle new_icon() {
    return platform::IconTable::instance().create(
        platform::IconImage::make(platform::create_surface(2, 2), platform::create_surface(2, 2)));
}

// A cache holding `count` icons, keys "k0", "k1", ... pointing at them.
void hold_icons(IconCache& icons, int count) {
    for (int i = 0; i < count; ++i) {
        // Keys are UTF-16, so the decimal digits are converted before joining; a count of 3 gives
        // k0, k1 and k2 at indices 0, 1 and 2, as the read tests expect.
        icons.add(u"k" + platform::utf8_to_utf16(std::to_string(i)), new_icon());
    }
}

std::string bytes_of(const IconCache& icons) {
    MemoryWriter writer;
    // EXPECT, not ASSERT, because this helper returns a value; after a failed write the bytes
    // produced so far are still returned.
    EXPECT_TRUE(write_settings_cache(writer, icons));
    return std::string(writer.bytes.begin(), writer.bytes.end());
}

ByteBuffer buffer(const std::string& bytes) {
    return ByteBuffer(static_cast<int>(bytes.size()), bytes.data());
}

// 4 bytes, least significant first.
std::string int32(uint32_t value) {
    // Each cast keeps only the low 8 bits of its shift, so 0x80000000 gives the bytes 00 00 00 80
    // and 0xFFFFFFFF gives four FF bytes.
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// A one-unit key: its length, then the unit.
std::string key(char c) {
    // Built by std::string concatenation so the trailing zero byte is kept; key('a') is the three
    // bytes 01 61 00, a length of 1 and one UTF-16 unit.
    return std::string("\x01") + c + '\0';
}

}  // namespace

// Expected: count 2, then k0 (length 2, units k and 0) with index 2, because its handle is the
// third icon held, then k1 with index 1.
TEST(SettingsCacheTest, TheFileHoldsEachKeyAndItsIconIndex) {
    IconCache icons;
    hold_icons(icons, 2);
    icons.add(u"k0", new_icon());
    // k0 now points at a third handle; the first stays held, unreferenced.
    EXPECT_EQ(bytes_of(icons), int32(2) +
                                   "\x02k\x00"
                                   "0\x00"s +
                                   int32(2) +
                                   "\x02k\x00"
                                   "1\x00"s +
                                   int32(1));
}

TEST(SettingsCacheTest, OnlyIndicesOfIconsHeldAreTaken) {
    const struct {
        const char* name;
        std::string bytes;
        // Whether the read should report that the buffer parsed through every counted entry.
        bool whole;
        std::map<WString, int32_t> taken;  // besides k0..k2 -> 0..2
    } cases[] = {
        {"inside",
         int32(2) + key('a') + int32(2) + key('b') + int32(0),
         true,
         {{u"a", 2}, {u"b", 0}}},
        {"outside and negative ignored",
         int32(3) + key('a') + int32(3) + key('b') + int32(0xFFFFFFFF) + key('c') + int32(1),
         true,
         {{u"c", 1}}},
        {"no entries", int32(0), true, {}},
        {"negative count", int32(0x80000000), true, {}},
        {"empty", "", false, {}},
        {"short count", std::string("\x01\x00\x00", 3), false, {}},
        {"fewer entries than counted", int32(3) + key('a') + int32(1), false, {{u"a", 1}}},
        {"short index", int32(2) + key('a') + int32(1) + key('b') + "\x01", false, {{u"a", 1}}},
        {"short key",
         int32(1) + "\x05"
                    "a",
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IconCache icons;
        hold_icons(icons, 3);
        // A count of zero or a negative count still parses as whole, while a truncated buffer
        // returns false but keeps the entries read before the break, as "fewer entries than
        // counted" keeps a->1.
        EXPECT_EQ(read_settings_cache(buffer(c.bytes), icons), c.whole);
        std::map<WString, int32_t> expected = {{u"k0", 0}, {u"k1", 1}, {u"k2", 2}};
        // std::map::insert never overwrites, so taken entries can only add keys; none of the cases
        // names k0..k2.
        expected.insert(c.taken.begin(), c.taken.end());
        EXPECT_EQ(icons.index(), expected);
    }
}

TEST(SettingsCacheTest, WhatIsWrittenReadsBack) {
    IconCache written;
    hold_icons(written, 3);
    // A key with a comma and digits checks that the key text is stored as written.
    written.add(u"cplmain.cpl,17", new_icon());
    IconCache read;
    // The reading cache holds four icons, so index 3, which the written file gives to the comma
    // key, is in range when read.
    hold_icons(read, 4);
    ASSERT_TRUE(read_settings_cache(buffer(bytes_of(written)), read));
    std::map<WString, int32_t> expected = written.index();
    expected[u"k3"] = 3;  // its own, which nothing in the file names
    EXPECT_EQ(read.index(), expected);
}

namespace {

// Supplies the device folders and the captured program log that the file test needs.
class SettingsCacheFileTest : public ProgramLogTest {};

}  // namespace

// Far larger than any phone's programs and applets make it: not read, and
// said so in the log.
TEST_F(SettingsCacheFileTest, AFileLargerThanAnyCacheIsRefusedWithALogLine) {
    set_log(1);
    const std::filesystem::path file = device.host("Program Files/Ostrel/Panemo/settings_cache.db");
    std::filesystem::create_directories(file.parent_path());
    IconCache written;
    hold_icons(written, 2);
    ASSERT_TRUE(save_settings_cache(written));
    // The log length before the load, so the comparison below sees only lines the load adds.
    const size_t logged = log_as_utf8().size();
    IconCache read;
    hold_icons(read, 2);
    // A marker: k0's own index is 0, so still finding 1 afterwards shows the load wrote nothing
    // into the cache.
    read.set_index(u"k0", 1);
    // 4 << 20 is 4194304, the limit named in the expected log line; the file is grown to one byte
    // more.
    std::filesystem::resize_file(file, (4u << 20) + 1);
    EXPECT_FALSE(load_settings_cache(read));
    EXPECT_EQ(read.index().at(u"k0"), 1) << "nothing of the file was taken";
    // The refusal names the file under %app_path% rather than its host path.
    EXPECT_EQ(log_as_utf8().substr(logged),
              "file refused: %app_path%/settings_cache.db: larger than 4194304 bytes\n");
}

}  // namespace panemo
