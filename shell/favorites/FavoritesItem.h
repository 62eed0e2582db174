#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/finder/TextRow.h"

namespace panemo {

// A saved link of the favorites (section "FavoritesItem"), shown by the file
// name part of its name.
class FavoritesItem : public TextRow {
public:
    FavoritesItem(Properties& properties, WStringView name);

    void show(WStringView name);
};

}  // namespace panemo
