/*
 * Web favourite icon. The constructor splits the item's path into name and address at the first
 * separator and labels the icon with the name; a tap opens the address.
 */
#include "shell/icons/links/UrlIcon.h"

#include "framework/skin/elements/Text.h"
#include "shell/launch/ProgramLaunch.h"
#include "shell/store/ShellItem.h"

namespace panemo {

namespace {

// Only the first occurrence splits the path; any later ones stay in the address.
constexpr WStringView kSeparator = u"|||||";

}  // namespace

UrlIcon::UrlIcon(Properties& properties, const ShellItem& item) : Icon(item.kind, item.path) {
    // A favourite written without the separator is a bare address: it
    // names itself.
    const size_t separator = item.path.find(kSeparator);
    if (separator == WString::npos) {
        name_ = item.path;
        address_ = item.path;
    } else {
        // For example, path "A|||||B" gives name "A" and address "B": the address starts after the
        // separator's position plus its five characters.
        name_ = item.path.substr(0, separator);
        address_ = item.path.substr(separator + kSeparator.size());
    }
    load_icon(properties, u"UrlIcon");
    label_->set_text(name_);
}

void UrlIcon::on_click(Button* button, const ClickEvent&) {
    if (button == button_) {
        open_link(address_);
    }
}

}  // namespace panemo
