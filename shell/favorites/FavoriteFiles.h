#pragma once

#include <cstddef>
#include <vector>

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// The two kinds of file the favorites take their links from, both UTF-8
// text: the browser's ".url" files, one link each ("URL=<address>"), and a
// link list, one "#URL" block a link with a "NAME==" and a "URL==" line.
// A line's value runs to its line end; a carriage return before the line
// feed is no part of it (an address passed on with one names no page).

// A saved link: the name it is listed by and its address.
struct FavoriteLink {
    WString name;
    WString url;
};

// The largest ".url" file read: a few short lines ("[InternetShortcut]",
// the address, an icon and a date), the longest the address, which
// browsers stop at some 2,000 characters. 64 KiB holds that many times
// over.
inline constexpr size_t kMaxUrlFileBytes = 64 * 1024;
// The largest link list read: a block is a "#URL" line and a handful of
// fields, a few hundred bytes with its address; 8 MiB holds 10,000 blocks
// of 800 bytes, a browser's whole collection of links, more than the
// favorites can usefully list.
inline constexpr size_t kMaxLinkListBytes = 8 * 1024 * 1024;

// The address of a ".url" file's text: after its first "URL=" to the line's
// end; empty without one.
WString parse_url_file(WStringView text);
// Appends the links of a link list's text in file order: each "#URL" block
// that has a "NAME==" line and after it a "URL==" line of its own; other
// blocks are skipped.
void parse_link_list(WStringView text, std::vector<FavoriteLink>& links);

// The same from the files. A missing file gives nothing, and so does one
// that cannot be read or is larger than its limit (refused, with a log line).
WString load_url_file(WStringView path);
void load_link_list(WStringView path, std::vector<FavoriteLink>& links);

}  // namespace panemo
