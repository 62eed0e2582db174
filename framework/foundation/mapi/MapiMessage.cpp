/*
 * Maps one message row of the message database, and its recipient rows, to messaging property
 * values and back. message_property turns a tag into a value from a MessageRow, and apply_property
 * checks each written value against its tag and type. get_props, set_props and submit_message read
 * the row afresh by id on every call and write it back whole, so nothing is cached between calls.
 * props_of and recipient_rows give the same values for rows a folder has already read in bulk.
 */
#include "framework/foundation/mapi/MapiMessage.h"

#include <algorithm>

#include "framework/foundation/mapi/EntryIds.h"
#include "framework/platform/message_db/MessageDatabase.h"

namespace foundation {

namespace {

using platform::MessageRow;
using platform::RecipientRow;

// The SMS:Unicode property as a boolean tag; message_property and apply_property match it only
// with that exact type.
constexpr uint32_t kSmsUnicode = mapi::prop_tag(mapi::kTypeBoolean, MapiMessage::kSmsUnicodeId);

std::optional<PropValue> text_or_nothing(uint32_t tag, const std::optional<WString>& text) {
    return text ? std::optional<PropValue>(PropValue::of_text(tag, *text)) : std::nullopt;
}

// Gives nothing for any unlisted tag, and for an optional column the row lacks, such as a message
// with no delivery time. The tag must match exactly, type included.
std::optional<PropValue> message_property(const MessageRow& row, uint32_t tag) {
    switch (tag) {
        case mapi::kEntryId:
            return PropValue::of_binary(tag, make_entry_id(EntryKind::Message, row.id));
        case mapi::kMessageFlags:
            return PropValue::of_long(tag, row.flags);
        case mapi::kSubject:
            return PropValue::of_text(tag, row.subject);
        case mapi::kMessageDeliveryTime:
            return row.delivery_time
                       ? std::optional<PropValue>(PropValue::of_time(tag, *row.delivery_time))
                       : std::nullopt;
        case mapi::kLastModificationTime:
            return PropValue::of_time(tag, row.modification_time);
        case mapi::kSenderName:
            return text_or_nothing(tag, row.sender_name);
        case mapi::kSenderEmailAddress:
            return text_or_nothing(tag, row.sender_address);
        case mapi::kMessageClass:
            return PropValue::of_text(tag, row.message_class);
        case mapi::kDeliveryReportRequested:
            return PropValue::of_bool(tag, row.report_requested);
        case mapi::kMessageStatus:
            return PropValue::of_long(tag, row.status);
        case kSmsUnicode:
            return PropValue::of_bool(tag, row.sms_unicode);
        default:
            return std::nullopt;
    }
}

// Puts one value into the row; false for a tag the message cannot hold.
bool apply_property(MessageRow& row, const PropValue& value) {
    const uint32_t tag = value.tag;
    // Each accessor is asked with the value's own tag, so the value's type decides which branch
    // runs. A known tag with the wrong type, such as kSubject holding a long, ends at false.
    if (const uint32_t* number = value.long_value(tag)) {
        switch (tag) {
            case mapi::kMessageFlags:
                row.flags = *number;
                return true;
            case mapi::kMessageStatus:
                row.status = *number;
                return true;
        }
    } else if (const bool* flag = value.bool_value(tag)) {
        switch (tag) {
            case mapi::kDeliveryReportRequested:
                row.report_requested = *flag;
                return true;
            case kSmsUnicode:
                row.sms_unicode = *flag;
                return true;
        }
    } else if (const WString* text = value.text_value(tag)) {
        switch (tag) {
            case mapi::kSubject:
                row.subject = *text;
                return true;
            case mapi::kSenderName:
                row.sender_name = *text;
                return true;
            case mapi::kSenderEmailAddress:
                row.sender_address = *text;
                return true;
            case mapi::kMessageClass:
                row.message_class = *text;
                return true;
        }
    } else if (const int64_t* time = value.time_value(tag)) {
        // The delivery time is the only writable time; setting the modification time falls through
        // to false.
        if (tag == mapi::kMessageDeliveryTime) {
            row.delivery_time = *time;
            return true;
        }
    }
    return false;
}

// The properties of a recipient row a message keeps; the rest are ignored.
RecipientRow recipient_of(const PropRow& row) {
    RecipientRow recipient;
    for (const PropValue& value : row) {
        // A later value for one of the four tags overwrites an earlier one, and any other property
        // is dropped.
        if (const uint32_t* type = value.long_value(mapi::kRecipientType)) {
            recipient.type = *type;
        } else if (const WString* address_type = value.text_value(mapi::kAddressType)) {
            recipient.address_type = *address_type;
        } else if (const WString* name = value.text_value(mapi::kDisplayName)) {
            recipient.name = *name;
        } else if (const WString* address = value.text_value(mapi::kEmailAddress)) {
            recipient.address = *address;
        }
    }
    return recipient;
}

PropRow recipient_row(const RecipientRow& recipient, uint32_t index) {
    // Every row has the same five columns in a fixed order. A missing name or address becomes a
    // missing value instead of being left out, so column positions never shift.
    PropRow row = {PropValue::of_long(mapi::kRecipientType, recipient.type),
                   PropValue::of_text(mapi::kAddressType, recipient.address_type)};
    row.push_back(recipient.name ? PropValue::of_text(mapi::kDisplayName, *recipient.name)
                                 : PropValue::missing(mapi::kDisplayName));
    row.push_back(recipient.address ? PropValue::of_text(mapi::kEmailAddress, *recipient.address)
                                    : PropValue::missing(mapi::kEmailAddress));
    // The row id is the recipient's position in the list, starting at 0.
    row.push_back(PropValue::of_long(mapi::kRowId, index));
    return row;
}

}  // namespace

MapiMessage::MapiMessage(platform::MessageDatabase& database, int64_t row)
    : database_(database), row_(row) {}

EntryId MapiMessage::entry_id() const {
    return make_entry_id(EntryKind::Message, row_);
}

HResult MapiMessage::get_props(const std::vector<uint32_t>& tags, PropArray*& out) {
    out = nullptr;
    // kNotFound once the message has been deleted from the database.
    const auto row = database_.message(row_);
    if (!row) {
        return mapi::kNotFound;
    }
    return gather_props(
        tags, [&](uint32_t tag) { return message_property(*row, tag); }, out);
}

HResult MapiMessage::props_of(MessageRow&& row, const std::vector<uint32_t>& tags, PropArray& out) {
    const auto lookup = [&](uint32_t tag) {
        // Picks the column for the four text tags; an absent sender name or address leaves text
        // null, so message_property reports nothing.
        WString* text = nullptr;
        switch (tag) {
            case mapi::kSubject:
                text = &row.subject;
                break;
            case mapi::kSenderName:
                text = row.sender_name ? &*row.sender_name : nullptr;
                break;
            case mapi::kSenderEmailAddress:
                text = row.sender_address ? &*row.sender_address : nullptr;
                break;
            case mapi::kMessageClass:
                text = &row.message_class;
                break;
        }
        // A text asked for once is moved out of the row, not copied.
        if (text && std::count(tags.begin(), tags.end(), tag) == 1) {
            return std::optional<PropValue>(PropValue::of_text(tag, std::move(*text)));
        }
        // A tag asked for more than once, and every non-text tag, is read by copy, so a repeated
        // subject still gives its text each time.
        return message_property(row, tag);
    };
    return gather_props(tags, lookup, out);
}

std::vector<PropRow> MapiMessage::recipient_rows(const std::vector<RecipientRow>& recipients) {
    std::vector<PropRow> rows;
    rows.reserve(recipients.size());
    for (size_t i = 0; i < recipients.size(); ++i) {
        rows.push_back(recipient_row(recipients[i], static_cast<uint32_t>(i)));
    }
    return rows;
}

HResult MapiMessage::set_props(const std::vector<PropValue>& values) {
    // Values are applied to a copy of the row, which is written only after every value is
    // accepted, so a refused value leaves the store unchanged.
    auto row = database_.message(row_);
    if (!row) {
        return mapi::kNotFound;
    }
    for (const PropValue& value : values) {
        if (!apply_property(*row, value)) {
            return mapi::kInvalidParameter;
        }
    }
    return database_.update_message(*row) ? mapi::kOk : mapi::kCallFailed;
}

HResult MapiMessage::get_recipient_table(uint32_t, std::unique_ptr<MapiTable>& out) {
    const auto recipients = database_.recipients(row_);
    if (!recipients) {
        return mapi::kCallFailed;
    }
    out = MapiTable::of_rows(recipient_rows(*recipients));
    return mapi::kOk;
}

HResult MapiMessage::modify_recipients(uint32_t flags, const std::vector<PropRow>& rows) {
    // Only 0, meaning replace, and add are accepted; add combined with any other bit is refused.
    if (flags != 0 && flags != mapi::kModifyRecipientsAdd) {
        return mapi::kNoSupport;
    }
    std::vector<RecipientRow> recipients;
    // For add, the existing recipients are read first and the new ones appended. For 0 the list
    // starts empty, so empty rows remove every recipient.
    if (flags == mapi::kModifyRecipientsAdd) {
        const auto existing = database_.recipients(row_);
        if (!existing) {
            return mapi::kCallFailed;
        }
        recipients = *existing;
    }
    for (const PropRow& row : rows) {
        recipients.push_back(recipient_of(row));
    }
    return database_.set_recipients(row_, recipients) ? mapi::kOk : mapi::kCallFailed;
}

HResult MapiMessage::get_ids_from_names(const std::vector<mapi::PropName>& names, uint32_t,
                                        std::vector<uint32_t>& tags) {
    tags.clear();
    HResult result = mapi::kOk;
    for (const mapi::PropName& name : names) {
        // The name must match exactly, case included, and belong to the SMS property set.
        if (name.set == mapi::kSmsPropSet && name.name == u"SMS:Unicode") {
            // This tag has the unspecified type, so it differs from kSmsUnicode, which is the same
            // id with the boolean type.
            tags.push_back(mapi::prop_tag(mapi::kTypeUnspecified, kSmsUnicodeId));
        } else {
            // An unknown name still gets a slot, keeping tags aligned with names.
            tags.push_back(mapi::prop_tag(mapi::kTypeError, 0));
            result = mapi::kErrorsReturned;
        }
    }
    return result;
}

HResult MapiMessage::submit_message(uint32_t) {
    auto row = database_.message(row_);
    if (!row) {
        return mapi::kNotFound;
    }
    // Only the submitted mark changes; the other fields are written back as they were read.
    row->submitted = true;
    return database_.update_message(*row) ? mapi::kOk : mapi::kCallFailed;
}

}  // namespace foundation
