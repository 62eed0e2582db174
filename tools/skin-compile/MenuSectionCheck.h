#pragma once

#include <string>

#include "tools/skin-writer/SkinWriter.h"

// A soft-key menu loads its rows from sections of their own, and a row
// whose section is missing can only fail while the menu is on screen. The
// compiler therefore checks menus at build time with one naming rule:
//
// A section whose tree holds a node with the id "panel" and a "vlist" node
// with the id "vlist" is a menu popup. For a menu section NAME the sections
// NAME + "Element" (its rows) and NAME + "ElementDisabled" (its disabled
// rows) must exist.
namespace menu_section_check {

struct Missing {
    std::u16string menu;     // the menu section
    std::u16string section;  // the row section it lacks
};

// The first menu section (in source order) that lacks a row section; false,
// with out untouched, when every menu has its rows.
bool find_missing(const SkinWriter& skin, Missing& out);

}  // namespace menu_section_check
