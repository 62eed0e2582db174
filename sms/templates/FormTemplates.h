#pragma once

#include <memory>
#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "sms/PellowNamespace.h"

namespace skin {
class Button;
class Edit;
class VList;
}  // namespace skin

namespace pellow {

class ChatStore;
class MainScreen;

// The templates screen (skin section "FormTemplates"): ready-made message
// texts, the user's own first (newest at the top), then the language's
// default ones. Opened from the main menu it manages them (add, delete,
// start a message with one through the "Templates" menu); opened from a
// conversation it hands the chosen text to that conversation's entry.
//
// The user's templates live in the registry string "Templates", joined with
// "/"; the defaults are the language text "DefaultTemplates", joined alike.
// They are read at each load of the skin (so a new language brings its own
// defaults) and written at once on every change.
class FormTemplates : public Form,
                      public VListItemProvider,
                      public ButtonListener,
                      public SoftkeyMenuListener {
public:
    static constexpr const WChar* kValueName = u"Templates";

    // Modes of set_mode.
    static constexpr int kManage = 0;
    static constexpr int kPick = 1;

    FormTemplates(Properties& properties, ChatStore& store, MainScreen& main);

    void set_mode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }

    // The user's templates from the registry, then the default ones. (The
    // node's own load from a skin record stays callable.)
    using Form::load;
    void load();
    // The user's templates to the registry; none deletes the value.
    void save() const;
    // The parts of text between "/": empty parts between two "/" count, a
    // trailing "/" adds none.
    static void split(WStringView text, std::vector<WString>& out);

    const std::vector<WString>& templates() const { return templates_; }
    size_t user_count() const { return user_count_; }
    int selected() const { return selected_; }
    ChatStore& store() { return store_; }
    SoftkeyMenu& menu() { return menu_; }

    // Loads "FormTemplates" (kelmon::NodeNotFoundInSkin), binds its children
    // (kelmon::NodeNotFound) and reads the templates again.
    void reload_skin(Properties& properties) override;

    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    void on_select(VList* list, const int& index) override;
    void on_click(Button* button, const ClickEvent& event) override;
    void fill_menu(void* context, const WString& name, WString& caption,
                   std::vector<MenuItem>& items) override;

private:
    void add_from_edit();
    void delete_selected();
    void send_selected();
    void remove_screen();

    ChatStore& store_;
    MainScreen& main_;
    SoftkeyMenu menu_;
    Button* btn_close_{nullptr};
    Button* btn_add_{nullptr};
    VList* list_{nullptr};
    Edit* edit_{nullptr};
    std::vector<WString> templates_;
    size_t user_count_{0};
    int mode_{kManage};
    int selected_{-1};
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace pellow
