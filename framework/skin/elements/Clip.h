#pragma once

#include "framework/skin/tree/Node.h"

// A group whose children are cut to its own rectangle ("clip").
class Clip : public Node {
public:
    void draw_content(const Canvas& canvas, Point origin) override;
};
