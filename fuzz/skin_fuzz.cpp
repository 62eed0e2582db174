// Parses arbitrary bytes as a skin file. Any input must be either rejected
// or give a skin whose every lookup stays inside the file: the sections
// named below, their child records and each kind of attribute.

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/skin/file/PropertiesImpl.h"

using namespace skin;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const WStringView names[] = {u"", u"Form", u"Menu", u"a", u"width", u"title", u"back", u"bar"};

void read_record(const PropertiesImpl& skin, SkinRecord record, int depth) {
    check(depth <= 64);
    for (const WStringView name : names) {
        skin.get_int(record, name, 0);
        skin.get_font(record, name, Font());
        skin.get_point(record, name, Point{});
        skin.get_string(record, name, WString());
        skin.get_color(record, name, Color{});
        skin.get_picture(record, name, Picture());
    }
    for (int i = 0; i < record.child_count(); ++i) {
        const SkinRecord child = skin.child_record(record.child_offset(i));
        check(static_cast<bool>(child));
        read_record(skin, child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX) {
        return 0;
    }
    PropertiesImpl skin;
    if (!skin.parse(ByteBuffer(static_cast<int>(size), data), u"\\Skins", 0)) {
        check(!skin.loaded());
        return 0;
    }
    for (const WStringView name : names) {
        const SkinRecord section = skin.find_section(name);
        if (section) {
            read_record(skin, section, 0);
        }
    }
    return 0;
}
