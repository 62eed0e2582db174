#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/AlphabetRuler.h"
#include "framework/skin/elements/AlphabetRulerListener.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"
#include "shell/favorites/FavoriteFiles.h"
#include "shell/finder/FinderNodes.h"
#include "shell/store/ShellEvent.h"

namespace skin {
class Properties;
}

namespace panemo {

// The favorites: the saved web links of the browser's favorites folder and
// of the first link list file, sorted by name; a chosen link becomes a URL
// icon.
class FormFavorites : public Form,
                      public DocumentListener<ShellEvent>,
                      public VListItemProvider,
                      public ButtonListener,
                      public AlphabetRulerListener {
public:
    using Entry = FavoriteLink;

    explicit FormFavorites(Properties& properties);
    FormFavorites(const FormFavorites&) = delete;
    FormFavorites& operator=(const FormFavorites&) = delete;

    // Collects the links afresh and pushes the screen.
    void show();
    bool shown() const { return shown_; }

    // The address of a ".url" file (load_url_file).
    static WString read_url_file(const WString& path);
    // Appends the links of a link list file (load_link_list).
    void read_link_list(const WString& path);

    // Loads the "FormFinder" section (kelmon::NodeNotFoundInSkin) and binds
    // "btnBack", "listFinder", "hint" and the ruler's nodes
    // (kelmon::NodeNotFound).
    void reload_skin(Properties& properties) override;
    void on_document_refresh(const ShellEvent& event) override;

    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    void on_select(VList* list, const int& index) override;
    void on_click(Button* button, const ClickEvent& event) override;
    void on_letter(AlphabetRuler* ruler, const RulerChoice& choice) override;

    const std::vector<Entry>& entries() const { return entries_; }
    Button* back_button() const { return nodes_.back; }
    VList* list() const { return nodes_.list; }
    Node* hint() const { return nodes_.hint; }
    AlphabetRuler& ruler() { return ruler_; }

private:
    void collect();
    void show_entries();
    void close();

    bool shown_{false};
    FinderNodes nodes_;
    AlphabetRuler ruler_;
    std::vector<Entry> entries_;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo
