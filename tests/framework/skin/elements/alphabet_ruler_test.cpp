/*
 * Tests AlphabetRuler, which fills a vertical table with text nodes made from the
 * "AlphabetRulerText" section, shows as many letters as fit, spread evenly, and turns pointer
 * presses and moves on its buttons into letter choices for a listener. build() writes a skin with
 * the buttons, the table and the letter section, then loads it as the screen. start() hands the
 * screen to the ruler before laying it out. set_letters followed by place updates the shown
 * letters, and run() drives button events whose choices Owner logs.
 */
#include "framework/skin/elements/AlphabetRuler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/VerticalTable.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"

namespace skin {

namespace {

// Writes each choice as "index letter [held] [pressed]".
class Owner : public AlphabetRulerListener {
public:
    void on_letter(AlphabetRuler* from, const RulerChoice& choice) override {
        // Kept so a test can check which ruler sent the choice.
        ruler = from;
        std::string entry = std::to_string(choice.index) + " " +
                            std::string(choice.letter.begin(), choice.letter.end());
        entry += choice.held ? " held" : "";
        entry += choice.pressed ? " pressed" : "";
        // Entries are joined with "; ", so a log reads as the sequence of calls.
        log += (log.empty() ? "" : "; ") + entry;
    }
    AlphabetRuler* ruler{nullptr};
    std::string log;
};

// "A", "B", ... count letters (wrapping after "Z" into lower case).
std::vector<WString> letters(int count) {
    std::vector<WString> out;
    for (int i = 0; i < count; ++i) {
        // The first 26 are "A".."Z" and later ones "a", "b", ..., so 30 letters end in "d".
        out.push_back(WString(1, static_cast<char16_t>(i < 26 ? u'A' + i : u'a' + i - 26)));
    }
    return out;
}

struct Step {
    enum Kind { press, release, cancel, move } kind;
    // Used by press, release and move; cancel replaces it with 0.
    int y{0};
};

// A screen 40 wide: the ruler button fills it, the table fills it but for
// 10 pixels at the top and the bottom, and a letter is 10 pixels high.
class AlphabetRulerTest : public element_test::SkinTest {
protected:
    void build(bool second_button = false, bool with_table = true, int letter_height = 10) {
        auto node = [this](const std::u16string& type, const std::u16string& id) {
            SkinNode n;
            // Type and id are stored as indices into the skin's string pool.
            n.strings = {{u"type", str(type)}, {u"id", str(id)}};
            return n;
        };
        SkinNode root;
        root.children.push_back(node(u"button", u"ruler_button"));
        if (second_button) {
            root.children.push_back(node(u"button", u"ruler_button2"));
        }
        if (with_table) {
            SkinNode table = node(u"vtable", u"ruler_table");
            // A border of 10 at each end leaves the table 20 pixels shorter than the screen, as
            // the tests' arithmetic assumes.
            table.points = {{u"border_min", {0, 10}}, {u"border_max", {0, 10}}};
            root.children.push_back(table);
        }
        SkinNode letter;
        letter.strings = {{u"type", str(u"text")}};
        // The ruler reads this height as the height of one letter; the load test builds it with
        // 17.
        letter.points = {{u"design_size", {0, static_cast<int16_t>(letter_height)}}};
        // The section name matches the one given to the ruler's constructor.
        skin.sections = {{u"Screen", root}, {u"AlphabetRulerText", letter}};
        load();
        ASSERT_TRUE(screen.load_from_skin(properties, u"Screen"));
    }

    // Loads the ruler and lays the screen out at the height.
    void start(int height) {
        // load looks up the buttons and the table, throwing NodeNotFound if one is missing, so it
        // must come before place.
        ruler.load(screen, properties);
        screen.place(40, height);
    }

    Button& button(const char16_t* id = u"ruler_button") {
        return *dynamic_cast<Button*>(screen.find_child(id));
    }

    VerticalTable& table() {
        return *dynamic_cast<VerticalTable*>(screen.find_child(u"ruler_table"));
    }

    void run(Button& target, const Step& step) {
        // x 20 is the middle of the 40-pixel-wide button.
        PointerEvent pointer{20, step.y};
        switch (step.kind) {
            case Step::press:
                pointer.pressed = true;
                target.on_pointer_button(pointer);
                break;
            case Step::release:
                target.on_pointer_button(pointer);
                break;
            case Step::cancel:
                // A lost pointer has no position of its own.
                pointer.x = 0;
                pointer.y = 0;
                pointer.cancelled = true;
                target.on_pointer_button(pointer);
                break;
            case Step::move:
                target.on_pointer_move(pointer);
                break;
        }
    }

