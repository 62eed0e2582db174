#include "framework/skin/tree/BuiltinKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/skin/tree/KelmonExceptions.h"
#include "framework/skin/tree/Node.h"
#include "framework/skin/tree/NodeFactory.h"

namespace skin {

TEST(BuiltinKinds, RegisteredForTheirLifetime) {
    {
        BuiltinKinds kinds;
        EXPECT_TRUE(NodeFactory::create(u"node"));
        EXPECT_THROW(BuiltinKinds twice, kelmon::NodeAlreadyRegistered);
    }
    EXPECT_THROW(NodeFactory::create(u"node"), kelmon::NodeNotRegistered);
}

// Every kind has a schema: a name of its own and the keys it reads beyond
// those every node reads (kind_schema_test checks the keys are the ones its
// load reads), and a create function.
TEST(BuiltinKinds, EachHasANameItsOwnKeysAndACreateFunction) {
    std::vector<WStringView> names;
    for (const ElementKind& kind : builtin_kinds()) {
        const std::string name(kind.name.begin(), kind.name.end());
        SCOPED_TRACE(name);
        EXPECT_FALSE(kind.name.empty());
        EXPECT_EQ(std::count(names.begin(), names.end(), kind.name), 0);
        names.push_back(kind.name);
        ASSERT_NE(kind.create, nullptr);
        EXPECT_NE(kind.create(), nullptr);
        for (const SkinKey& key : kind.keys) {
            EXPECT_TRUE(
                std::none_of(Node::Keys::all.begin(), Node::Keys::all.end(),
                             [&](const SkinKey& common) { return common.name == key.name; }))
                << std::string(key.name.begin(), key.name.end()) << " is a key of every node";
        }
    }
    EXPECT_EQ(names.size(), 14u);
}

}  // namespace skin
