#pragma once

#include <vector>

#include "framework/platform/text/WString.h"

namespace foundation {

// Told of each file and folder a search finds; answering false stops it.
class FileSearchListener {
public:
    virtual ~FileSearchListener() = default;
    virtual bool on_file(const WString& path);
    virtual bool on_folder(const WString& path);
};

// Collects every file and folder a search reports.
class FileSearchResult : public FileSearchListener {
public:
    bool on_file(const WString& path) override;
    bool on_folder(const WString& path) override;

    std::vector<WString> files;
    std::vector<WString> folders;
};

// Reports the files of folder that match file_pattern, then the folders that
// match folder_pattern ("*" and "?" wildcards, letter case ignored, matched
// against names), each folder's contents right after it when recursive.
// A pattern may name a folder of its own, which is searched inside folder,
// or as the pattern stands when folder is empty; what is found there is
// still reported as in folder. Reported paths start with folder as given
// (macros unexpanded). Entries come in name order. Folders are found once
// and walked through open handles, so a search costs the same however deep
// its folders lie; symbolic links to folders are never followed. Returns 1.
int find_files(FileSearchListener& listener, WStringView folder, WStringView file_pattern,
               WStringView folder_pattern, bool recursive);

// Reports the storage cards larger than 1,000,000 bytes that do not hold My
// Documents, as folders. Returns 1.
int find_drives(FileSearchListener& listener);

// Whether a name matches a pattern of the phone's file search.
bool matches_file_pattern(WStringView pattern, WStringView name);

}  // namespace foundation
