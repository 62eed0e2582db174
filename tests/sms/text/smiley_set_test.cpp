#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "framework/foundation/io/Paths.h"
#include "framework/platform/text/Unicode.h"
#include "sms/text/SmileyTable.h"
#include "sms/text/Tokenizer.h"
#include "tests/support/TempDevice.h"

namespace pellow {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kTransparentKey = 0xF81F;

// Pellow's own smileys as the build makes them, in the program's folder of
// a device, read the way the program reads them.
class SmileySetTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path smiles = device.host("Program Files/Ostrel/Pellow/smiles");
        fs::create_directories(smiles.parent_path());
        fs::copy(fs::path(OSTREL_PELLOW_DIR) / "smiles", smiles, fs::copy_options::recursive);
        set_app_path(u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe");
        table_.emplace();
    }

    // The bitmap names of the smileys found in text, in order.
    std::vector<WString> smileys_in(WStringView text) {
        std::vector<WString> files;
        for (const TextSpan& span : tokenize(text, table())) {
            if (span.kind == TextSpan::smiley) {
                files.push_back(table().entries()[static_cast<size_t>(span.smiley_index)].file);
            }
        }
        return files;
    }

    SmileyTable& table() { return *table_; }

    TempDevice device;

private:
    // Read once the files are in place, as the program reads it at start.
    std::optional<SmileyTable> table_;
};

// The mask weight of a pixel: 0 leaves the text behind, 31 shows the smiley.
int weight(const Picture& mask, int x, int y) {
    return mask.source()->surface().row(y)[x] & 0x1F;
}

uint16_t pixel(const Picture& image, int x, int y) {
    return image.source()->surface().row(y)[x];
}

}  // namespace

TEST_F(SmileySetTest, EveryCodeShowsItsOwnPictureWithItsFrames) {
    std::set<WString> files;
    std::set<WString> animated;
    SmileyTable& smileys = table();
    for (size_t i = 0; i < smileys.entries().size(); ++i) {
        const SmileyEntry& entry = smileys.entries()[i];
        SCOPED_TRACE(platform::utf16_to_utf8(entry.alias));
        // A code that another smiley's code begins with could never be shown.
        const int found = smileys.match(entry.alias, 0);
        ASSERT_GE(found, 0);
        EXPECT_EQ(smileys.entries()[static_cast<size_t>(found)].file, entry.file);

        const Picture image = smileys.image(static_cast<int>(i));
        const Picture mask = smileys.mask(static_cast<int>(i));
        const Size size = image.size();
        ASSERT_GT(size.height, 0) << "no bitmap for " << platform::utf16_to_utf8(entry.file);
        ASSERT_EQ(size.width % size.height, 0) << "frames are squares side by side";
        ASSERT_EQ(mask.size(), size);
        files.insert(entry.file);
        if (size.width > size.height) {
            animated.insert(entry.file);
        }
        for (int frame = 0; frame < size.width / size.height; ++frame) {
            int shown = 0;
            for (int y = 0; y < size.height; ++y) {
                for (int x = frame * size.height; x < (frame + 1) * size.height; ++x) {
                    shown += weight(mask, x, y) > 0 ? 1 : 0;
                    // Where the mask lets the picture through, it must hold a
                    // colour, not the key of keyed pictures.
                    if (weight(mask, x, y) > 0) {
                        ASSERT_NE(pixel(image, x, y), kTransparentKey) << x << "," << y;
                    }
                }
            }
            EXPECT_GT(shown, size.height * size.height / 4) << "frame " << frame;
            EXPECT_EQ(weight(mask, frame * size.height, 0), 0) << "the corners show the text";
        }
    }
    EXPECT_GE(files.size(), 12u);
    EXPECT_GE(animated.size(), 3u);
}

TEST_F(SmileySetTest, TheUsualCodesAreSmileysInMessages) {
    EXPECT_EQ(smileys_in(u"Hi :) see you;-) tomorrow :D <3 :( :P :'( B-) :O :* >:( (y)"),
              (std::vector<WString>{u"smile", u"wink", u"laugh", u"heart", u"sad", u"tongue",
                                    u"cry", u"cool", u"surprise", u"kiss", u"angry", u"thumbsup"}));
    // No code may cut a web address or a time apart.
    for (const WStringView text : {u"http://www.example.com/a", u"at 12:30 or 8:15"}) {
        EXPECT_TRUE(smileys_in(text).empty()) << platform::utf16_to_utf8(text);
    }
}

}  // namespace pellow
