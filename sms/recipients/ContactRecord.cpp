/*
 * Builds ContactRecord values from a contact's fields, a bare number or a conversation. All three
 * go through from_contact, so name splitting and the key follow one path.
 */
#include "sms/recipients/ContactRecord.h"

#include "sms/conversations/Chat.h"
#include "sms/recipients/NumberRules.h"

namespace pellow {

ContactRecord ContactRecord::from_contact(WStringView name, WStringView number,
                                          WStringView kind_text, int32_t contact_id) {
    ContactRecord record;
    record.name = WString(name);
    record.number = WString(number);
    split_sender(record.name, record.number);
    record.kind_text = WString(kind_text);
    record.key = number_key(record.name, record.number);
    record.contact_id = contact_id;
    return record;
}

ContactRecord ContactRecord::from_number(WStringView number) {
    return from_contact(u"", number, u"", -1);
}

ContactRecord ContactRecord::from_chat(const Chat& chat) {
    ContactRecord record = from_contact(chat.name, chat.number, u"", chat.contact_id);
    // The conversation's stored key replaces the computed one, so the record matches the
    // conversation exactly as the store keyed it.
    record.key = chat.key;
    return record;
}

}  // namespace pellow
