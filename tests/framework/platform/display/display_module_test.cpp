/*
 * Checks that the SDL display module this build made is found in display_module_folders and loads,
 * and that every failure to load names its cause and points to OSTREL_DISPLAY=headless. Broken
 * copies of the built module are written to a scratch device: one that is not a library, one whose
 * SDL dependency name is changed, and one whose entry symbol is changed. Each copy is given the
 * module's own file name in its own folder, so the loader is steered to it only through the folder
 * list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/platform/display/DisplayModule.h"
#include "tests/support/TempDevice.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The SDL module this build made, found where the programs find it.
fs::path built_sdl_module() {
    // Folders are tried in the order display_module_folders gives, the first that holds the file
    // wins, and an empty path means none does.
    for (const std::string& folder : display_module_folders()) {
        const fs::path path = fs::path(folder) / sdl_display_module().file;
        if (fs::exists(path)) {
            return path;
        }
    }
    return {};
}

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes with every mention of one name replaced by another of the same
// length.
std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
    // Each replacement keeps the same length, so no other offset inside the library moves; the
    // search goes on from the spot just replaced.
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
        bytes.replace(at, from.size(), to);
    }
    return bytes;
}

void write_module(const fs::path& folder, const std::string& bytes) {
    fs::create_directories(folder);
    // The copy takes the module's file name, so the loader takes it for the SDL module.
    std::ofstream(folder / sdl_display_module().file, std::ios::binary) << bytes;
}

}  // namespace

TEST(DisplayModule, TheBuildsSdlModuleIsFoundAndLoads) {
    ASSERT_FALSE(built_sdl_module().empty());
    std::string error;
    EXPECT_TRUE(load_display_module(sdl_display_module(), display_module_folders(), error))
        << error;
}

// Whatever keeps the backend from loading is named, with the way out.
TEST(DisplayModule, WhatIsMissingIsNamed) {
    const fs::path module = built_sdl_module();
    ASSERT_FALSE(module.empty());
    TempDevice scratch;
    const fs::path root = scratch.root();
    const std::string built = bytes_of(module);
    write_module(root / "garbled", "not a library");
    // Renaming the dependency makes the dynamic loader look for a library that does not exist.
    write_module(root / "no_sdl", replaced(built, "libSDL2-2.0.so.0", "libSDL2-9.9.so.0"));
    write_module(root / "renamed",
                 replaced(built, "ostrel_display_sdl_create", "ostrel_display_sdl_xxxxxx"));
    struct Case {
        std::vector<std::string> folders;
        std::vector<std::string> named;
    };
    // Folders that do not exist must each be listed with the file name; no_sdl comes before
    // garbled, and the missing library must still be named.
    const Case cases[] = {
        {{root / "empty", root / "other"},
         {sdl_display_module().file, (root / "empty").string(), (root / "other").string()}},
        {{root / "garbled"}, {"cannot load the SDL display module", (root / "garbled").string()}},
        {{root / "no_sdl", root / "garbled"}, {"libSDL2-9.9.so.0"}},
        {{root / "renamed"}, {"ostrel_display_sdl_create"}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(load_display_module(sdl_display_module(), c.folders, error));
        for (const std::string& name : c.named) {
            EXPECT_NE(error.find(name), std::string::npos) << error;
        }
        // Every failure, whatever its cause, must point to the headless backend.
        EXPECT_NE(error.find("OSTREL_DISPLAY=headless"), std::string::npos) << error;
    }
}
