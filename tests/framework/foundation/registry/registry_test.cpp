/*
 * Tests the registry helpers against the RegistryStore of a temporary device. A path must begin
 * with an exact hive name. Values are typed, and a read of the wrong type fails without touching
 * the caller's out value. Strings are stored as little-endian UTF-16 with a terminating zero, and
 * dwords as four little-endian bytes. The fixture reads and writes the store directly, so the
 * tests can check the stored bytes and plant values that the helpers would never write. The last
 * tests cover read scopes that share one snapshot, and out strings reused across reads.
 */
#include "framework/foundation/registry/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/foundation/registry/RegistryReadScope.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/registry/RegistryStore.h"
#include "tests/support/TempDevice.h"

namespace foundation {

using platform::RegistryStore;
using platform::RegType;
using platform::RegValue;

namespace {

// Every fixture test reads and writes under this one key.
constexpr char16_t kKey[] = u"HKEY_CURRENT_USER\\Software\\Ostrel";

class RegistryTest : public testing::Test {
protected:
    // Returns the store of the current device; a missing store only marks the test failed.
    RegistryStore& store() {
        RegistryStore* store = RegistryStore::current();
        EXPECT_TRUE(store);
        return *store;
    }
    // Writes a raw typed value straight into the store, bypassing the helpers; its ASSERT ends
    // only this helper, not the test.
    void put(const char16_t* name, RegValue value) { ASSERT_TRUE(store().set(kKey, name, value)); }
    // Reads the raw stored value so tests can compare its type and bytes; a failed get returns a
    // default RegValue.
    RegValue stored(WStringView key, WStringView name) {
        RegValue value;
        EXPECT_TRUE(store().get(key, name, value));
        return value;
    }

