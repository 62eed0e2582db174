#pragma once

#include <map>
#include <vector>

#include "framework/foundation/drawing/Picture.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// One way of writing a smiley: the text it replaces and the bitmap that
// shows it. The bitmap holds the smiley's frames side by side, each a square
// as high as the bitmap; the mask weighs each pixel against what lies below.
struct SmileyEntry {
    WString alias;
    // The bitmap's name in the smileys' folder, without ".bmp".
    WString file;
    Picture image;
    Picture mask;
    // The pictures are read on first use, then kept for the rest of the run.
    bool loaded{false};
};

// The pairs of a names file: a bitmap's name and its aliases, separated by
// blanks.
using SmileyNames = std::map<WString, WString>;

// The smileys the message texts may contain, from "names.txt" in the
// program's "smiles" folder: each line names a bitmap and, after it, the
// aliases that stand for it, separated by single blanks. The bitmaps lie in
// "smiles/bin/", each mask beside its bitmap with "_mask" added to the name.
class SmileyTable {
public:
    // Reads "%app_path%/smiles/names.txt"; without that file the table is empty.
    SmileyTable();
    // The table of the pairs of a names file: bitmap name to aliases. The
    // entries follow the names in code unit order, and each name's aliases in
    // their order; an empty piece between two blanks is an alias that never
    // matches. The bitmaps are read from bitmap_folder (none without one).
    explicit SmileyTable(const SmileyNames& names, WStringView bitmap_folder = WStringView());

    // The entry whose alias is written at position, or -1. When several fit,
    // the first in the table wins, not the longest. Nothing matches where
    // fewer than two characters are left.
    int match(WStringView text, size_t position) const;

    // The entry's bitmap and mask, read on first use; the default picture
    // when the file is missing.
    const Picture& image(int entry);
    const Picture& mask(int entry);

    const std::vector<SmileyEntry>& entries() const { return entries_; }
    // Each character that starts an alias, once, in order of first appearance.
    const WString& first_characters() const { return first_characters_; }

private:
    void load_pictures(SmileyEntry& entry) const;

    std::vector<SmileyEntry> entries_;
    WString first_characters_;
    // Where the bitmaps are, with a trailing separator; empty for none.
    WString bitmap_folder_;
};

}  // namespace pellow
