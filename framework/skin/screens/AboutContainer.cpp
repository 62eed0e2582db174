/*
 * Builds and runs the about screen: the constructor creates the screen's own soft-key menu, then
 * loads the "About" section through the lifecycle member, which calls reload_skin. reload_skin
 * binds the panel, a one-row list that create_item fills, and the back button, whose click closes
 * the screen. A button in the top row calls on_row_button, which opens the menu at a root level
 * named after that button, so the menu's owner decides what follows.
 */
#include "framework/skin/screens/AboutContainer.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/screens/AboutElementTop.h"
#include "framework/skin/tree/Binding.h"

namespace skin {

namespace {

// The about list shows the top row only.
constexpr int kRowCount = 1;

}  // namespace

AboutContainer::AboutContainer(Properties& properties, SoftkeyMenuListener* owner, WString title)
    : Form(properties),
      title_(std::move(title)),
      owner_(owner),
      menu_(&menu_, properties, owner, u"Menu", u"MenuElement") {
    lifecycle_.load(properties);
}

void AboutContainer::reload_skin(Properties& properties) {
    const Stopwatch stopwatch;
    load_from_skin_or_throw(properties, u"About");
    // Cleared first, so a bind that throws leaves them null instead of holding nodes of the
    // previous load.
    list_ = nullptr;
    back_ = nullptr;
    bind_child_or_throw(about_panel_, *this, u"about_panel", nullptr);
    bind_child_or_throw(list_, *about_panel_, u"list", nullptr);
    list_->set_provider(this);
    list_->reset(kRowCount);
    if (!bind_child(back_, *about_panel_, u"back", this)) {
        throw_node_not_found(about_panel_->id, u"back");
    }
    // elapsed() is in seconds: 0.0427 s times 1000 logs as 42.
    log_stream() << "AboutContainer::reload_skin() = "
                 << static_cast<int>(stopwatch.elapsed() * 1000) << "\n";
}

void AboutContainer::show_page(int page, int argument) {
    page_ = page;
    argument_ = argument;
    Application* app = Application::instance();
    // When the screen is already on top, only page and argument change and the form is not pushed
    // a second time.
    if (app && app->top_form() != this) {
        app->add_modal_form(this, false, true);
    }
}

void AboutContainer::close() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
}

void AboutContainer::create_item(std::unique_ptr<ListItem>& out, VList*, int index) {
    if (index == 0) {
        out = std::make_unique<AboutElementTop>(*this);
    }
}

void AboutContainer::on_select(VList*, const int&) {}

void AboutContainer::on_click(Button*, const ClickEvent&) {
    close();
}

void AboutContainer::on_row_button(const WString& id, const WString& text) {
    menu_.open(id, text, true);
}

}  // namespace skin
