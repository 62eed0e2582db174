/*
 * Builds the layout the action icons share: it loads the given skin section, then sets the label
 * from the translation of label_key.
 */
#include "shell/icons/links/ActionIcon.h"

#include <utility>

#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"

namespace panemo {

ActionIcon::ActionIcon(Properties& properties, WString kind, WString parameter, WStringView section,
                       const WString& label_key)
    : Icon(std::move(kind), std::move(parameter)) {
    // load_icon runs first because it binds label_, which the next line uses.
    load_icon(properties, section);
    label_->set_text(properties.translate(label_key));
}

}  // namespace panemo
