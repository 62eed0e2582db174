#pragma once

#include <cstdint>

#include "framework/platform/text/WString.h"

namespace foundation {

// Total size in bytes of the volume holding the path (a storage card or the
// phone's own storage); 0 when it cannot be told.
uint64_t disk_size(WStringView path);
// Bytes free to the caller on that volume; 0 when it cannot be told.
uint64_t disk_free(WStringView path);

// Creates every missing folder on the path, from the root down.
void make_dirs(WStringView path);

// The path of a file in the installation folder of another program of the
// phone ("InstallDir" under HKEY_LOCAL_MACHINE\Software\Apps\<key>); true when
// the file exists there.
bool find_installed_file(WStringView program_key, WStringView file, WString& path);

// Opens a file or starts a program with a phone command line; true when the
// request was accepted. Nothing waits for the program.
bool execute_file(WStringView path, WStringView parameters);

}  // namespace foundation
