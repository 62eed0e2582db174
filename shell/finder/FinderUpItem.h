#pragma once

#include "shell/finder/TextRow.h"

// The finder's first row below the root (section "FinderEllipsis"): opens
// the parent folder.
class FinderUpItem : public TextRow {
public:
    explicit FinderUpItem(Properties& properties);
};
