#pragma once

#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/file/LanguageTable.h"
#include "keyboard_settings/MagnivaNamespace.h"

namespace magniva {

// The settings program's view of the keyboard's layouts: one "<name>.txt" file
// per layout in the keyboard's "layouts/" folder, and "layouts.ini" there
// listing the layouts in use as layout_0, layout_1 ... (the first two are the
// active pair). The list is written without gaps, and read in number order
// whatever gaps a hand edit left. Names are compared ignoring letter case
// everywhere, because the file holds file names ("english") while the menu
// offers display names ("English"). A "layouts.ini" that is there but cannot
// be understood (see read_key_value_file) is never rewritten.
class LayoutList {
public:
    static constexpr const WChar* kFolder = u"%program_files%/Ostrel/Magniva/layouts/";
    static constexpr const WChar* kListPath = u"%program_files%/Ostrel/Magniva/layouts/layouts.ini";

    // Makes sure a first layout exists (an English one when "layouts.ini" is
    // missing or empty) and takes the active pair from "layouts.ini".
    LayoutList();
    // Saves the list with the active pair first.
    ~LayoutList();
    LayoutList(const LayoutList&) = delete;
    LayoutList& operator=(const LayoutList&) = delete;

    // Rewrites "layouts.ini": the first active layout, the second (here or,
    // when second_last, at the end), then the other layouts in their order.
    // A name is written once, and each is also logged.
    void save(bool second_last);
    // Drops the layout from "layouts.ini" and from the active pair; returns
    // how many layouts remain in use.
    int remove(WStringView name);
    // Moves the layout to the end of the layouts in use (adds it when it was
    // not in use). An empty name only drops empty entries.
    void add(WStringView name);

    // Display names of the layouts in use, in the file's order.
    void active_layouts(std::vector<WString>& out) const;
    // Display names of the installed layout files: "English", then "Deutch",
    // then the others in ascending code unit order.
    void installed_layouts(std::vector<WString>& out) const;

    // A layout's name as the menu shows it: lower case with the first letter
    // upper-cased ("GERMAN" gives "German").
    static WString display_name(WStringView name);

    const WString& first_active() const { return first_active_; }
    const WString& second_active() const { return second_active_; }

private:
    void ensure_first_layout();
    // The value of every layout_N of "layouts.ini" in the order of N, empty
    // ones included; false (names empty) when the file is there but was not
    // understood, and must then not be rewritten.
    static bool listed_names(std::vector<WString>& names);
    static bool write_list(const std::vector<WString>& names);
    // The layouts in use without name, and the active pair cleared of it;
    // false as for listed_names.
    bool names_without(WStringView name, std::vector<WString>& names);

    WString first_active_;
    WString second_active_;
    // Loaded for the keyboard's sake only; nothing here reads it.
    LanguageTable virtual_keys_;
};

}  // namespace magniva
