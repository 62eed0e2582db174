#pragma once

#include <cstdint>

#include "framework/platform/text/WString.h"

namespace foundation {

// What a skin edit element offers the native edit window laid over it during
// text entry.
class NativeEditClient {
public:
    struct Rect {
        int x{0};
        int y{0};
        int width{0};
        int height{0};
    };
    struct Colour {
        uint8_t red{0};
        uint8_t green{0};
        uint8_t blue{0};
    };

    virtual ~NativeEditClient() = default;
    // In main-window coordinates.
    virtual Rect edit_rect() const = 0;
    virtual bool multi_line() const = 0;
    virtual bool password() const = 0;
    // Line ends as "\n".
    virtual WString edit_text() const = 0;
    virtual Colour text_colour() const = 0;
    virtual Colour background_colour() const = 0;
    // Every change the user makes, without carriage returns.
    virtual void set_edit_text(const WString& text) = 0;
};

}  // namespace foundation
