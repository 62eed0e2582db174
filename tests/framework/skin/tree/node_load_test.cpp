/*
 * Loads built skin files through Properties and checks how Node and Form read a section. String
 * keys become ids, layout modes and a visibility animation; points and ints set borders, design
 * size and the cache operation. Each child record is created through NodeFactory by its "type"
 * string. The fixture registers the two kinds before each test and removes them after, and each
 * test writes its skin to a temporary device before loading it. The cases cover keys absent from a
 * record, an unregistered kind part-way through the children, a reload over an existing animation,
 * and a section name that does not match.
 */
#include <gtest/gtest.h>

#include "framework/foundation/animation/ScaleAnimation.h"
#include "framework/foundation/animation/SlideAnimation.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Form.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "framework/skin/tree/NodeFactory.h"
#include "tests/framework/skin/SkinBuilder.h"
#include "tests/support/TempDevice.h"

namespace skin {

namespace {

class Screen : public Form {
public:
    using Form::Form;
    // Gives Form a reload that reads the "Screen" section; the tests themselves call
    // load_from_skin directly.
    void reload_skin(Properties& properties) override { load_from_skin(properties, u"Screen"); }
};

// Loads skins from a temporary device with the kinds "node" and "element".
class NodeLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration goes through a static call, so it outlives the test; TearDown unregisters
        // both kinds so no other test sees them.
        NodeFactory::register_type(u"node", [] { return std::make_unique<Node>(); });
        NodeFactory::register_type(u"element", [] { return std::make_unique<Element>(); });
    }
    void TearDown() override {
        NodeFactory::unregister_type(u"node");
        NodeFactory::unregister_type(u"element");
    }

    void load(SkinBuilder& skin) {
        // ASSERT_TRUE inside this helper returns only from load, so a calling test goes on after a
        // failed load.
        device.write_file("Skins/Test.skin", skin.build());
        ASSERT_TRUE(properties.load_skin(u"\\Skins\\Test.skin", ScreenInfo{}));
    }

    TempDevice device;
    Properties properties;
};

TEST_F(NodeLoadTest, ReadsKeysAndBuildsChildrenInOrder) {
    SkinBuilder skin;
    // String keys hold indices into string_values. The form's id 0 is "main", anchor_x 1 is
    // "MAX_SIDE" and anchor_y 2 is "center". The children take type 3 ("element") with id 5 ("a"),
    // and type 4 ("node") with id 6 ("b").
    skin.string_values = {u"main", u"MAX_SIDE", u"center", u"element", u"node", u"a", u"b"};
    SkinNode first;
    first.strings = {{u"type", 3}, {u"id", 5}};
    first.colors = {{u"outside_color", {1, 2, 3}}};
    SkinNode second;
    second.strings = {{u"type", 4}, {u"id", 6}};
    SkinNode form;
    form.strings = {{u"id", 0}, {u"anchor_x", 1}, {u"anchor_y", 2}};
    form.points = {{u"border_min", {4, 6}}};
    form.ints = {{u"cache", 1}};
    form.children = {first, second};
    skin.sections = {{u"Screen", form}};
    load(skin);

    Screen screen(properties);
    ASSERT_TRUE(screen.load_from_skin(properties, u"Screen"));
    EXPECT_EQ(screen.id, u"main");
    EXPECT_EQ(screen.anchor_x, LayoutMode::MAX_SIDE);
    EXPECT_EQ(screen.anchor_y, LayoutMode::BOTH_SIDE);  // "center" is not a keyword
    EXPECT_EQ(screen.border_min, (Point{4, 6}));
    EXPECT_TRUE(screen.cache);
    // A cache int of 1 turns caching on; with no cache_alpha, the cache is drawn with a CopyOp.
    EXPECT_NE(dynamic_cast<CopyOp*>(screen.cache_op.get()), nullptr);
    ASSERT_EQ(screen.children.size(), 2u);
    auto* element = dynamic_cast<Element*>(screen.children[0].get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->id, u"a");
    // The colour is stored as three bytes and read back with alpha 255.
    EXPECT_EQ(element->outside_color, (Color{1, 2, 3, 255}));
    // Children are built in record order and each is attached to the node that loaded it; the load
    // also leaves a layout pending.
    EXPECT_EQ(screen.children[1]->id, u"b");
    EXPECT_EQ(screen.children[1]->parent, &screen);
    EXPECT_TRUE(screen.layout_pending);
}

TEST_F(NodeLoadTest, PointsAndCacheKeepTheirValuesWithoutTheirTables) {
    SkinBuilder skin;
    SkinNode bare;
    SkinNode other_point;
    other_point.points = {{u"design_size", {8, 9}}};
    other_point.ints = {{u"cache_alpha", 100}};
    skin.sections = {{u"Bare", bare}, {u"Other", other_point}};
    load(skin);

    // The Bare record has no point or int table, so the border_min and cache set by hand survive.
    // The Other record has both tables, so its missing border_min goes back to {0, 0} and its
    // missing cache int turns caching off.
    Node node;
    node.border_min = {5, 5};
    node.cache = true;
    ASSERT_TRUE(node.load_from_skin(properties, u"Bare"));
    EXPECT_EQ(node.border_min, (Point{5, 5}));
    EXPECT_TRUE(node.cache);

    ASSERT_TRUE(node.load_from_skin(properties, u"Other"));
    EXPECT_EQ(node.border_min, (Point{0, 0}));
    EXPECT_EQ(node.design_size, (Point{8, 9}));
    EXPECT_FALSE(node.cache);
}

