/*
 * Tests SmileyTable against a names.txt written into the smiles folder beside the program's path
 * on a temporary device. Each line gives a bitmap name and its aliases. Entries come out ordered
 * by bitmap name, with one entry per alias. Each entry reads its bitmap and mask from bin/ on
 * first use and keeps them. match returns the index of the first entry whose alias is written at a
 * position.
 */
#include "sms/text/SmileyTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/foundation/io/Paths.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace pellow {

namespace {

class SmileyTableTest : public ::testing::Test {
protected:
    // The table finds its folder from the program's path, which makes kFolder the place for
    // names.txt.
    void SetUp() override { set_app_path(u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe"); }

    void write(const std::string& relative, const std::string& bytes) const {
        device.write_file(kFolder + relative, bytes);
    }

    void write_bmp(const std::string& relative, int width, int height) const {
        write(relative, bmp_file_bytes(*platform::create_surface(width, height)));
    }

    static std::vector<WString> aliases(const SmileyTable& table) {
        std::vector<WString> out;
        for (const SmileyEntry& entry : table.entries()) {
            out.push_back(entry.alias);
        }
        return out;
    }

    static constexpr const char* kFolder = "Program Files/Ostrel/Pellow/smiles/";
    TempDevice device;
};

TEST_F(SmileyTableTest, ReadsTheNamesInCodeUnitOrderOfTheirBitmaps) {
    // Three line forms: a name and aliases split by a blank, "Smile.bmp=" with an extension and
    // "=", and "angry=" followed by a double blank.
    write("names.txt", "wink ;) ;-)\nSmile.bmp=:) :-)\nangry=>:(  x\n");
    const SmileyTable table;

    // "S" sorts before "a"; two blanks leave an empty alias.
    EXPECT_EQ(aliases(table),
              (std::vector<WString>{u":)", u":-)", u">:(", u"", u"x", u";)", u";-)"}));
    // The ".bmp" extension is dropped from the file name.
    EXPECT_EQ(table.entries()[0].file, u"Smile");
    EXPECT_EQ(table.entries()[4].file, u"angry");
    // The distinct first characters of the aliases in entry order. The empty alias adds none.
    EXPECT_EQ(table.first_characters(), u":>x;");
}

TEST_F(SmileyTableTest, WithoutItsFileTheTableIsEmpty) {
    const SmileyTable table;
    EXPECT_TRUE(table.entries().empty());
    EXPECT_EQ(table.match(u":)", 0), -1);
}

TEST_F(SmileyTableTest, ReadsABitmapAndItsMaskOnFirstUseAndKeepsThem) {
    write("names.txt", "smile.bmp=:) :-)\nghost=:(\n");
    write_bmp("bin/smile.bmp", 12, 4);
    write_bmp("bin/smile_mask.bmp", 12, 4);
    // "ghost" sorts before "smile", so entry 0 is ":(" and entries 1 and 2 are the two aliases of
    // "smile".
    SmileyTable table;
    // ":(" of "ghost", then ":)" and ":-)" of "smile".
    ASSERT_EQ(table.entries().size(), 3u);
    // No bitmap is read until one is asked for.
    EXPECT_FALSE(table.entries()[1].loaded);

    const Picture image = table.image(1);
    EXPECT_EQ(image.size(), (Size{12, 4}));
    EXPECT_EQ(table.mask(1).size(), (Size{12, 4}));
    EXPECT_TRUE(table.entries()[1].loaded);
    EXPECT_FALSE(table.entries()[2].loaded) << "each alias reads its bitmap itself";

    // The file is deleted from the host, so an equal image afterwards proves it was kept from the
    // first read.
    std::filesystem::remove(device.host(std::string(kFolder) + "bin/smile.bmp"));
    EXPECT_TRUE(table.image(1) == image);
    // A missing bitmap is the empty picture.
    EXPECT_EQ(table.image(0).size(), (Size{0, 0}));
}

TEST(SmileyTable, MatchesTheFirstAliasThatIsWrittenThere) {
    // One bitmap with the aliases "o", ":)", ":))" and ":-", entries 0 to 3 in that order.
    const SmileyTable table(SmileyNames{{u"a", u"o :) :)) :-"}});
    struct Case {
        const char* name;
        const char16_t* text;
        size_t position;
        int want;
    };
    // want is the index of the matching entry, or -1. "xo" at 1 leaves only one character, so even
    // "o" fails. ":))" matches entry 1, not 2, and ":-(" matches ":-" as a prefix.
    const Case cases[] = {
        {"a one-character alias", u"oo", 0, 0},
        {"fewer than two characters left", u"xo", 1, -1},
        {"inside the text", u"x:)", 1, 1},
        {"the first in the table, not the longest", u":))", 0, 1},
        {"a prefix of the text", u":-(", 0, 3},
        {"not a first character", u"ab", 0, -1},
        {"a first character without an alias", u":x", 0, -1},
        {"past the end", u":)", 5, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.match(c.text, c.position), c.want) << c.name;
    }
}

}  // namespace

}  // namespace pellow
