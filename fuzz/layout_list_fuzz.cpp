// Reads arbitrary bytes as Magniva's layouts.ini, the keyboard's list of
// layouts in use. Saved, the list is "layout_0" ... "layout_<n-1>" without
// gaps, each name once (ignoring case) and none empty, the active one first;
// loading and saving it again changes nothing; and a layout added is the last
// one in use exactly once, and gone again once removed.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/file/LanguageTable.h"
#include "keyboard_settings/layouts/LayoutList.h"
#include "keyboard_settings/settings/KeyValueFile.h"

using namespace magniva;

namespace {

namespace fs = std::filesystem;

const fs::path& list_file() {
    static const fs::path file = [] {
        const fs::path folder =
            TempDevice::root() / "fs" / "Program Files" / "Ostrel" / "Magniva" / "layouts";
        fs::create_directories(folder / "virtual_keys");
        return folder / "layouts.ini";
    }();
    return file;
}

// The names of a saved list, checked for its form.
std::vector<WString> saved_names() {
    LanguageTable table;
    fuzz_check(table.load(LayoutList::kListPath), "the saved list opens");
    std::vector<WString> names;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        WString value;
        WString key = u"layout_";
        for (const char c : std::to_string(i)) {
            key += static_cast<WChar>(c);
        }
        fuzz_check(table.get_text(key, value), "a saved list has no gaps");
        fuzz_check(!value.empty(), "a saved list names no empty layout");
        for (const WString& earlier : names) {
            fuzz_check(to_lower(earlier) != to_lower(value), "a saved list names a layout once");
        }
        names.push_back(value);
    }
    return names;
}

void check_add_and_remove() {
    LayoutList list;
    list.add(u"Zulu");
    std::vector<WString> active;
    list.active_layouts(active);
    fuzz_check(!active.empty() && active.back() == u"Zulu", "an added layout is the last in use");
    fuzz_check(std::count(active.begin(), active.end(), WString(u"Zulu")) == 1,
               "an added layout is in use once");
    const int left = list.remove(u"zULU");
    list.active_layouts(active);
    fuzz_check(left == static_cast<int>(active.size()), "remove counts the layouts left");
    fuzz_check(std::find(active.begin(), active.end(), WString(u"Zulu")) == active.end(),
               "a removed layout is gone");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    const fs::path& file = list_file();
    const std::string original(reinterpret_cast<const char*>(data), size);
    TempDevice::write_file(file, original);
    LanguageTable probe;
    if (!read_key_value_file(LayoutList::kListPath, probe)) {
        // A list that is there but not understood is never rewritten, not even
        // by adding or removing a layout.
        LayoutList list;
        list.add(u"Zulu");
        list.remove(u"english");
        fuzz_check(TempDevice::read_file(file) == original,
                   "a list not understood is left as it was");
        return 0;
    }
    WString first;
    {
        LayoutList list;
        first = list.first_active();
    }
    const std::vector<WString> names = saved_names();
    if (!first.empty()) {
        fuzz_check(!names.empty() && names.front() == first, "the active layout is saved first");
    }
    const std::string saved = TempDevice::read_file(file);
    {
        LayoutList again;
        std::vector<WString> active;
        again.active_layouts(active);
        // An empty list is started afresh with English.
        const std::vector<WString> expected =
            names.empty() ? std::vector<WString>{u"english"} : names;
        fuzz_check(active.size() == expected.size(), "every saved layout is in use");
        for (size_t i = 0; i < expected.size(); ++i) {
            fuzz_check(active[i] == LayoutList::display_name(expected[i]),
                       "layouts in use come in the saved order");
        }
    }
    if (!names.empty()) {
        fuzz_check(TempDevice::read_file(file) == saved, "a saved list saves unchanged");
    }
    check_add_and_remove();
    return 0;
}
