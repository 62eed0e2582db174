/*
 * Runs the first-run tour popup. reload_skin binds the run button, the page list and the title.
 * set_shown pushes or pops the popup and resets the list to the four pages. The list builds each
 * page through create_item from the kPages table. tick shows the optional "more" sign while the
 * list has content below its foot. The run button hands control back to the home screen and makes
 * that screen a modal form.
 */
#include "shell/tour/FormFirst.h"

#include "framework/foundation/app/Application.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/home/FormMain.h"

namespace panemo {

namespace {

// A page of the tour: its section, whether it has a picture, and its texts
// by child id and language key.
struct GesturePage {
    WStringView section;
    bool has_image;
    // An empty second id marks a page with a single text.
    WStringView text_ids[2];
    WStringView text_keys[2];
};

// Entries are in list order, and create_item indexes this table by row.
constexpr GesturePage kPages[FormFirst::kPageCount] = {
    {u"GestureRun", true, {u"text", {}}, {u"GESTURE_TEXT_0", {}}},
    {u"GestureClose", true, {u"text", {}}, {u"GESTURE_TEXT_3", {}}},
    {u"GestureTip", false, {u"text", {}}, {u"GESTURE_TEXT_1", {}}},
    {u"GestureMenu", true, {u"text1", u"text2"}, {u"GESTURE_TEXT_2_1", u"GESTURE_TEXT_2_2"}},
};

std::unique_ptr<ListItem> make_page(Properties& properties, const GesturePage& page) {
    auto item = std::make_unique<ListItem>();
    // A missing section throws with that section's name.
    if (!item->load_from_skin(properties, page.section)) {
        throw_node_not_found_in_skin(WString(page.section));
    }
    if (page.has_image) {
        // A page with a picture must have an "image" child, or binding throws.
        Image* image = nullptr;
        bind_child_or_throw(image, *item, u"image", nullptr);
    }
    // Stops at the first empty id, so one-text pages set only "text".
    for (size_t i = 0; i < 2 && !page.text_ids[i].empty(); ++i) {
        Text* text = nullptr;
        bind_child_or_throw(text, *item, WString(page.text_ids[i]), nullptr);
        text->set_text(properties.translate(WString(page.text_keys[i])));
    }
    // Pages only show text; on_select does nothing.
    item->selectable = false;
    return item;
}

}  // namespace

FormFirst::FormFirst(Properties& properties, FormMain& home) : Form(properties), home_(home) {
    lifecycle_.load_and_pump(properties);
}

void FormFirst::reload_skin(Properties& properties) {
    if (!load_from_skin(properties, u"FormFirst")) {
        throw_node_not_found_in_skin(u"FormFirst");
    }
    btn_run_ = nullptr;
    bind_button_or_throw(btn_run_, *this, u"btnRun", this);
    bind_child_or_throw(list_, *this, u"listGesture", nullptr);
    list_->set_provider(this);
    bind_child_or_throw(title_, *this, u"title", nullptr);
    title_->set_text(properties.translate(u"GESTURE_TITLE"));
    // Optional: when it is absent, more_ is null and tick skips the sign.
    more_ = find_child(u"more");
    // A reload while the tour is up fills the list again from the new skin.
    if (shown_) {
        list_->reset(kPageCount);
    }
}

void FormFirst::set_shown(bool shown) {
    shown_ = shown;
    Application* app = Application::instance();
    if (shown) {
        // list_ must already be bound, which requires reload_skin to have run first.
        list_->reset(kPageCount);
        if (app) {
            app->add_modal_form(this, true, true);
        }
    } else if (app) {
        app->remove_modal_form(this, true);
    }
}

void FormFirst::tick(double seconds) {
    Form::tick(seconds);
    if (!more_ || !list_) {
        return;
    }
    double start = 0.0;
    double end = 1.0;
    // Fills in the visible span of the content as fractions; end below 1.0 means more lies
    // beneath.
    list_->scroll_fraction(start, end);
    more_->set_visible(end < 1.0);
}

void FormFirst::on_click(Button* button, const ClickEvent&) {
    if (button != btn_run_) {
        return;
    }
    home_.show_tour(false);
    if (Application* app = Application::instance()) {
        // The home screen may stand behind the tour already.
        app->remove_modal_form(&home_, false);
        // Removing it first means the home screen is not added a second time.
        app->add_modal_form(&home_, false, true);
    }
}

void FormFirst::create_item(std::unique_ptr<ListItem>& out, VList*, int index) {
    // Only indices 0 to 3 get a page; out is left as given otherwise.
    if (index < 0 || index >= kPageCount) {
        return;
    }
    // A new page is built on each call, since rows are not reused here.
    out = make_page(skin_properties(), kPages[index]);
}

void FormFirst::on_select(VList*, const int&) {}

}  // namespace panemo
