#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/display/Surface.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "tests/framework/skin/SkinBuilder.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

namespace skin {

namespace element_test {

// A surface filled with one colour.
inline std::unique_ptr<platform::Surface> filled_surface(int width, int height, uint16_t colour) {
    auto surface = platform::create_surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->row(y)[x] = colour;
        }
    }
    return surface;
}

// A skin built in the test and loaded from a fresh device, with the
// toolkit's kinds registered.
class SkinTest : public ::testing::Test {
protected:
    // The pool index of a string value, added on first use.
    uint16_t str(const std::u16string& text) { return string_index(skin, text); }

    // A bitmap beside the skin, every pixel the colour.
    void write_bmp(const std::string& name, int width, int height, uint16_t colour = 0) {
        device.write_file("Skins/" + name + ".bmp",
                          bmp_file_bytes(*filled_surface(width, height, colour)));
    }

    void load() {
        device.write_file("Skins/Test.skin", skin.build());
        ASSERT_TRUE(properties.load_skin(u"\\Skins\\Test.skin", ScreenInfo{}));
    }

    TempDevice device;
    BuiltinKinds kinds;
    SkinBuilder skin;
    Properties properties;
};

// The bounding box of the pixels that are not the background, as
// "x,y wxh", or "none".
inline std::string painted_box(const platform::Surface& surface, uint16_t background) {
    int left = surface.width, top = surface.height, right = -1, bottom = -1;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            if (surface.row(y)[x] != background) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return "none";
    }
    return std::to_string(left) + "," + std::to_string(top) + " " +
           std::to_string(right - left + 1) + "x" + std::to_string(bottom - top + 1);
}

}  // namespace element_test

}  // namespace skin
