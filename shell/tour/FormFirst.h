#pragma once

#include <memory>

#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"

namespace skin {
class Button;
class Text;
class VList;
}  // namespace skin

namespace panemo {

class FormMain;

// The first-run tour (section "FormFirst"): a popup with a title, a list of
// four pages explaining the home screen's gestures, and a button that
// closes it and shows the home screen.
class FormFirst : public Form, public VListItemProvider, public ButtonListener {
public:
    static constexpr int kPageCount = 4;

    FormFirst(Properties& properties, FormMain& home);

    // Loads "FormFirst" (kelmon::NodeNotFoundInSkin) and binds "btnRun",
    // "listGesture" and "title" (kelmon::NodeNotFound), and the optional
    // sign "more".
    void reload_skin(Properties& properties) override;
    // The sign "more" shows while the pages go on below the list's foot, so
    // that a page cut there reads as one the list scrolls to.
    void tick(double seconds) override;
    // Pushes the tour as a popup with its four pages, or takes it away.
    void set_shown(bool shown);
    bool shown() const { return shown_; }

    void on_click(Button* button, const ClickEvent& event) override;
    // Page index of the tour; no row for any other index.
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    void on_select(VList* list, const int& index) override;

    Button* run_button() const { return btn_run_; }
    VList* list() const { return list_; }
    Node* more_sign() const { return more_; }

private:
    FormMain& home_;
    bool shown_{false};
    Button* btn_run_{nullptr};
    VList* list_{nullptr};
    Text* title_{nullptr};
    Node* more_{nullptr};
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo
