#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/Table.h"

namespace skin {

// Children side by side, sharing the table's width ("htable").
class HorizontalTable : public Table {
public:
    HorizontalTable() : Table(Axis::horizontal) {}
};

}  // namespace skin
