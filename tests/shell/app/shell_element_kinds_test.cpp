#include "shell/app/ShellElementKinds.h"

#include <gtest/gtest.h>

#include <memory>

#include "shell/ShellKinds.h"
#include "shell/icons/SystemIcon.h"
#include "shell/pages/MultiIcon.h"
#include "tests/support/TempDevice.h"

namespace panemo {

namespace {

// The program registers exactly the kinds the skin compiler knows, each
// making its own element.
TEST(ShellElementKinds, MakeTheElementsOfTheKindsTheCompilerKnows) {
    TempDevice device;  // elements may log as they are made
    const auto schemas = shell_kinds();
    const auto kinds = shell_element_kinds();
    ASSERT_EQ(kinds.size(), schemas.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].name, schemas[i].name);
        EXPECT_EQ(kinds[i].keys.size(), schemas[i].keys.size());
    }
    for (const ElementKind& kind : kinds) {
        const std::unique_ptr<Node> made = kind.create();
        if (kind.name == u"icon_page") {
            EXPECT_NE(dynamic_cast<MultiIcon*>(made.get()), nullptr);
        } else {
            EXPECT_EQ(kind.name, u"icon");
            EXPECT_NE(dynamic_cast<SystemIcon*>(made.get()), nullptr);
        }
    }
}

}  // namespace

}  // namespace panemo
