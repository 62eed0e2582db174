#include "framework/foundation/io/FileSearch.h"

#include <dirent.h>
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
    bool folder;
};

// The entries of a device folder matching a pattern, in name order. Links are
// listed as what they lead to inside the device; links to folders are not
// followed, so a search never loops.
std::vector<Entry> list_matching(WStringView search) {
    std::vector<Entry> entries;
    const WString folder = folder_part(search);
    const WString pattern = file_name(search);
    const auto host = platform::Device::current().host_path(folder.empty() ? u"\\" : folder);
    if (!host) {
        return entries;
    }
    FindHandleHolder dir(opendir(host->c_str()));
    if (!dir.get()) {
        return entries;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const WString name = platform::utf8_to_utf16(entry->d_name);
        if (!matches_file_pattern(pattern, name)) {
            continue;
        }
        struct stat info;
        if (lstat((*host / entry->d_name).c_str(), &info) != 0) {
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            const auto target = platform::Device::current().host_path(join_path(folder, name));
            if (!target || stat(target->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
                continue;
            }
        }
        entries.push_back({name, S_ISDIR(info.st_mode)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const WString la = to_lower(a.name), lb = to_lower(b.name);
        return la != lb ? la < lb : a.name < b.name;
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
    for (const Entry& entry : list_matching(search_pattern(folder, file_pattern))) {
        if (!entry.folder && !listener.on_file(join_path(folder, entry.name))) {
            return 1;
        }
    }
    for (const Entry& entry : list_matching(search_pattern(folder, folder_pattern))) {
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
