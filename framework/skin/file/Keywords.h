#pragma once

#include <string_view>

#include "framework/foundation/input/KeyCode.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// Skin keywords that become enumeration values. Every parser compares the
// whole text exactly (case matters) and leaves out untouched on no match.

enum class HorizontalAlignment : int { LEFT = 0, CENTER = 1, RIGHT = 2, JUSTIFY = 3 };
enum class VerticalAlignment : int { TOP = 0, VCENTER = 1, BOTTOM = 2 };

// The framework's key names, "None" to "/".
bool parse_key_name(std::string_view text, KeyCode& out);
bool parse_horizontal_alignment(std::string_view text, HorizontalAlignment& out);
bool parse_vertical_alignment(std::string_view text, VerticalAlignment& out);
// The same for skin strings; text outside ASCII never matches.
bool parse_key_name(WStringView text, KeyCode& out);
bool parse_horizontal_alignment(WStringView text, HorizontalAlignment& out);
bool parse_vertical_alignment(WStringView text, VerticalAlignment& out);

// Build and throw kelmon::NodeNotFound / kelmon::NodeNotFoundInSkin.
[[noreturn]] void throw_node_not_found(const WString& where, const WString& name);
[[noreturn]] void throw_node_not_found_in_skin(const WString& name);

}  // namespace skin
