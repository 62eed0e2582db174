#include "sms/conversations/ChatExport.h"

#include <vector>

#include "framework/foundation/io/AtomicFileWriter.h"
#include "sms/recipients/NumberRules.h"

namespace pellow {

namespace {

const char16_t* direction_sign(int32_t folder) {
    switch (folder) {
        case kInboxFolder:
            return u"[->]";
        case kSentItemsFolder:
            return u"[<-]";
        case kDraftsFolder:
            return u"[x]";
        default:
            return u"[<<]";
    }
}

void append_chat(WString& out, Chat& chat, const std::function<bool(Message&)>& load) {
    out += merge_names(chat.name, chat.number);
    out += u' ';
    out += chat.kind_text;
    WString last_date;
    bool dated = false;
    for (Message& message : chat.messages()) {
        if (!load(message)) {
            continue;
        }
        if (!dated || message.date_text != last_date) {
            out += u'\n';
            out += message.date_text;
            last_date = message.date_text;
            dated = true;
        }
        out += u"\n ";
        out += direction_sign(message.folder);
        out += u' ';
        out += message.time_text;
        out += u' ';
        out += message.text;
    }
}

}  // namespace

WString export_text(const PtrVector<Chat>& chats, const std::function<bool(Message&)>& load) {
    WString out;
    for (size_t i = 0; i < chats.size(); ++i) {
        if (i > 0) {
            out += u"\n\n";
        }
        append_chat(out, *chats[i], load);
    }
    return out;
}

bool write_text_file(WStringView path, WStringView text) {
    std::vector<unsigned char> bytes;
    bytes.reserve(2 + text.size() * 2);
    bytes.push_back(0xFF);
    bytes.push_back(0xFE);
    for (const WChar c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    AtomicFileWriter file(path);
    if (!file.is_open()) {
        return false;
    }
    const int n = static_cast<int>(bytes.size());
    return file.write(bytes.data(), n) == n && file.commit();
}

}  // namespace pellow
