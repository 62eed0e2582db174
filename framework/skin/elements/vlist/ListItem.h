#pragma once

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/Element.h"

namespace skin {

class VList;

// The base of every row of a kinetic list. The list binds a row to an index
// whenever the row comes into view.
class ListItem : public Element {
public:
    // Called by the list for each binding; rows fill themselves from the index.
    virtual void bind(VList* list, const int& index, bool flag);

    int index{-1};  // -1: not bound
    double position{0.0};
    bool checked{false};
    // The list presses and hit-tests only selectable rows.
    bool selectable{true};
};

}  // namespace skin
