/*
 * Checks that SkinWriter::build_checked refuses skins the reader could not address or that pass
 * its limits. On refusal it gives an error naming the limit and leaves the output string
 * untouched. Each case builds a writer straight from nodes and picture names; the shared limit
 * cases are each tried at their limit and just past it.
 */
#include "tools/skin-writer/SkinWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/framework/skin/SkinLimitCases.h"

using namespace skin;

namespace {

TEST(SkinWriterLimits, FilesTheReaderCannotAddressAreRefused) {
    SkinNode many_children;
    // With this many children the node's tables pass the reach of 16-bit offsets.
    many_children.children.resize(16380);
    SkinNode long_names;
    for (int i = 0; i < 40; ++i)
        long_names.ints.emplace_back(std::u16string(1000, u'a') + char16_t(u'A' + i), i);
    struct Case {
        const char* name;
        SkinNode node;
        size_t pictures;
        const char* error;
    } cases[] = {
        {"children past the 16-bit table offsets", many_children, 0, "16-bit"},
        {"names past the first 64 KiB", long_names, 0, "64 KiB"},
        {"257 pictures", SkinNode(), 257, "256 pictures"},
    };
    for (const Case& c : cases) {
        SkinWriter writer;
        writer.sections = {{u"s", c.node}};
        writer.picture_names.assign(c.pictures, u"p");
        // The "untouched" text proves that a refused build writes nothing into the output.
        std::string file = "untouched";
        std::string error;
        EXPECT_FALSE(writer.build_checked(file, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(file, "untouched") << c.name;
    }
    SkinWriter fits;
    // Exactly 256 pictures with no sections must still build, which fixes the picture limit at
    // 256.
    fits.picture_names.assign(256, u"p");
    std::string file;
    std::string error;
    EXPECT_TRUE(fits.build_checked(file, error)) << error;
}

TEST(SkinWriterLimits, SkinsPastTheReadersLimitsAreRefused) {
    for (const SkinLimitCase& c : skin_limit_cases()) {
        // Each case is filled once at its limit, where it must build, and once past it, where it
        // must fail with exactly the case's message.
        for (const bool past : {false, true}) {
            SkinWriter writer;
            c.fill(writer, past);
            std::string file;
            std::string error;
            EXPECT_EQ(writer.build_checked(file, error), !past) << c.name << ": " << error;
            if (past) {
                EXPECT_EQ(error, c.error) << c.name;
            }
        }
    }
}

}  // namespace
