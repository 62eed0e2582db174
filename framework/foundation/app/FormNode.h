#pragma once

#include "framework/foundation/input/InputEvents.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class Canvas;
class RenderSurface;
class VisibilityAnimation;

// What the form stack needs of a form: the node tree's root element of a
// screen implements it. The stack places, ticks and draws its top form and
// routes input to it.
class FormNode {
public:
    virtual ~FormNode() = default;

    // Places the form at (0, 0) with the usable size.
    virtual void place(int width, int height) = 0;
    virtual void tick(double seconds) = 0;
    virtual void draw(Canvas& canvas) = 0;
    // Dirty or with a layout pending: the next frame must be drawn.
    virtual bool needs_redraw() const = 0;
    virtual void set_visible(bool visible) = 0;
    // Shows or hides through the form's own transition (popups).
    virtual void set_visible_with_animation(bool visible) = 0;

    // The transition the stack plays when the form comes or goes, or null.
    virtual const VisibilityAnimation* visibility_animation() const = 0;
    // The form's picture at its current place; a transition takes its pixels.
    virtual RenderSurface& render_cache() = 0;

    // Whether a node took the move; the stack itself ignores the answer.
    virtual bool on_pointer_move(const PointerEvent& event) = 0;
    virtual bool on_pointer_button(const PointerEvent& event) = 0;
    virtual bool on_key(const KeyEvent& event) = 0;
    virtual bool on_text_input(const WString& text) = 0;
};

}  // namespace foundation
