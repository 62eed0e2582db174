/*
 * Drives the lock panel's skin nodes. bind looks the nodes up once, and reset and show set the
 * panel's visibility. drag, tick and rest_knob move the knob by rewriting its left border and
 * marking it dirty. show takes the knob's current left border as its rest, so show runs before any
 * drag; the knob's position never goes left of that rest.
 */
#include "shell/lock/LockPanel.h"

#include <algorithm>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/time/DateTime.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/lock/LockQueue.h"

namespace panemo {

void LockPanel::bind(Node& form, ButtonListener* listener) {
    // If binding throws before the slider, knob_ stays null rather than pointing into an earlier
    // form.
    knob_ = nullptr;
    bind_child_or_throw(panel_, form, u"lockpanel", nullptr);
    bind_child_or_throw(time_, *panel_, u"time", nullptr);
    bind_child_or_throw(monthyear_, *panel_, u"monthyear", nullptr);
    bind_button_or_throw(knob_, *panel_, u"slider", listener);
    bind_child_or_throw(text_, *panel_, u"text", nullptr);
}

void LockPanel::reset(Properties& properties) {
    text_->set_text(properties.translate(u"SLIDE_TO_UNLOCK"));
    panel_->set_visible(false);
}

void LockPanel::show(bool shown) {
    panel_->set_visible(shown);
    // The rest is whatever left border the knob has at this moment.
    knob_rest_ = knob_position_ = knob_->border_min.x;
}

void LockPanel::refresh_clock() {
    if (!panel_->visible) {
        return;
    }
    const DateTime now = DateTime::now();
    time_->set_text(now.format_time());
    monthyear_->set_text(now.format_date(true));
}

bool LockPanel::drag(int dx, int form_width) {
    const int old_position = knob_position_;
    move_knob(std::max(knob_rest_, knob_position_ + dx));
    // Where the knob stands once laid out again.
    const int right = knob_->x + (knob_position_ - old_position) + knob_->width;
    if (right < form_width - knob_->border_max.x) {
        return false;
    }
    move_knob(knob_rest_);
    return true;
}

void LockPanel::tick() {
    if (panel_->visible && !knob_->pressed() && knob_position_ != knob_rest_) {
        // A knob 25 past its rest returns to 15, then 5, then the rest itself, because of the
        // clamp.
        move_knob(std::max(knob_rest_, knob_position_ - kKnobReturnStep));
    }
}

void LockPanel::rest_knob() {
    if (panel_->visible && knob_position_ != knob_rest_) {
        move_knob(knob_rest_);
    }
}

void LockPanel::tell_queue(bool locked) {
    if (locked) {
        log_stream() << "MESSAGE_RUNLOCKDONE\n";
    } else {
        log_stream() << "queue create\n";
    }
    // Sends 16 after locking and 17 after unlocking.
    LockQueue::send(locked ? LockQueue::kLockDone : LockQueue::kUnlockDone);
}

void LockPanel::move_knob(int position) {
    knob_position_ = position;
    knob_->set_border_min({knob_position_, knob_->border_min.y});
    knob_->make_dirty();
}

}  // namespace panemo
