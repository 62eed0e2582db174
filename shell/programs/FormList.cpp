/*
 * Drives the program list screen. show takes a map of items, builds rows sorted by lower-case
 * title with one tick per row, and resets the list. The list then asks create_item for AppletItem
 * rows, and each row reads the ticks through a reference to checked_. Taps toggle ticks, and back
 * posts the ticked keys as programs_chosen to the item store before leaving the modal screen. Rows
 * and ticks stay as show built them until the next show.
 */
#include "shell/programs/FormList.h"

#include <algorithm>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/programs/AppletItem.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

// The rows of the items in key order, then by lower-case name; equal names
// keep their key order.
std::vector<FormList::Row> sorted_rows(const std::map<WString, ShellItem>& items) {
    // Pairs each row with its lowered title so that to_lower runs once per item.
    struct Sorted {
        WString lower;
        FormList::Row row;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(items.size());
    for (const auto& [key, item] : items) {
        sorted.push_back({to_lower(item.title), {key, item.title}});
    }
    // Map order is key order and the sort is stable, so the title "Mail" under key b and the title
    // "mail" under key a come out a first, then b.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Sorted& a, const Sorted& b) { return a.lower < b.lower; });
    std::vector<FormList::Row> rows;
    rows.reserve(sorted.size());
    for (Sorted& entry : sorted) {
        rows.push_back(std::move(entry.row));
    }
    return rows;
}

}  // namespace

FormList::FormList(Properties& properties) : Form(properties) {
    lifecycle_.load_timed(properties, "FormList");
}

void FormList::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, u"FormList");
    btn_back_ = nullptr;
    bind_button_or_throw(btn_back_, *this, u"btnBack", this);
    bind_child_or_throw(list_, *this, u"listApps", nullptr);
    list_->set_provider(this);
    // Before any show there are no items, so the list is reset only while shown.
    if (shown_ && items_) {
        list_->reset(static_cast<int>(items_->size()));
    }
}

void FormList::show(const std::map<WString, ShellItem>& items, const WString& kind) {
    shown_ = true;
    items_ = &items;
    kind_ = kind;
    // assign keeps the same vector object, so rows built earlier still refer to the live ticks.
    checked_.assign(items.size(), false);
    rows_ = sorted_rows(items);
    list_->reset(static_cast<int>(items.size()));
    if (Application* app = Application::instance()) {
        app->add_modal_form(this, false, true);
    }
}

void FormList::on_document_refresh(const ShellEvent& event) {
    if (event.refresh_programs && shown_ && items_) {
        list_->reset(static_cast<int>(items_->size()));
    }
    if (event.lock_engaged) {
        close();
    }
}

void FormList::on_select(VList* list, const int& index) {
    if (index < 0 || static_cast<size_t>(index) >= checked_.size()) {
        return;
    }
    // refresh_item redraws the row, and the row's bind reads the new flag.
    checked_[static_cast<size_t>(index)] = !checked_[static_cast<size_t>(index)];
    list->refresh_item(index);
}

void FormList::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    if (!items_ || index < 0 || static_cast<size_t>(index) >= items_->size() ||
        static_cast<size_t>(index) >= rows_.size()) {
        return;
    }
    // Rows hold keys, so an item the map has since dropped yields no row.
    const auto found = items_->find(rows_[static_cast<size_t>(index)].key);
    if (found == items_->end()) {
        return;
    }
    // A kept row is refilled with the new item; only a new row is given the reference to the
    // ticks.
    std::unique_ptr<AppletItem> row = list->reuse_row<AppletItem>();
    if (row) {
        row->show(skin_properties(), found->second);
    } else {
        row = std::make_unique<AppletItem>(skin_properties(), found->second, checked_);
    }
    out = std::move(row);
}

void FormList::on_click(Button* button, const ClickEvent&) {
    if (button != btn_back_) {
        return;
    }
    ShellEvent chosen;
    chosen.programs_chosen = true;
    chosen.kind = kind_;
    // Keys follow row order, which is the sorted titles, not map order.
    for (size_t row = 0; row < rows_.size() && row < checked_.size(); ++row) {
        if (checked_[row]) {
            chosen.names.push_back(rows_[row].key);
        }
    }
    if (ItemStore* store = ItemStore::instance()) {
        store->notify(chosen);
    }
    close();
}

void FormList::close() {
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
    // Cleared so that later refreshes no longer reset the list.
    shown_ = false;
}

}  // namespace panemo
