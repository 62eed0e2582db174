/*
 * Tests FontDesc, which describes a font by face, size, scale and bold, italic and underline
 * flags. Equality compares each field. to_text writes the form "size bold italic underline face",
 * and parse reads that form back. parse never touches scale, since the text has none. When it
 * fails, it keeps the fields it had already read.
 */
#include "framework/foundation/fonts/FontDesc.h"

#include <gtest/gtest.h>

namespace foundation {

TEST(FontDesc, DefaultIsTahomaTwelveWithTheGivenScale) {
    // When only a scale is given, the description takes the default face at size 12 with no
    // styles.
    const FontDesc desc(2);
    EXPECT_EQ(desc.face, u"Tahoma");
    EXPECT_EQ(desc.size, 12);
    EXPECT_EQ(desc.scale, 2);
    EXPECT_FALSE(desc.bold || desc.italic || desc.underline);
}

// Face comparison is case-sensitive, so "tahoma" does not equal "Tahoma".
TEST(FontDesc, EqualityComparesEveryFieldAndTheExactFace) {
    const FontDesc base(u"Tahoma", 10, 1);
    struct Case {
        const char* name;
        void (*change)(FontDesc&);
    };
    const Case cases[] = {
        {"size", [](FontDesc& d) { d.size = 11; }},
        {"scale", [](FontDesc& d) { d.scale = 2; }},
        {"bold", [](FontDesc& d) { d.bold = true; }},
        {"italic", [](FontDesc& d) { d.italic = true; }},
        {"underline", [](FontDesc& d) { d.underline = true; }},
        {"face case", [](FontDesc& d) { d.face = u"tahoma"; }},
    };
    EXPECT_EQ(base, FontDesc(u"Tahoma", 10, 1));
    for (const Case& c : cases) {
        // Each case changes one field of a copy, so each inequality shows that that one field is
        // compared.
        FontDesc changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base) << c.name;
    }
}

TEST(FontDesc, ParseReadsTheTextForm) {
    struct Case {
        const char* name;
        WString text;
        int size;
        bool bold, italic, underline;
        WString face;
    };
    // Style numbers are true when they are not 0, so -3 and 7 both read as true. Leading blanks
    // are skipped, and the face is the rest of the text with its inner blanks kept.
    const Case cases[] = {
        {"bold tahoma", u"10 1 0 0 Tahoma", 10, true, false, false, u"Tahoma"},
        {"styles are true when not 0", u"8 0 -3 7 Arial", 8, false, true, true, u"Arial"},
        {"face is the rest, blanks inside kept", u" 9 0 0 1   DejaVu Sans", 9, false, false, true,
         u"DejaVu Sans"},
        {"tabs separate too", u"12\t0\t1\t0\tCourier New", 12, false, true, false, u"Courier New"},
    };
    for (const Case& c : cases) {
        // Starting at scale 3 shows that parse leaves the scale alone.
        FontDesc desc(3);
        ASSERT_TRUE(desc.parse(c.text)) << c.name;
        EXPECT_EQ(desc.size, c.size) << c.name;
        EXPECT_EQ(desc.bold, c.bold) << c.name;
        EXPECT_EQ(desc.italic, c.italic) << c.name;
        EXPECT_EQ(desc.underline, c.underline) << c.name;
        EXPECT_EQ(desc.face, c.face) << c.name;
        EXPECT_EQ(desc.scale, 3) << c.name;
    }
}

// Parsing stops at the first missing or bad part and returns false. For "10 1 1 0", size, bold and
// italic are set but the face stays "Tahoma".
TEST(FontDesc, ParseFailsOnAMissingPartKeepingWhatWasRead) {
    struct Case {
        const char* name;
        WString text;
        int size;
        bool bold, italic;
    };
    // Starting from the default (12, no style, "Tahoma").
    const Case cases[] = {
        {"empty", u"", 12, false, false},
        {"no underline", u"10 1 0", 10, true, false},
        {"no face", u"10 1 1 0", 10, true, true},
        {"no face, blanks", u"10 1 1 0   ", 10, true, true},
        {"not a number", u"10 x 0 0 Arial", 10, false, false},
        // A size that does not parse keeps the default rather than becoming 0.
        {"size not a number", u"x 1 1 0 Arial", 12, false, false},
        {"size a word", u"junk", 12, false, false},
        {"size only a sign", u"- 1 1 0 Arial", 12, false, false},
        {"blanks only", u"   ", 12, false, false},
    };
    // In "10 x 0 0 Arial" the size is read as 10, then "x" fails for bold, which stays false along
    // with everything after it.
    for (const Case& c : cases) {
        FontDesc desc(1);
        EXPECT_FALSE(desc.parse(c.text)) << c.name;
        EXPECT_EQ(desc.size, c.size) << c.name;
        EXPECT_EQ(desc.bold, c.bold) << c.name;
        EXPECT_EQ(desc.italic, c.italic) << c.name;
        EXPECT_EQ(desc.face, u"Tahoma") << c.name;
    }
}

// to_text writes 14, then the three style flags as 0 1 1, then the face. Parsing that text at the
// same scale gives an equal description.
TEST(FontDesc, TextFormReadsBack) {
    FontDesc desc(u"DejaVu Sans", 14, 2);
    desc.italic = true;
    desc.underline = true;
    EXPECT_EQ(desc.to_text(), u"14 0 1 1 DejaVu Sans");
    FontDesc read(2);
    ASSERT_TRUE(read.parse(desc.to_text()));
    EXPECT_EQ(read, desc);
}

}  // namespace foundation
