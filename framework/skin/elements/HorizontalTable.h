#pragma once

#include "framework/skin/elements/Table.h"

// Children side by side, sharing the table's width ("htable").
class HorizontalTable : public Table {
public:
    HorizontalTable() : Table(Axis::horizontal) {}
};
