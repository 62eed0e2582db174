// The about screen of each program, in each skin and language, upright and
// turned: the card shows its whole description and its maker inside the
// list's view, above the Back button.

#include <gtest/gtest.h>

#include <string>

#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/screens/AboutContainer.h"
#include "framework/skin/tree/Binding.h"
#include "tests/programs/ProgramSkins.h"

namespace program_skins {

namespace {

class AboutScreens : public ProgramSkins {};

TEST_F(AboutScreens, TheCardShowsItsWholeDescriptionAndItsMakerUprightAndTurned) {
    for (const Program& program : programs()) {
        for (const char16_t* skin : program.skins) {
            for (const char16_t* language : program.languages) {
                for (const int turns : {0, 1}) {
                    const std::string at = where(program, skin, language, turns);
                    load(program, skin, language, turns);
                    AboutContainer about(properties(), nullptr, u"Program v1.0");
                    about.show_page(0, 0);
                    run_frames();
                    const VList* list = nullptr;
                    ASSERT_TRUE(find_child_as(list, about, u"list")) << at;
                    const ListItem* card = list->item_at(0);
                    ASSERT_NE(card, nullptr) << at;
                    const Text* description = nullptr;
                    const Text* maker = nullptr;
                    ASSERT_TRUE(find_child_as(description, *card, u"description")) << at;
                    ASSERT_TRUE(find_child_as(maker, *card, u"maker")) << at;
                    // The card is the list's first row, laid out from 0 and
                    // drawn from the list's scrolled top.
                    ASSERT_FALSE(list->rows().empty()) << at;
                    ASSERT_EQ(list->rows().front().node.get(), card) << at;
                    const int top = VListState::whole(list->y + list->scroll_position());
                    for (const Text* text : {description, maker}) {
                        const std::string part = at + ", " + platform::utf16_to_utf8(text->id);
                        EXPECT_FALSE(text->text.empty()) << part;
                        EXPECT_GE(top + text->y, list->y) << part;
                        EXPECT_LE(top + text->y + text->height, list->y + list->height) << part;
                    }
                    // Every line of the description is drawn: none is left out
                    // for an ellipsis.
                    EXPECT_LE(
                        static_cast<int>(description->lines.size()) * description->extent.height,
                        description->height)
                        << at;
                    app().remove_modal_form(&about, false);
                }
            }
        }
    }
}

}  // namespace

}  // namespace program_skins
