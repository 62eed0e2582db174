#pragma once

#include <vector>

#include "framework/platform/icons/IconTable.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"
#include "shell/store/ShellItem.h"

namespace skin {
class Properties;
}

namespace panemo {

class ItemStore;
class SystemIcon;

// An icon whose picture is a system icon handle drawn by its "iconnode"
// child (links to programs, settings pages and files), found lazily on the
// first drawing. A kind with its own picture in the skin ("image_" + kind)
// hides "iconnode" and shows that picture instead. A tap starts the item's
// path with its key as the parameters.
class HandleIcon : public Icon {
public:
    // Finds the handle while it is still to be found, then draws.
    void draw_content(const Canvas& canvas, Point origin) override;
    void on_click(Button* button, const ClickEvent& event) override;

protected:
    HandleIcon(WString kind, WString parameter, const ShellItem& item);

    // Loads the section and binds the common children and "iconnode".
    void load_handle_icon(Properties& properties, WStringView section);
    // One of the item store's lists of kinds.
    using KindList = const std::vector<WString>& (ItemStore::*)() const;

    // Hides "iconnode"; when the store's list holds the kind, gives `image`
    // the picture of "image_" + kind (required): the kind's own picture.
    void use_skin_picture(KindList kinds_with_picture);
    // Looks for the handle and shows it, or the broken picture.
    virtual void find_handle() = 0;
    // The file's large icon from the item store's cache, loaded into it on
    // the first request; 0 when the file has none.
    static platform::IconHandle file_icon(ItemStore& store, const WString& path);
    // Neither picture can be shown: the broken one instead.
    void show_broken();
    // Whether the handle is still to be found.
    bool wants_handle() const;
    void show_handle(platform::IconHandle handle);

    // A copy of the item the icon was made from.
    ShellItem item_;
    SystemIcon* icon_node_{nullptr};
};

}  // namespace panemo
