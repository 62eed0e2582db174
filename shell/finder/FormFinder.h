#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/io/FileSearch.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/AlphabetRuler.h"
#include "framework/skin/elements/AlphabetRulerListener.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"
#include "shell/finder/FinderNodes.h"
#include "shell/store/ShellEvent.h"

namespace skin {
class Button;
class Properties;
class VList;
}  // namespace skin

namespace panemo {

// The file finder: one folder at a time, an up row, the folders, then the
// files; a chosen file becomes a file icon. The folder shown last is shown
// again next time.
class FormFinder : public Form,
                   public DocumentListener<ShellEvent>,
                   public VListItemProvider,
                   public ButtonListener,
                   public AlphabetRulerListener {
public:
    explicit FormFinder(Properties& properties);
    FormFinder(const FormFinder&) = delete;
    FormFinder& operator=(const FormFinder&) = delete;

    // Opens at the kept folder or its nearest existing parent.
    void show();
    bool shown() const { return shown_; }

    // Lists path: the up row unless it is the root, its folders, then its
    // files, each group by lower-case path; the ruler's letters to match.
    void open_folder(const WString& path);
    // The folder itself when it exists, else its nearest existing parent;
    // the root at the latest, also when the root reports as missing.
    static WString nearest_existing_folder(WString path);
    static bool is_root(WStringView path);

    // Loads "FormFinder" (kelmon::NodeNotFoundInSkin) and binds "btnBack",
    // "listFinder", "hint" and the ruler's nodes (kelmon::NodeNotFound).
    void reload_skin(Properties& properties) override;
    void on_document_refresh(const ShellEvent& event) override;

    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    void on_select(VList* list, const int& index) override;
    void on_click(Button* button, const ClickEvent& event) override;
    void on_letter(AlphabetRuler* ruler, const RulerChoice& choice) override;

    const WString& folder() const { return folder_; }
    bool at_root() const { return at_root_; }
    const std::vector<WString>& folders() const { return collector_.folders; }
    const std::vector<WString>& files() const { return collector_.files; }
    // The rows before the first folder: the up row below the root.
    int up_rows() const { return at_root_ ? 0 : 1; }
    int row_count() const;

    Button* back_button() const { return nodes_.back; }
    VList* list() const { return nodes_.list; }
    Node* hint() const { return nodes_.hint; }
    AlphabetRuler& ruler() { return ruler_; }

private:
    void close();

    bool shown_{false};
    FinderNodes nodes_;
    WString folder_{u"/"};
    FileSearchResult collector_;
    bool at_root_{true};
    AlphabetRuler ruler_;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo
