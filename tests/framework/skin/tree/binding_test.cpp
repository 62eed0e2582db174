/*
 * Tests bind_child, which searches a tree for a node with a given id and type. On a match it sets
 * that node's typed listener and its generic listener, and on a miss it leaves the output pointer
 * as it was. Tree puts a Button "ok" and a MultiNode "switch" inside a group under the root, so
 * the search has to go below the root's own children. Owner implements both listener interfaces,
 * so one object can be bound to either node.
 */
#include "framework/skin/tree/Binding.h"

#include <gtest/gtest.h>

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/MultiNodeListener.h"

namespace skin {

namespace {

class Owner : public ButtonListener, public MultiNodeListener {
public:
    using MultiNodeListener::on_click;
    void on_click(Button*, const ClickEvent&) override {}
    void on_state_changed(MultiNode*, const int&) override {}
};

// A root with a Button "ok" and a MultiNode "switch", each in a group.
struct Tree {
    // Both children go inside a group, so a lookup that only scanned the root's direct children
    // would fail.
    Tree() {
        auto group = std::make_unique<Node>();
        auto made_button = std::make_unique<Button>();
        made_button->id = u"ok";
        button = made_button.get();
        group->insert_child(std::move(made_button), 0);
        auto made_switch = std::make_unique<MultiNode>();
        made_switch->id = u"switch";
        multinode = made_switch.get();
        group->insert_child(std::move(made_switch), 1);
        root.insert_child(std::move(group), 0);
    }
    Node root;
    Button* button{nullptr};
    MultiNode* multinode{nullptr};
};

TEST(Binding, BindChildSetsBothListeners) {
    Tree tree;
    Owner owner;
    Node* found = nullptr;
    // The cast picks the ButtonListener overload, since Owner is both listener kinds.
    ASSERT_TRUE(bind_child(found, tree.root, u"ok", static_cast<ButtonListener*>(&owner)));
    EXPECT_EQ(found, tree.button);
    EXPECT_EQ(tree.button->button_listener, &owner);
    EXPECT_EQ(tree.button->listener, static_cast<NodeListener*>(&owner));

    MultiNode* multinode = nullptr;
    ASSERT_TRUE(bind_child(multinode, tree.root, u"switch", &owner));
    EXPECT_EQ(multinode, tree.multinode);
    EXPECT_EQ(multinode->multinode_listener, &owner);
    EXPECT_EQ(multinode->listener, static_cast<NodeListener*>(&owner));

    // A null listener clears both.
    Button* button = nullptr;
    ASSERT_TRUE(bind_child(button, tree.root, u"ok", nullptr));
    EXPECT_EQ(button, tree.button);
    EXPECT_EQ(button->button_listener, nullptr);
    EXPECT_EQ(button->listener, nullptr);
}

TEST(Binding, BindChildLeavesOutAloneWhenMissing) {
    struct Case {
        const char* name;
        const char16_t* id;
    };
    // The last case shows that the id alone is not enough: the node's type must match too.
    const Case cases[] = {{"no such id", u"cancel"},
                          {"ids are case-sensitive", u"OK"},
                          {"a multinode is no button", u"switch"}};
    for (const Case& c : cases) {
        Tree tree;
        Owner owner;
        // out starts non-null, so the test shows a miss leaves it untouched rather than resetting
        // it.
        Node sentinel;
        Node* out = &sentinel;
        EXPECT_FALSE(bind_child(out, tree.root, c.id, static_cast<ButtonListener*>(&owner)))
            << c.name;
        EXPECT_EQ(out, &sentinel) << c.name;
    }
    Tree tree;
    MultiNode* out = nullptr;
    // A MultiNode lookup of a Button fails and leaves the Button's generic listener unset.
    EXPECT_FALSE(bind_child(out, tree.root, u"ok", static_cast<MultiNodeListener*>(nullptr)));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(tree.button->listener, nullptr);
}

}  // namespace

}  // namespace skin
