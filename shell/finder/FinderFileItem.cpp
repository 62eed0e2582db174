#include "shell/finder/FinderFileItem.h"

#include "framework/foundation/io/Paths.h"
#include "framework/skin/tree/Binding.h"
#include "shell/icons/SystemIcon.h"
#include "shell/launch/FileIcons.h"
#include "shell/store/ItemStore.h"

namespace panemo {

FinderFileItem::FinderFileItem(Properties& properties, const WString& path)
    : TextRow(properties, u"FinderFile", file_name(path)) {
    bind_child_or_throw(icon_, *this, u"iconnode", nullptr);
    icon_->set_hicon(small_icon(path), true);
}

void FinderFileItem::show(const WString& path) {
    set_line(file_name(path));
    icon_->set_hicon(small_icon(path), true);
}

platform::IconHandle FinderFileItem::small_icon(const WString& path) {
    ItemStore* store = ItemStore::instance();
    // Without the store nothing would own a fetched icon.
    if (!store) {
        return 0;
    }
    if (const auto held = store->small_icons().find(path)) {
        return *held;
    }
    // Kept even when there is no picture, so that the file is not read again.
    return store->small_icons().add(path, shell_small_file_icon(path));
}

}  // namespace panemo
