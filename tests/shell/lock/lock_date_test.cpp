// The lock screen's date in the device's regional format: with ja-JP it
// reads "2026年12月17日", its Han characters drawn from an installed face
// that has them, not as the boxes of the skin's face.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "framework/foundation/fonts/FallbackList.h"
#include "framework/foundation/fonts/FontDesc.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Text.h"
#include "tests/shell/home/HomeScreenFixture.h"

namespace panemo {

namespace {

// A character no installed face has: it is drawn as the box of a missing
// glyph, as the skin's face alone draws every Han character.
constexpr WChar kNoFace = u'\u0378';

bool installed_face_has(char32_t code_point) {
    return FallbackList(FontDesc(u"Tahoma", 10, 1)).find(code_point) >= 0;
}

// Whether the text is digits, 年, digits, 月, digits, 日.
bool japanese_long_date(WStringView text) {
    size_t at = 0;
    for (const WChar mark : {u'年', u'月', u'日'}) {
        const size_t digits = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            ++at;
        }
        if (at == digits || at == text.size() || text[at] != mark) {
            return false;
        }
        ++at;
    }
    return at == text.size();
}

class LockDateTest : public HomeScreenTest {
protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        // The last line of a key is the one read.
        std::ofstream(platform::Device::current().config_file(), std::ios::app)
            << "locale = ja-JP\n";
        platform::Device::current().reload_config();
    }

    // The pixels of the last frame inside the node's rectangle.
    std::vector<uint16_t> pixels_in(const Node& node) {
        const platform::Surface& frame = screen().last_frame();
        std::vector<uint16_t> pixels;
        for (int y = node.y; y < node.y + node.height; ++y) {
            pixels.insert(pixels.end(), frame.row(y) + node.x, frame.row(y) + node.x + node.width);
        }
        return pixels;
    }
};

}  // namespace

TEST_F(LockDateTest, AJapaneseDateShowsItsHanCharacters) {
    if (!installed_face_has(U'年')) {
        GTEST_SKIP() << "no installed face has Han characters";
    }
    ASSERT_FALSE(installed_face_has(kNoFace));
    open();
    form->set_lock(true);
    run_for(500);
    auto* date = dynamic_cast<Text*>(form->lock_panel()->find_child(u"monthyear"));
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(japanese_long_date(date->text)) << platform::utf16_to_utf8(date->text);
    const std::vector<uint16_t> drawn = pixels_in(*date);

    // The same date with boxes for its Han characters, drawn in its place.
    WString boxed = date->text;
    for (WChar& unit : boxed) {
        unit = unit == u'年' || unit == u'月' || unit == u'日' ? kNoFace : unit;
    }
    date->set_text(boxed);
    drain();
    game().frame(false);
    EXPECT_FALSE(pixels_in(*date) == drawn) << "the date's Han characters are drawn as boxes";
}

}  // namespace panemo
