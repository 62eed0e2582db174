#pragma once

#include <string>
#include <vector>

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/file/SkinLimits.h"
#include "tools/skin-writer/SkinWriter.h"

namespace skin {

// Skins at each of SkinLimits and one step past it, for the reader's tests
// and the writer's: the reader takes every skin at the limit and rejects
// every one past it, and the writer refuses to make those with error.
struct SkinLimitCase {
    const char* name;
    void (*fill)(SkinWriter& skin, bool past);
    const char* error;
};

inline std::vector<SkinLimitCase> skin_limit_cases() {
    using L = SkinLimits;
    return {
        {"pictures",
         [](SkinWriter& s, bool past) { s.picture_names.assign(L::max_pictures + past, u"p"); },
         "more than 256 pictures"},
        {"fonts",
         [](SkinWriter& s, bool past) {
             s.font_descriptions.assign(L::max_fonts + past, u"10 0 0 0 Tahoma");
         },
         "more than 64 fonts"},
        {"strings",
         [](SkinWriter& s, bool past) { s.string_values.assign(L::max_strings + past, u"s"); },
         "more than 4096 different strings"},
        {"children of a section",
         [](SkinWriter& s, bool past) {
             SkinNode section;
             section.children.resize(L::max_section_nodes - 1 + past);
             s.sections = {{u"s", section}};
         },
         "a section has more than 1024 nodes"},
        {"nodes of a section's tree",
         [](SkinWriter& s, bool past) {
             // 1 + 31 x (1 + 32) = 1024
             SkinNode child;
             child.children.resize(32);
             SkinNode section;
             section.children.assign(31, child);
             section.children[0].children.resize(32 + past);
             s.sections = {{u"s", SkinNode()}, {u"t", section}};
         },
         "a section has more than 1024 nodes"},
        {"font size above the range",
         [](SkinWriter& s, bool past) {
             s.font_descriptions = {u"12 0 0 0 Tahoma",
                                    past ? u"129 0 0 0 Tahoma" : u"128 0 0 0 Tahoma"};
         },
         "font size outside 1 .. 128"},
        {"font size below the range",
         [](SkinWriter& s, bool past) {
             s.font_descriptions = {past ? u"0 1 0 0 Tahoma" : u"1 1 0 0 Tahoma"};
         },
         "font size outside 1 .. 128"},
        {"font size overflowing",
         [](SkinWriter& s, bool past) {
             // A size that does not parse keeps the default 12.
             s.font_descriptions = {past ? u"99999999 0 0 0 Tahoma" : u"junk"};
         },
         "font size outside 1 .. 128"},
        {"negative font size",
         [](SkinWriter& s, bool past) {
             s.font_descriptions = {past ? u"-12 0 0 0 Tahoma" : u"12 0 0 0"};
         },
         "font size outside 1 .. 128"},
    };
}

}  // namespace skin
