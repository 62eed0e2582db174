#pragma once

#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/tree/Node.h"

namespace skin {

class Button;
class MultiNodeListener;

// Shows one of its children at a time ("multinode"): a state switch, a
// toggle button whose states are buttons, or, with "movie", a flip-book that
// steps through its children on its own. Each child is a state; a child's
// "delay" is how long the movie shows it.
class MultiNode : public Node {
public:
    // The skin keys load reads beyond the node's; "delay" also on each
    // child's record, the time that child is shown.
    struct Keys {
        static constexpr SkinKey text{u"text", SkinValueType::string};
        static constexpr SkinKey delay{u"delay", SkinValueType::string};
        static constexpr SkinKey movie{u"movie", SkinValueType::integer};
        static constexpr std::array all{text, delay, movie};
    };

    // The shortest time a state is shown in a movie: one frame of the 40 ms
    // frame timer. Shorter delays (zero or negative ones included) are taken
    // as this, so that a movie never steps faster than it is drawn.
    static constexpr double kMinimumDelay = 0.04;
    // A state's delay when it has none of its own: the multinode's is used.
    static constexpr double kNoDelay = -1.0;

    struct State {
        // The child when it is a button, else null.
        Button* button{nullptr};
        double delay{kNoDelay};
    };

    MultiNode();

    void remove_child(Node* child, int index) override;
    void add_child(std::unique_ptr<Node> child, int index, Properties& properties,
                   SkinRecord child_record, const WString& type) override;
    void load(Properties& properties, SkinRecord record) override;
    void tick(double seconds) override;

    // Shows the child at index and hides the others; nothing when it is
    // already shown or there is no such state.
    void set_state(int index, int argument);
    // The state after the current one, wrapping round.
    void next_state(int argument);
    int state_count() const { return static_cast<int>(states.size()); }

    // For multinodes built in code: insert_child with the state's delay.
    // A Button child becomes a button state.
    void insert_state(std::unique_ptr<Node> child, int index, double state_delay = kNoDelay);
    // Appends a child as the last state, shown for seconds in a movie.
    void add_frame(std::unique_ptr<Node> element, double seconds);

    MultiNodeListener* multinode_listener{nullptr};
    std::vector<State> states;
    int current{0};
    double delay{1.0};
    bool movie{false};
    WString text;
    double elapsed{0.0};

private:
    // Hears the button states: a click on the shown one moves on.
    class ButtonStates : public ButtonListener {
    public:
        explicit ButtonStates(MultiNode& owner) : owner_(owner) {}
        void on_click(Button* button, const ClickEvent& event) override;
        void on_press_changed(Button* button, const PressEvent& event) override;

    private:
        MultiNode& owner_;
    };

    void insert_entry(std::unique_ptr<Node> child, int index, double state_delay, Button* button);
    // Each child visible exactly when it is the current state; skip is a
    // child being removed.
    void show_current(const Node* skip);
    double current_delay() const;

    ButtonStates button_states_;
};

}  // namespace skin
