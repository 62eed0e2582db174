#pragma once

#include <array>
#include <cstddef>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// The type of a skin key's value: the attribute table of a record that holds
// it, in the order of the file's tables (skin_bytes::Table).
enum class SkinValueType { integer, font, point, string, picture, color };

// The list a string key's value is a keyword of; none for free text.
enum class SkinKeyword {
    none,
    layout_mode,           // anchor_x, anchor_y: LayoutMode
    horizontal_alignment,  // HorizontalAlignment
    vertical_alignment,    // VerticalAlignment
    key_name,              // the framework's key names
    kind,                  // a kind's name, as "type" gives it
    transition,            // a show/hide transition
};

// One key that a node's load reads from a skin record. Node and each kind
// declare the keys they read as constants beside their class (a nested
// struct Keys, its list Keys::all) and their load reads through those
// constants; the skin compiler builds its schema from the same lists.
struct SkinKey {
    WStringView name;
    SkinValueType type;
    SkinKeyword keyword{SkinKeyword::none};
};

// The keys of a kind that reads its base kind's keys and its own:
// join_keys(Text::Keys::all, std::array{background_color}).
template <size_t N, size_t M>
constexpr std::array<SkinKey, N + M> join_keys(const std::array<SkinKey, N>& first,
                                               const std::array<SkinKey, M>& second) {
    std::array<SkinKey, N + M> joined{};
    for (size_t i = 0; i < N; ++i) {
        joined[i] = first[i];
    }
    for (size_t i = 0; i < M; ++i) {
        joined[N + i] = second[i];
    }
    return joined;
}

}  // namespace skin
