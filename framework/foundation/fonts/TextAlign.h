#pragma once

namespace foundation {

// Where a line of text sits in its rectangle. The values are those of the
// skins' "halign" and "valign" keywords.
enum class HAlign : int {
    left = 0,
    center = 1,
    right = 2,
    justify = 3,  // a single line has nothing to spread: drawn as left
};

enum class VAlign : int {
    top = 0,
    vcenter = 1,
    bottom = 2,
};

// What happens to a line too long for its rectangle: cut at the edge, or
// shortened at the end with an ellipsis so that it fits.
enum class TextEllipsis : bool {
    none = false,
    end = true,
};

// The base direction a line is read in. Lines are read left to right; a
// piece of a right-to-left sentence drawn on its own (a word of a rich text)
// is read right to left, so that the punctuation at its ends stands where
// the sentence puts it.
enum class TextDirection : bool {
    left_to_right = false,
    right_to_left = true,
};

}  // namespace foundation
