#pragma once

#include <memory>

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace skin {
class Properties;
}

namespace panemo {

class Icon;
struct ShellItem;

// Makes the icon of a kind ("plus", "battery", "link", "setting", ...) from
// an item, loaded from the skin; null for a kind that has no icon (kinds
// compare case-sensitively). A "link" or "setting" whose item has a kind of
// its own with an icon is that kind's icon, as its record reads back. Throws
// the skin's exceptions when the icon's section or a required child is
// missing.
std::unique_ptr<Icon> create_icon(WStringView kind, Properties& properties, const ShellItem& item);

}  // namespace panemo
