#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceFiles.h"
#include "tools/ostrel-device/DeviceTool.h"

namespace fs = std::filesystem;

namespace {

// The browser's favourites: one ".url" file a link, in the favourites folder
// and its sub-folders, with CR LF line ends as the phone writes them.
struct Favorite {
    const char* file;  // below \Windows\Favorites
    const char* url;
};
constexpr Favorite kFavorites[] = {
    {"Ostrel.url", "http://www.example.com/"},
    {"Weather.url", "http://weather.example.net/today"},
    {"News\\Headlines.url", "http://news.example.org/"},
    {"News\\Sports.url", "https://sports.example.org/scores"},
};

// The other browser's link list: "#URL" blocks with "NAME==" and "URL==" lines.
constexpr const char* kLinkListFile = "\\Application Data\\Browser\\opera6.adr";
constexpr const char* kLinkList =
    "#URL\r\n"
    "\tNAME==Search\r\n"
    "\tURL==http://search.example.com/\r\n"
    "\r\n"
    "#URL\r\n"
    "\tNAME==Maps\r\n"
    "\tURL==http://maps.example.com/\r\n"
    "\r\n"
    "#URL\r\n"
    "\tNAME==example.org\r\n"
    "\tURL==http://example.org/\r\n";

// Writes a file of the device unless it is there already: favourites are the
// user's once the phone has them.
bool write_new_device_file(const std::string& device_path, const std::string& bytes) {
    const std::optional<fs::path> host =
        platform::Device::current().host_path(platform::utf8_to_utf16(device_path));
    std::error_code error;
    if (host && fs::exists(*host, error)) {
        return true;
    }
    if (!host || !make_private_folders(host->parent_path()) || !write_private_file(*host, bytes)) {
        std::fprintf(stderr, "ostrel-device: cannot write %s\n", device_path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool write_favorites() {
    for (const Favorite& favorite : kFavorites) {
        const std::string text = std::string("[InternetShortcut]\r\nURL=") + favorite.url + "\r\n";
        if (!write_new_device_file(std::string("\\Windows\\Favorites\\") + favorite.file, text)) {
            return false;
        }
    }
    return write_new_device_file(kLinkListFile, kLinkList);
}
