#pragma once

#include <vector>

#include "framework/foundation/drawing/Picture.h"
#include "framework/platform/icons/IconTable.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "shell/PanemoNamespace.h"
#include "shell/store/ShellItem.h"

namespace skin {
class Image;
class Node;
class Properties;
class Text;
}  // namespace skin

namespace panemo {

class SystemIcon;

// A row of the program list (section "AppletItem"): the program's or
// applet's icon in "iconnode", or for a kind known by name its picture from
// the row's "image_<kind>" child in "image"; its translated title in "name";
// and the tick "checked", shown while the screen's flag of the row is set.
class AppletItem : public ListItem {
public:
    // check_flags: the screen's ticks, one per row, read at every binding.
    AppletItem(Properties& properties, const ShellItem& item, const std::vector<bool>& check_flags);

    // Shows another item (a row the list kept).
    void show(Properties& properties, const ShellItem& item);

    // The tick follows the row's flag.
    void bind(VList* list, const int& index, bool flag) override;

    // The key the item's icon is cached under: the shortcut of a "link",
    // the applet key of a "setting"; empty for the kinds known by name.
    static WString icon_key(const ShellItem& item);
    // The row's child whose picture a kind known by name shows: "image_" +
    // kind, and for the sound profile "image_profile" + the current ring
    // profile; empty for any other kind.
    static WString picture_child(const WString& kind);

private:
    void show_icon(const WString& key);
    void show_picture(const WString& kind);

    Node* checked_node_{nullptr};
    SystemIcon* icon_node_{nullptr};
    Text* name_{nullptr};
    const std::vector<bool>& check_flags_;
    platform::IconHandle icon_{0};
    Image* image_{nullptr};
    Image* image_node_{nullptr};
    // What "image" shows for a kind without a picture of its own.
    Picture default_picture_;
};

}  // namespace panemo
