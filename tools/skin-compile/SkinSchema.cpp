#include "SkinSchema.h"

#include <array>

#include "framework/foundation/animation/VisibilityAnimation.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/LayoutMode.h"

namespace skin_schema {

namespace {

using T = ValueType;
using K = Keyword;

// Every key a node kind reads from its record. One row a key; a key read by
// several kinds must have one type for all of them.
constexpr Attribute attributes[] = {
    // Every node.
    {"id", T::string},
    {"type", T::string, K::kind},
    {"anchor_x", T::string, K::layout_mode},
    {"anchor_y", T::string, K::layout_mode},
    {"border_min", T::point},
    {"design_size", T::point},
    {"border_max", T::point},
    {"cache", T::integer},
    {"cache_alpha", T::integer},
    {"visibility_animation", T::string, K::transition},
    // Every element.
    {"outside_color", T::color},
    // Element kinds.
    {"font", T::font},
    {"color", T::color},
    {"picture", T::picture},
    {"halign", T::string, K::horizontal_alignment},
    {"valign", T::string, K::vertical_alignment},
    {"bind_key", T::string, K::key_name},
    // text, edit and label_edit.
    {"text", T::string},
    {"grow", T::integer},
    {"grow_min", T::integer},
    {"wrap", T::integer},
    {"ellipsis", T::integer},
    {"background_color", T::color},
    // richtext (it also reads "text", "grow" and "wrap" above).
    {"fit_height", T::integer},
    // Basic kinds: image, htable/vtable, button, multinode. "color",
    // "bind_key", "text" and "grow" are above.
    {"src", T::picture},
    {"mask", T::picture},
    {"alpha", T::integer},
    {"save_aspect_ratio", T::integer},
    {"table_ratio", T::integer},
    // A decimal number written as a string, "0.5": seconds.
    {"delay", T::string},
    {"movie", T::integer},
    // vlist ("grow" is above).
    {"scroll_border_min", T::point},
    {"scroll_border_max", T::point},
    {"locked", T::integer},
    {"highlight", T::picture},
    {"highlight_alpha", T::integer},
};

// The kinds the programs register with the node factory.
constexpr std::array<std::string_view, 16> kinds = {
    "node",  "text",      "color",    "image",      "edit", "htable",   "vtable",    "button",
    "vlist", "multinode", "progress", "label_edit", "clip", "richtext", "icon_page", "icon",
};

}  // namespace

const Attribute* find_attribute(std::string_view name) {
    for (const Attribute& attribute : attributes) {
        if (attribute.name == name)
            return &attribute;
    }
    return nullptr;
}

bool keyword_known(Keyword keyword, std::string_view text) {
    LayoutMode mode{};
    HorizontalAlignment horizontal{};
    VerticalAlignment vertical{};
    KeyCode key{};
    switch (keyword) {
        case Keyword::none:
            return true;
        case Keyword::layout_mode:
            return parse_layout_mode(text, mode);
        case Keyword::horizontal_alignment:
            return parse_horizontal_alignment(text, horizontal);
        case Keyword::vertical_alignment:
            return parse_vertical_alignment(text, vertical);
        case Keyword::key_name:
            return parse_key_name(text, key);
        case Keyword::kind:
            for (const std::string_view kind : kinds) {
                if (kind == text)
                    return true;
            }
            return false;
        case Keyword::transition:
            return parse_visibility_animation(text) != nullptr;
    }
    return false;
}

}  // namespace skin_schema
