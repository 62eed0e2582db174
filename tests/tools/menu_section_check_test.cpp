/*
 * Compiles small skin sources in memory and checks that a menu section needs its row sections
 * MenuElement and MenuElementDisabled. A section counts as a menu only when a node with id panel
 * holds a child with id vlist of type vlist. Each negative case breaks one of those conditions.
 * Failures come back as file:line: message, naming the line of the menu section's header.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkinSource.h"

namespace {

// A menu popup section "Menu" and, when asked, its row sections.
std::string skin_source(const char* menu_nodes, const char* rows) {
    return std::string("section Menu {\n") + menu_nodes + "}\n" + rows;
}

constexpr const char* kMenuNodes =
    "    node {\n        id = \"panel\"\n        node {\n"
    "            id = \"vlist\"\n            type = vlist\n        }\n    }\n";
constexpr const char* kBothRows = "section MenuElement {\n}\nsection MenuElementDisabled {\n}\n";

}  // namespace

TEST(MenuSectionCheck, MenuSectionsNeedTheirRowSections) {
    struct Case {
        const char* name;
        const char* menu_nodes;
        const char* rows;
        const char* error;  // null when the source compiles
    };
    const Case cases[] = {
        {"a menu with both row sections", kMenuNodes, kBothRows, nullptr},
        {"no row section", kMenuNodes, "",
         "menu.skin.txt:1: menu section Menu needs the section MenuElement"},
        {"no disabled row section", kMenuNodes, "section MenuElement {\n}\n",
         "menu.skin.txt:1: menu section Menu needs the section MenuElementDisabled"},
        {"a list without a panel is no menu",
         "    node {\n        id = \"vlist\"\n"
         "        type = vlist\n    }\n",
         "", nullptr},
        {"a panel whose list has another id is no menu",
         "    node {\n        id = \"panel\"\n    }\n    node {\n        id = \"list\"\n"
         "        type = vlist\n    }\n",
         "", nullptr},
        {"a node called vlist that is not a list is no menu",
         "    node {\n        id = \"panel\"\n    }\n    node {\n        id = \"vlist\"\n    }\n",
         "", nullptr},
    };
    for (const Case& c : cases) {
        SkinWriter out;
        std::string error;
        const bool compiled =
            SkinSource("menu.skin.txt", ".").compile(skin_source(c.menu_nodes, c.rows), out, error);
        // Success and an empty error must agree: a source that compiles leaves error empty.
        EXPECT_EQ(compiled, c.error == nullptr) << c.name;
        EXPECT_EQ(error, c.error ? c.error : "") << c.name;
    }
}

TEST(MenuSectionCheck, ReportsTheMenuSectionsLine) {
    const std::string source = "# rows first\nsection MenuElement {\n}\n\nsection Popup {\n}\n" +
                               std::string("section Menu {\n") + kMenuNodes + "}\n";
    SkinWriter out;
    std::string error;
    EXPECT_FALSE(SkinSource("menu.skin.txt", ".").compile(source, out, error));
    EXPECT_EQ(error, "menu.skin.txt:7: menu section Menu needs the section MenuElementDisabled");
}