    // The letters of the text nodes in the table, in order.
    std::string shown() {
        std::string out;
        for (const auto& child : table().children) {
            const auto* text = dynamic_cast<const Text*>(child.get());
            // "?" marks a table child that is not a Text node.
            out += text ? std::string(text->text.begin(), text->text.end()) : "?";
        }
        return out;
    }

    Node screen;
    Owner owner;
    AlphabetRuler ruler{&owner, u"AlphabetRulerText"};
};

TEST_F(AlphabetRulerTest, ShowsTheLettersThatFitSpreadEvenly) {
    struct Case {
        const char* name;
        int letter_count;
        int height;  // of the screen; the table has 20 less
        const char* want;
    };
    // The table is height minus 20, and fits that divided by 10 letters. At 120 it fits 10 of 30,
    // so every third index is taken: 0, 3, ..., 27, giving "ADGJMPSVYb". At 30 it fits one, and at
    // 20 or 8 it fits none.
    const Case cases[] = {
        {"all fit", 5, 120, "ABCDE"},
        {"30 letters, room for 10", 30, 120, "ADGJMPSVYb"},
        {"exactly as many as fit", 10, 120, "ABCDEFGHIJ"},
        {"room for one", 26, 30, "A"},
        {"no room between the borders", 5, 20, ""},
        {"a screen smaller than the borders", 5, 8, ""},
        {"no letters", 0, 120, ""},
    };
    build();
    start(120);
    for (const Case& c : cases) {
        ruler.set_letters(letters(c.letter_count));
        screen.place(40, c.height);
        EXPECT_EQ(shown(), c.want) << c.name;
        // The ruler's list of shown nodes stays the same size as the table's children.
        EXPECT_EQ(ruler.shown_nodes().size(), table().children.size()) << c.name;
    }
}

TEST_F(AlphabetRulerTest, TurnsPointerPositionsIntoLetters) {
    struct Case {
        const char* name;
        int letter_count;
        std::vector<Step> steps;
        const char* want;
    };
    // The table spans y 10 .. 109.
    const Case cases[] = {
        {"a third of the way down", 30, {{Step::press, 44}}, "10 K held; 10 K held pressed"},
        {"top edge of the table", 30, {{Step::press, 10}}, "0 A held; 0 A held pressed"},
        {"last pixel of the table", 30, {{Step::press, 109}}, "29 d held; 29 d held pressed"},
        {"above the table", 30, {{Step::press, 2}}, "0 A held; 0 A held pressed"},
        {"below the table", 30, {{Step::press, 118}}, "29 d held; 29 d held pressed"},
        {"far above the screen", 7, {{Step::press, -500}}, "0 A held; 0 A held pressed"},
        {"slide down then release",
         30,
         {{Step::press, 10}, {Step::move, 60}, {Step::release, 60}},
         "0 A held; 0 A held pressed; 15 P held; 15 P"},
        {"move without a press", 30, {{Step::move, 60}}, ""},
        {"few letters, each a band",
         4,
         {{Step::press, 34}, {Step::move, 35}},
         "0 A held; 0 A held pressed; 1 B held"},
        {"cancelled press chooses nothing",
         30,
         {{Step::press, 60}, {Step::cancel}},
         "15 P held; 15 P held pressed"},
        {"no letters", 0, {{Step::press, 60}, {Step::release, 60}}, ""},
    };
    build();
    start(120);
    for (const Case& c : cases) {
        ruler.set_letters(letters(c.letter_count));
        screen.place(40, 120);
        owner.log.clear();
        for (const Step& step : c.steps) {
            run(button(), step);
        }
        EXPECT_EQ(owner.log, c.want) << c.name;
        // Releases a press left over from the case, so the next case starts with the button up.
        if (button().pressed()) {
            run(button(), {Step::release, 0});
        }
    }
}

TEST_F(AlphabetRulerTest, LetterAtReachesLettersThatAreNotShown) {
    build();
    start(120);
    ruler.set_letters(letters(30));
    int index = -1;
    // letter_at covers all 30 letters, not only the 10 shown: y 10 gives 0, and y 109 gives 29.
    for (int y = 10; y < 110; ++y) {
        ASSERT_TRUE(ruler.letter_at(Point{20, y}, index));
        EXPECT_EQ(index, 30 * (y - 10) / 100) << "y " << y;
    }
    ruler.set_letters({});
    index = 7;
    // With no letters it returns false and leaves the index as it was.
    EXPECT_FALSE(ruler.letter_at(Point{20, 50}, index));
    EXPECT_EQ(index, 7);
}

TEST_F(AlphabetRulerTest, FewerLettersDestroyTheSurplusNodes) {
    build();
    start(120);
    ruler.set_letters(letters(8));
    ASSERT_EQ(table().children.size(), 8u);
    const Node* first = table().children[0].get();
    ruler.set_letters(letters(3));
    EXPECT_EQ(shown(), "ABC");
    EXPECT_EQ(table().children[0].get(), first) << "kept nodes are reused";
    // The table has one ratio per letter, all equal, so each row gets the same share of the 100
    // pixels.
    EXPECT_EQ(table().ratios, (std::vector<int32_t>{1, 1, 1}));
    screen.place(40, 120);
    // The third row starts at 10 + 2*100/3 = 76.
    EXPECT_EQ(table().children[2]->y, 10 + 2 * 100 / 3);
    ruler.set_letters({});
    EXPECT_TRUE(table().children.empty());
}

TEST_F(AlphabetRulerTest, FollowsTheButtonsHeight) {
    build();
    start(120);
    ruler.set_letters(letters(30));
    EXPECT_EQ(table().children.size(), 10u);
    screen.place(40, 70);
    // At height 70 the table is 50, which fits 5 of 30 letters at every sixth index: 0, 6, 12, 18,
    // 24.
    EXPECT_EQ(shown(), "AGMSY");
    screen.place(40, 320);
    EXPECT_EQ(table().children.size(), 30u);
    // New letter nodes ask for one more layout, and that one settles.
    EXPECT_TRUE(screen.layout_pending);
    screen.place(40, 320);
    EXPECT_FALSE(screen.layout_pending);
    // At height 320 all 30 letters fit 10 pixels apart, so the last starts at 10 + 290 = 300.
    EXPECT_EQ(table().children[29]->y, 10 + 29 * 10);
}

TEST_F(AlphabetRulerTest, SecondButtonBehavesLikeTheFirst) {
    build(true);
    start(120);
    ruler.set_letters(letters(30));
    // The second button reports through the same ruler, with the same mapping as the first.
    run(button(u"ruler_button2"), {Step::press, 44});
    run(button(u"ruler_button2"), {Step::release, 44});
    EXPECT_EQ(owner.log, "10 K held; 10 K held pressed; 10 K");
    EXPECT_EQ(owner.ruler, &ruler);
}

TEST_F(AlphabetRulerTest, BoundKeyChoosesTheLetterAtTheButtonsMiddle) {
    build();
    start(120);
    ruler.set_letters(letters(30));
    button().bound_key = KeyCode::Right;
    button().on_key(KeyEvent{KeyCode::Right, true});
    button().on_key(KeyEvent{KeyCode::Right, false});
    // The middle of the button, y 60, is half way down the table.
    EXPECT_EQ(owner.log, "15 P held pressed; 15 P");
}

TEST_F(AlphabetRulerTest, LoadMeasuresTheLetterAndNeedsItsNodes) {
    build(false, true, 17);
    ruler.load(screen, properties);
    // load is called here without place, so the height comes from the section's design_size alone.
    EXPECT_EQ(ruler.measured_letter_height(), 17);

    Node bare;
    try {
        // A bare node has neither the button nor the table, and the error names the button, so the
        // button is looked up first.
        ruler.load(bare, properties);
        FAIL() << "a screen without the ruler button";
    } catch (const kelmon::NodeNotFound& missing) {
        EXPECT_EQ(missing.name, u"ruler_button");
    }
}

TEST_F(AlphabetRulerTest, LoadWithoutTableThrows) {
    build(false, false);
    try {
        ruler.load(screen, properties);
        FAIL() << "a screen without the table";
    } catch (const kelmon::NodeNotFound& missing) {
        EXPECT_EQ(missing.name, u"ruler_table");
    }
}

TEST(AppendDistinctLetter, SkipsARepeatOfTheLastLetter) {
    std::vector<WString> out;
    // Only a repeat of the letter just appended is skipped; a later "A" after "B" is kept.
    for (const char16_t* letter : {u"A", u"A", u"B", u"A"}) {
        append_distinct_letter(out, letter);
    }
    EXPECT_EQ(out, (std::vector<WString>{u"A", u"B", u"A"}));
}

}  // namespace

}  // namespace skin
