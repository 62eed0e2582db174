#pragma once

#include "shell/finder/TextRow.h"

// A saved link of the favorites (section "FavoritesItem"), shown by the file
// name part of its name.
class FavoritesItem : public TextRow {
public:
    FavoritesItem(Properties& properties, WStringView name);

    void show(WStringView name);
};
