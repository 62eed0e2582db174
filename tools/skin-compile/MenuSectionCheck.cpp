/*
 * Finds menu sections that lack their row sections. For each section in source order,
 * find_menu_nodes walks the section's whole node tree looking for a node with the id "panel" and a
 * node that has both the id and the type "vlist". Only a section holding both must have its
 * Element and ElementDisabled sections, and the first one missing is reported.
 */
#include "MenuSectionCheck.h"

#include <algorithm>

namespace menu_section_check {

namespace {

const std::u16string* string_value(const SkinWriter& skin, const SkinNode& node,
                                   std::u16string_view key) {
    // A node's string attributes are pairs of a name and an index into skin.string_values. An
    // index past the end counts as an absent value, not an error.
    for (const auto& [name, index] : node.strings) {
        if (name == key && index < skin.string_values.size()) {
            return &skin.string_values[index];
        }
    }
    return nullptr;
}

bool has_id(const SkinWriter& skin, const SkinNode& node, std::u16string_view id) {
    const std::u16string* value = string_value(skin, node, u"id");
    return value && *value == id;
}

// Whether the tree holds the two nodes every menu popup binds.
void find_menu_nodes(const SkinWriter& skin, const SkinNode& node, bool& panel, bool& list) {
    // The flags only ever turn from false to true, so they accumulate across the whole recursive
    // walk of a section.
    panel = panel || has_id(skin, node, u"panel");
    const std::u16string* type = string_value(skin, node, u"type");
    // The id and the type must be on the same node. An id of "vlist" on a node of another type
    // does not count.
    list = list || (has_id(skin, node, u"vlist") && type && *type == u"vlist");
    for (const SkinNode& child : node.children) {
        find_menu_nodes(skin, child, panel, list);
    }
}

bool has_section(const SkinWriter& skin, const std::u16string& name) {
    return std::any_of(skin.sections.begin(), skin.sections.end(),
                       [&](const auto& section) { return section.first == name; });
}

}  // namespace

bool find_missing(const SkinWriter& skin, Missing& out) {
    for (const auto& [name, node] : skin.sections) {
        bool panel = false;
        bool list = false;
        find_menu_nodes(skin, node, panel, list);
        if (!panel || !list) {
            continue;
        }
        // For a menu "Options", "OptionsElement" is checked before "OptionsElementDisabled", so
        // when both are missing only the first is reported.
        for (const std::u16string& row : {name + u"Element", name + u"ElementDisabled"}) {
            if (!has_section(skin, row)) {
                out = {name, row};
                return true;
            }
        }
    }
    return false;
}

}  // namespace menu_section_check
