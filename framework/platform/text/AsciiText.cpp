/*
 * Fixes trim_if's blank test to spaces and tabs, or to those and carriage returns.
 */
#include "framework/platform/text/AsciiText.h"

namespace platform {

std::string_view trim(std::string_view text) {
    return trim_if(text, is_blank);
}

std::string_view trim_blank_or_cr(std::string_view text) {
    return trim_if(text, is_blank_or_cr);
}

}  // namespace platform
