#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/PanemoNamespace.h"
#include "shell/pages/MultiIcon.h"
#include "tests/framework/skin/SkinBuilder.h"

namespace panemo {

// The icon pages' skin for their tests and benchmark: a screen whose child
// "page" (kind "icon_page") stands `top` pixels below the screen's top with
// a band of `band` pixels under it, holding the bottom panel and the ten
// dots (each with its "MultiIcon" states and its "text"). Panel and dots sit
// in the band, so that a drawing of the rows above it shows the icons alone.
namespace icon_pages_skin {

// Leaves out a child or gives it a plain node's kind, by its path ("dot3",
// "dot3/text").
struct Variant {
    std::u16string missing;
    std::u16string plain;
};

// "dot3", "Case3": a name and a digit.
inline std::u16string numbered(const std::u16string& name, size_t digit) {
    return name + static_cast<char16_t>(u'0' + digit);
}

inline SkinNode node(SkinWriter& skin, const std::u16string& kind, const std::u16string& id,
                     std::vector<SkinNode> children = {}) {
    SkinNode made;
    made.strings = {{u"type", string_index(skin, kind)}, {u"id", string_index(skin, id)}};
    made.children = std::move(children);
    return made;
}

inline SkinNode in_band(SkinWriter& skin, SkinNode made, int16_t height, int16_t band) {
    made.strings.push_back({u"anchor_y", string_index(skin, u"MAX_SIDE")});
    made.points = {{u"design_size", {0, height}},
                   {u"border_max", {0, static_cast<int16_t>(-band)}}};
    return made;
}

inline SkinNode screen(SkinWriter& skin, int16_t top, int16_t band, const Variant& variant = {}) {
    const auto kind = [&](const std::u16string& path, const std::u16string& wanted) {
        return variant.plain == path ? std::u16string(u"node") : wanted;
    };
    std::vector<SkinNode> children;
    if (variant.missing != u"bottom_panel") {
        children.push_back(in_band(skin, node(skin, u"node", u"bottom_panel"), band, band));
    }
    for (size_t i = 0; i < MultiIcon::kMaxPages; ++i) {
        const std::u16string id = numbered(u"dot", i);
        if (variant.missing == id) {
            continue;
        }
        std::vector<SkinNode> parts;
        if (variant.missing != id + u"/MultiIcon") {
            parts.push_back(node(skin, kind(id + u"/MultiIcon", u"multinode"), u"MultiIcon",
                                 {node(skin, u"node", u"off"), node(skin, u"node", u"on")}));
        }
        if (variant.missing != id + u"/text") {
            parts.push_back(node(skin, kind(id + u"/text", u"text"), u"text"));
        }
        children.push_back(in_band(skin, node(skin, u"node", id, std::move(parts)), 12, band));
    }
    SkinNode page = node(skin, u"icon_page", u"page", std::move(children));
    page.points = {{u"border_min", {0, top}}, {u"border_max", {0, band}}};
    return node(skin, u"node", u"screen", {page});
}

}  // namespace icon_pages_skin

}  // namespace panemo
