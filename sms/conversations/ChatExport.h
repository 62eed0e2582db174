#pragma once

#include <functional>

#include "framework/foundation/core/PtrVector.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/Chat.h"

namespace pellow {

constexpr const char16_t* kExportPath = u"%my_documents%/Pellow.txt";

// The conversations as text, in list order, with line feeds only: a blank
// line between conversations; a title line (merged name and number, a
// blank, the kind text); then each message that `load` fills, oldest first,
// under a line with its date whenever the date changes, as a blank, the
// sign of its folder ("[->]" received, "[<-]" sent, "[x]" draft, "[<<]"
// waiting to go), a blank, its time, a blank and its text.
WString export_text(const PtrVector<Chat>& chats, const std::function<bool(Message&)>& load);

// Replaces the file with the text in UTF-16LE after the bytes FF FE, whole
// or not at all; false when it could not be written.
bool write_text_file(WStringView path, WStringView text);

}  // namespace pellow
