#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/fonts/CharacterSet.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/AlphabetRuler.h"
#include "framework/skin/elements/AlphabetRulerListener.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"
#include "shell/contacts/ContactPhoto.h"
#include "shell/store/ShellEvent.h"

namespace skin {
class Button;
class Properties;
class VList;
}  // namespace skin

namespace panemo {

// The contacts list: every contact of the item store, sorted by name, with
// ticks and an alphabet ruler; back hands the ticked contacts to the home
// screen.
class FormContactsList : public Form,
                         public DocumentListener<ShellEvent>,
                         public VListItemProvider,
                         public ButtonListener,
                         public AlphabetRulerListener {
public:
    // A contact as the list shows it.
    struct Row {
        int32_t contact_id{0};
        WString name;
    };

    explicit FormContactsList(Properties& properties);
    FormContactsList(const FormContactsList&) = delete;
    FormContactsList& operator=(const FormContactsList&) = delete;

    // Rebuilds the rows, clears the ticks and pushes the screen.
    void show();
    bool shown() const { return shown_; }
    // One row a contact of the item store, sorted by the lower-cased name,
    // none ticked; the ruler gets the names' initials.
    void refresh();

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    // The tick after a frame showed the rows renders ahead the glyphs the
    // rows, the ruler and its hint may draw later (prepare_glyphs).
    void tick(double seconds) override;
    void on_document_refresh(const ShellEvent& event) override;

    // A tap on a row ticks it or takes its tick away.
    void on_select(VList* list, const int& index) override;
    // The row of the contact at index; none past the rows.
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    // Back hands the ticked contacts to the home screen and closes.
    void on_click(Button* button, const ClickEvent& event) override;
    // Shows the letter while the finger is on the ruler and scrolls to the
    // first name that begins with it.
    void on_letter(AlphabetRuler* ruler, const RulerChoice& choice) override;

    const std::vector<Row>& rows() const { return rows_; }
    const std::vector<bool>& checked() const { return checked_; }
    VList* list() const { return list_; }
    Button* back_button() const { return btn_back_; }
    Node* hint() const { return hint_; }
    AlphabetRuler& ruler() { return ruler_; }

private:
    void close_screen();
    // The row of a contact the item store no longer holds goes; the other
    // rows keep their ticks.
    void drop_removed_contact(int32_t contact_id);
    void set_ruler_letters();
    // Takes the characters of the names, each once, and the longest name's
    // length, for the rows to make room and glyphs for before they draw.
    void collect_name_characters();
    // Renders the glyphs of the names' characters in the rows' font and
    // those of the ruler's letters in the ruler's and the hint's fonts, so
    // that a fling through the names never renders a glyph.
    void prepare_glyphs();

    VList* list_{nullptr};
    Button* btn_back_{nullptr};
    AlphabetRuler ruler_;
    std::vector<bool> checked_;
    std::vector<Row> rows_;
    // Where the rows read and decode their photos, one at a time.
    ContactPhotoRoom photo_room_;
    // The characters of the names, each once, whose glyphs are rendered
    // once the rows have drawn; the longest name's length, which every row
    // makes room for.
    CharacterSet name_characters_;
    bool glyphs_wanted_{false};
    size_t longest_name_{0};
    Node* hint_{nullptr};
    bool shown_{false};
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo
