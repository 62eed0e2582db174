/*
 * Loads a label_edit named "box" from a built skin onto a 240 x 40 screen and checks how its hint
 * label and clear button follow the edit's text. load() writes the skin file to a temporary
 * device, reads it through Properties, places the screen and hooks a recorder onto the box; tap()
 * sends a press and a release at one point. The tests cover showing and hiding the label and the
 * clear button, a box without a clear button, and the NodeNotFound error when the edit or the
 * label is left out.
 */
#include "framework/skin/elements/LabelEdit.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Edit.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/Form.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "tests/framework/skin/SkinBuilder.h"
#include "tests/support/TempDevice.h"

namespace skin {

namespace {

class Screen : public Form {
public:
    using Form::Form;
    // Reloading reads the "Screen" section, the one load() builds.
    void reload_skin(Properties& properties) override { load_from_skin(properties, u"Screen"); }
};

class LabelEditRecorder : public EditListener {
public:
    void on_change(Edit* edit) override { texts.push_back(edit->get_text()); }
    std::vector<WString> texts;
};

struct Parts {
    bool edit{true};
    bool label{true};
    bool clear{true};
};

// A 240 x 40 screen holding the label_edit "box": the edit and its label on
// the left 200 pixels, the clear button on the right 40.
class LabelEditTest : public ::testing::Test {
protected:
    void load(Parts parts) {
        // Each enum value is the position of its string in string_values below, so the section
        // strings name types and ids by index.
        enum { kLabelEdit, kEdit, kText, kButton, kEditId, kTextId, kClearId, kHint, kBox };
        SkinBuilder skin;
        skin.string_values = {u"label_edit", u"edit",  u"text", u"button", u"#edit",
                              u"#text",      u"clear", u"hint", u"box"};
        SkinNode box;
        box.strings = {{u"type", kLabelEdit}, {u"id", kBox}, {u"text", kHint}};
        const auto child = [](int type, int id, Point min, Point max) {
            SkinNode node;
            node.strings = {{u"type", static_cast<uint16_t>(type)},
                            {u"id", static_cast<uint16_t>(id)}};
            // Only the x parts are set: the edit and the label end 40 from the right, covering
            // 0..200, and the button starts 200 from the left, covering 200..240.
            node.points = {{u"border_min", {static_cast<int16_t>(min.x), 0}},
                           {u"border_max", {static_cast<int16_t>(max.x), 0}}};
            return node;
        };
        if (parts.edit) {
            box.children.push_back(child(kEdit, kEditId, {0, 0}, {40, 0}));
        }
        if (parts.label) {
            box.children.push_back(child(kText, kTextId, {0, 0}, {40, 0}));
        }
        if (parts.clear) {
            box.children.push_back(child(kButton, kClearId, {200, 0}, {0, 0}));
        }
        SkinNode root;
        root.children = {box};
        skin.sections = {{u"Screen", root}};
        device.write_file("Skins/Test.skin", skin.build());
        ASSERT_TRUE(properties.load_skin(u"\\Skins\\Test.skin", ScreenInfo{}));
        // Set after the skin is read and before the screen is loaded, so the box's "hint" text
        // becomes "Type a name".
        properties.entries[u"hint"] = u"Type a name";
        screen.load_from_skin(properties, u"Screen");
        screen.place(240, 40);
        // The box is the root's only child, so it is child 0.
        box_ = dynamic_cast<LabelEdit*>(screen.children.at(0).get());
        ASSERT_NE(box_, nullptr);
        box_->edit_listener = &recorder;
    }

    void tap(Point at) {
        PointerEvent event{at.x, at.y, 0, 0, true, false};
        screen.on_pointer_button(event);
        event.pressed = false;
        screen.on_pointer_button(event);
    }

    TempDevice device;
    BuiltinKinds kinds;
    Properties properties;
    // Declared before screen, so it is destroyed after the box that points to it.
    LabelEditRecorder recorder;
    Screen screen{properties};
    LabelEdit* box_{nullptr};
};

}  // namespace

TEST_F(LabelEditTest, TheLabelShowsWhileEmptyAndTheClearButtonWhileNot) {
    load(Parts{});
    ASSERT_NE(box_->clear, nullptr);
    EXPECT_EQ(box_->label->text, u"Type a name");
    EXPECT_TRUE(box_->label->visible);
    EXPECT_FALSE(box_->clear->visible);

    box_->edit->set_edit_text(u"a");  // one typed character
    EXPECT_FALSE(box_->label->visible);
    EXPECT_TRUE(box_->clear->visible);
    EXPECT_EQ(recorder.texts, (std::vector<WString>{u"a"}));

    tap({220, 20});  // the clear button
    EXPECT_EQ(box_->edit->get_text(), u"");
    EXPECT_TRUE(box_->label->visible);
    EXPECT_FALSE(box_->clear->visible);
    // Clearing reports the empty text to the listener as a change.
    EXPECT_EQ(recorder.texts, (std::vector<WString>{u"a", u""}));
}

TEST_F(LabelEditTest, WorksWithoutAClearButton) {
    load(Parts{true, true, false});
    EXPECT_EQ(box_->clear, nullptr);
    box_->edit->set_text(u"name");
    EXPECT_FALSE(box_->label->visible);
    box_->edit->set_text(u"");
    EXPECT_TRUE(box_->label->visible);
    EXPECT_EQ(recorder.texts, (std::vector<WString>{u"name", u""}));
}

TEST_F(LabelEditTest, AMissingEditOrLabelFailsToLoad) {
    struct Case {
        const char* name;
        Parts parts;
        const char16_t* missing;
    };
    const Case cases[] = {
        {"no edit", {false, true, true}, u"#edit"},
        {"no label", {true, false, true}, u"#text"},
    };
    for (const Case& c : cases) {
        try {
            // A load that returns means the missing part went unreported; a thrown NodeNotFound
            // moves on to the next case in the same fixture.
            load(c.parts);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const kelmon::NodeNotFound& error) {
            // The error names the box being loaded and the id it could not find.
            EXPECT_EQ(error.where, u"box") << c.name;
            EXPECT_EQ(error.name, c.missing) << c.name;
        }
    }
}

}  // namespace skin
