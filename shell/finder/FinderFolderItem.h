#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/finder/TextRow.h"

namespace panemo {

// A sub-folder of the finder's folder (section "FinderFolder"), shown by its
// own name.
class FinderFolderItem : public TextRow {
public:
    FinderFolderItem(Properties& properties, WStringView path);

    void show(WStringView path);
};

}  // namespace panemo