TEST_F(NodeLoadTest, CacheAlphaPicksTheConstantAlphaOperation) {
    SkinBuilder skin;
    SkinNode form;
    form.ints = {{u"cache", 1}, {u"cache_alpha", 130}};
    skin.sections = {{u"Screen", form}};
    load(skin);
    Node node;
    ASSERT_TRUE(node.load_from_skin(properties, u"Screen"));
    // cache_alpha 130 with cache on selects an AlphaOp, whose level the test expects to be 2.
    auto* op = dynamic_cast<AlphaOp*>(node.cache_op.get());
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->level(), 2);
}

TEST_F(NodeLoadTest, UnknownKindStopsTheLoadKeepingEarlierChildren) {
    SkinBuilder skin;
    skin.string_values = {u"node", u"Text"};
    SkinNode good;
    good.strings = {{u"type", 0}};
    SkinNode bad;
    bad.strings = {{u"type", 1}};
    SkinNode untyped;
    SkinNode form;
    // The children run good, bad, good. The load throws at the second, naming the unregistered
    // "Text", and keeps only the first child, which was already built.
    form.children = {good, bad, good};
    SkinNode other;
    other.children = {untyped};
    skin.sections = {{u"Screen", form}, {u"Untyped", other}};
    load(skin);

    Node node;
    try {
        node.load_from_skin(properties, u"Screen");
        ADD_FAILURE() << "no exception";
    } catch (const kelmon::NodeNotRegistered& error) {
        EXPECT_EQ(error.name, u"Text");
    }
    EXPECT_EQ(node.children.size(), 1u);
    // A child record with no type string also throws NodeNotRegistered.
    EXPECT_THROW(node.load_from_skin(properties, u"Untyped"), kelmon::NodeNotRegistered);
}

// A second load keeps the node's transition when it has no such key.
TEST_F(NodeLoadTest, VisibilityAnimationIsKeptOrLost) {
    enum Want { none, scale, left };
    struct Case {
        const char* name;
        const char16_t* first;  // null: the key is absent
        const char16_t* second;
        Want want;
    } cases[] = {
        {"a record without the key keeps it", u"scale", nullptr, scale},
        {"an unknown keyword loses it", u"scale", u"fade", none},
        {"another keyword replaces it", u"scale", u"left", left},
        {"the keyword in another case makes none", u"Scale", nullptr, none},
    };
    SkinBuilder skin;
    // Each call appends its value to string_values and points the key at the index that value
    // gets; a null value makes a record without the key.
    const auto section = [&skin](const char16_t* value) {
        SkinNode node;
        if (value) {
            node.strings = {
                {u"visibility_animation", static_cast<uint16_t>(skin.string_values.size())}};
            skin.string_values.push_back(value);
        }
        return node;
    };
    for (const Case& c : cases) {
        // The case names are ASCII, widened one char at a time to build the two section names "1
        // ..." and "2 ...".
        const std::u16string name(c.name, c.name + std::char_traits<char>::length(c.name));
        skin.sections.push_back({u"1 " + name, section(c.first)});
        skin.sections.push_back({u"2 " + name, section(c.second)});
    }
    load(skin);
    for (const Case& c : cases) {
        const std::u16string name(c.name, c.name + std::char_traits<char>::length(c.name));
        Node node;
        ASSERT_TRUE(node.load_from_skin(properties, u"1 " + name)) << c.name;
        // Kept so the scale case can check that a second record without the key keeps the very
        // same animation object, not a new one.
        const VisibilityAnimation* before = node.animation.get();
        ASSERT_TRUE(node.load_from_skin(properties, u"2 " + name)) << c.name;
        const auto* slide = dynamic_cast<const SlideAnimation*>(node.animation.get());
        switch (c.want) {
            case none:
                EXPECT_EQ(node.animation, nullptr) << c.name;
                break;
            case scale:
                EXPECT_NE(dynamic_cast<const ScaleAnimation*>(node.animation.get()), nullptr);
                EXPECT_EQ(node.animation.get(), before) << c.name;
                break;
            case left:
                ASSERT_NE(slide, nullptr) << c.name;
                // The keyword "left" gives a SlideAnimation whose side() the test expects to be 2.
                EXPECT_EQ(slide->side(), 2) << c.name;
                break;
        }
    }
}

TEST_F(NodeLoadTest, MissingSectionLeavesTheNodeAlone) {
    SkinBuilder skin;
    skin.sections = {{u"Screen", SkinNode{}}};
    load(skin);
    Node node;
    node.insert_child(std::make_unique<Node>(), 0);
    // Section names match case-sensitively, so "screen" finds nothing: load_from_skin returns
    // false and the child added beforehand stays.
    EXPECT_FALSE(node.load_from_skin(properties, u"screen"));
    EXPECT_EQ(node.children.size(), 1u);
}

}  // namespace

}  // namespace skin
