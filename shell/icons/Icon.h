#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/elements/ButtonListener.h"
#include "shell/PanemoNamespace.h"
#include "shell/pages/PageItem.h"

namespace skin {
class Button;
class Properties;
class Image;
class Text;
}  // namespace skin

namespace panemo {

struct ShellEvent;

// Every icon of the home screen: a skinned element with a button, a label,
// a picture and a broken picture, a count badge, a delete child for edit
// mode and a bottom child, which remembers the kind and parameter the page
// file stores it under. The kinds (status, link and action icons) add their
// children, their label and their click.
class Icon : public PageItem, public ButtonListener {
public:
    Icon(WString kind, WString parameter);

    // Writes page, kind and parameter: the page file's record of the icon.
    bool save(ByteWriter& writer, int page) override;
    void set_edit_mode(bool on) override;
    void set_bottom_visible(bool visible) override;
    bool hit_delete(Point point) override;

    // Binds "btnIcon" under the root and the common children under it;
    // throws kelmon::NodeNotFound for a missing one.
    void bind_children(Node& root, ButtonListener* listener);
    // Shows the badge for a count not 0, with the count as its text.
    void show_count(int count);

    const WString& kind() const { return kind_; }
    const WString& parameter() const { return parameter_; }

    void on_click(Button* button, const ClickEvent& event) override;

protected:
    // The centre of the icon in the pages container's coordinates: where
    // the screens it opens zoom from.
    Point centre() const;
    // Steps every kind's constructor shares: loads the kind's skin section
    // (kelmon::NodeNotFoundInSkin when it is missing) and binds the common
    // children with the icon as the button's listener.
    void load_icon(Properties& properties, WStringView section);
    // Tells the item store's listeners of the event, with the icon's centre
    // as its point.
    void post_from_centre(ShellEvent event) const;
    // The icon's target is missing: the broken picture instead of its own.
    void show_bad_image();

    WString kind_;
    WString parameter_;
    Button* button_{nullptr};
    Node* delete_node_{nullptr};
    Text* label_{nullptr};
    Image* image_{nullptr};
    Image* bad_image_{nullptr};
    Text* indicator_text_{nullptr};
    Node* indicator_{nullptr};
    Node* bottom_node_{nullptr};
};

}  // namespace panemo
