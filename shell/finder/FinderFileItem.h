#pragma once

#include "framework/platform/icons/IconTable.h"
#include "shell/PanemoNamespace.h"
#include "shell/finder/TextRow.h"

namespace panemo {

class SystemIcon;

// A file of the finder's folder (section "FinderFile"): its name, and its
// small shell icon in "iconnode". The icon is kept in the item store's
// small icons under the file's path, so that a row coming into view again
// reads no picture.
class FinderFileItem : public TextRow {
public:
    FinderFileItem(Properties& properties, const WString& path);

    // Shows another file: its name and icon.
    void show(const WString& path);

    // The small icon of the path from the item store, fetched and kept there
    // on the first request; 0 without a store or a picture.
    static platform::IconHandle small_icon(const WString& path);

    SystemIcon* icon() const { return icon_; }

private:
    SystemIcon* icon_{nullptr};
};

}  // namespace panemo
