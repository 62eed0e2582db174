#include "framework/platform/text/AsciiText.h"

namespace platform {
namespace {

template <typename Blank>
std::string_view trim_if(std::string_view text, Blank blank) {
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string_view trim(std::string_view text) {
    return trim_if(text, is_blank);
}

std::string_view trim_blank_or_cr(std::string_view text) {
    return trim_if(text, is_blank_or_cr);
}

}  // namespace platform
