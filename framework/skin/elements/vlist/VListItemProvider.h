#pragma once

#include <memory>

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
    // no such row any more, and the list shrinks by it.
    virtual void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) = 0;
};
