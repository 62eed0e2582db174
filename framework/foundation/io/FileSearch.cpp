#include "framework/foundation/io/FileSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"

namespace foundation {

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

namespace fs = std::filesystem;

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

// A pattern as the walk matches it: the name part in lower case, "*.*" (the
// phone's "everything", names without a dot included) as "*".
WString walk_pattern(WStringView pattern) {
    const WString name = to_lower(file_name(pattern));
    return name == u"*.*" ? WString(u"*") : name;
}

struct FolderCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using OpenFolder = std::unique_ptr<DIR, FolderCloser>;

// A folder opened relative to another one, never through a symbolic link.
OpenFolder open_folder_at(int at, const char* name) {
    const int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
    }
    return OpenFolder(dir);
}

bool is_within(const fs::path& path, const fs::path& base) {
    auto p = path.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (p == path.end() || *p != *b) {
            return false;
        }
    }
    return true;
}

struct Entry {
    WString name;
    WString key;  // the name in lower case: what the patterns and the order see
    std::string host_name;
    bool is_file{false};
    bool is_folder{false};
};

// The recursive search over open folders: each folder is opened once,
// relative to its parent, so the cost of a search grows with the entries it
// lists, not with their depth below the device root. Only one folder is
// open at a time: a deep tree never runs out of descriptors. After a
// subfolder, its parent is opened again through "..", or by its host path
// when the subfolder was moved meanwhile, and must be the folder it was;
// otherwise the search ends there rather than go on in a folder that may lie
// outside the device.
class Walk {
public:
    Walk(FileSearchListener& listener, WStringView file_pattern, WStringView folder_pattern,
         bool recursive)
        : listener_(listener),
          file_search_(file_pattern),
          folder_search_(folder_pattern),
          file_pattern_(walk_pattern(file_pattern)),
          folder_pattern_(walk_pattern(folder_pattern)),
          recursive_(recursive) {}

    void run(WStringView folder) {
        const platform::Device& device = platform::Device::current();
        std::error_code error;
        root_ = fs::canonical(device.fs_root(), error);
        if (error) {
            return;
        }
        if (!folder_part(file_search_).empty() || !folder_part(folder_search_).empty()) {
            search_named_folders(folder);
            return;
        }
        const WString expanded = expand_path(folder);
        const auto host = device.host_path(expanded.empty() ? u"\\" : expanded);
        if (!host) {
            return;
        }
        OpenFolder dir = open_folder_at(AT_FDCWD, host->c_str());
        if (dir) {
            // What join_path puts before a name in the folder.
            WString path = folder.empty() ? WString() : join_path(folder, u"");
            walk(dir, host->string(), path);
        }
    }

private:
    // Reports the folder's files, then its folders, each followed by its
    // own contents. `path` holds the folder's text ready for a name, and
    // each entry's path is made in it, so that reporting an entry costs
    // its name, however deep it lies. `dir` holds the folder open on
    // return, or nothing when it could not be opened again.
    void walk(OpenFolder& dir, const std::string& host, WString& path) {
        const size_t length = path.size();
        const std::vector<Entry> entries = list(dir.get(), host);
        for (const Entry& entry : entries) {
            if (!entry.is_file) {
                continue;
            }
            path.resize(length);
            path += entry.name;
            if (!listener_.on_file(path)) {
                return;
            }
        }
        for (const Entry& entry : entries) {
            if (!entry.is_folder) {
                continue;
            }
            path.resize(length);
            path += entry.name;
            if (!listener_.on_folder(path)) {
                return;
            }
            path += u'\\';
            if (recursive_ && !descend(dir, host, entry.host_name, path)) {
                return;
            }
        }
    }

    // Walks a subfolder with only it open; false when its parent cannot be
    // found again as it was.
    bool descend(OpenFolder& dir, const std::string& host, const std::string& name, WString& path) {
        struct stat parent;
        if (fstat(dirfd(dir.get()), &parent) != 0) {
            return false;
        }
        OpenFolder child = open_folder_at(dirfd(dir.get()), name.c_str());
        if (!child) {
            return true;
        }
        dir.reset();
        const std::string child_host = host + "/" + name;
        walk(child, child_host, path);
        // The way back: through the subfolder, else (it was moved away
        // meanwhile) by the parent's own host path.
        if (child) {
            dir = open_folder_at(dirfd(child.get()), "..");
        }
        if (!is_folder(dir, parent)) {
            dir = open_folder_at(AT_FDCWD, host.c_str());
        }
        if (!is_folder(dir, parent)) {
            dir.reset();
            return false;
        }
        return true;
    }

