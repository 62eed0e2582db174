/*
 * Links to the contacts program. The label is the translation of the item path's file title. A tap
 * starts the installed contacts program if the file system finds it, and otherwise the item's
 * path.
 */
#include "shell/icons/links/ContactsIcon.h"

#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/io/Paths.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "shell/launch/ProgramLaunch.h"

namespace panemo {

ContactsIcon::ContactsIcon(Properties& properties, const ShellItem& item)
    : Icon(item.kind, item.path), item_(item) {
    load_icon(properties, u"ContactsIcon");
    label_->set_text(properties.translate(file_title(item.path)));
}

void ContactsIcon::on_click(Button* button, const ClickEvent&) {
    if (button != button_) {
        return;
    }
    WString program;
    if (!find_installed_file(u"Ostrel Lumadex", u"Lumadex.exe", program)) {
        // When the program is not installed, the item's own path is started instead.
        program = item_.path;
    }
    if (!run_program(program, u"")) {
        // A start that fails shows the broken picture.
        show_bad_image();
    }
}

}  // namespace panemo
