#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/pim/ContactField.h"
#include "framework/foundation/pim/ContactInfo.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/recipients/ContactRecord.h"
#include "sms/recipients/KeyBuckets.h"

namespace pellow {

// The kind text of a phone field's type: "mobile", "home", "car", "radio",
// "business", or empty for any other type.
WString kind_text(ContactFieldType type);
// The contact's display name by the order of name parts: 0 first then last
// name, 1 last then first (both falling back to the company), 2 the company
// before first and last name, any other the company alone.
WString contact_display_name(const ContactInfo& contact, int32_t name_order);
// The list order of the index: by display text (the name, or the number
// without a name), then by number.
bool contact_record_order(const ContactRecord& a, const ContactRecord& b);
// The order while a conversation is open: flagged records first, then those
// whose key matches the current key, then contact_record_order.
bool filter_order(const ContactRecord& a, const ContactRecord& b, WStringView current_key);

// Every phone number the program knows, one record each: the numbers of the
// address book's contacts and of conversations without a contact. A key is
// looked up by number_match, and the first matching record in list order
// answers; the lookup goes through buckets of keys, so filling the index is
// not quadratic in its size.
class ContactsIndex {
public:
    const std::vector<ContactRecord>& records() const { return records_; }
    size_t size() const { return records_.size(); }
    void clear();

    // The position of the first record whose key matches; size() when none.
    size_t find(WStringView key) const;
    // Overwrites the first record whose key matches, else appends.
    void add_or_replace(const ContactRecord& record);
    // The position of the first record whose key matches, else of the
    // record, appended.
    size_t find_or_add(const ContactRecord& record);
    // Erases every record of the contact.
    void erase_contact(int32_t contact_id);

    void set_flag(size_t position, bool flag) { records_[position].flag = flag; }
    // Flags the records whose key matches `key`; an empty key clears every flag.
    void flag_matching(WStringView key);
    // Sorts by filter_order when filtered, else by contact_record_order.
    void sort(bool filtered, WStringView current_key);
    // Copies of the flagged records in index order.
    std::vector<ContactRecord> flagged() const;

    // Moves whenever a record is added, replaced or erased or the records
    // are reordered, so that a screen holding positions into the index can
    // tell that they no longer name the same records. Flags do not move it.
    uint64_t revision() const { return revision_; }

private:
    std::vector<ContactRecord> records_;
    mutable KeyBuckets buckets_;
    mutable bool stale_ = false;
    uint64_t revision_ = 0;
};

}  // namespace pellow
