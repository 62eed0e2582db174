/*
 * Installs the device's icons from bitmaps rendered into <build>/device/icons. install_icons first
 * copies every .bmp there into \Windows\Icons together with kinds.txt, the table of pictures by
 * file kind. It then writes an "<entry>.ico.bmp" copy beside each .exe in \Windows and beside each
 * installed Ostrel program's entry. A build without that folder is reported on stdout and is no
 * error.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/platform/device/Device.h"
#include "tools/ostrel-device/DeviceFiles.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/ProgramInstall.h"

namespace fs = std::filesystem;

namespace {

// The file kinds by extension, and the rows the shell's icons fall back on.
constexpr const char* kKindTable =
    "# File kinds: a lower-case extension = its picture in this folder.\n"
    "# folder, exe (a program without a picture of its own), lnk (a shortcut\n"
    "# that leads nowhere) and default (any other kind) are the shell's own rows.\n"
    "default = file_default.bmp\n"
    "folder = file_folder.bmp\n"
    "exe = file_program.bmp\n"
    "lnk = file_shortcut.bmp\n"
    "txt = file_text.bmp\n"
    "log = file_text.bmp\n"
    "ini = file_text.bmp\n"
    "bmp = file_picture.bmp\n"
    "jpg = file_picture.bmp\n"
    "jpeg = file_picture.bmp\n"
    "png = file_picture.bmp\n"
    "gif = file_picture.bmp\n"
    "wav = file_sound.bmp\n"
    "mp3 = file_sound.bmp\n"
    "wma = file_sound.bmp\n"
    "mid = file_sound.bmp\n"
    "htm = file_web.bmp\n"
    "html = file_web.bmp\n"
    "url = file_web.bmp\n";

// The pictures of the phone's own programs; any other program entry in
// \Windows gets program_default.
struct ProgramPicture {
    const char* entry;
    const char* picture;
};
constexpr ProgramPicture kSystemPictures[] = {
    {"tmail.exe", "program_mail"},       {"pmail.exe", "program_mail"},
    {"iexplore.exe", "program_browser"}, {"ctlpnl.exe", "program_settings"},
    {"cprog.exe", "program_phone"},      {"poutlook.exe", "program_contacts"},
    {"repllog.exe", "program_sync"},     {"peghelp.exe", "program_help"},
    {"calc.exe", "program_calc"},
};

// Lowers ASCII letters only; other bytes, such as the parts of UTF-8 names, pass unchanged.
std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

// Compared case-insensitively against the lower-case table: "CALC.EXE" gives program_calc, and any
// unlisted name gives program_default.
std::string system_picture(const std::string& entry) {
    for (const ProgramPicture& known : kSystemPictures) {
        if (lower(entry) == known.entry) {
            return known.picture;
        }
    }
    return "program_default";
}

// "<entry>.ico.bmp" beside the entry file, from the named picture.
bool write_program_icon(const fs::path& art, const fs::path& entry, const std::string& picture) {
    fs::path from = art / (picture + ".bmp");
    // A picture the build did not render falls back to program_default.bmp, and when that is
    // missing too the copy fails. The icon of \Windows\calc.exe becomes \Windows\calc.exe.ico.bmp.
    from = fs::exists(from) ? from : art / "program_default.bmp";
    if (copy_private_file(from, entry.string() + ".ico.bmp")) {
        return true;
    }
    std::fprintf(stderr, "ostrel-device: cannot write the icon of %s\n", entry.c_str());
    return false;
}

bool copy_pictures(const fs::path& art, const fs::path& folder) {
    if (!make_private_folders(folder) || !write_private_file(folder / "kinds.txt", kKindTable)) {
        return false;
    }
    std::error_code error;
    // Only .bmp files are copied; an error opening or advancing the iterator ends the loop and
    // becomes a false return.
    for (const auto& entry : fs::directory_iterator(art, error)) {
        if (entry.path().extension() == ".bmp" &&
            !copy_private_file(entry.path(), folder / entry.path().filename())) {
            return false;
        }
    }
    return !error;
}

bool write_entry_icons(const fs::path& art, const fs::path& files) {
    // Listed first: the icons are written into the same folder.
    std::vector<fs::path> system_entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(files / "Windows", error)) {
        // Takes only regular files whose extension is .exe in any case; the icons written end in
        // .bmp and are not picked up.
        if (entry.is_regular_file() && lower(entry.path().extension().string()) == ".exe") {
            system_entries.push_back(entry.path());
        }
    }
    for (const fs::path& entry : system_entries) {
        if (!write_program_icon(art, entry, system_picture(entry.filename().string()))) {
            return false;
        }
    }
    for (const ProgramSpec& program : installable_programs()) {
        // An Ostrel program's entry is Program Files/Ostrel/<name>/<name>.exe. Programs that are
        // not installed are skipped, and the picture is program_ followed by the lower-case name.
        const fs::path entry = files / "Program Files" / "Ostrel" / program.name /
                               (std::string(program.name) + ".exe");
        if (fs::exists(entry) &&
            !write_program_icon(art, entry, "program_" + lower(program.name))) {
            return false;
        }
    }
    // error holds only the \Windows listing's outcome.
    return !error;
}

}  // namespace

int install_icons(const std::string& build) {
    const fs::path art = fs::path(build) / "device" / "icons";
    // build.empty() is tested first because an empty build would make art the relative path
    // device/icons.
    if (build.empty() || !fs::is_directory(art)) {
        std::printf("ostrel-device: no icons built in %s; icons not installed\n", build.c_str());
        return 0;
    }
    const fs::path files = platform::Device::current().fs_root();
    if (!copy_pictures(art, files / "Windows" / "Icons") || !write_entry_icons(art, files)) {
        std::fprintf(stderr, "ostrel-device: cannot install the icons\n");
        return 1;
    }
    return 0;
}
