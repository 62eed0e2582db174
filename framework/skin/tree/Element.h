#pragma once

#include "framework/skin/tree/Color.h"
#include "framework/skin/tree/Node.h"

// A node with one colour: the base of every form, list row, menu and icon.
// The skin key "outside_color" fills it; no drawing reads it.
class Element : public Node {
public:
    void load(Properties& properties, SkinRecord record) override;

    Color outside_color;
};
