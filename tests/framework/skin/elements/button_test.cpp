/*
 * Drives a Button through table-driven pointer and key steps and checks what its ButtonListener
 * hears and which state node ends up visible. Recorder turns each callback into one log entry and
 * can hand a kept x movement back through the drag event. Fixture builds a button with normal,
 * pressed and disabled children and feeds it ButtonStep values through run(). Later tests cover a
 * missing pressed node, a button with no listener, reading state nodes, key binding and translated
 * text from a skin section, and set_text reaching a "#text" node only when the text changes.
 */
#include "framework/skin/elements/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/tree/NodeFactory.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"

namespace skin {

namespace {

// Writes what the button tells it as one line of text.
class Recorder : public ButtonListener {
public:
    void on_click(Button*, const ClickEvent& event) override {
        add("click " + at(event.x, event.y));
    }
    void on_press_changed(Button*, const PressEvent& event) override {
        add("changed " + at(event.x, event.y) + (event.cancelled ? " cancelled" : ""));
    }
    void on_drag(Button*, DragEvent& event) override {
        add("drag " + at(event.x, event.y) + " d" + at(event.dx, event.dy));
        // Whatever the case puts in keep_x goes back through the event; the drag case shows the
        // button adding it to the next delta.
        event.keep_x = keep_x;
    }
    // Entries are joined with "; " so an expected log reads as one string, and a log with no calls
    // stays empty.
    void add(const std::string& entry) { log += (log.empty() ? "" : "; ") + entry; }
    static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    std::string log;
    int keep_x{0};
};

struct ButtonStep {
    enum Kind { press, release, cancel, move, key_down, key_up } kind;
    int x{0};
    int y{0};
    // Read only by the key kinds; pointer steps leave it at None.
    KeyCode key{KeyCode::None};
};

// A button at (10, 10), 40 x 20, with its three state nodes.
struct Fixture {
    Fixture() {
        // Each id is appended at the current child count, so the children keep the order normal,
        // pressed, disabled, which the indexes below rely on.
        for (const char16_t* id : {u"#normal", u"#pressed", u"#disabled"}) {
            auto state = std::make_unique<Node>();
            state->id = id;
            button.insert_child(std::move(state), static_cast<int>(button.children.size()));
        }
        button.normal_node = button.children[0].get();
        button.pressed_node = button.children[1].get();
        button.disabled_node = button.children[2].get();
        button.button_listener = &recorder;
        // The button spans x 10..50 and y 10..30, so (20, 15) lies inside, (100, 100) lies
        // outside, and its centre is (30, 20), where key clicks are reported.
        button.set_x(10, 40);
        button.set_y(10, 20);
        // Sets which state node is visible from the start, so a case whose first step is ignored
        // still shows "#normal".
        button.update_state_nodes();
    }

    // press, release and cancel differ only in the pressed and cancelled flags of one
    // pointer-button event; both key kinds build one KeyEvent whose flag is true for key_down.
    // Returns whether the button handled the step, and the caller logs "unhandled" on false.
    bool run(const ButtonStep& step) {
        PointerEvent pointer{step.x, step.y};
        switch (step.kind) {
            case ButtonStep::press:
                pointer.pressed = true;
                return button.on_pointer_button(pointer);
            case ButtonStep::release:
                return button.on_pointer_button(pointer);
            case ButtonStep::cancel:
                pointer.cancelled = true;
                return button.on_pointer_button(pointer);
            case ButtonStep::move:
                return button.on_pointer_move(pointer);
            case ButtonStep::key_down:
            case ButtonStep::key_up:
                return button.on_key(KeyEvent{step.key, step.kind == ButtonStep::key_down});
        }
        return false;
    }

    // The ids of the visible state nodes.
    std::string shown() const {
        std::string ids;
        for (const auto& child : button.children) {
            if (child->visible) {
                ids += std::string(child->id.begin(), child->id.end());
            }
        }
        return ids;
    }

