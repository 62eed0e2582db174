#pragma once

#include "framework/platform/icons/IconTable.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// The shell's icon of a file, as the home screen shows programs, shortcuts
// and documents. A program (an entry file "<name>.exe") has its own picture
// beside it, "<name>.exe.ico.bmp", written when it was installed; a shortcut
// shows the icon of what it starts; anything else shows the picture of its
// kind: "\Windows\Icons\kinds.txt" maps a lower-case extension to a picture
// of that folder ("txt = file_text.bmp"), with the rows "folder", "exe"
// (a program without a picture of its own), "lnk" (a shortcut that leads
// nowhere) and "default" (every kind without a row).
//
// The icon is new and the caller's to destroy (IconTable); 0 when the file
// does not exist or no picture can be read.

// Large: the system icon size.
platform::IconHandle shell_file_icon(WStringView path);
// Small: half of it.
platform::IconHandle shell_small_file_icon(WStringView path);

}  // namespace panemo
