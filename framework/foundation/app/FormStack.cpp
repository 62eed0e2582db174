#include "framework/foundation/app/FormStack.h"

#include <algorithm>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/FillOps.h"

namespace foundation {

namespace {

void fill_background(Canvas& canvas, const uint8_t background[4]) {
    fill_rect(canvas, {0, 0}, canvas.surface_size(), background[0], background[1], background[2],
              background[3]);
}

}  // namespace

FormStack::FormStack(UsableArea usable_area) : usable_area_(std::move(usable_area)) {}

FormStack::~FormStack() = default;

void FormStack::fit_form(FormNode* form) const {
    const Size area = usable_area_();
    form->place(area.width, area.height);
}

void FormStack::render_form_snapshot(FormNode* form) {
    snapshot_.recreate(usable_area_());
    fit_form(form);
    form->draw(snapshot_);
}

int FormStack::top_opaque_form() const {
    for (int i = static_cast<int>(forms_.size()) - 1; i >= 0; --i) {
        if (!forms_[i].popup) {
            return i;
        }
    }
    return -1;
}

std::vector<FormEntry>::iterator FormStack::entry_of(const FormNode* form) {
    return std::find_if(forms_.begin(), forms_.end(),
                        [form](const FormEntry& entry) { return entry.form == form; });
}

void FormStack::push(FormNode* form, bool popup, bool with_transition) {
    // A form stands once in the stack, so that one removal, its owner's or
    // its destructor's, takes it off for good. The top form is already what
    // the screen shows and stays as it is; one further down is hidden, so
    // its entry goes and the form comes up as if pushed for the first time.
    ++changes_;
    fit_form(form);
    if (const auto it = entry_of(form); it != forms_.end()) {
        if (it + 1 == forms_.end()) {
            return;
        }
        forms_.erase(it);
    }
    if (forms_.empty()) {
        form->set_visible(true);
    } else if (popup) {
        transition_.reset();
        if (!forms_.back().popup) {
            render_form_snapshot(forms_.back().form);
        }
        forms_.back().form->set_visible(false);
        form->set_visible_with_animation(true);
    } else {
        push_full_screen(form, with_transition);
    }
    forms_.push_back({form, popup});
}

// Every push and pop with a transition starts a new one, even while the same
// form's transition runs the other way: the stack does not note which form
// a transition belongs to, so it never turns one back.
std::unique_ptr<VisibilityAnimation> FormStack::transition_for(const FormNode* form,
                                                               bool with_transition) const {
    const VisibilityAnimation* kind = with_transition ? form->visibility_animation() : nullptr;
    return kind ? kind->clone() : nullptr;
}

void FormStack::push_full_screen(FormNode* form, bool with_transition) {
    transition_.reset();
    std::unique_ptr<VisibilityAnimation> transition = transition_for(form, with_transition);
    FormNode* top = forms_.back().form;
    if (forms_.back().popup) {
        // The old screen as the user sees it: the popup over the darkened
        // form beneath.
        if (transition) {
            snapshot_.fill({0, 0}, snapshot_.surface_size(), FadeOp(dim_level_));
            top->draw(snapshot_);
        } else {
            snapshot_.recreate({0, 0});
        }
        top->set_visible(false);
        form->set_visible(true);
        dim_level_ = 256;
    } else {
        if (transition) {
            render_form_snapshot(top);
        }
        top->set_visible(false);
        form->set_visible(true);
    }
    if (transition) {
        // The transition takes the pixels it is given; the snapshot stays.
        RenderSurface before(snapshot_.surface_size());
        snapshot_.blit(before, {0, 0}, CopyOp());
        transition->start(&before, 1, &form->render_cache());
        transition_ = std::move(transition);
    }
}

bool FormStack::contains(const FormNode* form) const {
    return std::any_of(forms_.begin(), forms_.end(),
                       [form](const FormEntry& entry) { return entry.form == form; });
}

bool FormStack::remove(FormNode* form, bool with_transition) {
    const auto it = entry_of(form);
    if (it == forms_.end()) {
        return false;
    }
    ++changes_;
    if (it + 1 != forms_.end()) {
        form->set_visible(false);
        forms_.erase(it);
        return true;
    }
    const bool was_popup = it->popup;
    forms_.pop_back();
    if (forms_.empty()) {
        return true;
    }
    transition_.reset();
    FormNode* top = forms_.back().form;
    if (!was_popup) {
        pop_full_screen(form, with_transition);
    } else {
        form->set_visible(false);
        if (forms_.back().popup) {
            top->set_visible_with_animation(true);
        } else {
            snapshot_.recreate({0, 0});
            top->set_visible(true);
        }
    }
    fit_form(top);
    return true;
}

void FormStack::pop_full_screen(FormNode* form, bool with_transition) {
    std::unique_ptr<VisibilityAnimation> transition = transition_for(form, with_transition);
    FormNode* top = forms_.back().form;
    const bool popup_below = forms_.back().popup;
    if (popup_below) {
        // The background the popup darkens.
        if (const int opaque = top_opaque_form(); opaque >= 0) {
            render_form_snapshot(forms_[opaque].form);
        }
        top->set_visible_with_animation(true);
    } else {
        top->set_visible(true);
        if (transition) {
            render_form_snapshot(top);
        }
    }
    if (transition) {
        // A popup still needs the snapshot after the transition: it gets a
        // copy. Otherwise the snapshot's pixels go to the transition.
        RenderSurface copy;
        if (popup_below) {
            copy.recreate(snapshot_.surface_size());
            snapshot_.blit(copy, {0, 0}, CopyOp());
        }
        transition->start(popup_below ? &copy : &snapshot_, -1, &form->render_cache());
        transition_ = std::move(transition);
    }
    form->set_visible(false);
}

void FormStack::tick(double seconds) {
    if (transition_) {
        transition_->advance(seconds);
        if (!transition_->running()) {
            transition_.reset();
        }
        if (transition_) {
            return;
        }
    }
    if (FormNode* top = this->top()) {
        fit_form(top);
        top->tick(seconds);
    }
}

bool FormStack::paint(Canvas& canvas, const uint8_t background[4]) {
    FormNode* top = this->top();
    const bool popup_on_top = top && forms_.back().popup;
    bool changing = false;
    if (transition_) {
        // The transition draws both pictures; the top form waits.
        fill_background(canvas, background);
        transition_->render(canvas, {0, 0});
    } else if (top) {
        fit_form(top);
        if (popup_on_top) {
            changing = draw_popup_background(canvas, background);
        }
        top->draw(canvas);
    } else {
        fill_background(canvas, background);
    }
    if (!popup_on_top) {
        changing = fade_in(canvas);
    }
    return changing;
}

void FormStack::redraw_popup_background() {
    if (forms_.empty() || !forms_.back().popup) {
        return;
    }
    if (const int opaque = top_opaque_form(); opaque >= 0) {
        // Hidden behind the popup, it is shown for as long as it is drawn.
        FormNode* beneath = forms_[static_cast<size_t>(opaque)].form;
        beneath->set_visible(true);
        render_form_snapshot(beneath);
        beneath->set_visible(false);
    }
}

// The snapshot of the form beneath a popup, darkening by a step each frame.
bool FormStack::draw_popup_background(Canvas& canvas, const uint8_t background[4]) {
    if (snapshot_.is_empty()) {
        fill_background(canvas, background);
    } else {
        snapshot_.blit(canvas, {0, 0}, CopyOp());
    }
    canvas.fill({0, 0}, canvas.surface_size(), FadeOp(dim_level_));
    const bool changing = dim_level_ != 128;
    dim_level_ = std::max(128, dim_level_ - 16);
    return changing;
}

// Without a popup on top the screen brightens back by a step each frame.
bool FormStack::fade_in(Canvas& canvas) {
    canvas.fill({0, 0}, canvas.surface_size(), FadeOp(dim_level_));
    const bool changing = dim_level_ != 256;
    dim_level_ = std::min(256, dim_level_ + 16);
    return changing;
}

}  // namespace foundation
