#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/mapi/MapiTable.h"
#include "framework/foundation/mapi/MapiTypes.h"

namespace platform {
class MessageDatabase;
struct MessageRow;
struct RecipientRow;
}  // namespace platform

namespace foundation {

// One message of the store. Property writes go to the store at once.
class MapiMessage {
public:
    // The id the store gives the named property "SMS:Unicode" (a boolean).
    static constexpr uint16_t kSmsUnicodeId = 0x8001;

    MapiMessage(platform::MessageDatabase& database, int64_t row);

    // The values of the tags asked for, in their order; a property the
    // message lacks comes back as an error value and the result is
    // mapi::kErrorsReturned.
    HResult get_props(const std::vector<uint32_t>& tags, PropArray*& out);
    // Writes all the values or none; a tag the message cannot hold, or a
    // value of another type, refuses the whole write.
    HResult set_props(const std::vector<PropValue>& values);
    // Rows of recipient type, address type, display name, e-mail address and
    // row id, in the recipients' order.
    HResult get_recipient_table(uint32_t flags, std::unique_ptr<MapiTable>& out);
    // Replaces the recipients, or with mapi::kModifyRecipientsAdd appends to them.
    HResult modify_recipients(uint32_t flags, const std::vector<PropRow>& rows);
    // The property ids of names (with the type unspecified); an unknown name
    // gets an error tag and the result is mapi::kErrorsReturned.
    HResult get_ids_from_names(const std::vector<mapi::PropName>& names, uint32_t flags,
                               std::vector<uint32_t>& tags);
    // Hands the message over for sending.
    HResult submit_message(uint32_t flags);

    EntryId entry_id() const;

    // What get_props and get_recipient_table give for a message already read
    // from the database (its texts are taken from the row).
    static HResult props_of(platform::MessageRow&& row, const std::vector<uint32_t>& tags,
                            PropArray& out);
    static std::vector<PropRow> recipient_rows(
        const std::vector<platform::RecipientRow>& recipients);

private:
    platform::MessageDatabase& database_;
    int64_t row_;
};

}  // namespace foundation
