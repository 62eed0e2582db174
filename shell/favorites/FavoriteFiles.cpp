#include "shell/favorites/FavoriteFiles.h"

#include "framework/foundation/io/WholeFile.h"
#include "framework/foundation/strings/Utf8.h"

namespace panemo {

namespace {

// The text from `from` to the end of its line, without the line end.
WString rest_of_line(WStringView text, size_t from) {
    const size_t end = text.find(u'\n', from);
    WString line(text.substr(from, end == WStringView::npos ? WStringView::npos : end - from));
    while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n')) {
        line.pop_back();
    }
    return line;
}

// The whole file as UTF-8 text; false when it is not read.
bool read_utf8_file(WStringView path, size_t max_bytes, WString& text) {
    const WholeFile file = read_whole_file(path, max_bytes);
    if (!file.read()) {
        return false;
    }
    text = utf8_to_wide(file.bytes.data(), file.bytes.size());
    return true;
}

}  // namespace

WString parse_url_file(WStringView text) {
    constexpr WStringView kUrl = u"URL=";
    const size_t at = text.find(kUrl);
    return at == WStringView::npos ? WString() : rest_of_line(text, at + kUrl.size());
}

void parse_link_list(WStringView text, std::vector<FavoriteLink>& links) {
    constexpr WStringView kBlock = u"#URL";
    constexpr WStringView kName = u"NAME==";
    constexpr WStringView kUrl = u"URL==";
    // A block's name and address are its own: one without them is skipped,
    // never given the next block's address.
    for (size_t at = text.find(kBlock); at != WStringView::npos;) {
        const size_t next = text.find(kBlock, at + kBlock.size());
        const size_t end = next == WStringView::npos ? text.size() : next;
        const size_t name = text.find(kName, at);
        const size_t url = name < end ? text.find(kUrl, name) : WStringView::npos;
        if (url < end) {
            links.push_back(
                {rest_of_line(text, name + kName.size()), rest_of_line(text, url + kUrl.size())});
        }
        at = next;
    }
}

WString load_url_file(WStringView path) {
    WString text;
    return read_utf8_file(path, kMaxUrlFileBytes, text) ? parse_url_file(text) : WString();
}

void load_link_list(WStringView path, std::vector<FavoriteLink>& links) {
    WString text;
    if (read_utf8_file(path, kMaxLinkListBytes, text)) {
        parse_link_list(text, links);
    }
}

}  // namespace panemo
