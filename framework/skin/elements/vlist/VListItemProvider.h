#pragma once

#include <memory>

#include "framework/skin/SkinNamespace.h"

namespace skin {

class ListItem;
class VList;

// The owner of a kinetic list: makes its rows on demand and hears which row
// the user chose. Not owned by the list.
class VListItemProvider {
public:
    virtual ~VListItemProvider() = default;
    // The user chose the row with that index (a tap on it, or Enter on the
    // keyboard highlight).
    virtual void on_select(VList* list, const int& index) = 0;
    // A new row for index, left in out; leaving out empty means the data has
    // no such row any more, and the list shrinks by it. A provider that
    // reuses rows may leave one the list kept (VList::reuse_row) instead of
    // making one.
    virtual void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) = 0;
    // Whether the list keeps the rows that leave the view (scrolled out,
    // removed, reset), so that create_item can bind them again to the rows
    // that come in: a row's bind then fills everything it shows from its
    // index, whatever it showed before. Off by default: rows are destroyed.
    virtual bool reuses_rows() const { return false; }
};

}  // namespace skin
