#pragma once

#include <string>

#include "framework/platform/text/WString.h"

namespace foundation {

// Device paths: "\" or "/" separators, optionally starting with a macro
// ("%app_path%", "%my_documents%", ...) that expand_path_macros replaces.
// Every file operation expands its path, so any path may use the macros.

WString expand_path_macros(WStringView path);
WString expand_path(WStringView path);
std::string expand_path_narrow(WStringView path);

// The program's entry path in the device ("\Program Files\Ostrel\Pellow\Pellow.exe").
// It comes from OSTREL_APP, which the launcher sets, and otherwise from the
// program's installed location; it is fixed on first use.
WString get_app_path();
// Sets the program's entry path before its first use (program start-up, tests).
void set_app_path(WStringView full_name);

// A special folder by its shell id; empty when the phone has no such folder.
WString get_special_folder(int folder_id);

int extension_dot(WStringView path);
WString file_extension(WStringView path);
WString strip_extension(WStringView path);
WString file_name(WStringView path);
WString file_title(WStringView path);
WString folder_part(WStringView path);
WString parent_directory(WStringView path);
WString drop_trailing_separator(WStringView path);
WString join_path(WStringView folder, WStringView name);
WString to_forward_slashes(WStringView path);
WString normalise_path(WStringView path);
bool paths_equal(WStringView a, WStringView b);
bool path_starts_with(WStringView prefix, WStringView path);

}  // namespace foundation
