#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/platform/display/Surface.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/ElementKind.h"
#include "shell/PanemoNamespace.h"
#include "shell/icons/SystemIcon.h"
#include "tests/framework/skin/SkinBuilder.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace panemo {

namespace icon_test {

// A wide text as a trace line.
inline std::string narrow(WStringView text) {
    return platform::utf16_to_utf8(text);
}

inline const ElementKind kShellIconKinds[] = {
    {{u"icon", {}}, make_element<SystemIcon>},
};

// A skin node of a type and an id.
inline SkinNode typed_node(SkinBuilder& skin, const std::u16string& type,
                           const std::u16string& id) {
    SkinNode node;
    node.strings = {{u"type", string_index(skin, type)}, {u"id", string_index(skin, id)}};
    return node;
}

// An icon section's tree: a button holding the children every icon binds,
// then the kind's own. The delete child is the 16 x 16 square at the top
// right.
inline SkinNode icon_section(SkinBuilder& skin, std::vector<SkinNode> extra) {
    SkinNode indicator = typed_node(skin, u"node", u"indicator");
    indicator.children = {typed_node(skin, u"text", u"text")};
    SkinNode remove = typed_node(skin, u"button", u"delete");
    remove.strings.push_back({u"anchor_x", string_index(skin, u"MAX_SIDE")});
    remove.strings.push_back({u"anchor_y", string_index(skin, u"MIN_SIDE")});
    remove.points = {{u"design_size", {16, 16}}};
    SkinNode button = typed_node(skin, u"button", u"btnIcon");
    button.children = {typed_node(skin, u"text", u"text"),
                       typed_node(skin, u"image", u"image"),
                       typed_node(skin, u"image", u"bad_image"),
                       remove,
                       indicator,
                       typed_node(skin, u"node", u"bottom_node")};
    for (SkinNode& node : extra) {
        button.children.push_back(std::move(node));
    }
    SkinNode root;
    root.children = {button};
    return root;
}

// Removes every node of that id from the tree.
inline void remove_child(SkinNode& node, uint16_t id) {
    std::erase_if(node.children, [id](const SkinNode& child) {
        return std::find(child.strings.begin(), child.strings.end(),
                         std::pair<std::u16string, uint16_t>{u"id", id}) != child.strings.end();
    });
    for (SkinNode& child : node.children) {
        remove_child(child, id);
    }
}

// Writes the skin beside the device's others under that name and loads it.
inline void load_skin(const TempDevice& device, SkinBuilder& skin, Properties& properties,
                      const std::string& name) {
    device.write_file("Skins/" + name + ".skin", skin.build());
    ASSERT_TRUE(properties.load_skin(u"\\Skins\\" + platform::utf8_to_utf16(name) + u".skin",
                                     ScreenInfo{}));
}

// The lines of the device's journal without their time stamps.
inline std::vector<std::string> journal_lines(const TempDevice& device) {
    std::vector<std::string> lines;
    std::ifstream in(device.root() / "journal.log");
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
    }
    return lines;
}

// Icons built from a small skin of the test's own, in a fresh device, with
// the toolkit's kinds and the system icon registered. Each icon section is
// a 64 x 64 cell (see icon_section).
class IconSkinTest : public ::testing::Test {
protected:
    uint16_t str(const std::u16string& text) { return string_index(skin, text); }

    SkinNode typed(const std::u16string& type, const std::u16string& id) {
        return typed_node(skin, type, id);
    }

    // The section of an icon kind with extra children under its button,
    // without the child `omit` when one is named.
    void add_icon_section(const std::u16string& section, std::vector<SkinNode> extra = {},
                          const std::u16string& omit = u"") {
        SkinNode root = icon_section(skin, std::move(extra));
        if (!omit.empty()) {
            remove_child(root, str(omit));
        }
        skin.sections.push_back({section, root});
    }

    // A picture beside the skin and the skin's reference to it under key.
    SkinNode::PictureEntry picture(const std::u16string& key, const std::u16string& name,
                                   const platform::Surface& pixels) {
        device.write_file("Skins/" + narrow(name) + ".bmp", bmp_file_bytes(pixels));
        auto at = std::find(skin.picture_names.begin(), skin.picture_names.end(), name);
        if (at == skin.picture_names.end()) {
            at = skin.picture_names.insert(at, name);
        }
        const auto index = static_cast<uint8_t>(at - skin.picture_names.begin());
        const auto width = static_cast<uint16_t>(pixels.width);
        const auto height = static_cast<uint16_t>(pixels.height);
        return {key, {0, 0, 0, 0, width, height, width, height}, index, 0};
    }
    // The same for a square of one colour.
    SkinNode::PictureEntry picture(const std::u16string& key, const std::u16string& name,
                                   uint16_t colour, int side = 8) {
        auto surface = platform::create_surface(side, side);
        for (int y = 0; y < side; ++y) {
            std::fill(surface->row(y), surface->row(y) + side, colour);
        }
        return picture(key, name, *surface);
    }

    // The node of that id in a section's tree; null when there is none.
    static SkinNode* find_node(SkinNode& node, uint16_t id) {
        for (SkinNode& child : node.children) {
            if (std::find(child.strings.begin(), child.strings.end(),
                          std::pair<std::u16string, uint16_t>{u"id", id}) != child.strings.end()) {
                return &child;
            }
            if (SkinNode* found = find_node(child, id)) {
                return found;
            }
        }
        return nullptr;
    }

    void load() { load_skin(device, skin, properties, "Icons"); }

    TempDevice device;
    BuiltinKinds kinds;
    KindRegistration shell_kinds{kShellIconKinds};
    SkinBuilder skin;
    Properties properties;
};

}  // namespace icon_test

}  // namespace panemo
