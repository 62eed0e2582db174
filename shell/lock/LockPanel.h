#pragma once

#include "shell/PanemoNamespace.h"

namespace skin {
class Button;
class ButtonListener;
class Node;
class Properties;
class Text;
}  // namespace skin

namespace panemo {

// The lock panel of the home screen: the clock and date, the "slide to
// unlock" text, and the knob the user drags to the right end to unlock. It
// also tells the lock queue when locking or unlocking is done.
class LockPanel {
public:
    // How far the released knob slides back each frame.
    static constexpr int kKnobReturnStep = 10;

    // Binds "lockpanel" below form, with its "time", "monthyear", "text" and
    // the knob "slider", whose presses and drags go to listener. Throws
    // kelmon::NodeNotFound without one of them.
    void bind(Node& form, ButtonListener* listener);
    // Shows the slide text in the skin's language and hides the panel.
    void reset(Properties& properties);

    // Shows or hides the panel; either way the knob rests where the skin
    // places it.
    void show(bool shown);
    // The clock and date, while the panel shows.
    void refresh_clock();
    // Drags the knob by dx, never left of its rest. True when it reaches the
    // right end of a form that wide: it is back at rest then, and the screen
    // unlocks.
    bool drag(int dx, int form_width);
    // One frame: the released knob slides back towards its rest.
    void tick();
    // A knob away from its rest on the showing panel goes back at once.
    void rest_knob();

    // Tells the lock queue that the screen was locked or unlocked.
    static void tell_queue(bool locked);

    Node* panel() const { return panel_; }
    Button* knob() const { return knob_; }
    int knob_position() const { return knob_position_; }
    int knob_rest() const { return knob_rest_; }

private:
    void move_knob(int position);

    Node* panel_{nullptr};
    Text* time_{nullptr};
    Text* monthyear_{nullptr};
    Button* knob_{nullptr};
    Text* text_{nullptr};
    int knob_position_{0};
    int knob_rest_{0};
};

}  // namespace panemo
