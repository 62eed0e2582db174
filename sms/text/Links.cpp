/*
 * Decides whether one span of a message text looks like an address, first by its prefix and then
 * by comparing its end against a fixed suffix list. The tokenizer calls it for each word it closes
 * at a separator.
 */
#include "sms/text/Links.h"

#include <array>

namespace pellow {

namespace {

// Tested in this order.
constexpr std::array<WStringView, 43> kDomainSuffixes{
    u".com", u".net", u".org", u".edu", u".gov", u".biz", u".cn", u".de", u".fr",   u".gb",  u".it",
    u".jp",  u".ru",  u".uk",  u".us",  u".ae",  u".at",  u".au", u".be", u".br",   u".ca",  u".cc",
    u".ch",  u".cz",  u".es",  u".eu",  u".fl",  u".gr",  u".hk", u".il", u".in",   u".kr",  u".nl",
    u".no",  u".pl",  u".pt",  u".sa",  u".se",  u".tr",  u".tw", u".ua", u".info", u".mobi"};

constexpr int kShortestLink = 3;

}  // namespace

bool is_link(WStringView text, int start, int length) {
    // A negative start, or a span running past the text's end, yields false rather than reading
    // outside the text. The sum is taken in size_t, so a large start and length cannot wrap an
    // int.
    if (length < kShortestLink || start < 0 ||
        static_cast<size_t>(start) + static_cast<size_t>(length) > text.size()) {
        return false;
    }
    const WStringView span = text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    if (span.starts_with(u"http://") || span.starts_with(u"www.")) {
        return true;
    }
    // The first matching suffix returns at once. For example, "mail.info" fails every two-letter
    // suffix and matches the ".info" entry near the end.
    for (const WStringView suffix : kDomainSuffixes) {
        if (span.ends_with(suffix)) {
            return true;
        }
    }
    return false;
}

}  // namespace pellow
