#pragma once

#include "bench/support/BenchDevice.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/platform/text/WString.h"

// A message of about 160 characters, the size of a text message.
inline const WString kBenchMessage =
    u"Thanks for the photos from the weekend! The lake looked great and the kids "
    u"clearly had fun. Are we still on for dinner on Friday? Let me know what time works :)";

// The font the text benchmarks measure and draw with, on a device of their own.
inline const foundation::Font& bench_font() {
    static BenchDevice device;
    static const foundation::Font font =
        foundation::get_font(foundation::FontDesc(u"Tahoma", 10, 1));
    return font;
}
