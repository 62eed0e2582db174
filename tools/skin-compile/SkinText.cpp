/*
 * Tokenizes skin source values and writes strings back in the same quoted form. split walks a
 * value, skipping blanks and carriage returns, and hands each double quote to read_quoted, which
 * resolves five escapes. quote writes those same five escapes, so split reads a quoted string back
 * as the text it was made from.
 */
#include "SkinText.h"

#include "framework/platform/text/AsciiText.h"

namespace skin_text {

namespace {

using platform::is_blank_or_cr;

// Reads the string that starts at the quote text[at]; at ends past the
// closing quote.
bool read_quoted(std::string_view text, size_t& at, std::string& out, std::string& error) {
    // A backslash as the last character breaks out of the loop and is reported as a string without
    // its closing quote.
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\0') {
            // The skin file ends its strings with NUL: one inside would cut it.
            error = "a NUL character in a string";
            return false;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++at == text.size())
            break;
        switch (text[at]) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                error = std::string("unknown escape \\") + text[at];
                return false;
        }
    }
    error = "string without its closing quote";
    return false;
}

}  // namespace

// A quote also ends a bare word, so a"b" gives the word a and the quoted string b. out is replaced
// only on success; an empty or all-blank value gives no tokens.
bool split(std::string_view text, std::vector<Token>& out, std::string& error) {
    std::vector<Token> tokens;
    size_t at = 0;
    while (at < text.size()) {
        if (is_blank_or_cr(text[at])) {
            ++at;
            continue;
        }
        Token token;
        if (text[at] == '"') {
            token.quoted = true;
            if (!read_quoted(text, at, token.text, error))
                return false;
        } else {
            while (at < text.size() && !is_blank_or_cr(text[at]) && text[at] != '"')
                token.text += text[at++];
        }
        tokens.push_back(std::move(token));
    }
    out = std::move(tokens);
    return true;
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// Bytes of 0x80 and above pass, so UTF-8 names are words; control bytes, the space and DEL are
// not.
bool is_word(std::string_view text) {
    if (text.empty() || text[0] == '#')
        return false;
    for (const char c : text) {
        const auto unit = static_cast<unsigned char>(c);
        if (unit <= ' ' || unit == 0x7F || c == '"' || c == '\\' || c == '{' || c == '}')
            return false;
    }
    return true;
}

}  // namespace skin_text
