#pragma once

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"

namespace skin {
class Properties;
}

namespace panemo {

// The layout the action icons share (plus, suspend, tasks, Bluetooth): the
// common children only, a translated label; each kind adds its click.
class ActionIcon : public Icon {
protected:
    ActionIcon(Properties& properties, WString kind, WString parameter, WStringView section,
               const WString& label_key);
};

}  // namespace panemo