    // Declared before button, so it is destroyed after the button that points to it.
    Recorder recorder;
    Button button;
};

TEST(Button, ReportsPressesClicksAndDrags) {
    struct Case {
        const char* name;
        bool enabled;
        // Key steps with any other key, and every key step while this is None, return false. A
        // bound key reports its press changes and its click at the centre (30, 20), with no drag.
        KeyCode bound;
        // With 3, the moves from 20 to 30 and on to 35 report d10,0 and then d8,2: the second is
        // its own 5 plus the 3 kept back, and y goes from 15 to 17.
        int keep_x;
        std::vector<ButtonStep> steps;
        const char* log;        // steps that return false add "unhandled"
        const char* shown;      // state node visible at the end
        const char* shown_mid;  // after the first step
    };
    // Each press reports a zero drag before its press change. A click follows only a release
    // inside the button, never a cancel or a release outside. A disabled button reports every
    // change as cancelled and keeps "#disabled" shown.
    const Case cases[] = {
        {"press and release inside",
         true,
         KeyCode::None,
         0,
         {{ButtonStep::press, 20, 15}, {ButtonStep::release, 22, 16}},
         "drag 20,15 d0,0; changed 20,15; changed 22,16; click 22,16",
         "#normal",
         "#pressed"},
        {"release outside",
         true,
         KeyCode::None,
         0,
         {{ButtonStep::press, 20, 15}, {ButtonStep::release, 100, 100}},
         "drag 20,15 d0,0; changed 20,15; changed 100,100",
         "#normal",
         "#pressed"},
        {"cancelled",
         true,
         KeyCode::None,
         0,
         {{ButtonStep::press, 20, 15}, {ButtonStep::cancel, 0, 0}},
         "drag 20,15 d0,0; changed 20,15; changed 0,0 cancelled",
         "#normal",
         "#pressed"},
        {"disabled",
         false,
         KeyCode::None,
         0,
         {{ButtonStep::press, 20, 15}, {ButtonStep::release, 20, 15}},
         "drag 20,15 d0,0; changed 20,15 cancelled; changed 20,15 cancelled",
         "#disabled",
         "#disabled"},
        {"bound key clicks at the centre",
         true,
         KeyCode::Enter,
         0,
         {{ButtonStep::key_down, 0, 0, KeyCode::Enter}, {ButtonStep::key_up, 0, 0, KeyCode::Enter}},
         "changed 30,20; changed 30,20; click 30,20",
         "#normal",
         "#pressed"},
        {"other keys pass on",
         true,
         KeyCode::Enter,
         0,
         {{ButtonStep::key_down, 0, 0, KeyCode::Space}, {ButtonStep::key_up, 0, 0, KeyCode::Space}},
         "unhandled; unhandled",
         "#normal",
         "#normal"},
        {"no bound key",
         true,
         KeyCode::None,
         0,
         {{ButtonStep::key_down, 0, 0, KeyCode::None}},
         "unhandled",
         "#normal",
         "#normal"},
        {"drag keeps part of the movement",
         true,
         KeyCode::None,
         3,
         {{ButtonStep::press, 20, 15}, {ButtonStep::move, 30, 15}, {ButtonStep::move, 35, 17}},
         "drag 20,15 d0,0; changed 20,15; drag 30,15 d10,0; drag 35,17 d8,2",
         "#pressed",
         "#pressed"},
        {"moves without a press",
         true,
         KeyCode::None,
         0,
         {{ButtonStep::move, 30, 15}},
         "unhandled",
         "#normal",
         "#normal"},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so no press or log entry carries over between cases.
        Fixture f;
        f.button.bound_key = c.bound;
        f.recorder.keep_x = c.keep_x;
        // Applied before the first step, so a disabled case already shows "#disabled" in
        // shown_mid.
        f.button.set_enabled(c.enabled);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (!f.run(c.steps[i])) {
                f.recorder.add("unhandled");
            }
            if (i == 0) {
                EXPECT_EQ(f.shown(), c.shown_mid) << c.name;
            }
        }
        EXPECT_EQ(f.recorder.log, c.log) << c.name;
        EXPECT_EQ(f.shown(), c.shown) << c.name;
    }
}

TEST(Button, MissingStateNodeFallsBackToNormal) {
    Fixture f;
    f.button.pressed_node = nullptr;
    f.button.children[1]->set_visible(false);
    // With pressed_node cleared and its child hidden by hand, a press leaves "#normal" shown,
    // while disabling still switches to the disabled node.
    f.run({ButtonStep::press, 20, 15});
    EXPECT_EQ(f.shown(), "#normal");
    f.button.set_enabled(false);
    EXPECT_EQ(f.shown(), "#disabled");
    f.button.set_enabled(true);
    EXPECT_EQ(f.shown(), "#normal");
}

TEST(Button, WorksWithoutListener) {
    Fixture f;
    f.button.button_listener = nullptr;
    // With no listener to call, every step still counts as handled, and the release ends the
    // press.
    EXPECT_TRUE(f.run({ButtonStep::press, 20, 15}));
    EXPECT_TRUE(f.run({ButtonStep::move, 25, 15}));
    EXPECT_TRUE(f.run({ButtonStep::release, 20, 15}));
    EXPECT_FALSE(f.button.pressed());
}

// Takes the texts offered to it.
class TextProbe : public Node {
public:
    // Only a call whose id matches this node's id stores the text, so a probe sees just the text
    // meant for "#text".
    void set_text_by_id(const WString& wanted, const WString& text) override {
        if (wanted == id) {
            shown = text;
        }
    }
    WString shown;
};

class ButtonLoad : public element_test::SkinTest {
protected:
    void SetUp() override {
        // Registering "probe" lets skin sections create TextProbe nodes; TearDown removes the type
        // again so no other test sees it.
        NodeFactory::register_type(u"probe", [] { return std::make_unique<TextProbe>(); });
    }
    void TearDown() override { NodeFactory::unregister_type(u"probe"); }

