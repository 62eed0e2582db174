#pragma once

#include "framework/skin/elements/Table.h"

// Children one above the other, sharing the table's height ("vtable").
class VerticalTable : public Table {
public:
    VerticalTable() : Table(Axis::vertical) {}
};
