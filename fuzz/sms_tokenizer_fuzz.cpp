// Cuts arbitrary text into plain text, links and smileys. The first line
// holds the aliases of the smiley table (separated by blanks, so that
// aliases that are prefixes of one another and empty ones occur), the rest
// is the message (8-bit, or UTF-16LE after FF FE). The spans must cover the
// message exactly once in text order, each smiley must be an alias written
// where it stands, and each link an address or a run of number characters.

#include <climits>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/TextReading.h"
#include "sms/text/Links.h"
#include "sms/text/SmileyTable.h"
#include "sms/text/Tokenizer.h"

using namespace pellow;

namespace {

bool is_number_character(WChar c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'(' || c == u')' || c == u' ' ||
           c == u'-';
}

void check_span(WStringView text, const SmileyTable& table, const TextSpan& span) {
    const WStringView piece =
        text.substr(static_cast<size_t>(span.start), static_cast<size_t>(span.length));
    switch (span.kind) {
        case TextSpan::plain:
            fuzz_check(span.smiley_index == -1, "plain spans name no smiley");
            break;
        case TextSpan::smiley:
            fuzz_check(span.smiley_index >= 0 &&
                           static_cast<size_t>(span.smiley_index) < table.entries().size(),
                       "a smiley names an entry of the table");
            fuzz_check(table.entries()[static_cast<size_t>(span.smiley_index)].alias == piece,
                       "a smiley is its alias");
            break;
        case TextSpan::link: {
            fuzz_check(span.smiley_index == -1, "links name no smiley");
            bool number = true;
            for (const WChar c : piece) {
                number = number && is_number_character(c);
            }
            fuzz_check(number || is_link(text, span.start, span.length),
                       "a link is an address or a number");
            break;
        }
        default:
            fuzz_check(false, "spans are plain, links or smileys");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX) {
        return 0;
    }
    MemoryReader reader(ByteBuffer(static_cast<int>(size), data));
    const WString input = read_text(reader, INT_MAX);
    const size_t line_end = input.find(u'\n');
    const WString aliases = line_end == WString::npos ? WString() : input.substr(0, line_end);
    const WStringView text =
        line_end == WString::npos ? WStringView(input) : WStringView(input).substr(line_end + 1);
    const SmileyTable table(SmileyNames{{u"smiley", aliases}});

    const std::vector<TextSpan> spans = tokenize(text, table);
    int32_t at = 0;
    int32_t previous_kind = -1;
    for (const TextSpan& span : spans) {
        fuzz_check(span.start == at, "spans follow one another without gaps or overlaps");
        fuzz_check(span.length > 0, "spans are not empty");
        fuzz_check(!(span.kind == TextSpan::plain && previous_kind == TextSpan::plain),
                   "plain text is one span between two others");
        check_span(text, table, span);
        at = span.end();
        previous_kind = span.kind;
    }
    fuzz_check(at == static_cast<int32_t>(text.size()), "the spans end with the text");
    return 0;
}
