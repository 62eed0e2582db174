// Reads arbitrary bytes as a shortcut file ("<length>#<target> [arguments]")
// and follows it, as any start of a ".lnk" does. The device holds documents,
// a shortcut to a shortcut, and no program entries, so nothing is ever
// started: a shortcut either leads nowhere (false, and the journal is left
// alone) or opens one of the documents, recorded in one journal line that
// names it and ends with the caller's parameters.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"

namespace {

namespace fs = std::filesystem;

// The documents a shortcut may open, by their device paths.
const std::string_view kDocuments[] = {"\\My Documents\\a.txt", "\\My Documents\\with space.txt",
                                       "\\notes"};

void make_device() {
    const fs::path files = TempDevice::root() / "fs";
    TempDevice::write_file(files / "My Documents" / "a.txt", "a");
    TempDevice::write_file(files / "My Documents" / "with space.txt", "b");
    TempDevice::write_file(files / "notes", "c");
    TempDevice::write_file(files / "My Documents" / "to a.lnk", "20#\\My Documents\\a.txt -x\r\n");
    TempDevice::write_file(files / "to fuzz.lnk", "9#\\fuzz.lnk");
}

bool names_a_document(std::string_view text) {
    for (const std::string_view document : kDocuments) {
        if (text.substr(0, document.size()) == document &&
            (text.size() == document.size() || text[document.size()] == ' ')) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) {
        return 0;
    }
    static const bool made = (make_device(), true);
    (void)made;
    const fs::path root = TempDevice::root();
    const fs::path journal = platform::Device::current().journal_file();
    TempDevice::write_file(root / "fs" / "fuzz.lnk",
                           std::string(reinterpret_cast<const char*>(data), size));
    TempDevice::write_file(journal, "");
    bool opened = false;
    try {
        opened = platform::launch(u"\\fuzz.lnk", u"-p \"q r\"");
    } catch (...) {
        fuzz_check(false, "following a shortcut never throws");
    }
    const std::string line = TempDevice::read_file(journal);
    if (!opened) {
        fuzz_check(line.empty(), "a shortcut that leads nowhere records nothing");
        return 0;
    }
    // "<date> <time> open <document>[ <arguments>] -p "q r"\n"
    fuzz_check(!line.empty() && line.back() == '\n' && line.find('\n') == line.size() - 1,
               "an opened document is recorded in one line");
    const size_t event = line.find(" open ", line.find(' ') + 1);
    fuzz_check(event != std::string::npos, "an opened shortcut records an open");
    const std::string_view text = std::string_view(line).substr(event + 6, line.size() - event - 7);
    fuzz_check(names_a_document(text), "an opened shortcut names one of the documents");
    const std::string_view tail = " -p \"q r\"";
    fuzz_check(text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail,
               "the caller's parameters come last");
    return 0;
}
