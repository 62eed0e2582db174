#pragma once

#include <string>
#include <string_view>

#include "framework/platform/text/WString.h"

// The system code page of 8-bit text (Windows-1252): bytes below 0x80 and
// from 0xA0 on are the same code units; 0x80..0x9F map through the code
// page's table, the five it leaves undefined keeping their C1 value.
namespace platform {

WChar code_page_unit(unsigned char byte);
// The byte of a code unit; '?' for a unit the code page does not have.
char code_page_byte(WChar unit);

// Whole texts, one code unit a byte and one byte a code unit.
WString widen_code_page(std::string_view text);
std::string narrow_code_page(WStringView text);

}  // namespace platform
