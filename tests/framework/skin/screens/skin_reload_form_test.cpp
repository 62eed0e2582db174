/*
 * Tests SkinReloadForm. start() pushes the form over the current screen at most once. On the next
 * frame the form reloads every SkinListener built on the same Properties, pops itself and becomes
 * ready to start again. The journal records the order of the reloads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/skin/file/Properties.h"
#include "framework/skin/file/SkinListener.h"
#include "framework/skin/screens/SkinReloadForm.h"
#include "tests/framework/foundation/app/AppFixture.h"

namespace skin {

namespace {

// Counts its reloads and notes which form stood on top meanwhile.
class CountingListener : public SkinListener {
public:
    CountingListener(Properties& properties, std::vector<std::string>& journal, std::string name)
        : SkinListener(properties), journal_(journal), name_(std::move(name)) {}
    void reload_skin(Properties&) override { journal_.push_back(name_); }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

class SkinReloadFormTest : public AppTest {
protected:
    SkinReloadFormTest() { app().add_modal_form(&screen_, false, false); }

    Properties properties_;
    std::vector<std::string> journal_;
    // first_ is built before form_ and second_ after it; both still reload, in construction order.
    CountingListener first_{properties_, journal_, "first"};
    SkinReloadForm form_{properties_};
    CountingListener second_{properties_, journal_, "second"};
    RecordingForm screen_;
};

}  // namespace

TEST_F(SkinReloadFormTest, ReloadsEveryListenerOnItsFrameThenLeaves) {
    form_.start();
    form_.start();  // a second choice before the frame pushes nothing more
    EXPECT_EQ(app().form_count(), 2u);
    EXPECT_EQ(app().top_form(), &form_);
    EXPECT_FALSE(screen_.visible);
    EXPECT_TRUE(journal_.empty()) << "nothing reloads before the frame";

    // One frame does all the reloading and removes the form.
    app().tick(0.02);
    EXPECT_EQ(journal_, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(app().form_count(), 1u);
    EXPECT_EQ(app().top_form(), &screen_);
    EXPECT_TRUE(screen_.visible);
    EXPECT_FALSE(form_.waiting());

    // Later frames reload nothing until start() is called again.
    app().tick(0.02);
    EXPECT_EQ(journal_.size(), 2u) << "one frame only";
    form_.start();
    app().tick(0.02);
    EXPECT_EQ(journal_.size(), 4u) << "ready for the next choice";
}

}  // namespace skin
