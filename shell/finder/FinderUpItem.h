#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/finder/TextRow.h"

namespace panemo {

// The finder's first row below the root (section "FinderEllipsis"): opens
// the parent folder.
class FinderUpItem : public TextRow {
public:
    explicit FinderUpItem(Properties& properties);
};

}  // namespace panemo
