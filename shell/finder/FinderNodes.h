#pragma once

#include "shell/PanemoNamespace.h"

namespace skin {
class AlphabetRuler;
class Button;
class ButtonListener;
class Node;
class Properties;
class VList;
class VListItemProvider;
struct RulerChoice;
}  // namespace skin

namespace panemo {

// The nodes of the skin form "FormFinder" that the file finder and the
// favorites both show their lists in: the Back button, the list, the
// ruler's letter hint and the ruler itself.
struct FinderNodes {
    // Loads "FormFinder" into form (kelmon::NodeNotFoundInSkin), binds
    // "btnBack", "listFinder" and "hint" (kelmon::NodeNotFound) and the
    // ruler's nodes, and hides the hint.
    void load(Node& form, Properties& properties, ButtonListener* owner,
              VListItemProvider* provider, AlphabetRuler& ruler);
    // The hint shows the letter while the finger holds the ruler.
    void show_letter(const RulerChoice& choice);

    Button* back{nullptr};
    VList* list{nullptr};
    Node* hint{nullptr};
};

}  // namespace panemo
