/*
 * Shows a file's shell icon and title through HandleIcon. The constructor sets the title from the
 * path's file title, and the first drawing that still wants a handle calls find_handle.
 */
#include "shell/icons/links/FileIcon.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/Paths.h"
#include "framework/skin/elements/Text.h"
#include "shell/store/ItemStore.h"

namespace panemo {

FileIcon::FileIcon(Properties& properties, const ShellItem& item)
    : HandleIcon(item.kind, item.path, item) {
    load_handle_icon(properties, u"FileIcon");
    item_.title = file_title(item_.path);
    label_->set_text(item_.title);
}

void FileIcon::find_handle() {
    item_.title = file_title(item_.path);
    log_stream() << "link paint exe_path " << item_.target << "\n";
    ItemStore* store = ItemStore::instance();
    // A missing item store counts as no icon: handle 0 shows the broken picture. No shortcut
    // target is required here.
    const platform::IconHandle handle = store ? file_icon(*store, item_.path) : 0;
    if (handle != 0) {
        show_handle(handle);
    } else {
        show_broken();
    }
    label_->set_text(item_.title);
}

}  // namespace panemo
