#pragma once

#include <cstdint>
#include <unordered_map>

#include "sms/PellowNamespace.h"
#include "sms/conversations/Message.h"

namespace pellow {

// The date and time texts of messages read in one update: many messages
// share their day, and the time of day has 1,440 texts, so each text is
// formatted once.
class TimeTexts {
public:
    TimeTexts();

    // Fills the message's time and date texts from its time.
    void fill(Message& message);

private:
    template <typename Format>
    static const WString& text_of(std::unordered_map<int64_t, WString>& texts, int64_t key,
                                  const Format& format) {
        const auto [at, added] = texts.try_emplace(key);
        if (added) {
            at->second = format();
        }
        return at->second;
    }

    bool whole_minutes_ = false;
    std::unordered_map<int64_t, WString> times_;
    std::unordered_map<int64_t, WString> dates_;
};

}  // namespace pellow
