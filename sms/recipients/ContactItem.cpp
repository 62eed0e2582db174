/*
 * Fills one row of the recipients list from the FormContacts record at its index. bind loads the
 * skin section on a fresh item, then copies the record, the multiple-choice state, whether the row
 * repeats the previous row's contact, and a pointer to the form's filter. show_record then
 * rebuilds both rich texts and chooses which marker is visible. show_highlighted splits a text
 * into up to three runs, giving the matched part the highlight colour.
 */
#include "sms/recipients/ContactItem.h"

#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "sms/recipients/FormContacts.h"

namespace pellow {

namespace {

constexpr WStringView kSection = u"ContactItem";
// Used when a colour section has no "color" entry.
constexpr Color kBlack{0, 0, 0, 255};

Color section_color(const Properties& properties, WStringView section) {
    return properties.get_color(properties.find_section(section), u"color", kBlack);
}

}  // namespace

ContactItem::ContactItem(FormContacts& form) : form_(form) {}

void ContactItem::load_skin() {
    Properties& properties = form_.skin_properties();
    load_from_skin_or_throw(properties, kSection);
    bind_child_or_throw(title_, *this, u"title", nullptr);
    bind_child_or_throw(number_, *this, u"number", nullptr);
    bind_child_or_throw(active_, *this, u"active", nullptr);
    bind_child_or_throw(checkbox_, *this, u"checkbox", nullptr);
    bind_child_or_throw(checkbox_place_, *this, u"checkbox_place", nullptr);
    filtered_color_ = section_color(properties, u"filtered_color");
    type_color_ = section_color(properties, u"type_color");
}

void ContactItem::bind(VList*, const int& index, bool fresh) {
    if (fresh) {
        load_skin();
    }
    // An index without a record returns early, so the item keeps whatever it showed before.
    const ContactRecord* record = form_.record_at(index);
    if (!record) {
        return;
    }
    row_ = index;
    record_ = *record;
    multiple_ = form_.multiple();
    same_contact_ = form_.same_contact(index);
    // The item keeps a pointer to the form's string, not a copy, so show_record reads the filter
    // as the form holds it then.
    filter_ = &form_.filter();
    show_record();
}

void ContactItem::show_highlighted(RichText& rich, const WString& text, size_t start, size_t length,
                                   Color highlight) {
    // Example: text "Anna", start 1, length 2 gives "A" plain, "nn" highlighted, "a" plain. With
    // start 3 and length 5, substr clips the highlight to "a", and no tail follows because 8 is
    // not below 4.
    if (start == WString::npos || length == 0 || start >= text.size()) {
        rich.append_text(text, rich.font(), rich.font(), rich.colour(), nullptr);
        return;
    }
    if (start > 0) {
        rich.append_text(text.substr(0, start), rich.font(), rich.font(), rich.colour(), nullptr);
    }
    rich.append_text(text.substr(start, length), rich.font(), rich.font(), highlight, nullptr);
    if (start + length < text.size()) {
        rich.append_text(text.substr(start + length), rich.font(), rich.font(), rich.colour(),
                         nullptr);
    }
}

void ContactItem::show_record() {
    const WString& filter = *filter_;
    // A further number of the same contact hides the title, leaving only its number line.
    title_->set_visible(!same_contact_);
    title_->clear();
    number_->clear();
    // When there is no name, or the name is just the number, the number is shown once, in the
    // title.
    if (record_.name.empty() || record_.name == record_.number) {
        // The highlight is as long as the filter, counted from where the filter was found in the
        // text.
        show_highlighted(*title_, record_.number,
                         FormContacts::find_in_number(record_.number, filter), filter.size(),
                         filtered_color_);
        number_->set_visible(false);
    } else {
        show_highlighted(*title_, record_.name, FormContacts::find_in_name(record_.name, filter),
                         filter.size(), filtered_color_);
        show_highlighted(*number_, record_.number,
                         FormContacts::find_in_number(record_.number, filter), filter.size(),
                         filtered_color_);
        if (!record_.kind_text.empty()) {
            number_->append_text(u" " + record_.kind_text, number_->font(), number_->font(),
                                 type_color_, nullptr);
        }
        number_->set_visible(true);
    }
    checkbox_place_->set_visible(multiple_);
    active_->set_visible(false);
    checkbox_->set_visible(false);
    // The open conversation's party takes precedence: it shows "active" and never the tick, even
    // when it is flagged.
    if (multiple_) {
        if (form_.is_current(record_)) {
            active_->set_visible(true);
        } else if (record_.flag) {
            checkbox_->set_visible(true);
        }
    }
}

}  // namespace pellow
