#pragma once

#include <algorithm>
#include <cstddef>

#include "framework/skin/SkinNamespace.h"

namespace skin {

struct RichTextRun;

// The room a rich text that keeps its fragments holds in every text run: as
// much as the largest run it has laid out needed (its text, its fragments
// and the longest piece of text a fragment took). Runs of one kind are taken
// again in any order, so a run that only ever held short texts would
// otherwise grow the first time it meets a long one; with the room evened
// out over all runs once, filling a row again with any content no larger
// than what it showed before allocates nothing.
class RichTextRoom {
public:
    // Takes note of a laid out run and the fragments it used; true when it
    // needed more than any run before it.
    bool note(const RichTextRun& run, size_t fragments, size_t longest_piece);
    // Gives a run the room noted: its text, advances and node lists reserved,
    // and spare fragments (empty, ready to take a piece) up to the most
    // fragments a run used.
    void fit(RichTextRun& run) const;

    // fit for a text run when asked; returns the nodes the run holds (its
    // own and its spare fragments).
    size_t hold(RichTextRun& run, bool fit_text) const;

    size_t fragments() const { return fragments_; }

    // At least size in each list, grown as push_back grows it, so that
    // taking note of one node more at a time does not move it every time.
    template <typename... Lists>
    static void reserve(size_t size, Lists&... lists) {
        (reserve_one(lists, size), ...);
    }

private:
    template <typename List>
    static void reserve_one(List& list, size_t size) {
        if (list.capacity() < size) {
            list.reserve(std::max(size, 2 * list.capacity()));
        }
    }

    size_t text_{0};
    size_t fragments_{0};
    size_t piece_{0};
};

}  // namespace skin
