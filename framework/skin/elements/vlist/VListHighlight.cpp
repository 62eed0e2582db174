/*
 * Places, moves and draws a keyboard highlight over a list's materialised rows, keeping its
 * position as a fractional row index in the list's state. Every geometric query walks the
 * selectable rows from the list's scroll position. position_of interpolates a top and height for a
 * fractional index between the nearest selectable rows, and index_at maps a place back to an
 * index. A key press changes the speed, and glide advances the position each tick, slows it onto
 * the next selectable row and scrolls the list through centring and VListRefill. draw paints the
 * picture at the interpolated place.
 */
#include "framework/skin/elements/vlist/VListHighlight.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/elements/vlist/VListRefill.h"

namespace skin {

namespace {

// The speed a first key press leaves the highlight with once placed on the
// first (Down) or last (Up) visible row. It stays there: gliding on from the
// row it appears on would pass that row over, so a menu's first row could
// never be reached with Down. Without a visible row to place it on, the
// press only sets the speed.
double first_press_speed(double placed_at, double step) {
    return placed_at < 0.0 ? step : 0.0;
}

// One selectable materialised row with its place in the root's coordinates.
struct Band {
    int index;
    int top;
    int height;
};

// Calls visit(band) for each selectable materialised row in order; stops
// when visit returns false.
template <typename Visit>
void for_each_selectable(const VList& list, Visit&& visit) {
    // Tops are in the root's coordinates: the list's own y plus the scroll offset, then each row's
    // shown height truncated to whole pixels, so a row still growing or shrinking is measured at
    // its current size.
    int top = static_cast<int>(list.y + list.scroll_position());
    for (const auto& row : list.rows()) {
        const int shown = static_cast<int>(row.shown_height);
        // Rows being removed (index -1) or not selectable yield no band but still take up their
        // height, so later bands keep their true tops.
        if (row.node->index != -1 && row.node->selectable) {
            if (!visit(Band{row.node->index, top, shown})) {
                return;
            }
        }
        top += shown;
    }
}

// The last selectable row that is at or before a place and the first one
// after it, either of which may be missing.
struct Bracket {
    Band before{};
    Band after{};
    bool has_before{false};
    bool has_after{false};
};

// Relies on at_or_before holding for a prefix of the rows in order: the walk stops at the first
// row that fails it.
template <typename AtOrBefore>
Bracket bracket(const VList& list, AtOrBefore&& at_or_before) {
    Bracket found;
    for_each_selectable(list, [&](const Band& band) {
        if (at_or_before(band)) {
            found.before = band;
            found.has_before = true;
            return true;
        }
        found.after = band;
        found.has_after = true;
        return false;
    });
    return found;
}

// Rounds a non-negative fractional index to the nearest row, halves up: 2.5 gives 3, 2.49 gives 2.
int rounded(double position) {
    return static_cast<int>(position + 0.5);
}

// The first and last selectable materialised rows; (-1, -1) when none.
std::pair<int, int> selectable_ends(const VList& list) {
    std::pair<int, int> ends{-1, -1};
    for_each_selectable(list, [&](const Band& band) {
        if (ends.first == -1) {
            ends.first = band.index;
        }
        ends.second = band.index;
        return true;
    });
    return ends;
}

}  // namespace

// A row counts as visible when any part of it lies between the two scroll borders. Example: y 0,
// height 400, borders 20 and 20 give the band 20..380; a row at top 370 of height 40 overlaps it,
// one at 380 does not.
std::pair<int, int> VListHighlight::visible_rows(const VList& list) {
    const int view_top = list.y + list.scroll_border_min;
    const int view_bottom = list.y + list.height - list.scroll_border_max;
    std::pair<int, int> found{-1, -1};
    for_each_selectable(list, [&](const Band& band) {
        if (band.top < view_bottom && band.top + band.height > view_top) {
            if (found.first == -1) {
                found.first = band.index;
            }
            found.second = band.index;
        }
        return true;
    });
    return found;
}

std::pair<int, int> VListHighlight::visible_extent(const VList& list) {
    // Returns (0, 0) when no selectable row is visible, since no band index then matches -1.
    const std::pair<int, int> rows = visible_rows(list);
    std::pair<int, int> extent{0, 0};
    for_each_selectable(list, [&](const Band& band) {
        if (band.index == rows.first) {
            extent.first = band.top;
        }
        if (band.index == rows.second) {
            extent.second = band.top + band.height;
        }
        return true;
    });
    return extent;
}

bool VListHighlight::position_of(const VList& list, double index, double& top, double& row_height) {
    // Interpolates between the selectable rows on either side. Example: row 3 at top 100 with
    // height 40 and row 4 at top 140 with height 60 give index 3.5 the top 120 and the height 50.
    const auto [before, after, has_before, has_after] =
        bracket(list, [index](const Band& band) { return band.index <= index; });
    if (has_before && has_after) {
        const double part = (index - before.index) / (after.index - before.index);
        top = before.top + (after.top - before.top) * part;
        row_height = before.height + (after.height - before.height) * part;
    } else if (has_before || has_after) {
        const Band& only = has_before ? before : after;
        top = only.top + (index - only.index) * only.height;
        row_height = only.height;
    } else {
        return false;
    }
    return true;
}

double VListHighlight::index_at(const VList& list, double position) {
    // Inverse of position_of. Example: row 3 at top 100 and row 5 at top 180 (row 4 not
    // selectable) put position 140 at index 4.
    const auto [before, after, has_before, has_after] =
        bracket(list, [position](const Band& band) { return band.top <= position; });
    if (has_before && has_after) {
        return before.index +
               (after.index - before.index) * (position - before.top) / (after.top - before.top);
    }
    if (has_before || has_after) {
        const Band& only = has_before ? before : after;
        // A zero-height row gives no rate to extrapolate with, so its own index is returned.
        return only.height > 0 ? only.index + (position - only.top) / only.height : only.index;
    }
    return -1.0;
}

int VListHighlight::next_selectable(const VList& list, double position, bool forward) {
    int found = -1;
    for_each_selectable(list, [&](const Band& band) {
        // Forward takes the first selectable index above position; backward keeps the last one
        // below it.
        if (forward && band.index > position) {
            found = band.index;
            return false;
        }
        if (!forward && band.index < position) {
            found = band.index;
        }
        return true;
    });
    // With no such row the rounded position is the target, so glide settles where it is.
    return found == -1 ? rounded(position) : found;
}

int VListHighlight::nearest_selectable(const VList& list, double position) {
    int found = -1;
    double distance = 0.0;
    for_each_selectable(list, [&](const Band& band) {
        const double away = std::abs(band.index - position);
        if (found == -1 || away <= distance) {
            found = band.index;
            distance = away;
        }
        return true;
    });
    return found;
}

bool VListHighlight::on_key(VList& list, VListState& state, const KeyEvent& event) {
    // While a row is pressed, Up, Down and Enter do not move the highlight; they and all other
    // keys go on to the highlighted row and then the list.
    if (event.down && !state.pressed_row && on_key_down(list, state, event)) {
        return true;
    }
    if (!event.down) {
        // A held key glides fast; letting go settles on the next row.
        state.highlight_speed = std::clamp(state.highlight_speed, -kKeyStep, kKeyStep);
    }
    // Releases and unhandled presses reach the row under the rounded highlight position before the
    // list's skin children.
    if (state.highlight_position >= 0.0) {
        if (ListItem* row = list.item_at(rounded(state.highlight_position))) {
            if (row->on_key(event)) {
                return true;
            }
        }
    }
    return list.Node::on_key(event);
}

bool VListHighlight::on_key_down(VList& list, VListState& state, const KeyEvent& event) {
    double& position = state.highlight_position;
    double& speed = state.highlight_speed;
    switch (event.code) {
        case KeyCode::Up:
            // With no highlight yet it appears on the last visible row; with none visible the
            // position stays -1 and only the speed is set.
            if (position < 0.0) {
                position = list.visible_rows().second;
                speed = first_press_speed(position, -kKeyStep);
            } else if (position > 0.0) {
                speed -= kKeyStep;
            }
            list.make_dirty();
            return true;
        case KeyCode::Down:
            if (position < 0.0) {
                position = list.visible_rows().first;
                speed = first_press_speed(position, kKeyStep);
            } else if (position < list.count() - 1) {
                speed += kKeyStep;
            }
            list.make_dirty();
            return true;
        case KeyCode::Enter:
            if (position >= 0.0 && position < list.count()) {
                // During a glide the position may lie nearest a row that takes
                // no highlight: the choice goes to the nearest one that does.
                const int index = nearest_selectable(list, position);
                if (index != -1 && list.provider()) {
                    list.provider()->on_select(&list, index);
                }
            }
            return true;
        default:
            return false;
    }
}

void VListHighlight::glide(VList& list, VListState& state, double seconds) {
    double& position = state.highlight_position;
    double& speed = state.highlight_speed;
    double top = 0.0;
    double row_height = 0.0;
    // Speeds are in pixels per second; nothing moves without a placed highlight, a speed, or a
    // selectable row to measure from.
    if (position < 0.0 || speed == 0.0 || !list.position_of(position, top, row_height)) {
        return;
    }
    double new_top = top + speed * seconds;
    // A landing that has slowed to kLandingSpeed and sits exactly on a row stops there.
    if (std::abs(speed) == kLandingSpeed && position == std::floor(position)) {
        speed = 0.0;
        new_top = top;
    } else if (std::abs(speed) <= kFreeGlide) {
        const int target = list.next_selectable(position, speed > 0.0);
        double target_top = top;
        double target_height = 0.0;
        // If the target cannot be placed, target_top stays at top and the snap below stops the
        // glide.
        list.position_of(target, target_top, target_height);
        if (std::abs(target_top - top) <= kSnapDistance) {
            speed = 0.0;
            new_top = target_top;
        } else {
            // The constant deceleration v²/(2d) that stops exactly at the target: speed 200 with
            // the target 40 px ahead gives 500, so a 0.016 s tick leaves 192.
            const double deceleration = speed * speed / (2.0 * (target_top - top));
            if (speed > 0.0) {
                // Speed never drops below kLandingSpeed and the top never passes target_top, so
                // the highlight keeps moving until it reaches the row without overshooting it.
                speed = std::max(kLandingSpeed, speed - deceleration * seconds);
                new_top = std::min(target_top, top + speed * seconds);
            } else {
                speed = std::min(-kLandingSpeed, speed - deceleration * seconds);
                new_top = std::max(target_top, top + speed * seconds);
            }
        }
    }
    // Scrolling and the refill it triggers move the rows, so new_top is shifted by the same amount
    // to stay on the same content before it is turned back into an index.
    const double shift = centring(list, new_top, row_height);
    if (shift != 0.0) {
        state.scroll_position -= shift;
        VListRefill::grow_clamp(list, state);
        VListRefill::refill(list, state);
        new_top -= shift;
    }
    position = list.index_at(new_top);
    // A top outside the data's indices puts the highlight on the first or last visible row and
    // stops it.
    if (position < 0.0 || position >= list.count()) {
        const auto [first, last] = list.visible_rows();
        position = position < 0.0 ? first : last;
        speed = 0.0;
    }
    list.make_dirty();
}

double VListHighlight::centring(const VList& list, double new_top, double row_height) {
    // Reads the speed glide has just set, so the direction is this tick's.
    const double speed = list.highlight_speed();
    const int view_height = list.height - list.scroll_border_min - list.scroll_border_max;
    // Positive when the highlight's middle lies below the list's y plus half the view height.
    // Example: y 0, height 400, no borders: a row at top 260 of height 40 has its middle at 280,
    // giving 80, so while moving down the list scrolls up by 80.
    const double shift = (new_top + row_height / 2) - (list.y + view_height / 2.0);
    // No scroll while still, or while the highlight moves toward that middle line from the side it
    // is on.
    if (speed == 0.0 || (speed > 0.0 && shift < 0.0) || (speed < 0.0 && shift > 0.0)) {
        return 0.0;
    }
    // An end of the data shows when its first (last) selectable row is among
    // the visible ones: a row made but lying wholly in a border band is not,
    // and the highlight gliding onto it scrolls it into view.
    const auto [extent_top, extent_bottom] = list.visible_extent();
    const auto [first_shown, last_shown] = list.visible_rows();
    const auto [first_made, last_made] = selectable_ends(list);
    // Once the last data row is visible and ends within the bottom border, the list stops
    // scrolling and the highlight moves on alone toward the end; the next check does the same for
    // the top.
    if (speed > 0.0 && list.end_reached() && last_shown == last_made &&
        extent_bottom <= list.y + list.height - list.scroll_border_max) {
        return 0.0;
    }
    if (speed < 0.0 && list.top_reached() && first_shown == first_made &&
        extent_top >= list.y + list.scroll_border_min) {
        return 0.0;
    }
    return shift;
}

void VListHighlight::draw(const VList& list, const Canvas& canvas, Point origin) {
    double top = 0.0;
    double row_height = 0.0;
    // Nothing is drawn without a picture, a placed highlight or a selectable row to place it by.
    if (list.highlight == Picture() || list.highlight_position() < 0.0 ||
        !list.position_of(list.highlight_position(), top, row_height)) {
        return;
    }
    static const CopyOp plain;
    // Without the list's own pixel op the picture is copied plainly.
    const PixelOp& op = list.highlight_op ? *list.highlight_op : static_cast<const PixelOp&>(plain);
    // top is in root coordinates, so list.y is taken off to draw relative to origin; the picture
    // spans the list's width and its height is truncated to whole pixels.
    list.highlight.draw(canvas, origin + Point{0, static_cast<int>(top) - list.y},
                        Size{list.width, static_cast<int>(row_height)}, op);
}

}  // namespace skin
