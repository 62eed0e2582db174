/*
 * Tests that ScreenLifecycle removes screens from the application's stack when they are destroyed.
 * NamedScreen and OwningScreen each hold a ScreenLifecycle and call its load from their
 * constructor bodies. OwningScreen also contains a NamedScreen as its popup. RemovalJournal, set
 * as the app's listener, records each form removed. Destroying an owner with both screens on the
 * stack removes the owner first and then its popup. Destroying one that was never shown removes
 * nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/app/ApplicationListener.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "tests/framework/foundation/app/AppFixture.h"

namespace skin {

namespace {

using Journal = std::vector<std::string>;

// A screen with nothing of its own but a name and the shared steps.
class NamedScreen : public Form {
public:
    NamedScreen(Properties& properties, Journal& journal, std::string name)
        : Form(properties), journal_(journal), name_(std::move(name)) {
        // The lifecycle member is already built here, since the body runs after all members.
        lifecycle_.load(properties);
    }
    void reload_skin(Properties&) override { journal_.push_back("load " + name_); }

private:
    Journal& journal_;
    std::string name_;
    // Declared last, so it is destroyed first, while name_ and journal_ still exist.
    ScreenLifecycle lifecycle_{*this};
};

// A screen that owns a popup screen, as the real screens own their menus.
class OwningScreen : public Form {
public:
    OwningScreen(Properties& properties, Journal& journal)
        : Form(properties), journal_(journal), popup_(properties, journal, "popup") {
        lifecycle_.load(properties);
    }
    void reload_skin(Properties&) override { journal_.push_back("load owner"); }
    NamedScreen& popup() { return popup_; }

private:
    Journal& journal_;
    NamedScreen popup_;
    // Declared after popup_, so it is destroyed before popup_; the test expects the owner to leave
    // the stack before its popup.
    ScreenLifecycle lifecycle_{*this};
};

// Notes which screens leave the application's stack, in order.
class RemovalJournal : public ApplicationListener {
public:
    void on_form_removed(FormNode* form) override { removed.push_back(form); }
    std::vector<FormNode*> removed;
};

class ScreenLifecycleTest : public AppTest {
protected:
    // The listener is set for each test and cleared in the destructor, so the app keeps no pointer
    // to removals_ once the fixture is gone.
    ScreenLifecycleTest() { app().listener = &removals_; }
    ~ScreenLifecycleTest() override { app().listener = nullptr; }

    Properties properties_;
    Journal journal_;
    RemovalJournal removals_;
};

}  // namespace

TEST_F(ScreenLifecycleTest, AScreenLeavesTheStackBeforeThePopupItOwns) {
    auto owner = std::make_unique<OwningScreen>(properties_, journal_);
    NamedScreen* popup = &owner->popup();
    app().add_modal_form(owner.get(), false, false);
    app().add_modal_form(popup, true, false);

    // The address is kept before the reset destroys the owner, for comparison afterwards.
    FormNode* gone = owner.get();
    owner.reset();
    EXPECT_EQ(removals_.removed, (std::vector<FormNode*>{gone, popup}));
    EXPECT_EQ(app().form_count(), 0u);
}

TEST_F(ScreenLifecycleTest, AScreenNeverShownRemovesNothing) {
    auto owner = std::make_unique<OwningScreen>(properties_, journal_);
    owner.reset();
    EXPECT_TRUE(removals_.removed.empty());
}

}  // namespace skin
