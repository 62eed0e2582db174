/*
 * Checks that a BuiltinKinds object registers the "node" kind with NodeFactory while it lives,
 * throws when a second one is made alongside it, and unregisters the kind when it goes out of
 * scope.
 */
#include "framework/skin/BuiltinKinds.h"

#include <gtest/gtest.h>

#include "framework/skin/KelmonExceptions.h"
#include "framework/skin/Node.h"
#include "framework/skin/NodeFactory.h"

TEST(BuiltinKinds, RegisteredForTheirLifetime) {
    {
        BuiltinKinds kinds;
        EXPECT_TRUE(NodeFactory::create(u"node"));
        EXPECT_THROW(BuiltinKinds twice, kelmon::NodeAlreadyRegistered);
    }
    EXPECT_THROW(NodeFactory::create(u"node"), kelmon::NodeNotRegistered);
}
