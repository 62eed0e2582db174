#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/Table.h"

namespace skin {

// Children one above the other, sharing the table's height ("vtable").
class VerticalTable : public Table {
public:
    VerticalTable() : Table(Axis::vertical) {}
};

}  // namespace skin
