/*
 * Splits and joins phone paths, treating either slash as a separator and writing '\'. It also
 * expands a leading macro into the program's location or a special folder. The program's location
 * is built once from the OSTREL_APP environment variable, or set by set_app_path, and is cached
 * under a mutex. expand_path replaces at most one macro at the start, then turns every '/' into
 * '\'. Comparisons expand both paths, drop one trailing separator and ignore case.
 */
#include "framework/foundation/io/Paths.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceLayout.h"
#include "framework/platform/text/Unicode.h"

namespace foundation {

namespace {

// Longer program paths than the phone's path buffer are a broken install.
constexpr size_t kMaxAppPath = 1024;

struct AppLocation {
    WString full_name;
    WString path;
    WString name;
};

std::mutex g_app_mutex;
std::optional<AppLocation> g_app;

AppLocation make_location(WString full_name) {
    // The size is counted in UTF-16 units, so a name of 1024 or more units ends in the fatal
    // report.
    if (full_name.size() >= kMaxAppPath) {
        fatal_error("get_app_path()", "path is more then MAX_PATH long");
    }
    AppLocation app;
    // For example, "\Apps\x.exe" gives path "\Apps" and name "x.exe"; a name with no separator
    // gives an empty path.
    app.path = drop_trailing_separator(folder_part(full_name));
    app.name = file_name(full_name);
    app.full_name = std::move(full_name);
    return app;
}

WString default_app_path() {
    if (const char* app = std::getenv("OSTREL_APP"); app && *app) {
        return platform::utf8_to_utf16(app);
    }
    return WString();
}

AppLocation app_location() {
    {
        std::lock_guard lock(g_app_mutex);
        if (g_app) {
            return *g_app;
        }
    }
    // Made without the lock held: a path too long ends in the fatal report,
    // which itself expands the program name for the log.
    AppLocation app = make_location(default_app_path());
    std::lock_guard lock(g_app_mutex);
    // Two threads may both build a location; the first one stored wins and both return it.
    // set_app_path, by contrast, always replaces it.
    if (!g_app) {
        g_app = std::move(app);
    }
    return *g_app;
}

bool is_separator(WChar c) {
    return c == u'\\' || c == u'/';
}

int last_separator(WStringView path) {
    for (int i = static_cast<int>(path.size()) - 1; i >= 0; --i) {
        if (is_separator(path[i])) {
            return i;
        }
    }
    return -1;
}

bool program_knows(WStringView macro) {
    for (const WString& unknown : program_profile().unknown_path_macros) {
        if (unknown == macro) {
            return false;
        }
    }
    return true;
}

struct Macro {
    const char16_t* name;
    int folder_id;  // 0 for the program-location macros
};

constexpr Macro kMacros[] = {
    {u"%app_full_name%", 0}, {u"%app_path%", 0}, {u"%app_name%", 0},       {u"%my_documents%", 5},
    {u"%windows%", 36},      {u"%startup%", 7},  {u"%favorites%", 6},      {u"%programs%", 2},
    {u"%start_menu%", 11},   {u"%appdata%", 26}, {u"%program_files%", 38},
};

WString macro_value(const Macro& macro) {
    const WStringView name = macro.name;
    if (name == u"%app_full_name%") {
        return app_location().full_name;
    }
    if (name == u"%app_path%") {
        return app_location().path;
    }
    if (name == u"%app_name%") {
        return app_location().name;
    }
    return get_special_folder(macro.folder_id);
}

}  // namespace

WString get_app_path() {
    return app_location().full_name;
}

void set_app_path(WStringView full_name) {
    AppLocation app = make_location(WString(full_name));
    std::lock_guard lock(g_app_mutex);
    g_app = std::move(app);
}

WString get_special_folder(int folder_id) {
    return platform::special_folder_path(folder_id);
}

WString expand_path_macros(WStringView path) {
    WString result;
    WStringView rest = path;
    for (const Macro& macro : kMacros) {
        const WStringView name = macro.name;
        // A macro counts only at the very start, and only when the program profile does not list
        // it among its unknown macros; otherwise it stays as plain text. For example,
        // "%my_documents%/a" becomes special folder 5 followed by "\a".
        if (path.substr(0, name.size()) == name && program_knows(name)) {
            result = macro_value(macro);
            rest = path.substr(name.size());
            break;
        }
    }
    result.reserve(result.size() + rest.size());
    for (const WChar c : rest) {
        // The macro's value is kept as it is; only the rest of the path has its separators
        // rewritten.
        result += is_separator(c) ? u'\\' : c;
    }
    return result;
}

WString expand_path(WStringView path) {
    return expand_path_macros(path);
}

std::string expand_path_narrow(WStringView path) {
    return narrow_from_wide(expand_path(path));
}

// The scan stops at a separator, so a dot in a folder name is not taken: "\a.b\c" gives -1. For
// "x.tar.gz" the dot before "gz" is found.
int extension_dot(WStringView path) {
    for (int i = static_cast<int>(path.size()) - 1; i >= 0; --i) {
        if (is_separator(path[i])) {
            return -1;
        }
        if (path[i] == u'.') {
            return i;
        }
    }
    return -1;
}

WString file_extension(WStringView path) {
    const int dot = extension_dot(path);
    return dot < 0 ? WString() : WString(path.substr(dot + 1));
}

WString strip_extension(WStringView path) {
    const int dot = extension_dot(path);
    return WString(dot < 0 ? path : path.substr(0, dot));
}

WString file_name(WStringView path) {
    // With no separator, -1 + 1 = 0 and the whole path is returned.
    return WString(path.substr(last_separator(path) + 1));
}

WString file_title(WStringView path) {
    return strip_extension(file_name(path));
}

WString folder_part(WStringView path) {
    // The trailing separator is kept: "\a\b" gives "\a\", and a name with no separator gives "".
    return WString(path.substr(0, last_separator(path) + 1));
}

WString parent_directory(WStringView path) {
    // "\a\b\" gives "\a\", because the trailing separator is dropped before the folder part is
    // taken.
    return folder_part(drop_trailing_separator(path));
}

WString drop_trailing_separator(WStringView path) {
    // Only one separator is dropped, so "\a\\" becomes "\a\".
    if (!path.empty() && is_separator(path.back())) {
        path.remove_suffix(1);
    }
    return WString(path);
}

WString join_path(WStringView folder, WStringView name) {
    if (folder.empty()) {
        return WString(name);
    }
    // For example, ("\a\", "b") gives "\a\b", and ("\", "x") gives "\x".
    return drop_trailing_separator(folder) + u"\\" + WString(name);
}

WString to_forward_slashes(WStringView path) {
    WString result(path);
    for (WChar& c : result) {
        if (c == u'\\') {
            c = u'/';
        }
    }
    return result;
}

WString normalise_path(WStringView path) {
    return to_lower(drop_trailing_separator(expand_path(path)));
}

bool paths_equal(WStringView a, WStringView b) {
    return normalise_path(a) == normalise_path(b);
}

bool path_starts_with(WStringView prefix, WStringView path) {
    // The prefix comes first; only the path's first prefix.size() characters are compared, and
    // both sides are normalised before the comparison.
    if (prefix.size() > path.size()) {
        return false;
    }
    return paths_equal(path.substr(0, prefix.size()), prefix);
}

}  // namespace foundation
