#pragma once

#include <cstddef>
#include <memory>

#include "framework/skin/SkinNamespace.h"

namespace skin {

class ListItem;

// The row work a kinetic list lends the helpers that change its rows
// (refill, resizing): making the row of an index (from its provider, or a
// kept row bound again), dropping the row at a place of its rows, and laying
// a row out at the list's width.
class VListRowWork {
public:
    // Null when the provider has no row for the index any more.
    virtual std::unique_ptr<ListItem> make_row(int index) = 0;
    virtual void destroy_row(size_t place) = 0;
    virtual void lay_out_row(ListItem& row) = 0;

protected:
    ~VListRowWork() = default;
};

}  // namespace skin
