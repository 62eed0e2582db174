/*
 * Prepares the rows of one conversation's message list ahead of display, in steps bound by a
 * deadline. start resets the state and sends earlier rows back to be filled again. Each step first
 * lets demands_ pick messages and gather their characters, then renders those glyphs, draws the
 * picked messages into rows on an offscreen surface and moves finished rows to ready_. Last, it
 * redraws rows the list already shows. round_ marks which rows were filled since the last start;
 * take hands out ready rows.
 */
#include "sms/conversations/PreparedRows.h"

#include <algorithm>
#include <cmath>

#include "framework/skin/elements/vlist/VList.h"
#include "sms/conversations/Chat.h"
#include "sms/conversations/SMSItem.h"
#include "sms/store/ChatStore.h"

namespace pellow {

namespace {

using Clock = std::chrono::steady_clock;

// Characters whose glyphs are rendered between two looks at the clock.
constexpr size_t kGlyphRun = 8;

bool passed(PreparedRows::Deadline deadline) {
    return Clock::now() >= deadline;
}

}  // namespace

PreparedRows::PreparedRows() = default;
PreparedRows::~PreparedRows() = default;

// An empty conversation is done at once. Old rows, the half-filled one included, move to pending_
// instead of being freed. Incrementing round_ makes every earlier stamp stale, and wanted_ at 0
// lets the next first fill set the row target.
void PreparedRows::start(ChatStore& store, size_t count) {
    stage_ = count > 0 ? Stage::messages : Stage::done;
    demands_.start(store.smileys(), count);
    glyphs_done_ = 0;
    // Rows filled for another conversation, or for this one before it
    // changed, are filled again.
    for (std::unique_ptr<SMSItem>& row : ready_) {
        pending_.push_back(std::move(row));
    }
    ready_.clear();
    if (filling_) {
        pending_.push_back(std::move(filling_));
    }
    wanted_ = 0;
    ++round_;
}

// Returns true only when done. false means the deadline passed or the demands are unfinished, and
// the caller steps again. When nothing is picked, the rows stage is skipped.
bool PreparedRows::step(Properties& properties, ChatStore& store, Chat& chat, VList& list,
                        Deadline deadline) {
    const size_t count = chat.messages().size();
    if (stage_ == Stage::messages) {
        if (!demands_.step(chat.messages(), store.smileys(), deadline)) {
            return false;
        }
        stage_ = demands_.picked().empty() ? Stage::done : Stage::rows;
        if (passed(deadline)) {
            return false;
        }
    }
    if (stage_ != Stage::rows) {
        return true;
    }
    const std::vector<int>& picked = demands_.picked();
    while (next_row(properties, store, chat, list)) {
        if (!prepare_glyphs(*filling_, deadline)) {
            return false;
        }
        if (filling_next_ < picked.size()) {
            // For example, a 480-high viewport whose shortest message is 60 high wants 480/60 + 2
            // = 10 rows, capped at VList::kSpareRoom.
            const int height = fill(*filling_, list, count, picked[filling_next_]);
            // The shortest message comes first: as many rows as it stacks
            // up in the list, and two for the rows cut at either edge,
            // within the list's bound of kept rows.
            if (filling_next_++ == 0 && wanted_ == 0) {
                wanted_ = std::min(
                    static_cast<size_t>(std::ceil(list.viewport_height() / std::max(height, 1))) +
                        2,
                    VList::kSpareRoom);
            }
        }
        if (filling_next_ >= picked.size()) {
            // A row that drew every picked message is stamped with this round and unbound (index
            // -1).
            filling_->index = -1;
            filling_->prepared_round = round_;
            ready_.push_back(std::move(filling_));
        }
        if (passed(deadline)) {
            return false;
        }
    }
    if (!fill_shown_rows(list, count, deadline)) {
        return false;
    }
    stage_ = Stage::done;
    return true;
}

bool PreparedRows::next_row(Properties& properties, ChatStore& store, Chat& chat, VList& list) {
    // Rows the list hands back are reclaimed first: those stamped this round count as ready,
    // others go back to pending. A half-filled row then continues; otherwise a pending row is
    // reused, or a new one is made while the shown plus ready rows are below wanted_ (no limit
    // while it is 0).
    while (std::unique_ptr<SMSItem> kept = list.reuse_row<SMSItem>()) {
        kept->set_chat(chat);
        (kept->prepared_round == round_ ? ready_ : pending_).push_back(std::move(kept));
    }
    if (filling_) {
        return true;
    }
    if (!pending_.empty()) {
        filling_ = std::move(pending_.back());
        pending_.pop_back();
    } else if (wanted_ == 0 || list.rows().size() + ready_.size() < wanted_) {
        filling_ = std::make_unique<SMSItem>(properties, store, chat);
    } else {
        return false;
    }
    filling_->set_chat(chat);
    filling_next_ = 0;
    return true;
}

bool PreparedRows::prepare_glyphs(const SMSItem& row, Deadline deadline) {
    // glyphs_done_ is one position across text, labels and words in that order, so a step cut
    // short resumes where it stopped. With text 10, labels 5 and words 20, position 12 is
    // labels[2]. start alone resets it, so the glyphs are rendered once per round, through
    // whichever row is filling.
    const WString& text = demands_.text_characters();
    const WString& labels = demands_.label_characters();
    const WString& words = demands_.text_words();
    const size_t total = text.size() + labels.size() + words.size();
    while (glyphs_done_ < total) {
        const bool in_text = glyphs_done_ < text.size();
        const bool in_words = !in_text && glyphs_done_ >= text.size() + labels.size();
        const WStringView characters = in_text ? text : in_words ? words : labels;
        const size_t at = in_text    ? glyphs_done_
                          : in_words ? glyphs_done_ - text.size() - labels.size()
                                     : glyphs_done_ - text.size();
        size_t end = std::min(characters.size(), at + kGlyphRun);
        if (in_words) {
            // Whole words, so that each is shaped in its own context.
            end = std::min(characters.size(), characters.find(u' ', at) + 1);
        } else if (end < characters.size() && characters[end - 1] >= 0xD800 &&
                   characters[end - 1] < 0xDC00) {
            // A character of two code units is rendered whole.
            ++end;
        }
        const WStringView run = characters.substr(at, end - at);
        row.prepare_glyphs(in_text || in_words ? run : WStringView(),
                           in_text || in_words ? WStringView() : run);
        glyphs_done_ += end - at;
        if (passed(deadline)) {
            return glyphs_done_ == total;
        }
    }
    return true;
}

bool PreparedRows::fill_shown_rows(VList& list, size_t count, Deadline deadline) {
    // Shown rows bound to a message and stamped in an older round draw every picked message, are
    // stamped, and then get their own message back.
    for (const VList::Row& shown : list.rows()) {
        auto* row = dynamic_cast<SMSItem*>(shown.node.get());
        if (!row || row->prepared_round == round_ || row->index < 0) {
            continue;
        }
        // A row held under the finger waits for the next step.
        if (row == list.pressed_row()) {
            return false;
        }
        const int index = row->index;
        for (const int message : demands_.picked()) {
            fill(*row, list, count, message);
        }
        row->prepared_round = round_;
        // Its own message again, laid out as the list lays it out.
        list.refresh_item(index);
        if (passed(deadline)) {
            return false;
        }
    }
    return true;
}

int PreparedRows::fill(SMSItem& row, VList& list, size_t count, int index) {
    // An index outside the conversation leaves the row alone and returns its current height. The
    // surface only grows: 240x60 then 240x80 recreates it at 240x80, and a later 240x50 reuses it.
    if (index < 0 || static_cast<size_t>(index) >= count) {
        return row.height;
    }
    row.bind(&list, index, false);
    row.set_x(0, list.width);
    row.set_y(0, row.height_range().preferred);
    const Size size{std::max(list.width, 1), std::max(row.height, 1)};
    if (size.width > surface_size_.width || size.height > surface_size_.height) {
        surface_size_ = Size{std::max(size.width, surface_size_.width),
                             std::max(size.height, surface_size_.height)};
        surface_.recreate(surface_size_);
    }
    row.draw(surface_, Point{0, 0});
    return row.height;
}

// Ready rows are handed out from the back; the result is null when none is ready.
std::unique_ptr<SMSItem> PreparedRows::take() {
    if (ready_.empty()) {
        return nullptr;
    }
    std::unique_ptr<SMSItem> row = std::move(ready_.back());
    ready_.pop_back();
    return row;
}

// round_ and the glyph position stay as they are; only the rows go.
void PreparedRows::clear() {
    ready_.clear();
    pending_.clear();
    filling_.reset();
    stage_ = Stage::done;
}

}  // namespace pellow
