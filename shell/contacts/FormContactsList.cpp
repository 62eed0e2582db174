/*
 * Lists every contact of the item store as rows sorted by lower-cased display name. checked_ holds
 * one tick per row and runs parallel to rows_, and the alphabet ruler holds the names' initials.
 * show and store refresh events rebuild rows_ through refresh, which resets the list, sorts,
 * collects the names' characters and sets the ruler letters. create_item looks each row's contact
 * up in the store again. On the first tick after rows exist, the glyphs are prepared once per
 * refresh. Any button closes the screen, and back first sends the ticked ids to the store.
 */
#include "shell/contacts/FormContactsList.h"

#include <algorithm>
#include <utility>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/fonts/CodePoints.h"
#include "framework/foundation/fonts/TextScratch.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/contacts/ContactItem.h"
#include "shell/store/ItemStore.h"

namespace panemo {

namespace {

constexpr WStringView kSection = u"FormContactsList";

// The letter a name is found by on the ruler: its first character, both
// units of a surrogate pair (an emoji, a rare Han character); empty for an
// empty name.
WString initial(const WString& name) {
    if (name.empty()) {
        return {};
    }
    // next_code_point moves end past the first code point: 1 for "alice", giving "A", and 2 for a
    // surrogate pair.
    size_t end = 0;
    next_code_point(name, end);
    return to_upper(WStringView(name).substr(0, end));
}

}  // namespace

FormContactsList::FormContactsList(Properties& properties)
    : Form(properties), ruler_(this, u"AlphabetRulerText") {
    lifecycle_.load_timed(properties, "FormContactsList");
}

void FormContactsList::reload_skin(Properties& properties) {
    load_from_skin_or_throw(properties, kSection);
    bind_child_or_throw(list_, *this, u"list", nullptr);
    list_->set_provider(this);
    bind_button_or_throw(btn_back_, *this, u"btnBack", this);
    bind_child_or_throw(hint_, *this, u"hint", nullptr);
    ruler_.load(*this, properties);
    // The new nodes show the rows the screen holds.
    list_->reset(static_cast<int>(rows_.size()));
    hint_->set_visible(false);
    set_ruler_letters();
}

void FormContactsList::show() {
    shown_ = true;
    // The rows are rebuilt before the form is pushed, so it opens with the current contacts.
    refresh();
    if (Application* app = Application::instance()) {
        app->add_modal_form(this, false, true);
    }
}

void FormContactsList::refresh() {
    Stopwatch clock;
    const ItemStore* store = ItemStore::instance();
    // Without a store the count is 0, so the list is empty and holds no ticks.
    const size_t count = store ? store->contacts().size() : 0;
    // Every rebuild clears all ticks, one false per contact.
    checked_.assign(count, false);
    list_->reset(static_cast<int>(count));
    hint_->set_visible(false);
    log_stream() << "reset_all_elements " << clock.lap() << "\n";

    // Sorted by keys made once, not once a comparison.
    std::vector<std::pair<WString, Row>> keyed;
    keyed.reserve(count);
    if (store) {
        for (const auto& [id, item] : store->contacts()) {
            // Lower-cased keys sort "alice" before "Bob"; compared as they are, "Bob" would come
            // first, since upper-case code units are smaller. std::sort is not stable, so names
            // with equal keys have no set order.
            keyed.emplace_back(to_lower(item.display_name), Row{id, item.display_name});
        }
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    rows_.clear();
    rows_.reserve(count);
    for (auto& entry : keyed) {
        rows_.push_back(std::move(entry.second));
    }
    log_stream() << "push_and_sort " << clock.lap() << "\n";

    // This runs only after rows_ holds its final order.
    collect_name_characters();
    set_ruler_letters();
    log_stream() << "refresh_list_time " << clock.lap() << "\n";
}

void FormContactsList::set_ruler_letters() {
    // Each non-empty name's initial is passed in row order, and empty names give no letter.
    std::vector<WString> letters;
    for (const Row& row : rows_) {
        if (!row.name.empty()) {
            append_distinct_letter(letters, initial(row.name));
        }
    }
    ruler_.set_letters(letters);
}

void FormContactsList::collect_name_characters() {
    name_characters_.clear();
    // A name too long for its row ends in an ellipsis.
    name_characters_.collect(u"\u2026");
    // Lengths are counted in UTF-16 units, so a surrogate pair counts as 2.
    longest_name_ = 0;
    for (const Row& row : rows_) {
        longest_name_ = std::max(longest_name_, row.name.size());
        name_characters_.collect(row.name);
    }
    // The next tick that finds rows drawn prepares the glyphs, and then clears this flag.
    glyphs_wanted_ = true;
    // The widths of a name are measured into the scratch every text shares.
    text_scratch_extents().reserve(longest_name_);
}

void FormContactsList::tick(double seconds) {
    // Rows that exist before the tick have been drawn by a frame.
    const bool rows_drawn = !list_->rows().empty();
    Form::tick(seconds);
    // prepare_glyphs clears glyphs_wanted_, so this happens once per refresh.
    if (rows_drawn && glyphs_wanted_) {
        prepare_glyphs();
    }
}

void FormContactsList::prepare_glyphs() {
    // The list had rows when the tick began. One row prepares the glyphs of every name's
    // characters in the rows' font.
    if (const auto* row = dynamic_cast<const ContactItem*>(list_->rows().front().node.get())) {
        row->prepare_name_glyphs(name_characters_.characters());
    }
    WString letters;
    // All ruler letters are joined into one string so each font prepares them in a single call.
    for (const WString& letter : ruler_.all_letters()) {
        letters += letter;
    }
    // Every letter node has the letter section's font.
    if (!ruler_.shown_nodes().empty()) {
        ruler_.shown_nodes().front()->font.prepare_glyphs(letters);
    }
    // When the hint has no "#text" child, the cast yields null and nothing is prepared.
    if (const auto* hint_text = dynamic_cast<const Text*>(hint_->find_child(u"#text"))) {
        hint_text->font.prepare_glyphs(letters);
    }
    glyphs_wanted_ = false;
}

void FormContactsList::on_document_refresh(const ShellEvent& event) {
    ItemStore* store = ItemStore::instance();
    // A hidden list is not rebuilt here, since show rebuilds it. The store is refilled before
    // refresh reads it.
    if (event.refresh_contacts && shown_) {
        log_stream() << "update contacts\n";
        if (store) {
            store->fill_contacts();
        }
        refresh();
    }
    // A change event for a contact the store no longer holds is its removal, and it is handled
    // whether or not the list is shown.
    if (event.contact_changed && store && !store->contacts().contains(event.contact_id)) {
        drop_removed_contact(event.contact_id);
    }
    // The lock takes the list off the screen.
    if (event.lock_engaged) {
        if (Application* app = Application::instance()) {
            app->remove_modal_form(this, true);
        }
        shown_ = false;
    }
}

void FormContactsList::drop_removed_contact(int32_t contact_id) {
    const auto gone = std::find_if(rows_.begin(), rows_.end(), [contact_id](const Row& row) {
        return row.contact_id == contact_id;
    });
    if (gone == rows_.end()) {
        return;
    }
    // The index is taken before the erase. rows_, checked_ and the list lose the same position:
    // with ids 7, 9, 4 and 9 removed, that position is 1.
    const auto index = gone - rows_.begin();
    rows_.erase(gone);
    checked_.erase(checked_.begin() + index);
    list_->remove_item(static_cast<int>(index));
    // The gone name may have been the only one with its initial.
    set_ruler_letters();
}

void FormContactsList::on_select(VList*, const int& index) {
    // Taps outside the ticks are ignored.
    if (index < 0 || static_cast<size_t>(index) >= checked_.size()) {
        return;
    }
    // The tap flips the tick, and refresh_item redraws only that row.
    checked_[static_cast<size_t>(index)] = !checked_[static_cast<size_t>(index)];
    list_->refresh_item(index);
}

void FormContactsList::create_item(std::unique_ptr<ListItem>& out, VList* list, int index) {
    const ItemStore* store = ItemStore::instance();
    // Without a store, for an index past the rows, or for a contact the store lacks, out is left
    // as it came.
    if (!store || index < 0 || static_cast<size_t>(index) >= rows_.size()) {
        return;
    }
    const auto item = store->contacts().find(rows_[static_cast<size_t>(index)].contact_id);
    if (item == store->contacts().end()) {
        return;
    }
    std::unique_ptr<ContactItem> row = list->reuse_row<ContactItem>();
    // A reused row makes room for the longest name before it shows its contact. A new row gets the
    // ticks and the photo room, then makes room.
    if (row) {
        row->reserve_name(longest_name_);
        row->show(item->second);
    } else {
        row =
            std::make_unique<ContactItem>(skin_properties(), item->second, &checked_, photo_room_);
        row->reserve_name(longest_name_);
    }
    out = std::move(row);
}

void FormContactsList::on_click(Button* button, const ClickEvent&) {
    if (button == btn_back_) {
        ShellEvent event;
        event.contacts_chosen = true;
        event.kind = u"contact";
        // checked_ runs parallel to rows_, so the ids go out in row order.
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (checked_[i]) {
                event.contact_ids.push_back(rows_[i].contact_id);
            }
        }
        if (ItemStore* store = ItemStore::instance()) {
            store->notify(event);
        }
    }
    // Every button closes the screen; only back sends the ticked contacts first.
    close_screen();
}

void FormContactsList::close_screen() {
    shown_ = false;
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
}

void FormContactsList::on_letter(AlphabetRuler* ruler, const RulerChoice& choice) {
    if (ruler != &ruler_) {
        return;
    }
    // The hint is visible only while the ruler is held, though its text is set either way.
    hint_->set_visible(choice.held);
    // Only the hint: the back button's caption is a "#text" too.
    hint_->set_text_by_id(u"#text", choice.letter);
    // Rows are sorted, so the first match is the top of that letter's run. With no match the list
    // does not scroll.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (initial(rows_[i].name) == choice.letter) {
            list_->scroll_to(static_cast<int>(i));
            return;
        }
    }
}

}  // namespace panemo
