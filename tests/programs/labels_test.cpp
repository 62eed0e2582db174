// Every label a program's skins give (a button's caption, a text node's
// text from the language), in each skin and language, upright and turned,
// fits where the skin puts it: none is cut to an ellipsis where a shorter
// wording or a wider place would show it whole, and none drawn on a framed
// picture (a button's) runs over the frame, which a text node as wide as its
// picture allows. Menu rows are laid out at the width of the menu's list;
// labels the programs give menu rows from the language are checked in the
// rows they go into.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/fonts/TextPainter.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/tree/Binding.h"
#include "tests/programs/ProgramSkins.h"

namespace program_skins {

namespace {

// A label the program puts into a menu row of its skin: the row's section
// and the language key of its text.
struct RowLabel {
    const char* program;
    const char16_t* row;
    const char16_t* key;
};

const RowLabel kRowLabels[] = {
    {"Pellow", u"MenuElementRed", u"ReallyDeleteChat"},
};

// How far, in skin units, a label's letters keep from the sides of the
// framed picture under it: the frame's line (up to two units) and a
// unit of air.
constexpr int kFrameClearance = 3;

// The framed picture a text is drawn on: a visible image before it among its
// siblings, behind the text's rectangle, whose nine parts keep its sides
// (the sides are its frame). Null when there is none.
const Image* framed_picture_under(const Text& text) {
    const Image* under = nullptr;
    if (!text.parent) {
        return under;
    }
    for (const auto& sibling : text.parent->children) {
        if (sibling.get() == &text) {
            break;
        }
        const auto* image = dynamic_cast<const Image*>(sibling.get());
        if (image && image->effectively_visible() &&
            image->picture.p1().x > image->picture.p0().x &&
            image->picture.p3().x > image->picture.p2().x && image->x < text.x + text.width &&
            text.x < image->x + image->width && image->y < text.y + text.height &&
            text.y < image->y + image->height) {
            under = image;
        }
    }
    return under;
}

class Labels : public ProgramSkins {
protected:
    // The width of the menu's list, where menu rows are laid out.
    int menu_width() {
        Node menu;
        if (!menu.load_from_skin(properties(), u"Menu")) {
            return screen_size().width;
        }
        menu.place(screen_size().width, screen_size().height);
        const Node* list = menu.find_child(u"vlist");
        return list ? list->width : screen_size().width;
    }

    // The labels of the node and its descendants that do not fit, as
    // "where: text (needed > room)", or that run over the frame of the
    // picture they are drawn on, as "where: text (letters from .. to, the
    // frame's inside from .. to)".
    void collect_cut(const Node& node, const std::string& at, std::vector<std::string>& cut) {
        if (!node.effectively_visible()) {
            return;
        }
        const auto* text = dynamic_cast<const Text*>(&node);
        if (text && text->ellipsis && !text->wrap && !text->text.empty()) {
            const std::string label = at + "/" + platform::utf16_to_utf8(node.id) + ": " +
                                      platform::utf16_to_utf8(text->text);
            const int needed = text->font.measure(text->text, -1, nullptr).width;
            const Image* picture = framed_picture_under(*text);
            if (needed > text->width) {
                cut.push_back(label + " (" + std::to_string(needed) + " > " +
                              std::to_string(text->width) + ")");
            } else if (picture) {
                const int clearance = kFrameClearance << properties().scale_shift();
                const int left = text->x + aligned_x(text->halign, text->width, needed);
                const int inside_left = picture->x + clearance;
                const int inside_right = picture->x + picture->width - clearance;
                if (left < inside_left || left + needed > inside_right) {
                    cut.push_back(label + " (letters from " + std::to_string(left) + " to " +
                                  std::to_string(left + needed) + ", the frame's inside from " +
                                  std::to_string(inside_left) + " to " +
                                  std::to_string(inside_right) + ")");
                }
            }
        }
        for (const auto& child : node.children) {
            collect_cut(*child, at + "/" + platform::utf16_to_utf8(node.id), cut);
        }
    }
};

TEST_F(Labels, EveryLabelOfTheSkinsFitsInEachLanguageUprightAndTurned) {
    for (const Program& program : programs()) {
        for (const char16_t* skin : program.skins) {
            const std::vector<std::u16string> sections = section_names(program, skin);
            ASSERT_FALSE(sections.empty()) << program.name;
            for (const char16_t* language : program.languages) {
                for (const int turns : {0, 1}) {
                    const std::string at = where(program, skin, language, turns);
                    load(program, skin, language, turns);
                    const int row_width = menu_width();
                    std::vector<std::string> cut;
                    for (const std::u16string& name : sections) {
                        Node root;
                        ASSERT_TRUE(root.load_from_skin(properties(), name)) << at;
                        const bool menu_row = name.starts_with(u"MenuElement");
                        root.place(menu_row ? row_width : screen_size().width,
                                   screen_size().height);
                        collect_cut(root, platform::utf16_to_utf8(name), cut);
                    }
                    for (const RowLabel& label : kRowLabels) {
                        if (std::string(label.program) != program.name) {
                            continue;
                        }
                        Node row;
                        ASSERT_TRUE(row.load_from_skin(properties(), label.row)) << at;
                        row.set_text_by_id(u"#text", properties().translate(label.key));
                        row.place(row_width, screen_size().height);
                        collect_cut(row, platform::utf16_to_utf8(label.row), cut);
                    }
                    std::string listed;
                    for (const std::string& label : cut) {
                        listed += "\n  " + label;
                    }
                    EXPECT_TRUE(cut.empty()) << at << ":" << listed;
                }
            }
        }
    }
}

}  // namespace

}  // namespace program_skins
