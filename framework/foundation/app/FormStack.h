#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/foundation/animation/VisibilityAnimation.h"
#include "framework/foundation/app/FormNode.h"
#include "framework/foundation/core/Size.h"
#include "framework/foundation/drawing/RenderSurface.h"

namespace foundation {

class Canvas;

// A form on the stack; the stack does not own its forms.
struct FormEntry {
    FormNode* form{nullptr};
    bool popup{false};
};

// The stack of forms: the top form is shown and gets the input; a popup is
// drawn over a darkened picture (the snapshot) of the full-screen form
// beneath it. Pushing or popping a full-screen form with a transition plays
// the form's visibility animation between the old screen and the form;
// meanwhile the top form is neither ticked nor drawn. Forms are fitted to
// the usable area the stack is given.
class FormStack {
public:
    // The size of the usable area, asked each time a form is fitted.
    using UsableArea = std::function<Size()>;

    explicit FormStack(UsableArea usable_area);
    ~FormStack();

    // A form already on top stays as it is; one further down moves to the
    // top. Either way it stands once in the stack.
    void push(FormNode* form, bool popup, bool with_transition);
    bool contains(const FormNode* form) const;
    // False when the form is not on the stack.
    bool remove(FormNode* form, bool with_transition);

    size_t size() const { return forms_.size(); }
    // How many pushes and removals the stack has seen.
    uint64_t changes() const { return changes_; }
    FormNode* top() const { return forms_.empty() ? nullptr : forms_.back().form; }
    // 256 is no darkening, 128 the darkest (behind a popup).
    int dim_level() const { return dim_level_; }
    RenderSurface& snapshot() { return snapshot_; }
    // The screen change running now, or null.
    const VisibilityAnimation* transition() const { return transition_.get(); }

    // Moves the running transition on; without one (or when it ends now)
    // ticks the top form.
    void tick(double seconds);
    // Draws the screen: the transition, or the top form (a popup over the
    // darkening snapshot), or the background colour (R, G, B, A) when there
    // is nothing else. True while the darkening or its fading out goes on:
    // the next frame must be drawn too.
    bool paint(Canvas& canvas, const uint8_t background[4]);
    // The usable area changed its size (the screen turned): the picture
    // behind a popup on top is the full-screen form beneath it, drawn anew
    // at the new size.
    void redraw_popup_background();

private:
    std::vector<FormEntry>::iterator entry_of(const FormNode* form);
    void fit_form(FormNode* form) const;
    void render_form_snapshot(FormNode* form);
    int top_opaque_form() const;
    void push_full_screen(FormNode* form, bool with_transition);
    void pop_full_screen(FormNode* form, bool with_transition);
    std::unique_ptr<VisibilityAnimation> transition_for(const FormNode* form,
                                                        bool with_transition) const;
    bool draw_popup_background(Canvas& canvas, const uint8_t background[4]);
    bool fade_in(Canvas& canvas);

    UsableArea usable_area_;
    std::vector<FormEntry> forms_;
    RenderSurface snapshot_;
    int dim_level_{256};
    uint64_t changes_{0};
    std::unique_ptr<VisibilityAnimation> transition_;
};

}  // namespace foundation
