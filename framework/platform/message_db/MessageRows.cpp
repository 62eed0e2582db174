#include "framework/platform/message_db/MessageRows.h"

#include "framework/platform/text/Unicode.h"

namespace platform::message_db {

std::optional<std::string> to_utf8(const std::optional<WString>& text) {
    return text ? std::optional<std::string>(utf16_to_utf8(*text)) : std::nullopt;
}

std::optional<WString> optional_utf16(const StatementUse& s, int column) {
    return s.is_null(column) ? std::nullopt
                             : std::optional<WString>(utf8_to_utf16(s.text_view(column)));
}

void read_message_row(const StatementUse& s, int first, MessageRow& row) {
    row.id = s.number(first);
    row.folder = s.number(first + 1);
    row.flags = static_cast<uint32_t>(s.number(first + 2));
    row.subject = utf8_to_utf16(s.text_view(first + 3));
    row.delivery_time = s.optional_number(first + 4);
    row.modification_time = s.number(first + 5);
    row.sender_name = optional_utf16(s, first + 6);
    row.sender_address = optional_utf16(s, first + 7);
    // Nearly every message is of the class a row starts with.
    if (const std::string_view message_class = s.text_view(first + 8);
        message_class != "IPM.SMStext") {
        row.message_class = utf8_to_utf16(message_class);
    }
    row.report_requested = s.number(first + 9) != 0;
    row.status = static_cast<uint32_t>(s.number(first + 10));
    row.sms_unicode = s.number(first + 11) != 0;
    row.submitted = s.number(first + 12) != 0;
}

MessageRow message_row(const StatementUse& s, int first) {
    MessageRow row;
    read_message_row(s, first, row);
    return row;
}

RecipientRow recipient_row(const StatementUse& s, int first) {
    return {static_cast<uint32_t>(s.number(first)), utf8_to_utf16(s.text_view(first + 1)),
            optional_utf16(s, first + 2), optional_utf16(s, first + 3)};
}

void bind_fields(StatementUse& statement, const MessageRow& row,
                 const std::vector<std::optional<std::string>>& texts) {
    statement.bind(3, static_cast<int64_t>(row.flags));
    statement.bind(4, texts[0]);
    statement.bind(5, row.delivery_time);
    statement.bind(6, row.modification_time);
    statement.bind(7, texts[1]);
    statement.bind(8, texts[2]);
    statement.bind(9, texts[3]);
    statement.bind(10, static_cast<int64_t>(row.report_requested));
    statement.bind(11, static_cast<int64_t>(row.status));
    statement.bind(12, static_cast<int64_t>(row.sms_unicode));
    statement.bind(13, static_cast<int64_t>(row.submitted));
}

std::vector<std::optional<std::string>> field_texts(const MessageRow& row) {
    return {utf16_to_utf8(row.subject), to_utf8(row.sender_name), to_utf8(row.sender_address),
            utf16_to_utf8(row.message_class)};
}

}  // namespace platform::message_db