    // A section node holding only its type and id strings, each passed through str().
    SkinNode child(const char16_t* type, const char16_t* id) {
        SkinNode node;
        node.strings = {{u"type", str(type)}, {u"id", str(id)}};
        return node;
    }
};

TEST_F(ButtonLoad, ReadsStateNodesKeyAndTranslatedText) {
    SkinNode button = child(u"button", u"ok");
    button.strings.push_back({u"bind_key", str(u"Enter")});
    button.strings.push_back({u"text", str(u"ok_label")});
    SkinNode face = child(u"node", u"face");
    face.children = {child(u"probe", u"#text")};
    // The state nodes are the first three children, matching the indexes checked below; "face"
    // holds the probe one level down.
    button.children = {child(u"node", u"#normal"), child(u"node", u"#pressed"),
                       child(u"node", u"#disabled"), face};
    SkinNode odd = child(u"button", u"odd");
    odd.strings.push_back({u"bind_key", str(u"enter")});
    skin.sections = {{u"Ok", button}, {u"Odd", odd}};
    load();
    // Added after load() but before load_from_skin, and the button still ends up with "Okay" for
    // "ok_label".
    properties.entries[u"ok_label"] = u"Okay";

    Button loaded;
    ASSERT_TRUE(loaded.load_from_skin(properties, u"Ok"));
    EXPECT_EQ(loaded.bound_key, KeyCode::Enter);
    EXPECT_EQ(loaded.text, u"Okay");
    EXPECT_EQ(loaded.normal_node, loaded.children[0].get());
    EXPECT_EQ(loaded.pressed_node, loaded.children[1].get());
    EXPECT_EQ(loaded.disabled_node, loaded.children[2].get());
    EXPECT_TRUE(loaded.normal_node->visible);
    EXPECT_FALSE(loaded.pressed_node->visible);
    EXPECT_FALSE(loaded.disabled_node->visible);
    // The probe sits inside "face", so the text reaches a "#text" node below a direct child.
    auto* probe = dynamic_cast<TextProbe*>(loaded.find_child(u"#text"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->shown, u"Okay");

    // A reload builds new children; they are given the same text again.
    ASSERT_TRUE(loaded.load_from_skin(properties, u"Ok"));
    probe = dynamic_cast<TextProbe*>(loaded.find_child(u"#text"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->shown, u"Okay");

    Button other;
    other.bound_key = KeyCode::Space;
    ASSERT_TRUE(other.load_from_skin(properties, u"Odd"));
    EXPECT_EQ(other.bound_key, KeyCode::None);  // key names are case-sensitive
    // Odd has no children, so no normal node is found.
    EXPECT_EQ(other.normal_node, nullptr);
}

TEST(Button, SetTextReachesTheTextNodeOnlyWhenChanged) {
    Button button;
    auto probe = std::make_unique<TextProbe>();
    probe->id = u"#text";
    TextProbe* text = probe.get();
    button.insert_child(std::move(probe), 0);
    button.set_text(u"Send");
    EXPECT_EQ(text->shown, u"Send");
    // Overwriting the probe's text directly shows whether a second set_text with the same text is
    // passed on; it is not.
    text->shown = u"changed elsewhere";
    button.set_text(u"Send");
    EXPECT_EQ(text->shown, u"changed elsewhere");
}

}  // namespace

}  // namespace skin
