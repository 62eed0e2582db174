/*
 * Tests NodeFactory's process-wide table of kind names, bind_child_or_throw and the keyword
 * parsers. The fixture registers "text" to create a Marker before each test and unregisters it
 * afterwards. The factory tests cover exact, case-sensitive lookup, a duplicate registration that
 * throws and keeps the first, and unregistering an unknown name. The binding test expects a miss
 * to throw NodeNotFound carrying the root's id and the missing name. The keyword test expects each
 * parser to accept only exact text from its own table.
 */
#include <gtest/gtest.h>

#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/Binding.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "framework/skin/tree/NodeFactory.h"
#include "framework/skin/tree/NodeListener.h"

namespace skin {

namespace {

// Lets a test tell the registered creator's node apart from a plain Node.
class Marker : public Node {};

// Registers its kinds for one test and removes them again, so the
// process-wide table is clean for the next one.
class NodeFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        NodeFactory::register_type(u"text", [] { return std::make_unique<Marker>(); });
    }
    void TearDown() override { NodeFactory::unregister_type(u"text"); }
};

TEST_F(NodeFactoryTest, CreatesTheRegisteredKind) {
    std::unique_ptr<Node> node = NodeFactory::create(u"text");
    EXPECT_NE(dynamic_cast<Marker*>(node.get()), nullptr);
}

TEST_F(NodeFactoryTest, KindNamesAreCaseSensitive) {
    // The empty name must throw as well and report itself.
    for (const WString& name : {WString(u"Text"), WString()}) {
        try {
            NodeFactory::create(name);
            ADD_FAILURE() << "no exception";
        } catch (const kelmon::NodeNotRegistered& error) {
            EXPECT_EQ(error.name, name);
        }
    }
}

TEST_F(NodeFactoryTest, SecondRegistrationThrowsAndKeepsTheFirst) {
    try {
        // The rejected creator would make a plain Node, so a Marker from create afterwards shows
        // the first registration stayed.
        NodeFactory::register_type(u"text", [] { return std::make_unique<Node>(); });
        ADD_FAILURE() << "no exception";
    } catch (const kelmon::NodeAlreadyRegistered& error) {
        EXPECT_EQ(error.name, u"text");
    }
    EXPECT_NE(dynamic_cast<Marker*>(NodeFactory::create(u"text").get()), nullptr);
}

TEST_F(NodeFactoryTest, UnregisteringAnUnknownNameDoesNothing) {
    NodeFactory::unregister_type(u"never");
    EXPECT_NO_THROW(NodeFactory::create(u"text"));
}

// Appends at the end, with the current child count as the insert index.
Node* add_named(Node& parent, const char16_t* id) {
    auto child = std::make_unique<Node>();
    child->id = id;
    Node* raw = child.get();
    parent.insert_child(std::move(child), static_cast<int>(parent.children.size()));
    return raw;
}

TEST(Binding, BindsOrThrowsWithWhereAndName) {
    Node root;
    root.id = u"main";
    // ok sits under panel, one level below the root.
    Node* ok = add_named(*add_named(root, u"panel"), u"ok");
    NodeListener listener;

    Node* out = nullptr;
    bind_child_or_throw(out, root, u"ok", &listener);
    EXPECT_EQ(out, ok);
    EXPECT_EQ(ok->listener, &listener);

    try {
        bind_child_or_throw(out, root, u"cancel", &listener);
        ADD_FAILURE() << "no exception";
    } catch (const kelmon::NodeNotFound& error) {
        EXPECT_EQ(error.where, u"main");
        EXPECT_EQ(error.name, u"cancel");
    }
    // A failed lookup leaves out pointing at the earlier match.
    EXPECT_EQ(out, ok);

    Marker* marker = nullptr;
    // ok is a plain Node, not a Marker, so the typed lookup throws and marker stays null.
    EXPECT_THROW(bind_child_or_throw(marker, root, u"ok", nullptr), kelmon::NodeNotFound);
    EXPECT_EQ(marker, nullptr);
}

// Each parser rejects another table's word and a lowercase spelling, and a failed parse leaves the
// previous value in place.
TEST(Keywords, TablesMatchWholeTextExactly) {
    HorizontalAlignment horizontal = HorizontalAlignment::LEFT;
    EXPECT_TRUE(parse_horizontal_alignment("JUSTIFY", horizontal));
    EXPECT_EQ(horizontal, HorizontalAlignment::JUSTIFY);
    EXPECT_FALSE(parse_horizontal_alignment("VCENTER", horizontal));
    EXPECT_EQ(horizontal, HorizontalAlignment::JUSTIFY);

    VerticalAlignment vertical = VerticalAlignment::TOP;
    EXPECT_TRUE(parse_vertical_alignment("VCENTER", vertical));
    EXPECT_EQ(vertical, VerticalAlignment::VCENTER);
    EXPECT_FALSE(parse_vertical_alignment("CENTER", vertical));
    EXPECT_EQ(vertical, VerticalAlignment::VCENTER);

    KeyCode key = KeyCode::None;
    EXPECT_TRUE(parse_key_name("SOFT_LEFT", key));
    EXPECT_EQ(key, KeyCode::SoftLeft);
    EXPECT_FALSE(parse_key_name("soft_left", key));
    EXPECT_EQ(key, KeyCode::SoftLeft);
}

}  // namespace

}  // namespace skin
