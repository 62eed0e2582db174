/*
 * Builds the smiley table from the name-to-aliases pairs, splitting each bitmap's alias string at
 * blanks into one entry per alias. It also keeps the characters that start aliases, so match can
 * turn most positions away before scanning. Bitmaps and masks are read per entry only when image
 * or mask first asks for them.
 */
#include "sms/text/SmileyTable.h"

#include "framework/skin/file/LanguageTable.h"

namespace pellow {

namespace {

constexpr WStringView kNamesFile = u"%app_path%/smiles/names.txt";
constexpr WStringView kBitmapFolder = u"%app_path%/smiles/bin/";
constexpr WStringView kBitmapExtension = u".bmp";
constexpr WStringView kMaskSuffix = u"_mask";

SmileyNames read_names() {
    LanguageTable names;
    names.load(kNamesFile);
    return names.entries;
}

// load_565 adds the extension itself.
WString without_extension(const WString& file) {
    // For example, "smile.bmp" becomes "smile", and a name without ".bmp" is kept unchanged.
    if (WStringView(file).ends_with(kBitmapExtension)) {
        return file.substr(0, file.size() - kBitmapExtension.size());
    }
    return file;
}

}  // namespace

SmileyTable::SmileyTable() : SmileyTable(read_names(), kBitmapFolder) {}

SmileyTable::SmileyTable(const SmileyNames& names, WStringView bitmap_folder)
    : bitmap_folder_(bitmap_folder) {
    for (const auto& [file, aliases] : names) {
        const WString name = without_extension(file);
        size_t start = 0;
        // Splits at every single blank: "a b" gives "a" and "b", "a  b" gives "a", "" and "b". An
        // empty alias string still yields one empty alias, which match skips.
        while (true) {
            const size_t blank = aliases.find(u' ', start);
            const size_t end = blank == WString::npos ? aliases.size() : blank;
            SmileyEntry entry;
            entry.alias = aliases.substr(start, end - start);
            entry.file = name;
            // An empty alias adds no first character.
            if (!entry.alias.empty() && first_characters_.find(entry.alias[0]) == WString::npos) {
                first_characters_ += entry.alias[0];
            }
            entries_.push_back(std::move(entry));
            if (blank == WString::npos) {
                break;
            }
            start = blank + 1;
        }
    }
}

int SmileyTable::match(WStringView text, size_t position) const {
    // The first-character test is a cheap filter before the linear scan over all entries.
    if (position >= text.size() || text.size() - position < 2 ||
        first_characters_.find(text[position]) == WString::npos) {
        return -1;
    }
    const WStringView rest = text.substr(position);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const WString& alias = entries_[i].alias;
        if (!alias.empty() && rest.starts_with(alias)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const Picture& SmileyTable::image(int entry) {
    // at() throws std::out_of_range for an entry outside the table; -1 casts to a huge size_t and
    // throws too.
    SmileyEntry& smiley = entries_.at(static_cast<size_t>(entry));
    load_pictures(smiley);
    return smiley.image;
}

const Picture& SmileyTable::mask(int entry) {
    SmileyEntry& smiley = entries_.at(static_cast<size_t>(entry));
    load_pictures(smiley);
    return smiley.mask;
}

void SmileyTable::load_pictures(SmileyEntry& entry) const {
    if (entry.loaded) {
        return;
    }
    // Marked loaded before reading, so a missing file is not tried again and the default pictures
    // remain.
    entry.loaded = true;
    if (bitmap_folder_.empty()) {
        return;
    }
    // For example, a folder plus "smile" reads "smile", then "smile_mask"; load_565 appends the
    // extension.
    const WString path = bitmap_folder_ + entry.file;
    entry.image = load_565(path);
    entry.mask = load_565(path + WString(kMaskSuffix));
}

}  // namespace pellow
