/*
 * Checks a MultiNode that shows one child at a time as its current state: as a movie stepping
 * through states on tick() by per-state or its own delays, as a switch advanced by its shown
 * button, and through set_state, next_state and the removal of children. MultiNodeRecorder logs
 * each state change with its argument and each press change. shown() lists the indexes of visible
 * children, so one visible child reads as one digit. MovieTicks checks the tick a movie asks the
 * application for, and MultiNodeLoad reads states, delays and text from a skin section.
 */
#include "framework/skin/elements/MultiNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/MultiNodeListener.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"

namespace skin {

namespace {

class MultiNodeRecorder : public MultiNodeListener {
public:
    void on_state_changed(MultiNode* multinode, const int& argument) override {
        // Reads current during the call, so the entry shows the state just entered.
        add("state " + std::to_string(multinode->current) + " arg " + std::to_string(argument));
    }
    void on_press_changed(MultiNode*, const PressEvent& event) override {
        add(event.cancelled ? "press cancelled" : "press");
    }
    void add(const std::string& entry) { log += (log.empty() ? "" : "; ") + entry; }
    std::string log;
};

// The index of every visible child.
std::string shown(const MultiNode& multinode) {
    std::string out;
    for (size_t i = 0; i < multinode.children.size(); ++i) {
        if (multinode.children[i]->visible) {
            out += std::to_string(i);
        }
    }
    return out;
}

// Three states; buttons at (0, 0), 10 x 10, when asked.
void fill(MultiNode& multinode, bool buttons, double state_delay = MultiNode::kNoDelay) {
    // Each child is inserted at index i, so states and children share the order 0, 1, 2.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Node> child;
        if (buttons) {
            child = std::make_unique<Button>();
        } else {
            child = std::make_unique<Node>();
        }
        multinode.insert_state(std::move(child), i, state_delay);
    }
    multinode.set_x(0, 10);
    multinode.set_y(0, 10);
}

void click(Node& node) {
    // (5, 5) lies inside the 10 x 10 area fill() gives the multinode and its buttons.
    node.on_pointer_button(PointerEvent{5, 5, 0, 0, true});
    node.on_pointer_button(PointerEvent{5, 5, 0, 0, false});
}

TEST(MultiNode, MovieCyclesThroughItsStates) {
    MultiNode multinode;
    MultiNodeRecorder recorder;
    multinode.multinode_listener = &recorder;
    multinode.movie = true;
    multinode.delay = 0.5;
    fill(multinode, false);
    EXPECT_EQ(shown(multinode), "0");
    // With a delay of 0.5, two ticks of 0.25 reach state 1, then 0.5 reaches state 2, and 0.3 plus
    // 0.2 wrap back to state 0.
    for (const double seconds : {0.25, 0.25, 0.5, 0.3, 0.2}) {
        multinode.tick(seconds);
    }
    EXPECT_EQ(recorder.log, "state 1 arg 0; state 2 arg 0; state 0 arg 0");
    EXPECT_EQ(shown(multinode), "0");

    // A hidden movie stands still.
    multinode.set_visible(false);
    // Five seconds would span ten delays, yet the hidden multinode stays on state 0.
    multinode.tick(5.0);
    EXPECT_EQ(multinode.current, 0);
}

TEST(MultiNode, FramesAreAppendedWithTheirTimes) {
    MultiNode multinode;
    multinode.movie = true;
    multinode.insert_state(std::make_unique<Node>(), 0);
    multinode.add_frame(std::make_unique<Node>(), 0.25);
    multinode.add_frame(std::make_unique<Node>(), 0.5);
    multinode.set_x(0, 10);
    multinode.set_y(0, 10);
    ASSERT_EQ(multinode.state_count(), 3);
    EXPECT_EQ(shown(multinode), "0");

    // The first state keeps the multinode's own delay of 1 s.
    for (const double seconds : {1.0, 0.25, 0.25}) {
        multinode.tick(seconds);
    }
    // 1.0 ends state 0 and 0.25 ends state 1; the next 0.25 is half of state 2's 0.5, so 2 is
    // still shown.
    EXPECT_EQ(shown(multinode), "2");
    // The remaining 0.25 ends state 2 and wraps to 0.
    multinode.tick(0.25);
    EXPECT_EQ(shown(multinode), "0");
}

TEST(MultiNode, DelaysBelowOneFrameAreOneFrame) {
    struct Case {
        const char* name;
        double own;
        double state;
    };
    // Zero, negative and NaN delays, whether the multinode's own or a state's, all step at
    // kMinimumDelay.
    const Case cases[] = {
        {"own delay zero", 0.0, MultiNode::kNoDelay},
        {"own delay negative", -3.0, MultiNode::kNoDelay},
        {"state delay zero", 1.0, 0.0},
        {"state delay negative", 1.0, -0.5},
        {"own delay not a number", NAN, MultiNode::kNoDelay},
    };
    for (const Case& c : cases) {
        MultiNode multinode;
        multinode.movie = true;
        multinode.delay = c.own;
        fill(multinode, false, c.state);
        int steps = 0;
        int last = multinode.current;
        // 0.3 s in ticks of 0.03 s: 7 frames of 0.04 s.
        for (int i = 0; i < 10; ++i) {
            multinode.tick(0.03);
            steps += multinode.current != last ? 1 : 0;
            last = multinode.current;
        }
        EXPECT_EQ(steps, 7) << c.name;
        // What is left after the last step stays below one minimum delay and never goes negative:
        // 0.3 - 7 * 0.04 = 0.02.
        EXPECT_LT(multinode.elapsed, MultiNode::kMinimumDelay) << c.name;
        EXPECT_GE(multinode.elapsed, 0.0) << c.name;
    }
}

// A movie asks the run loop for the tick at which its next picture is due,
// so that the program sleeps until then; one that cannot change asks for
// none.
class MovieTicks : public AppTest {};

TEST_F(MovieTicks, AMovieAsksForTheTickItsNextPictureIsDueAt) {
    struct Case {
        const char* name;
        bool movie;
        int states;
        bool visible;
        std::vector<double> ticks;
        std::optional<double> asked;
        int shown;
    };
    // After 0.125 the first frame has 0.125 left; after two ticks of 0.125 the second has just
    // begun with 0.25; after 0.25, 0.25 and 0.5 the last has 0.5 of its 1.0 left. A tick of 0.75
    // takes the second frame past its end yet moves only one frame, so the next tick is asked for
    // at once.
    const Case cases[] = {
        {"first picture, part shown", true, 3, true, {0.125}, 0.125, 0},
        {"second picture just shown", true, 3, true, {0.125, 0.125}, 0.25, 1},
        {"last picture, its own long delay", true, 3, true, {0.25, 0.25, 0.5}, 0.5, 2},
        {"a late tick: the next one at once", true, 3, true, {0.125, 0.75}, 0.0, 1},
        {"hidden", true, 3, false, {0.125}, std::nullopt, 0},
        {"one picture", true, 1, true, {0.125}, std::nullopt, 0},
        {"not a movie", false, 3, true, {0.125}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        MultiNode multinode;
        multinode.movie = c.movie;
        for (int i = 0; i < c.states; ++i) {
            // Every frame but the last lasts 0.25; the last lasts 1.0.
            multinode.add_frame(std::make_unique<Node>(), i + 1 < c.states ? 0.25 : 1.0);
        }
        multinode.set_x(0, 10);
        multinode.set_y(0, 10);
        multinode.set_visible(c.visible);
        for (const double seconds : c.ticks) {
            app().tick(0.0);  // a frame begins: what was asked before is spent
            multinode.tick(seconds);
        }
        // No request is expected from a hidden multinode, one with a single picture, or one that
        // is not a movie.
        const std::optional<double> asked = app().requested_tick();
        ASSERT_EQ(asked.has_value(), c.asked.has_value()) << c.name;
        if (asked) {
            EXPECT_NEAR(*asked, *c.asked, 1e-9) << c.name;
        }
        EXPECT_EQ(multinode.current, c.shown) << c.name;
    }
}

TEST(MultiNode, ClickOnTheShownButtonAdvances) {
    for (const bool with_listener : {false, true}) {
        MultiNode multinode;
        MultiNodeRecorder recorder;
        if (with_listener) {
            multinode.multinode_listener = &recorder;
        }
        fill(multinode, true);
        // The click reaches button 0, the shown state, and after its two press changes the
        // multinode moves to state 1 with argument 1.
        click(multinode);
        EXPECT_EQ(shown(multinode), "1") << with_listener;
        // A button that is not the shown state does nothing.
        click(*multinode.children[0]);
        EXPECT_EQ(shown(multinode), "1") << with_listener;
        // A set listener also hears the press changes of the button that is not shown, but no
        // state change follows them.
        EXPECT_EQ(recorder.log, with_listener ? "press; press; state 1 arg 1; press; press" : "")
            << with_listener;
    }
}

TEST(MultiNode, SetStateShowsOneChild) {
    MultiNode multinode;
    MultiNodeRecorder recorder;
    multinode.multinode_listener = &recorder;
    fill(multinode, false);
    multinode.set_state(2, 7);
    // Choosing the state already shown logs nothing.
    multinode.set_state(2, 8);
    // Indexes 3 and -1 lie outside the three states and change nothing.
    multinode.set_state(3, 9);
    multinode.set_state(-1, 9);
    EXPECT_EQ(shown(multinode), "2");
    EXPECT_EQ(recorder.log, "state 2 arg 7");
    // next_state wraps from the last state, 2, to 0 and passes its argument on.
    multinode.next_state(4);
    EXPECT_EQ(recorder.log, "state 2 arg 7; state 0 arg 4");
}

TEST(MultiNode, RemovingAStateKeepsOneShown) {
    struct Case {
        const char* name;
        int current;
        int removed;
        int want_current;
        const char* want_shown;
    };
    // Removing the current state shows the one that moves into its index, or state 0 when the
    // removed one was last; removing another state leaves the current one as it is.
    const Case cases[] = {
        {"current removed, the next takes its place", 1, 1, 1, "1"},
        {"last and current removed, the first is shown", 2, 2, 0, "0"},
        {"another removed", 0, 2, 0, "0"},
    };
    for (const Case& c : cases) {
        MultiNode multinode;
        fill(multinode, false);
        multinode.set_state(c.current, 0);
        // Deleting a child through its raw pointer takes it out of the multinode and drops its
        // state, as states.size() shows.
        delete multinode.children[c.removed].get();
        EXPECT_EQ(multinode.states.size(), 2u) << c.name;
        EXPECT_EQ(multinode.current, c.want_current) << c.name;
        EXPECT_EQ(shown(multinode), c.want_shown) << c.name;
    }
    MultiNode last;
    fill(last, false);
    for (int i = 0; i < 3; ++i) {
        // Always index 0, since each delete shifts the rest down.
        delete last.children[0].get();
    }
    EXPECT_EQ(last.current, 0);
    // next_state and tick run with no states left; the test only needs them to return.
    last.next_state(1);
    last.tick(1.0);
}

class MultiNodeLoad : public element_test::SkinTest {};

TEST_F(MultiNodeLoad, ReadsStatesDelaysAndText) {
    SkinNode text;
    text.strings = {{u"type", str(u"node")}, {u"id", str(u"#text")}};
    SkinNode button;
    // A button state with a readable delay of 0.25.
    button.strings = {{u"type", str(u"button")}, {u"delay", str(u"0.25")}};
    SkinNode plain;
    // "soon" is no number, so this state gets kNoDelay, like the bare node with no delay at all.
    plain.strings = {{u"type", str(u"node")}, {u"delay", str(u"soon")}};
    SkinNode bare;
    bare.strings = {{u"type", str(u"node")}};
    SkinNode multinode;
    multinode.strings = {{u"delay", str(u"0.75")}, {u"text", str(u"label")}};
    multinode.ints = {{u"movie", 1}};
    multinode.children = {button, plain, bare};
    SkinNode odd;
    odd.strings = {{u"delay", str(u"x")}};
    skin.sections = {{u"Switch", multinode}, {u"Odd", odd}};
    load();
    // Added after load() and before load_from_skin, so "label" becomes "Label" for the multinode
    // and its button.
    properties.entries[u"label"] = u"Label";

    MultiNode loaded;
    ASSERT_TRUE(loaded.load_from_skin(properties, u"Switch"));
    ASSERT_EQ(loaded.states.size(), 3u);
    EXPECT_DOUBLE_EQ(loaded.states[0].delay, 0.25);
    EXPECT_EQ(loaded.states[1].delay, MultiNode::kNoDelay);
    EXPECT_EQ(loaded.states[2].delay, MultiNode::kNoDelay);
    EXPECT_EQ(loaded.states[0].button, loaded.children[0].get());
    EXPECT_EQ(loaded.states[1].button, nullptr);
    // The loaded button has both listeners set and carries the multinode's text.
    EXPECT_NE(loaded.states[0].button->button_listener, nullptr);
    EXPECT_NE(loaded.states[0].button->listener, nullptr);
    EXPECT_EQ(loaded.states[0].button->text, u"Label");
    EXPECT_DOUBLE_EQ(loaded.delay, 0.75);
    EXPECT_TRUE(loaded.movie);
    EXPECT_EQ(loaded.text, u"Label");
    EXPECT_EQ(shown(loaded), "0");

    // A reload starts over with the new children.
    loaded.set_state(2, 0);
    ASSERT_TRUE(loaded.load_from_skin(properties, u"Switch"));
    EXPECT_EQ(loaded.states.size(), 3u);
    EXPECT_EQ(loaded.current, 0);
    EXPECT_EQ(shown(loaded), "0");

    MultiNode other;
    other.delay = 2.0;
    // An unreadable delay "x" leaves the earlier 2.0, and a section without "movie" leaves movie
    // false.
    ASSERT_TRUE(other.load_from_skin(properties, u"Odd"));
    EXPECT_EQ(other.delay, 2.0);
    EXPECT_FALSE(other.movie);
}

}  // namespace

}  // namespace skin
