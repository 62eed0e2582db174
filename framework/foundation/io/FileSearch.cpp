#include "framework/foundation/io/FileSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/io/HandleHolder.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/foundation/system/Paths.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"

bool FileSearchListener::on_file(const WString&) {
    return true;
}
bool FileSearchListener::on_folder(const WString&) {
    return true;
}

bool FileSearchResult::on_file(const WString& path) {
    files.push_back(path);
    return true;
}

bool FileSearchResult::on_folder(const WString& path) {
    folders.push_back(path);
    return true;
}

namespace {

bool match_from(WStringView pattern, WStringView name) {
    // Iterative wildcard match with a single backtrack point for the last '*'.
    size_t p = 0, n = 0, star = WStringView::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = n;
        } else if (star != WStringView::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

struct Entry {
    WString name;
    WString key;  // the name in lower case: what the pattern and the order see
    bool folder;
};

// Whether a directory entry is listed and as what. The entry's kind comes
// from the directory itself where the file system gives it, which saves a
// stat per entry in big folders. Links are listed as what they lead to
// inside the device; links to folders are not followed, so a search never
// loops.
bool entry_kind(int dir_fd, const dirent& entry, WStringView folder, const WString& name,
                bool& is_folder) {
    unsigned char type = entry.d_type;
    struct stat info;
    if (type == DT_UNKNOWN) {
        if (fstatat(dir_fd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return false;
        }
        type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
    }
    if (type == DT_LNK) {
        const auto target = platform::Device::current().host_path(join_path(folder, name));
        if (!target || stat(target->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return false;
        }
        type = DT_REG;
    }
    is_folder = type == DT_DIR;
    return true;
}

// The entries of a device folder matching a pattern, in name order.
std::vector<Entry> list_matching(WStringView search) {
    std::vector<Entry> entries;
    const WString folder = folder_part(search);
    const WString lowered = to_lower(file_name(search));
    // "*.*" is the phone's "everything", names without a dot included.
    const WStringView pattern = lowered == u"*.*" ? WStringView(u"*") : WStringView(lowered);
    const auto host = platform::Device::current().host_path(folder.empty() ? u"\\" : folder);
    if (!host) {
        return entries;
    }
    FindHandleHolder dir(opendir(host->c_str()));
    if (!dir.get()) {
        return entries;
    }
    const int dir_fd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        WString name = platform::utf8_to_utf16(entry->d_name);
        WString key = to_lower(name);
        bool is_folder = false;
        if (!match_from(pattern, key) || !entry_kind(dir_fd, *entry, folder, name, is_folder)) {
            continue;
        }
        entries.push_back({std::move(name), std::move(key), is_folder});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.name < b.name;
    });
    return entries;
}

WString search_pattern(WStringView folder, WStringView pattern) {
    return expand_path(folder.empty() ? WString(pattern) : join_path(folder, pattern));
}

}  // namespace

bool matches_file_pattern(WStringView pattern, WStringView name) {
    // "*.*" is the phone's "everything", names without a dot included.
    if (pattern == u"*.*") {
        pattern = u"*";
    }
    return match_from(to_lower(pattern), to_lower(name));
}

int find_files(FileSearchListener& listener, WStringView folder, WStringView file_pattern,
               WStringView folder_pattern, bool recursive) {
    const std::vector<Entry> files = list_matching(search_pattern(folder, file_pattern));
    for (const Entry& entry : files) {
        if (!entry.folder && !listener.on_file(join_path(folder, entry.name))) {
            return 1;
        }
    }
    // One reading of the folder serves both when the patterns are the same.
    const std::vector<Entry> folders = folder_pattern == file_pattern
                                           ? std::vector<Entry>{}
                                           : list_matching(search_pattern(folder, folder_pattern));
    for (const Entry& entry : folder_pattern == file_pattern ? files : folders) {
        if (!entry.folder || entry.name == u"." || entry.name == u"..") {
            continue;
        }
        const WString path = join_path(folder, entry.name);
        if (!listener.on_folder(path)) {
            return 1;
        }
        if (recursive) {
            find_files(listener, path, file_pattern, folder_pattern, recursive);
        }
    }
    return 1;
}

int find_drives(FileSearchListener& listener) {
    const WString mydoc = expand_path(u"%my_documents%");
    log_stream() << "find_drives: mydoc={" << mydoc << "}\n";
    for (const auto& card : platform::Device::current().config().storage_cards()) {
        const WString path = join_path(u"\\", platform::utf8_to_utf16(card.name));
        if (path_starts_with(path, mydoc) || disk_size(path) <= 1000000) {
            log_stream() << "skipping result={" << path << "}\n";
            continue;
        }
        log_stream() << "returning result={" << path << "}\n";
        if (!listener.on_folder(path)) {
            break;
        }
    }
    return 1;
}
