#include "framework/skin/tree/BuiltinKinds.h"

#include <gtest/gtest.h>

#include "framework/skin/tree/KelmonExceptions.h"
#include "framework/skin/tree/Node.h"
#include "framework/skin/tree/NodeFactory.h"

TEST(BuiltinKinds, RegisteredForTheirLifetime) {
    {
        BuiltinKinds kinds;
        EXPECT_TRUE(NodeFactory::create(u"node"));
        EXPECT_THROW(BuiltinKinds twice, kelmon::NodeAlreadyRegistered);
    }
    EXPECT_THROW(NodeFactory::create(u"node"), kelmon::NodeNotRegistered);
}
