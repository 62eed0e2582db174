/*
 * Keeps one record per known phone number in a vector, with KeyBuckets as a lookup aid over record
 * positions. Erasing or sorting shifts positions, so those steps only mark the buckets stale, and
 * the next find rebuilds them from the vector; appends add their bucket entry directly. revision_
 * moves on each change of which record sits where, while flags are set in place without moving it.
 * The free functions supply display names, kind texts and the two sort orders.
 */
#include "sms/recipients/ContactsIndex.h"

#include <algorithm>

#include "sms/recipients/NumberRules.h"

namespace pellow {

WString kind_text(ContactFieldType type) {
    switch (type) {
        case ContactFieldType::Mobile:
            return u"mobile";
        case ContactFieldType::HomeTel:
        case ContactFieldType::Home2Tel:
            return u"home";
        case ContactFieldType::CarTel:
            return u"car";
        case ContactFieldType::RadioTel:
            return u"radio";
        case ContactFieldType::BusinessTel:
        case ContactFieldType::Business2Tel:
        case ContactFieldType::CompanyMainTel:
        case ContactFieldType::AssistantTel:
            return u"business";
        default:
            return WString();
    }
}

// Example: first Ann, last Lee, company Co. Order 0 gives "Ann Lee", 1 gives "Lee Ann", 2 gives
// "Co Ann Lee" and 3 gives "Co". Orders 0 and 1 fall back to the company only when both name parts
// are empty.
WString contact_display_name(const ContactInfo& contact, int32_t name_order) {
    WString name;
    switch (name_order) {
        case 0:
            name = join_names(contact.first_name, contact.last_name);
            break;
        case 1:
            name = join_names(contact.last_name, contact.first_name);
            break;
        case 2:
            return join_names(contact.company, join_names(contact.first_name, contact.last_name));
        default:
            return contact.company;
    }
    return name.empty() ? contact.company : name;
}

bool contact_record_order(const ContactRecord& a, const ContactRecord& b) {
    const WString& a_text = a.name.empty() ? a.number : a.name;
    const WString& b_text = b.name.empty() ? b.number : b.name;
    const int texts = a_text.compare(b_text);
    // Ties on display text fall back to the number, so several records under one name still get a
    // fixed order.
    return texts != 0 ? texts < 0 : a.number < b.number;
}

bool filter_order(const ContactRecord& a, const ContactRecord& b, WStringView current_key) {
    if (a.flag != b.flag) {
        return a.flag;
    }
    const bool a_current = number_match(a.key, current_key);
    const bool b_current = number_match(b.key, current_key);
    if (a_current != b_current) {
        return a_current;
    }
    return contact_record_order(a, b);
}

void ContactsIndex::clear() {
    ++revision_;
    records_.clear();
    buckets_.clear();
    stale_ = false;
}

size_t ContactsIndex::find(WStringView key) const {
    // Erasing or sorting left the bucket positions pointing at other records, so they are rebuilt
    // here before any lookup, in ascending order as KeyBuckets requires.
    if (stale_) {
        buckets_.clear();
        for (size_t i = 0; i < records_.size(); ++i) {
            buckets_.add(records_[i].key, i);
        }
        stale_ = false;
    }
    if (const std::vector<size_t>* positions = buckets_.candidates(key)) {
        for (size_t position : *positions) {
            if (number_match(records_[position].key, key)) {
                return position;
            }
        }
    }
    // size() as the miss value lets callers compare against the size and use it as the append
    // position.
    return records_.size();
}

void ContactsIndex::add_or_replace(const ContactRecord& record) {
    ++revision_;
    // When the buckets are stale, this find rebuilds them, so the bucket add below extends buckets
    // that match the vector.
    const size_t position = find(record.key);
    if (position < records_.size()) {
        // A matching key falls in the same bucket, so the buckets stay.
        records_[position] = record;
        return;
    }
    buckets_.add(record.key, records_.size());
    records_.push_back(record);
}

size_t ContactsIndex::find_or_add(const ContactRecord& record) {
    const size_t position = find(record.key);
    if (position == records_.size()) {
        ++revision_;
        buckets_.add(record.key, records_.size());
        records_.push_back(record);
    }
    // On a miss this is the old size, which is the position the record was just appended at.
    return position;
}

void ContactsIndex::erase_contact(int32_t contact_id) {
    const size_t before = records_.size();
    std::erase_if(records_, [&](const ContactRecord& r) { return r.contact_id == contact_id; });
    if (records_.size() != before) {
        // Only an actual erase moves the revision; the shifted positions leave the buckets stale.
        ++revision_;
        stale_ = true;
    }
}

void ContactsIndex::flag_matching(WStringView key) {
    for (ContactRecord& record : records_) {
        record.flag = !key.empty() && number_match(record.key, key);
    }
}

void ContactsIndex::sort(bool filtered, WStringView current_key) {
    if (filtered) {
        std::sort(records_.begin(), records_.end(),
                  [&](const ContactRecord& a, const ContactRecord& b) {
                      return filter_order(a, b, current_key);
                  });
    } else {
        std::sort(records_.begin(), records_.end(), contact_record_order);
    }
    ++revision_;
    stale_ = true;
}

std::vector<ContactRecord> ContactsIndex::flagged() const {
    std::vector<ContactRecord> out;
    std::copy_if(records_.begin(), records_.end(), std::back_inserter(out),
                 [](const ContactRecord& r) { return r.flag; });
    return out;
}

}  // namespace pellow