    // A search whose patterns name folders of their own: each pass lists
    // the folder its pattern names, inside `folder` or, when that is empty,
    // as the pattern stands, and reports what it finds as names in `folder`.
    // Nothing in the system searches this way often or deeply, so each
    // folder is opened by its path.
    void search_named_folders(WStringView folder) {
        const std::vector<Entry> files = list_searched(folder, file_search_);
        for (const Entry& entry : files) {
            if (entry.is_file && !listener_.on_file(join_path(folder, entry.name))) {
                return;
            }
        }
        const std::vector<Entry> folders = list_searched(folder, folder_search_);
        for (const Entry& entry : folders) {
            if (!entry.is_folder) {
                continue;
            }
            const WString path = join_path(folder, entry.name);
            if (!listener_.on_folder(path)) {
                return;
            }
            if (recursive_) {
                search_named_folders(path);
            }
        }
    }

    // The entries of the folder that a search of `pattern` in `folder` lists.
    std::vector<Entry> list_searched(WStringView folder, WStringView pattern) const {
        const WString search =
            expand_path(folder.empty() ? WString(pattern) : join_path(folder, pattern));
        const WString searched = folder_part(search);
        const auto host =
            platform::Device::current().host_path(searched.empty() ? u"\\" : searched);
        OpenFolder dir = host ? open_folder_at(AT_FDCWD, host->c_str()) : nullptr;
        return dir ? list(dir.get(), host->string()) : std::vector<Entry>{};
    }

    static bool is_folder(const OpenFolder& dir, const struct stat& wanted) {
        struct stat info;
        return dir && fstat(dirfd(dir.get()), &info) == 0 && info.st_dev == wanted.st_dev &&
               info.st_ino == wanted.st_ino;
    }

    std::vector<Entry> list(DIR* dir, const std::string& host) const {
        std::vector<Entry> entries;
        while (const dirent* found = readdir(dir)) {
            const std::string_view host_name = found->d_name;
            if (host_name == "." || host_name == "..") {
                continue;
            }
            Entry entry;
            entry.name = platform::utf8_to_utf16(host_name);
            entry.key = to_lower(entry.name);
            const bool file_match = match_from(file_pattern_, entry.key);
            const bool folder_match = match_from(folder_pattern_, entry.key);
            bool is_folder = false;
            if ((!file_match && !folder_match) ||
                !entry_kind(dirfd(dir), *found, host, is_folder)) {
                continue;
            }
            entry.is_file = file_match && !is_folder;
            entry.is_folder = folder_match && is_folder;
            if (entry.is_file || entry.is_folder) {
                entry.host_name = host_name;
                entries.push_back(std::move(entry));
            }
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.key != b.key ? a.key < b.key : a.name < b.name;
        });
        return entries;
    }

    // Whether an entry is listed and as what. The kind comes from the folder
    // itself where the file system gives it, which saves a stat per entry in
    // big folders. A link is listed as the file it leads to inside the
    // device; links to folders are not followed, so a search never loops.
    bool entry_kind(int dir_fd, const dirent& entry, const std::string& host,
                    bool& is_folder) const {
        unsigned char type = entry.d_type;
        struct stat info;
        if (type == DT_UNKNOWN) {
            if (fstatat(dir_fd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                return false;
            }
            type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
        }
        if (type == DT_LNK) {
            std::error_code error;
            const fs::path target = fs::canonical(host + "/" + entry.d_name, error);
            if (error || !is_within(target, root_) || stat(target.c_str(), &info) != 0 ||
                !S_ISREG(info.st_mode)) {
                return false;
            }
            type = DT_REG;
        }
        is_folder = type == DT_DIR;
        return true;
    }

    FileSearchListener& listener_;
    // The patterns as given, and their names in lower case.
    const WString file_search_;
    const WString folder_search_;
    const WString file_pattern_;
    const WString folder_pattern_;
    const bool recursive_;
    fs::path root_;
};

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
    Walk(listener, file_pattern, folder_pattern, recursive).run(folder);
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

}  // namespace foundation
