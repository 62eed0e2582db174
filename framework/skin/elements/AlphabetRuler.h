#pragma once

#include <vector>

#include "framework/foundation/core/Point.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/AlphabetRulerListener.h"
#include "framework/skin/elements/ButtonListener.h"

namespace skin {

class Button;
class Node;
class Properties;
class Text;
class VerticalTable;

// The strip of letters beside a long sorted list. It is no element of its
// own: it drives three nodes of its owner's screen, "ruler_button" (the touch
// area), the optional "ruler_button2" (a second one) and "ruler_table" (a
// vertical table it fills with one text node per letter that fits), and turns
// pointer positions on a button into letters for its owner.
class AlphabetRuler : public ButtonListener {
public:
    AlphabetRuler(AlphabetRulerListener* owner, WString letter_section);
    AlphabetRuler(const AlphabetRuler&) = delete;
    AlphabetRuler& operator=(const AlphabetRuler&) = delete;

    // Binds the nodes below root and measures one letter node. Throws
    // kelmon::NodeNotFound when "ruler_button" or "ruler_table" is missing.
    // The owner calls it after every load of its skin.
    void load(Node& root, Properties& properties);
    // Replaces the letters and lays the strip out again.
    void set_letters(const std::vector<WString>& new_letters);
    // The letter at a pointer position, clamped to the first and last letter;
    // false (out untouched) when there are no letters, no letter nodes or
    // the table has no height.
    bool letter_at(Point pointer, int& out) const;

    void on_click(Button* button, const ClickEvent& event) override;
    void on_press_changed(Button* button, const PressEvent& event) override;
    void on_drag(Button* button, DragEvent& event) override;
    void on_layout_y(Node* node, int height) override;

    const std::vector<WString>& all_letters() const { return letters; }
    const std::vector<Text*>& shown_nodes() const { return letter_nodes; }
    int measured_letter_height() const { return letter_height; }

private:
    void layout_strip();
    int shown_count() const;
    void resize_letter_nodes(int count);
    void relayout_table();
    void report(Point pointer, bool held, bool pressed);

    WString letter_section;
    int letter_height{0};
    Properties* properties{nullptr};
    AlphabetRulerListener* owner{nullptr};
    Button* ruler_button{nullptr};
    Button* second_button{nullptr};
    VerticalTable* table{nullptr};
    // Owned by the table.
    std::vector<Text*> letter_nodes;
    std::vector<WString> letters;
};

// Appends letter unless it equals the last one; owners build the letters of
// their sorted names this way.
void append_distinct_letter(std::vector<WString>& letters, const WString& letter);

}  // namespace skin
