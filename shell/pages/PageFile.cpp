/*
 * Reads and writes the home screen's page file, a four-byte count followed by records of page,
 * kind and parameter, and turns a record into a ShellItem. read_page_file appends records one at a
 * time and stops at the first that fails, so the records before a damaged tail are kept.
 * write_page_file writes the count and then the records, stopping at the first one the writer
 * rejects. item_for_record picks the item's field from the record's kind.
 */
#include "shell/pages/PageFile.h"

#include <algorithm>
#include <array>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "framework/foundation/strings/Numbers.h"

namespace panemo {

namespace {

// The control-panel applets a page file names as kinds of their own; their
// parameter is the applet key, as for "setting".
constexpr std::array<WStringView, 19> kAppletKinds = {
    u"cplmain.cpl,5",      u"cplmain.cpl,12",  u"cplmain.cpl,8",        u"cplmain.cpl,18",
    u"cplmain.cpl,7",      u"cplmain.cpl,9",   u"tvout.cpl,0",          u"cplmain.cpl,17",
    u"wlan_manager.cpl,0", u"oemcpl.cpl,0",    u"wifisettings.cpl,0",   u"cplmain.cpl,26",
    u"voicetagcpl.cpl,0",  u"backlight.cpl,0", u"keylight.cpl,0",       u"masterclear.cpl,0",
    u"systeminfo.cpl,0",   u"gprsauth.cpl,0",  u"profilemanager.cpl,0",
};

// Every integer in the file, the count and each page, takes four bytes.
constexpr int kIntBytes = 4;

// On failure the record may be partly filled. A page outside the range is clamped, so a stored 12
// becomes page 9 and -3 becomes page 0.
bool read_record(MemoryReader& reader, PageRecord& record) {
    int page = 0;
    if (!read_int(reader, page, kIntBytes) || !read_string(reader, record.kind) ||
        !read_string(reader, record.parameter)) {
        return false;
    }
    record.page = std::clamp(page, 0, kMaxPages - 1);
    return true;
}

int32_t contact_id_of(const WString& text) {
    int id = 0;
    parse_int(id, text.data(), text.data() + text.size());
    return id;
}

}  // namespace

PageFileRead read_page_file(const ByteBuffer& bytes, std::vector<PageRecord>& records) {
    MemoryReader reader(bytes);
    int count = 0;
    // A file too short to hold its count is damaged, and no records are appended.
    if (!read_int(reader, count, kIntBytes)) {
        return PageFileRead::damaged;
    }
    // A count of zero or less reads nothing and reports complete; bytes after the last counted
    // record are never looked at.
    for (int i = 0; i < count; ++i) {
        PageRecord record;
        if (!read_record(reader, record)) {
            return PageFileRead::damaged;
        }
        records.push_back(std::move(record));
    }
    return PageFileRead::complete;
}

bool write_page_record(ByteWriter& writer, int32_t page, WStringView kind, WStringView parameter) {
    return write_int(writer, page, kIntBytes) && write_string(writer, kind) &&
           write_string(writer, parameter);
}

bool write_page_file(ByteWriter& writer, const std::vector<PageRecord>& records) {
    if (!write_int(writer, static_cast<int>(records.size()), kIntBytes)) {
        return false;
    }
    // all_of stops at the first record the writer refuses, so no later record is attempted.
    return std::all_of(records.begin(), records.end(), [&writer](const PageRecord& record) {
        return write_page_record(writer, record.page, record.kind, record.parameter);
    });
}

bool is_applet_kind(WStringView kind) {
    return kind == u"setting" ||
           std::find(kAppletKinds.begin(), kAppletKinds.end(), kind) != kAppletKinds.end();
}

ShellItem item_for_record(const PageRecord& record) {
    ShellItem item;
    item.kind = record.kind;
    // "plus" and "task" set only the kind; their parameter is dropped.
    if (record.kind == u"plus" || record.kind == u"task") {
        return item;
    }
    if (record.kind == u"contact") {
        item.contact.oid = static_cast<uint32_t>(contact_id_of(record.parameter));
    } else if (is_applet_kind(record.kind) || record.kind == u"wifi") {
        // The Wi-Fi icon stands for the applet the settings list offered
        // as Wi-Fi, and is named after it.
        item.key = record.parameter;
    } else {
        // Any other kind, including one not known here, takes its parameter as a path.
        item.path = record.parameter;
    }
    return item;
}

}  // namespace panemo
