/*
 * Builds the about screen's top row from the "AboutElementTop" section on its first binding. Each
 * button click goes to the container, which opens its menu with that button's id as the root name
 * and its text as the caption.
 */
#include "framework/skin/screens/AboutElementTop.h"

#include "framework/foundation/app/Application.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/screens/AboutContainer.h"
#include "framework/skin/tree/Binding.h"

namespace skin {

namespace {

constexpr WStringView kSection = u"AboutElementTop";

}  // namespace

AboutElementTop::AboutElementTop(AboutContainer& container) : container_(container) {}

void AboutElementTop::bind(VList*, const int&, bool fresh) {
    // A reused row keeps the nodes it loaded before, so only a fresh row loads the section.
    if (!fresh) {
        return;
    }
    load_from_skin_or_throw(container_.skin_properties(), kSection);
    bind_child_or_throw(portal_, *this, u"portal", nullptr);
    bind_button(portal_button_, u"btn_portal");
    bind_button(maker_button_, u"ostrel");
    if (const Application* app = Application::instance()) {
        set_text_by_id(u"app", app->name());
    }
    set_text_by_id(u"version", container_.title());
}

void AboutElementTop::bind_button(Button*& out, const WString& name) {
    if (!bind_child(out, *this, name, this)) {
        // The error names this row's id and the missing button.
        throw_node_not_found(id, name);
    }
}

void AboutElementTop::on_click(Button* button, const ClickEvent&) {
    // Copies: the menu the container opens may outlive this row.
    const WString name = button->id;
    const WString text = button->text;
    container_.on_row_button(name, text);
}

}  // namespace skin
