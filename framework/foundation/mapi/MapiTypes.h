#pragma once

#include <array>
#include <cstdint>

#include "framework/foundation/mapi/EntryId.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// What passes through the message-store objects besides the values: result
// codes and property tags (id in the high 16 bits, type in the low 16), as
// the phone's messaging programs know them.

using HResult = uint32_t;

inline bool failed(HResult result) {
    return (result & 0x80000000u) != 0;
}

namespace mapi {

constexpr HResult kOk = 0;
// Some of the properties asked for are missing; each comes back as an error value.
constexpr HResult kErrorsReturned = 0x00040380;
// The call did its work for some of the items only.
constexpr HResult kPartialCompletion = 0x00040680;
constexpr HResult kCallFailed = 0x80004005;
constexpr HResult kInvalidParameter = 0x80070057;
constexpr HResult kNoSupport = 0x80040102;
constexpr HResult kInvalidEntryId = 0x80040107;
constexpr HResult kNotFound = 0x8004010F;
constexpr HResult kNotInitialized = 0x80040605;
// "Element not found": a store row without its entry id.
constexpr HResult kElementNotFound = 0x80070490;

constexpr uint16_t kTypeUnspecified = 0x0000;
constexpr uint16_t kTypeLong = 0x0003;
constexpr uint16_t kTypeError = 0x000A;
constexpr uint16_t kTypeBoolean = 0x000B;
constexpr uint16_t kTypeUnicode = 0x001F;
constexpr uint16_t kTypeSystime = 0x0040;
constexpr uint16_t kTypeBinary = 0x0102;

constexpr uint32_t prop_tag(uint16_t type, uint16_t id) {
    return (static_cast<uint32_t>(id) << 16) | type;
}
constexpr uint16_t prop_type(uint32_t tag) {
    return static_cast<uint16_t>(tag & 0xFFFF);
}
constexpr uint16_t prop_id(uint32_t tag) {
    return static_cast<uint16_t>(tag >> 16);
}

constexpr uint32_t kEntryId = 0x0FFF0102;
constexpr uint32_t kDisplayName = 0x3001001F;
constexpr uint32_t kAddressType = 0x3002001F;
constexpr uint32_t kEmailAddress = 0x3003001F;
constexpr uint32_t kRowId = 0x30000003;
constexpr uint32_t kMessageClass = 0x001A001F;
constexpr uint32_t kSubject = 0x0037001F;
constexpr uint32_t kDeliveryReportRequested = 0x0C12000B;
constexpr uint32_t kRecipientType = 0x0C150003;
constexpr uint32_t kSenderName = 0x0C1A001F;
constexpr uint32_t kSenderEmailAddress = 0x0C1F001F;
constexpr uint32_t kMessageDeliveryTime = 0x0E060040;
constexpr uint32_t kMessageFlags = 0x0E070003;
constexpr uint32_t kMessageStatus = 0x0E170003;
constexpr uint32_t kLastModificationTime = 0x30080040;
constexpr uint32_t kContentCount = 0x36020003;
// Entry ids of a store's folders, read from the store.
constexpr uint32_t kSubtreeEntryId = 0x35E00102;
constexpr uint32_t kOutboxEntryId = 0x35E20102;
constexpr uint32_t kSentItemsEntryId = 0x35E40102;
constexpr uint32_t kDraftsEntryId = 0x81040102;
constexpr uint32_t kInboxEntryId = 0x81060102;

constexpr uint32_t kRecipientTo = 1;
// ModifyRecipients: with no flag the list replaces the recipients.
constexpr uint32_t kModifyRecipientsAdd = 0x2;
constexpr uint32_t kGetIdsCreate = 0x2;
// SetReadFlags: clear the flag instead of setting it.
constexpr uint32_t kClearReadFlag = 0x4;

enum class Bookmark { Beginning, Current, End };

// A property set's GUID.
struct PropSetId {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};
    bool operator==(const PropSetId&) const = default;
};

// {00020328-0000-0000-C000-000000000046}: the set of the SMS named properties.
constexpr PropSetId kSmsPropSet = {0x00020328, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A named property: its set and its name.
struct PropName {
    PropSetId set;
    WString name;
};

}  // namespace mapi

}  // namespace foundation
