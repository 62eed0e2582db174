// Reads arbitrary bytes as the favorites' link list file ("#URL" blocks with
// "NAME==" and "URL==" lines) from the device, as the favorites screen does.
// Every link comes from a block of its own, in file order, so there are no
// more links than "#URL" marks; a name or an address is one line without
// its line end; and the file read from the device gives what its text gives.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/foundation/strings/Utf8.h"
#include "shell/favorites/FavoriteFiles.h"

using namespace panemo;

namespace {

bool one_line(const WString& value) {
    return value.find(u'\n') == WString::npos && (value.empty() || value.back() != u'\r');
}

size_t marks(const WString& text) {
    size_t count = 0;
    for (size_t at = text.find(u"#URL"); at != WString::npos; at = text.find(u"#URL", at + 4)) {
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TempDevice::write_file(TempDevice::fs_root() / "list.adr", bytes);
    std::vector<FavoriteLink> links;
    load_link_list(u"\\list.adr", links);

    const WString text = utf8_to_wide(bytes.data(), bytes.size());
    std::vector<FavoriteLink> parsed;
    parse_link_list(text, parsed);
    fuzz_check(links.size() == parsed.size(), "the file gives what its text gives");
    for (size_t i = 0; i < links.size(); ++i) {
        fuzz_check(links[i].name == parsed[i].name && links[i].url == parsed[i].url,
                   "the file gives what its text gives");
    }
    fuzz_check(links.size() <= marks(text), "every link has a block of its own");
    for (const FavoriteLink& link : links) {
        fuzz_check(one_line(link.name) && one_line(link.url), "names and addresses are one line");
    }
    return 0;
}
