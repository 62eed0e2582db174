/*
 * Help icon of kind "peghelp". The label is the translation of the item path's file title. A tap
 * opens the page named by the translation of "Help_link" in the application's help folder.
 */
#include "shell/icons/links/HelpIcon.h"

#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/io/Paths.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "shell/store/ShellItem.h"

namespace panemo {

HelpIcon::HelpIcon(Properties& properties, const ShellItem& item)
    : Icon(u"peghelp", item.path), properties_(properties) {
    load_icon(properties, u"HelpIcon");
    label_->set_text(properties.translate(file_title(item.path)));
}

void HelpIcon::on_click(Button* button, const ClickEvent&) {
    if (button == button_) {
        execute_file(u"%app_path%\\help\\" + properties_.translate(u"Help_link"), u"");
    }
}

}  // namespace panemo
