/*
 * Checks that the skin compiler's schema, meaning its attributes with their value types and
 * keyword lists plus its kind names, agrees with the keys declared by nodes, by elements and by
 * every kind of the toolkit and the shell. It also checks that conflict_among reports two
 * declarations that disagree. The helpers turn the declared UTF-16 names into narrow strings and
 * search the declarations, which gives each test its expected set.
 */
#include "SkinSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/Element.h"
#include "framework/skin/tree/Node.h"
#include "shell/ShellKinds.h"

using namespace panemo;

namespace {

// Each code unit becomes one char. That is enough to compare the names in these tests, which are
// all plain ASCII.
std::string narrow(WStringView text) {
    return std::string(text.begin(), text.end());
}

// The kinds the compiler knows: the toolkit's, then the programs' own.
std::vector<KindSchema> declared_kinds() {
    // The order matters: kind_names() must list the toolkit's kinds first, then the shell's.
    std::vector<KindSchema> kinds(builtin_kinds().begin(), builtin_kinds().end());
    kinds.insert(kinds.end(), shell_kinds().begin(), shell_kinds().end());
    return kinds;
}

// Each declared key must be known to the compiler with the same value type and the same keyword
// list. The ASSERT on a missing key leaves only this helper, and the test goes on with the next
// owner.
void expect_known(std::span<const SkinKey> keys, const std::string& owner) {
    for (const SkinKey& key : keys) {
        const skin_schema::Attribute* known = skin_schema::find_attribute(narrow(key.name));
        ASSERT_NE(known, nullptr) << owner << ": " << narrow(key.name);
        EXPECT_EQ(known->type, key.type) << owner << ": " << narrow(key.name);
        EXPECT_EQ(known->keyword, key.keyword) << owner << ": " << narrow(key.name);
    }
}

// Looks in the node keys, the element keys and then every kind's keys. The list of kinds is
// rebuilt on each call.
bool declared_by_some_kind(const std::string& name) {
    const auto in = [&](std::span<const SkinKey> keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [&](const SkinKey& key) { return narrow(key.name) == name; });
    };
    if (in(Node::Keys::all) || in(Element::Keys::all)) {
        return true;
    }
    const std::vector<KindSchema> kinds = declared_kinds();
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](const KindSchema& kind) { return in(kind.keys); });
}

TEST(SkinSchema, TheDeclarationsAgree) {
    // An empty string means no declaration disagrees with another.
    EXPECT_EQ(skin_schema::conflict(), "");
}

TEST(SkinSchema, TypeNamesTheToolkitsKindsThenThePrograms) {
    std::vector<std::string> expected;
    for (const KindSchema& kind : declared_kinds()) {
        expected.push_back(narrow(kind.name));
    }
    EXPECT_EQ(skin_schema::kind_names(), expected);
    // Panemo's kinds come from the shell's own list; the compiler knows them.
    EXPECT_TRUE(skin_schema::keyword_known(skin_schema::Keyword::kind, "icon_page"));
    EXPECT_TRUE(skin_schema::keyword_known(skin_schema::Keyword::kind, "icon"));
    EXPECT_TRUE(skin_schema::keyword_known(skin_schema::Keyword::kind, "richtext"));
    EXPECT_FALSE(skin_schema::keyword_known(skin_schema::Keyword::kind, "Text"));
}

TEST(SkinSchema, EveryDeclaredKeyIsKnownAsDeclared) {
    expect_known(Node::Keys::all, "every node");
    expect_known(Element::Keys::all, "every element");
    for (const KindSchema& kind : declared_kinds()) {
        expect_known(kind.keys, narrow(kind.name));
    }
}

// Nothing but the declarations: every known key is declared by the nodes,
// the elements or a kind, but for the compiler's unclaimed "picture", which
// leaves that list as soon as a kind declares it.
TEST(SkinSchema, EveryKnownKeyIsDeclaredButTheUnclaimedPicture) {
    for (const skin_schema::Attribute& attribute : skin_schema::attributes()) {
        EXPECT_EQ(declared_by_some_kind(attribute.name), attribute.name != "picture")
            << attribute.name;
    }
    const skin_schema::Attribute* picture = skin_schema::find_attribute("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->type, skin_schema::ValueType::picture);
    EXPECT_EQ(skin_schema::find_attribute("colour"), nullptr);
}

TEST(SkinSchema, AKeyWithTwoTypesOrTwoListsOrAKindNamedTwiceIsAConflict) {
    static constexpr SkinKey grow_flag[] = {{u"grow", SkinValueType::integer}};
    static constexpr SkinKey grow_text[] = {{u"grow", SkinValueType::string}};
    static constexpr SkinKey align_free[] = {{u"halign", SkinValueType::string}};
    static constexpr SkinKey align_keyword[] = {
        {u"halign", SkinValueType::string, SkinKeyword::horizontal_alignment}};
    static constexpr SkinKey node_id_again[] = {{u"id", SkinValueType::integer}};

    // The same key with the same type in two kinds is no conflict.
    const KindSchema agree[] = {{u"a", grow_flag}, {u"b", grow_flag}};
    EXPECT_EQ(skin_schema::conflict_among(agree), "");

    const KindSchema types[] = {{u"a", grow_flag}, {u"b", grow_text}};
    EXPECT_EQ(skin_schema::conflict_among(types),
              "the key grow is integer for the kind a but string for the kind b");
    const KindSchema lists[] = {{u"a", align_keyword}, {u"b", align_free}};
    EXPECT_NE(skin_schema::conflict_among(lists).find("halign"), std::string::npos);
    // A kind may not redeclare a key every node already has with another type: id is a string on
    // every node.
    const KindSchema node_key[] = {{u"a", node_id_again}};
    EXPECT_EQ(skin_schema::conflict_among(node_key),
              "the key id is string for every node but integer for the kind a");
    const KindSchema twice[] = {{u"a", {}}, {u"a", {}}};
    EXPECT_EQ(skin_schema::conflict_among(twice), "the kind a is declared twice");
}

}  // namespace
