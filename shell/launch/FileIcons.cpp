/*
 * Finds a file's shell icon. A folder gets the "folder" kind picture, and a followed shortcut gets
 * the icon of the program it resolves to. A program gets its own "<path>.ico.bmp" picture.
 * Anything else, or any of these that fails, gets the picture the kind table names for its
 * lower-case extension. The table is read again from disk on every lookup.
 */
#include "shell/launch/FileIcons.h"

#include "framework/foundation/drawing/IconFile.h"
#include "framework/foundation/io/File.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/io/TextReading.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/text/KeyValueLines.h"
#include "shell/launch/Shortcuts.h"

namespace panemo {

namespace {

constexpr char16_t kIconFolder[] = u"\\Windows\\Icons\\";
constexpr char16_t kKindTable[] = u"\\Windows\\Icons\\kinds.txt";
constexpr char16_t kProgramPictureSuffix[] = u".ico.bmp";
constexpr int kMaxTableBytes = 64 * 1024;

WString read_small_text(WStringView path, int max_bytes) {
    File file(path, 0);
    // A table that cannot be opened reads as empty, so no row matches and no kind gets a picture.
    return file.is_open() ? read_text(file, max_bytes) : WString();
}

// The picture file of a kind in the kind table; the default row's for a
// kind without a row of its own.
WString kind_picture(WStringView kind) {
    const WString table = read_small_text(kKindTable, kMaxTableBytes);
    WString fallback;
    platform::KeyValueLines<WChar> lines(table);
    for (platform::KeyValueLine<WChar> line; lines.next(line);) {
        // Lines without "=" are skipped.
        if (!line.has_equals) {
            continue;
        }
        const WString key = to_lower(line.key);
        // Keys are lowered before comparing, and callers pass lower-case kinds. The first matching
        // row ends the scan, but a later "default" row replaces an earlier one.
        if (key == kind) {
            return WString(line.value);
        }
        if (key == u"default") {
            fallback = line.value;
        }
    }
    return fallback;
}

platform::IconHandle kind_icon(WStringView kind, int size) {
    const WString picture = kind_picture(kind);
    return picture.empty() ? 0 : load_icon_file(WString(kIconFolder) + picture, size);
}

platform::IconHandle file_icon(WStringView path, int size, bool follow) {
    const FileInfo info(path);
    if (!info.exists()) {
        return 0;
    }
    if (info.attributes & kFileAttributeDirectory) {
        return kind_icon(u"folder", size);
    }
    const WString kind = to_lower(file_extension(path));
    if (kind == u"lnk" && follow) {
        // A shortcut shows the icon of the program it starts, through its
        // shell alias when it names one.
        const WString program = resolve_shortcut(path);
        // A resolved program that does not exist gives 0 here. That falls through to the "lnk"
        // row. Passing follow as false keeps a shortcut to a shortcut from being followed again.
        if (const auto icon = program.empty() ? 0 : file_icon(program, size, false)) {
            return icon;
        }
    }
    if (kind == u"exe") {
        // For example, "\windows\calc.exe" tries "\windows\calc.exe.ico.bmp", and the "exe" row
        // when that cannot be loaded.
        if (const auto icon = load_icon_file(WString(path) + kProgramPictureSuffix, size)) {
            return icon;
        }
    }
    return kind_icon(kind, size);
}

}  // namespace

platform::IconHandle shell_file_icon(WStringView path) {
    return file_icon(path, system_icon_size(), true);
}

platform::IconHandle shell_small_file_icon(WStringView path) {
    return file_icon(path, small_icon_size(), true);
}

}  // namespace panemo