    // A fresh device per test, so each test starts without a registry database; the store file is
    // registry.db under its root.
    TempDevice device_;
};

TEST_F(RegistryTest, PathsWithoutARecognisedRootTouchNothing) {
    // Wrong case, a leading separator, a truncated root, no root at all, and an empty path.
    const char16_t* paths[] = {
        u"hkey_current_user\\Software\\Ostrel",
        u"Hkey_Local_Machine\\Software",
        u"\\HKEY_CURRENT_USER\\Software",
        u"HKEY_CURRENT_USE\\Software",
        u"Software\\Ostrel",
        u"",
    };
    for (const char16_t* path : paths) {
        // Narrows each UTF-16 unit to a char for failure messages only; the paths are all ASCII.
        const std::string label(path, path + std::char_traits<char16_t>::length(path));
        uint32_t number = 5;
        WString text = u"kept";
        // A one-byte sentinel: a failed read must leave its length at 1.
        ByteBuffer bytes(1, "x");
        EXPECT_FALSE(registry_write_dword(path, u"Log", 1)) << label;
        EXPECT_FALSE(registry_write_string(path, u"Skin", u"Blue")) << label;
        EXPECT_FALSE(registry_read_dword(path, u"Log", number)) << label;
        EXPECT_FALSE(registry_read_string(path, u"Skin", text)) << label;
        EXPECT_FALSE(registry_read_binary(path, u"Skin", bytes)) << label;
        // With no out argument the result is only whether the read succeeded, and here it cannot.
        EXPECT_FALSE(registry_read_bool(path, u"Log")) << label;
        EXPECT_FALSE(registry_delete_value(path, u"Log")) << label;
        EXPECT_EQ(number, 5u) << label;
        EXPECT_EQ(text, u"kept") << label;
        EXPECT_EQ(bytes.length(), 1) << label;
    }
    // Not even the database was created.
    EXPECT_FALSE(std::filesystem::exists(device_.root() / "registry.db"));
}

TEST_F(RegistryTest, EachRootAndTheSubkeyAfterOneSeparator) {
    struct Case {
        const char* name;
        const char16_t* path;
        const char16_t* store_key;
    };
    // A forward slash after the root is stored as a backslash, and a bare root is itself a usable
    // key.
    const Case cases[] = {
        {"classes root", u"HKEY_CLASSES_ROOT\\.txt", u"HKEY_CLASSES_ROOT\\.txt"},
        {"local machine", u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Weather",
         u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Weather"},
        {"users", u"HKEY_USERS\\Default", u"HKEY_USERS\\Default"},
        {"current user", u"HKEY_CURRENT_USER\\System\\State", u"HKEY_CURRENT_USER\\System\\State"},
        {"any separator character", u"HKEY_CURRENT_USER/Software", u"HKEY_CURRENT_USER\\Software"},
        {"root alone", u"HKEY_LOCAL_MACHINE", u"HKEY_LOCAL_MACHINE"},
    };
    // Each case writes a different number, so a read cannot pass by finding an earlier case's
    // value.
    uint32_t n = 1;
    for (const auto& c : cases) {
        ASSERT_TRUE(registry_write_dword(c.path, u"n", n)) << c.name;
        uint32_t got = 0;
        EXPECT_TRUE(registry_read_dword(c.path, u"n", got)) << c.name;
        EXPECT_EQ(got, n) << c.name;
        // A dword is four little-endian bytes, so for example n = 3 is stored as {3, 0, 0, 0}.
        EXPECT_EQ(stored(c.store_key, u"n").data, (std::vector<uint8_t>{uint8_t(n), 0, 0, 0}))
            << c.name;
        ++n;
    }
}

TEST_F(RegistryTest, MissingValuesLeaveOutValuesAndCreateNoKey) {
    // Creates kKey, so the first pass covers a missing value in an existing key and the second a
    // key that does not exist.
    ASSERT_TRUE(registry_write_dword(kKey, u"Other", 1));
    const WString missing_key = WString(kKey) + u"\\Missing";
    for (const WString& key : {WString(kKey), missing_key}) {
        uint32_t number = 5;
        bool flag = true;
        WString text = u"kept";
        ByteBuffer bytes(1, "x");
        EXPECT_FALSE(registry_read_dword(key, u"Log", number));
        EXPECT_FALSE(registry_read_bool(key, u"Log", &flag));
        EXPECT_FALSE(registry_read_string(key, u"Log", text));
        EXPECT_FALSE(registry_read_binary(key, u"Log", bytes));
        EXPECT_EQ(number, 5u);
        EXPECT_TRUE(flag);
        EXPECT_EQ(text, u"kept");
        EXPECT_EQ(bytes.length(), 1);
    }
    EXPECT_TRUE(store().key_exists(kKey));
    // The failed reads under the missing key must not have created it.
    EXPECT_FALSE(store().key_exists(missing_key));
}

TEST_F(RegistryTest, ReadsOfAnotherKindFail) {
    put(u"dword", {RegType::Dword, {1, 0, 0, 0}});
    put(u"string", {RegType::String, {'a', 0, 0, 0}});
    put(u"binary", {RegType::Binary, {1, 2, 3, 4}});
    // Dword type but only two bytes: no reader accepts it, the dword reader included.
    put(u"short dword", {RegType::Dword, {1, 0}});
    // Type 2, cast directly: its bytes look like a string, yet all three readers reject it.
    put(u"expandable", {static_cast<RegType>(2), {'a', 0, 0, 0}});

    struct Case {
        const char* name;
        const char16_t* value;
        bool dword, string, binary;
    };
    const Case cases[] = {
        {"dword", u"dword", true, false, false},
        {"string", u"string", false, true, false},
        {"binary", u"binary", false, false, true},
        {"dword of two bytes", u"short dword", false, false, false},
        {"another string kind", u"expandable", false, false, false},
    };
    // Each reader succeeds only on its own type, and any reader that fails leaves its out value as
    // it was.
    for (const auto& c : cases) {
        uint32_t number = 5;
        WString text = u"kept";
        ByteBuffer bytes(1, "x");
        EXPECT_EQ(registry_read_dword(kKey, c.value, number), c.dword) << c.name;
        EXPECT_EQ(registry_read_string(kKey, c.value, text), c.string) << c.name;
        EXPECT_EQ(registry_read_binary(kKey, c.value, bytes), c.binary) << c.name;
        if (!c.dword) {
            EXPECT_EQ(number, 5u) << c.name;
        }
        if (!c.string) {
            EXPECT_EQ(text, u"kept") << c.name;
        }
        if (!c.binary) {
            EXPECT_EQ(bytes.length(), 1) << c.name;
        }
    }
}

TEST_F(RegistryTest, StringsAreStoredWithTheirTerminatingZero) {
    struct Case {
        const char* name;
        WString text;
        std::vector<uint8_t> bytes;
        WString read_back;
    };
    // The euro sign U+20AC is stored low byte first as AC 20, then the two zero bytes; text with
    // an embedded zero is cut at that zero when written.
    const Case cases[] = {
        {"empty", u"", {0, 0}, u""},
        {"ascii", u"Ab", {'A', 0, 'b', 0, 0, 0}, u"Ab"},
        {"beyond latin-1", u"\u20AC", {0xAC, 0x20, 0, 0}, u"\u20AC"},
        {"embedded zero ends it", WString(u"a\0b", 3), {'a', 0, 0, 0}, u"a"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(registry_write_string(kKey, u"Skin", c.text)) << c.name;
        const RegValue value = stored(kKey, u"Skin");
        EXPECT_EQ(value.type, RegType::String) << c.name;
        EXPECT_EQ(value.data, c.bytes) << c.name;
        WString text = u"old";
        // The lowercase name still finds "Skin": value names match case-insensitively.
        EXPECT_TRUE(registry_read_string(kKey, u"skin", text)) << c.name;
        EXPECT_EQ(text, c.read_back) << c.name;
    }
}

TEST_F(RegistryTest, StringReadsStopAtTheFirstZeroUnit) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        WString want;
    };
    // {'a', 0, 'b'} has a lone trailing byte that is half a unit, so only "a" is read; without any
    // zero unit the whole text is read.
    const Case cases[] = {
        {"text after the zero", {'a', 0, 0, 0, 'b', 0, 0, 0}, u"a"},
        {"no terminating zero", {'a', 0, 'b', 0}, u"ab"},
        {"odd byte count", {'a', 0, 'b'}, u"a"},
        {"only a zero", {0, 0}, u""},
    };
    for (const auto& c : cases) {
        put(u"s", {RegType::String, c.bytes});
        WString text = u"old";
        EXPECT_TRUE(registry_read_string(kKey, u"s", text)) << c.name;
        EXPECT_EQ(text, c.want) << c.name;
    }
}

// Empty data of any of the three types reads as empty text and empty bytes, but never as a dword,
// which needs exactly four bytes.
TEST_F(RegistryTest, EmptyValuesOfAnyKindReadAsEmptyText) {
    for (const RegType type : {RegType::Dword, RegType::String, RegType::Binary}) {
        put(u"empty", {type, {}});
        WString text = u"old";
        ByteBuffer bytes(1, "x");
        uint32_t number = 5;
        EXPECT_TRUE(registry_read_string(kKey, u"empty", text));
        EXPECT_EQ(text, u"");
        EXPECT_TRUE(registry_read_binary(kKey, u"empty", bytes));
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(registry_read_dword(kKey, u"empty", number));
        EXPECT_EQ(number, 5u);
    }
}

TEST_F(RegistryTest, BinaryValuesReadTheirBytes) {
    // Zero and high bytes, including a trailing zero, must come back unchanged, unlike string
    // reads.
    const std::vector<uint8_t> bytes = {0, 1, 0xFE, 0xFF, 0};
    put(u"Blob", {RegType::Binary, bytes});
    ByteBuffer out;
    ASSERT_TRUE(registry_read_binary(kKey, u"BLOB", out));
    EXPECT_EQ(std::vector<uint8_t>(out.bytes(), out.bytes() + out.length()), bytes);
}

TEST_F(RegistryTest, DwordsAndBools) {
    ASSERT_TRUE(registry_write_dword(kKey, u"Log", 0xDEADBEEF));
    // 0xDEADBEEF is stored least significant byte first: EF BE AD DE.
    EXPECT_EQ(stored(kKey, u"log").data, (std::vector<uint8_t>{0xEF, 0xBE, 0xAD, 0xDE}));
    EXPECT_EQ(stored(kKey, u"log").type, RegType::Dword);

    struct Case {
        const char* name;
        uint32_t value;
        bool want;
    };
    const Case cases[] = {
        {"zero", 0, false}, {"one", 1, true}, {"high bit only", 0x80000000, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(registry_write_dword(kKey, u"Flag", c.value)) << c.name;
        // Starts opposite to the expected value, so a passing check proves the read wrote the
        // flag.
        bool flag = !c.want;
        EXPECT_TRUE(registry_read_bool(kKey, u"Flag", &flag)) << c.name;
        EXPECT_EQ(flag, c.want) << c.name;
        // This form returns whether the read succeeded, not the flag, so it is true even for the
        // stored zero.
        EXPECT_TRUE(registry_read_bool(kKey, u"Flag")) << c.name;
    }
}

TEST_F(RegistryTest, DeletingValues) {
    const WString missing_key = WString(kKey) + u"\\Missing";
    // Deleting in a missing key counts as success and does not create the key.
    EXPECT_TRUE(registry_delete_value(missing_key, u"Log"));
    EXPECT_FALSE(store().key_exists(missing_key));

    ASSERT_TRUE(registry_write_dword(kKey, u"Log", 1));
    // The delete matches the value name case-insensitively.
    EXPECT_TRUE(registry_delete_value(kKey, u"LOG"));
    uint32_t number = 5;
    EXPECT_FALSE(registry_read_dword(kKey, u"Log", number));
    // The key is there but the value is not: nothing was deleted.
    EXPECT_FALSE(registry_delete_value(kKey, u"Log"));
}

TEST_F(RegistryTest, MissedCallCount) {
    // With nothing stored yet, the count reads as 0.
    EXPECT_EQ(get_missed_call_count(), 0);
    ASSERT_TRUE(
        registry_write_dword(u"HKEY_CURRENT_USER\\System\\State\\Phone", u"Missed Call Count", 3));
    EXPECT_EQ(get_missed_call_count(), 3);
}

TEST_F(RegistryTest, NoDeviceMeansEveryCallFails) {
    // Points the current device at a directory that does not exist, so no store can be opened.
    platform::Device::set_current(device_.root() / "missing");
    uint32_t number = 5;
    EXPECT_FALSE(registry_write_dword(kKey, u"Log", 1));
    EXPECT_FALSE(registry_read_dword(kKey, u"Log", number));
    EXPECT_FALSE(registry_delete_value(kKey, u"Log"));
    EXPECT_EQ(number, 5u);
    // The missed call count falls back to 0 when there is no store.
    EXPECT_EQ(get_missed_call_count(), 0);
}

}  // namespace

// A status tick reads a dozen values: inside one scope they come from one
// snapshot, so another program's write lands between ticks, never within
// one; after the scope, reads see it.
TEST_F(RegistryTest, ReadsInAScopeShareOneSnapshot) {
    ASSERT_TRUE(registry_write_dword(kKey, u"Count", 1));
    // A second store opened on the same file stands in for another program writing the registry.
    auto other_program = RegistryStore::open(platform::Device::current().registry_file());
    ASSERT_TRUE(other_program);
    const auto written_elsewhere = [&](uint32_t value) {
        return other_program->set(kKey, u"Count",
                                  {RegType::Dword, {static_cast<uint8_t>(value), 0, 0, 0}});
    };
    uint32_t count = 0;
    {
        // The outer scope takes the snapshot on its first read.
        const RegistryReadScope tick;
        ASSERT_TRUE(registry_read_dword(kKey, u"Count", count));
        EXPECT_EQ(count, 1u);
        ASSERT_TRUE(written_elsewhere(2));
        {
            const RegistryReadScope nested;
            ASSERT_TRUE(registry_read_dword(kKey, u"Count", count));
            EXPECT_EQ(count, 1u) << "a nested scope reads the same snapshot";
        }
        ASSERT_TRUE(registry_read_dword(kKey, u"Count", count));
        EXPECT_EQ(count, 1u) << "the inner scope's end keeps the outer one's snapshot";
    }
    ASSERT_TRUE(registry_read_dword(kKey, u"Count", count));
    EXPECT_EQ(count, 2u);

    // A write of this program within a scope ends its snapshot: it reads
    // what it wrote, and later writes elsewhere.
    {
        const RegistryReadScope tick;
        ASSERT_TRUE(registry_read_dword(kKey, u"Count", count));
        // The program's own write ends the snapshot, so the later outside write of 3 is visible
        // inside the same scope.
        ASSERT_TRUE(registry_write_dword(kKey, u"Other", 7));
        ASSERT_TRUE(written_elsewhere(3));
        ASSERT_TRUE(registry_read_dword(kKey, u"Count", count));
        EXPECT_EQ(count, 3u);
    }
}

// The readers write into the caller's text, as the icons' refreshes hand it
// back each tick: a longer text after a shorter one, and back.
TEST_F(RegistryTest, StringReadsReplaceTheWholeTextOfAReusedOut) {
    // Starts longer than most cases, so a shorter text must replace the whole out, not just
    // overwrite a prefix.
    WString out = u"previous text that is long";
    const struct {
        const char16_t* text;
    } cases[] = {{u"Ostrel Net"}, {u"A"}, {u"A much longer operator name than before"}, {u""}};
    for (const auto& c : cases) {
        ASSERT_TRUE(registry_write_string(kKey, u"Name", c.text));
        ASSERT_TRUE(registry_read_string(kKey, u"Name", out));
        EXPECT_EQ(out, c.text);
    }
}

}  // namespace foundation
