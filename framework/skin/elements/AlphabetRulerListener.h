#pragma once

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

class AlphabetRuler;

// A letter the user touched on the ruler.
struct RulerChoice {
    // Position in the ruler's letters, also for letters the strip does not show.
    int index{0};
    WString letter;
    // The finger (or the bound key) is still on the ruler, also while it slides.
    bool held{false};
    // Reported by a press change that left the ruler pressed.
    bool pressed{false};
};

// What the owner of a ruler hears of it.
class AlphabetRulerListener {
public:
    virtual void on_letter(AlphabetRuler* ruler, const RulerChoice& choice) = 0;
    virtual ~AlphabetRulerListener() = default;
};

}  // namespace skin
