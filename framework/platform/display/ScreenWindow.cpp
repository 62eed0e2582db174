/*
 * Writes captioned messages to standard error and flushes at once, dropping trailing CR and LF so
 * each message ends in a single newline; ScreenWindow's default show_message prints through it.
 */
#include "framework/platform/display/ScreenWindow.h"

#include <cstdio>

namespace platform {

void print_message(const std::string& caption, const std::string& text) {
    std::string shown = text;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) {
        shown.pop_back();
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), shown.c_str());
    std::fflush(stderr);
}

void ScreenWindow::show_message(const std::string& caption, const std::string& text) {
    print_message(caption, text);
}

}  // namespace platform
