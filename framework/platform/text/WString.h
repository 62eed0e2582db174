#pragma once

#include <string>
#include <string_view>

// The system's text type: UTF-16 code units, as the phone's programs use them.
// wchar_t is 32 bits on Linux, so it is never used for this.
using WChar = char16_t;
using WString = std::u16string;
using WStringView = std::u16string_view;
