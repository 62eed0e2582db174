#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/DemandingMessages.h"

namespace skin {
class Properties;
class VList;
}  // namespace skin

namespace pellow {

class Chat;
class ChatStore;
class SMSItem;

// The conversation screen's rows, made and filled ahead after a
// conversation opens, so that flinging through it first makes and grows
// nothing in a frame: as many rows as the shortest messages stack up in the
// list, the rows it shows and keeps among them, each filled once with every
// message that asks the most of a row (see DemandingMessages), which loads
// those smileys' pictures and leaves every rich text the room the largest
// of them needed; and every character of the conversation rendered in the
// rows' fonts. The work goes in steps, one a frame, each ending by a
// deadline, so that opening a long conversation shows no stall. The rows go
// to the list as it asks for rows it has not kept.
class PreparedRows {
public:
    using Deadline = DemandingMessages::Deadline;

    PreparedRows();
    ~PreparedRows();
    PreparedRows(const PreparedRows&) = delete;
    PreparedRows& operator=(const PreparedRows&) = delete;

    // Starts over for a conversation of `count` messages (loaded); the rows
    // prepared before are filled again.
    void start(ChatStore& store, size_t count);
    // Works on the preparation up to the deadline, for the conversation and
    // its list, which shows its first rows; true when done.
    bool step(Properties& properties, ChatStore& store, Chat& chat, VList& list, Deadline deadline);
    // Whether nothing is left to do (also before any start).
    bool done() const { return stage_ == Stage::done; }
    // A prepared row, or null when none is left.
    std::unique_ptr<SMSItem> take();
    // Drops the rows (the skin they were made from is gone) and stops.
    void clear();

    size_t size() const { return ready_.size(); }

private:
    enum class Stage { messages, rows, done };

    // Takes the rows the list kept aside into the rows to fill (or the
    // ready ones, when filled for this start already), and the next row to
    // fill, made when more are wanted; false when none is left to fill.
    bool next_row(Properties& properties, ChatStore& store, Chat& chat, VList& list);
    // Renders the characters' glyphs in the row's fonts, some at a time;
    // false when the deadline passed first.
    bool prepare_glyphs(const SMSItem& row, Deadline deadline);
    // Fills the rows the list shows, each within one step and bound again
    // to its message before the step ends; false when the deadline passed
    // first.
    bool fill_shown_rows(VList& list, size_t count, Deadline deadline);
    // Binds the row to message `index` (when it is one), lays it out as the
    // list would and draws it off screen; returns its height.
    int fill(SMSItem& row, VList& list, size_t count, int index);

    Stage stage_{Stage::done};
    DemandingMessages demands_;
    // Glyphs rendered so far, of the text characters and then the labels'.
    size_t glyphs_done_{0};
    // The rows the list may take, those still to fill, and the one being
    // filled, up to picked message filling_next_.
    std::vector<std::unique_ptr<SMSItem>> ready_;
    std::vector<std::unique_ptr<SMSItem>> pending_;
    std::unique_ptr<SMSItem> filling_;
    size_t filling_next_{0};
    // How many rows the list needs; 0 until the lowest row was measured.
    size_t wanted_{0};
    // Which start the rows were filled for: a row filled for this one holds
    // it (see SMSItem::prepared_round).
    int round_{0};
    RenderSurface surface_;
    Size surface_size_{0, 0};
};

}  // namespace pellow
