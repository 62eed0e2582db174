#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "shell/PanemoNamespace.h"

namespace skin {
class Properties;
class Text;
}  // namespace skin

namespace panemo {

// A list row loaded from its own skin section, whose required text child
// "text" shows one line. The finder's and the favorites' rows are made of it.
class TextRow : public ListItem {
public:
    // Loads the section (kelmon::NodeNotFoundInSkin) and shows line in
    // "text" (kelmon::NodeNotFound).
    TextRow(Properties& properties, WStringView section, const WString& line);

    // Shows another line (a row the list kept, for another item).
    void set_line(const WString& line);
    Text* text() const { return text_; }

private:
    Text* text_{nullptr};
};

}  // namespace panemo
