#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"
#include "shell/store/ShellItem.h"

namespace foundation {
class ByteBuffer;
class ByteWriter;
}  // namespace foundation

namespace panemo {

// The home screen's arrangement of icons, "%app_path%/pages.db": a count,
// then one record a icon (its page, its kind and one parameter) in the order
// the icons stand on their pages, all in the binary record encoding.

// One icon of the page file.
struct PageRecord {
    int32_t page{0};
    WString kind;
    WString parameter;

    friend bool operator==(const PageRecord&, const PageRecord&) = default;
};

// How far a read got.
enum class PageFileRead {
    // Every record the count announced.
    complete,
    // The count or a record was cut short or malformed; the records before
    // it were read.
    damaged,
};

// The home screen keeps at most this many pages; a record's page outside
// 0 .. kMaxPages - 1 is moved to the nearest page inside.
inline constexpr int32_t kMaxPages = 10;

// The largest page file read or written. A file holds one record an icon on
// at most kMaxPages pages. A page holds the cells of the home grid, on a
// phone screen of up to 1,024 x 1,024 pixels with cells of at least 53 x 72
// at most 19 x 14 = 266 icons. A record is its page (4 bytes), its kind (a
// name of at most 20 characters: 3 + 40 bytes) and its parameter: a path of
// the phone (up to 260 characters) or a link's name, "|||||" and its
// address (260 + 5 + 2,048 characters), at most 5 + 2 x 2,313 bytes. So
// 10 x 266 x (4 + 43 + 4,631) bytes, some 12.4 MB: 16 MiB leaves room, and a
// larger file is no page file of this home screen.
inline constexpr size_t kMaxPageFileBytes = 16 * 1024 * 1024;

// Appends the file's records to records.
PageFileRead read_page_file(const ByteBuffer& bytes, std::vector<PageRecord>& records);
// The count and every record; false when the writer did not take them all.
bool write_page_file(ByteWriter& writer, const std::vector<PageRecord>& records);
// One record without the count, as each icon writes its own.
bool write_page_record(ByteWriter& writer, int32_t page, WStringView kind, WStringView parameter);

// The item a record stands for: a contact by its id (0 when the parameter is
// no number), an applet and the Wi-Fi icon by the applet's key, "plus" and
// "task" with nothing, any other kind by its path.
ShellItem item_for_record(const PageRecord& record);
// Whether the kind is "setting" or one of the control-panel applets that
// stand as kinds of their own ("cplmain.cpl,17", ...).
bool is_applet_kind(WStringView kind);

}  // namespace panemo
