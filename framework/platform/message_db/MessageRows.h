#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/platform/message_db/MessageDatabase.h"
#include "framework/platform/sqlite/PrivateDatabase.h"

// Messages and recipients between their rows and the statements' columns
// and parameters.
namespace platform::message_db {

std::optional<std::string> to_utf8(const std::optional<WString>& text);
std::optional<WString> optional_utf16(const StatementUse& s, int column);

// A message's columns as the message queries list them, from `first` on,
// into a row as made by default (read in place, a row is not moved).
void read_message_row(const StatementUse& s, int first, MessageRow& row);
MessageRow message_row(const StatementUse& s, int first);
// A recipient's columns as the recipient queries list them, from `first` on.
RecipientRow recipient_row(const StatementUse& s, int first);

// The texts of a message an insert or update binds, in UTF-8.
std::vector<std::optional<std::string>> field_texts(const MessageRow& row);
// Binds the fields from flags on (parameters 3 to 13) of an insert or update.
void bind_fields(StatementUse& statement, const MessageRow& row,
                 const std::vector<std::optional<std::string>>& texts);

}  // namespace platform::message_db
