/*
 * Keeps a list of states in step with the node's children, one entry per child at the same index,
 * and shows only the child at current. Children come in through add_child from the skin, or
 * through insert_state and add_frame from code; each records a delay and, for buttons, the button,
 * which is then heard by the private ButtonStates. set_state and next_state move current, fix
 * visibility and tell multinode_listener. tick advances a movie and asks the Application for the
 * tick at which the next state is due.
 */
#include "framework/skin/elements/MultiNode.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/MultiNodeListener.h"
#include "framework/skin/file/Properties.h"

namespace skin {

namespace {

// A decimal number, or false (out untouched) for anything else.
bool read_decimal(const WString& text, double& out) {
    // The result is parsed into a local, so out keeps its value when parsing fails.
    double value = 0.0;
    const char16_t* first = text.data();
    const char16_t* last = first + text.size();
    if (text.empty() || !parse_double(value, first, last)) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

// The default reaction to a click: advance with argument 1, as a click does when there is no
// listener.
void MultiNodeListener::on_click(MultiNode* multinode) {
    multinode->next_state(1);
}

MultiNode::MultiNode() : button_states_(*this) {}

void MultiNode::insert_state(std::unique_ptr<Node> child, int index, double state_delay) {
    Button* button = dynamic_cast<Button*>(child.get());
    insert_entry(std::move(child), index, state_delay, button);
}

void MultiNode::add_frame(std::unique_ptr<Node> element, double seconds) {
    // Inserting at children.size() appends the child as the last state.
    insert_state(std::move(element), static_cast<int>(children.size()), seconds);
}

void MultiNode::add_child(std::unique_ptr<Node> child, int index, Properties& properties,
                          SkinRecord child_record, const WString& type) {
    double state_delay = kNoDelay;
    // On a missing or non-numeric "delay", state_delay stays kNoDelay; "0.5" gives 0.5.
    read_decimal(properties.get_string(child_record, Keys::delay, WString()), state_delay);
    // Only the "button" kind is a button state: a kind built on Button under
    // another name keeps its own listener.
    Button* button = type == u"button" ? dynamic_cast<Button*>(child.get()) : nullptr;
    insert_entry(std::move(child), index, state_delay, button);
}

void MultiNode::insert_entry(std::unique_ptr<Node> child, int index, double state_delay,
                             Button* button) {
    // The first child is the one shown.
    if (!states.empty()) {
        // Only the first state inserted starts visible; every later one is hidden.
        child->set_visible(false);
    }
    if (button) {
        button->button_listener = &button_states_;
        button->listener = &button_states_;
    }
    // Children inserted with plain insert_child are states without a button.
    if (states.size() < static_cast<size_t>(index)) {
        // Pads for children that have no entry: with 1 state and index 3, the list grows to 3 with
        // two default entries and then takes the new one at 3.
        states.resize(static_cast<size_t>(index));
    }
    states.insert(states.begin() + index, State{button, state_delay});
    insert_child(std::move(child), index);
}

void MultiNode::load(Properties& properties, SkinRecord record) {
    // A reload deletes the children without telling the multinode.
    if (children.empty()) {
        states.clear();
        current = 0;
        elapsed = 0.0;
    }
    Node::load(properties, record);
    WString new_text = properties.get_string(record, Keys::text, WString());
    // Only a non-empty text is translated.
    text = new_text.empty() ? new_text : properties.translate(new_text);
    if (!text.empty()) {
        for (const State& state : states) {
            if (state.button) {
                state.button->set_text(text);
            }
        }
    }
    // On a missing or unreadable value, the multinode's delay keeps its previous value, 1.0 at
    // first.
    read_decimal(properties.get_string(record, Keys::delay, WString()), delay);
    movie = properties.get_int(record, Keys::movie, 0) != 0;
}

void MultiNode::remove_child(Node* child, int index) {
    if (index >= 0 && index < state_count()) {
        states.erase(states.begin() + index);
    }
    // Wraps current into the new count: with 3 states and current 2, removing one gives 2 % 2 = 0.
    current = states.empty() ? 0 : current % state_count();
    // The removed child is still among the children here, so it is skipped to keep the positions
    // aligned with states.
    show_current(child);
    Node::remove_child(child, index);
}

void MultiNode::show_current(const Node* skip) {
    int state = 0;
    for (auto& child : children) {
        if (child.get() == skip) {
            continue;
        }
        child->set_visible(state == current);
        ++state;
    }
}

void MultiNode::set_state(int index, int argument) {
    // argument only reaches the listener: ticks pass 0, clicks pass 1.
    if (index == current || index < 0 || index >= state_count()) {
        return;
    }
    current = index;
    show_current(nullptr);
    if (multinode_listener) {
        multinode_listener->on_state_changed(this, argument);
    }
}

void MultiNode::next_state(int argument) {
    if (!states.empty()) {
        set_state((current + 1) % state_count(), argument);
    }
}

double MultiNode::current_delay() const {
    // A current beyond the states has no delay of its own and falls back to the multinode's delay.
    double shown_for = current < state_count() ? states[current].delay : kNoDelay;
    if (shown_for == kNoDelay) {
        shown_for = delay;
    }
    // Also catches NaN.
    return shown_for >= kMinimumDelay ? shown_for : kMinimumDelay;
}

void MultiNode::tick(double seconds) {
    Node::tick(seconds);
    if (!movie || !effectively_visible() || states.empty()) {
        return;
    }
    elapsed += seconds;
    const double shown_for = current_delay();
    if (elapsed >= shown_for) {
        // The overshoot is carried into the next state; with a 0.5 s delay and 0.6 s elapsed, 0.1
        // s remains. Only one step is taken per tick.
        elapsed -= shown_for;
        next_state(0);
    }
    // The movie's time runs on ticks: the next one is asked for when the
    // next picture is due, and the program sleeps until then. A movie of one
    // picture never changes and asks for none.
    if (state_count() > 1) {
        if (Application* app = Application::instance()) {
            // For example, a 0.5 s delay with 0.1 s elapsed asks for a tick in 0.4 s.
            app->request_tick(current_delay() - elapsed);
        }
    }
}

void MultiNode::ButtonStates::on_click(Button* button, const ClickEvent&) {
    const int shown = owner_.current;
    // Clicks on buttons that are not the shown state, or with current out of range, are ignored.
    if (shown >= owner_.state_count() || owner_.states[shown].button != button) {
        return;
    }
    if (owner_.multinode_listener) {
        owner_.multinode_listener->on_click(&owner_);
    } else {
        owner_.next_state(1);
    }
}

void MultiNode::ButtonStates::on_press_changed(Button*, const PressEvent& event) {
    // Press changes are forwarded only when there is a listener; without one they have no effect.
    if (owner_.multinode_listener) {
        owner_.multinode_listener->on_press_changed(&owner_, event);
    }
}

}  // namespace skin
