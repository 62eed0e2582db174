/*
 * Tests the file finder form: how it lists a folder, its up row, its letter ruler and hint, its
 * rows and icons, and how it walks folders. Folders come first and files second, each sorted
 * without regard to case. Below the root an up row leads, with the ruler letter ".". Helpers open
 * the finder at a folder, build single rows through create_item, and tap rows on screen. Other
 * tests check the store's small-icon cache, reopening at the nearest existing parent when the kept
 * folder was deleted, the walk stopping at a missing root, and refresh and lock events.
 */
#include "shell/finder/FormFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/finder/FinderFileItem.h"
#include "shell/finder/FinderFolderItem.h"
#include "shell/finder/FinderUpItem.h"
#include "shell/icons/SystemIcon.h"
#include "tests/shell/ScreenTesting.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/support/ReboundRows.h"
#include "tests/support/TestSurfaces.h"

namespace panemo {

namespace fs = std::filesystem;

namespace {

WString text_of(const Node* root, const WString& id) {
    const Text* text = dynamic_cast<const Text*>(root->find_child(id));
    return text ? text->text : u"<none>";
}

class FinderTest : public HomeScreenTest {
protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        open();
    }

    FormFinder& finder() { return form->finder(); }
    void folder(const std::string& relative) const {
        fs::create_directories(device_.host(relative));
    }
    // Each file holds one byte; only names and extensions matter to these tests.
    void file(const std::string& relative) const { device_.write_file(relative, "x"); }

    // Opens the finder at a folder as a user leaves it there: opened, walked
    // into, closed.
    void show_at(const WString& path) {
        finder().show();
        finder().open_folder(path);
        run_for(500);
    }

    // Empty when create_item makes no row, as for an index outside the list.
    std::unique_ptr<ListItem> row(int index) {
        std::unique_ptr<ListItem> out;
        finder().create_item(out, finder().list(), index);
        return out;
    }

    // A finger on the middle of a shown row, lifted again.
    void tap_row(int index) {
        const Point at = row_centre(*finder().list(), index);
        ASSERT_GE(at.y, 0) << "row " << index << " is not on the screen";
        tap(at, 50, 500);
    }

    void choose_letter(const WString& letter) {
        finder().on_letter(&finder().ruler(), RulerChoice{0, letter, false, false});
    }
};

struct RootCase {
    const char16_t* folder;
    bool at_root;
};

TEST_F(FinderTest, OnlyBelowTheRootComesTheUpRowWithItsDotLetter) {
    folder("Data/Sub");
    // Both "/" and "\\" count as the root, and only \Data has an up row.
    const RootCase cases[] = {{u"/", true}, {u"\\", true}, {u"\\Data", false}};
    for (const RootCase& c : cases) {
        SCOPED_TRACE(platform::utf16_to_utf8(c.folder));
        show_at(c.folder);
        EXPECT_EQ(finder().at_root(), c.at_root);
        const std::vector<WString>& letters = finder().ruler().all_letters();
        ASSERT_FALSE(letters.empty());
        EXPECT_EQ(letters.front() == u".", !c.at_root);
        EXPECT_EQ(std::count(letters.begin(), letters.end(), u"."), c.at_root ? 0 : 1);
        EXPECT_EQ(dynamic_cast<FinderUpItem*>(row(0).get()) != nullptr, !c.at_root);
        // The row count is the up rows plus every folder and file.
        EXPECT_EQ(finder().row_count(),
                  finder().up_rows() +
                      static_cast<int>(finder().folders().size() + finder().files().size()));
        // Back closes the finder, so the next case's show_at starts from a closed form.
        finder().on_click(finder().back_button(), ClickEvent{});
    }
}

TEST_F(FinderTest, FoldersComeBeforeFilesEachByNameIgnoringCase) {
    folder("Data/beta");
    folder("Data/Alpha");
    file("Data/b.txt");
    file("Data/A.txt");
    file("Data/c.TXT");
    show_at(u"\\Data");
    EXPECT_EQ(finder().folders(), (std::vector<WString>{u"\\Data\\Alpha", u"\\Data\\beta"}));
    EXPECT_EQ(finder().files(),
              (std::vector<WString>{u"\\Data\\A.txt", u"\\Data\\b.txt", u"\\Data\\c.TXT"}));
    // Folder letters are upper case and file letters lower case, whatever the name's own case: the
    // folders Alpha and beta give A and B, and the files A.txt, b.txt and c.TXT give a, b and c.
    EXPECT_EQ(finder().ruler().all_letters(),
              (std::vector<WString>{u".", u"A", u"B", u"a", u"b", u"c"}));
    // Row 0 is the up row, rows 1 and 2 are Alpha and beta, and rows 3 to 5 are the files, so
    // index 6 and index -1 make no row.
    auto folder_row = row(2);
    auto* as_folder = dynamic_cast<FinderFolderItem*>(folder_row.get());
    ASSERT_NE(as_folder, nullptr);
    EXPECT_EQ(as_folder->text()->text, u"beta");
    auto file_row = row(3);
    auto* as_file = dynamic_cast<FinderFileItem*>(file_row.get());
    ASSERT_NE(as_file, nullptr);
    EXPECT_EQ(as_file->text()->text, u"A.txt");
    EXPECT_TRUE(as_file->icon()->has_icon());
    EXPECT_EQ(row(6), nullptr);
    EXPECT_EQ(row(-1), nullptr);
}

// Rows the list keeps and binds to other folders and files show nothing of
// the ones they showed before: not their name or icon.
TEST_F(FinderTest, RowsBoundAgainShowOnlyTheirNewFolderOrFile) {
    for (int i = 0; i < 16; ++i) {
        folder("Data/folder " + std::string(static_cast<size_t>(i % 4 + 1), 'f') +
               std::to_string(10 + i));
    }
    for (int i = 0; i < 40; ++i) {
        // Every third file (i % 3 == 0) ends in .unknown, so rows bound again switch between
        // extensions and icons.
        file("Data/file " + std::to_string(10 + i) + (i % 3 ? ".txt" : ".unknown"));
    }
    show_at(u"\\Data");
    RenderSurface frame(Size{480, 640});
    const auto draw = [&] {
        run_for(500);
        app().paint(frame);
        return pixels_of(*frame.surface());
    };
    struct Case {
        const char* name;
        int first, second;
    };
    // The 16 folders fill rows 1 to 16 and the files start at row 17, so 20 and 38 both fall among
    // files.
    const Case cases[] = {{"folders", 1, 5}, {"files", 20, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReboundRows rows = ReboundRows::of(*finder().list(), c.first, c.second, draw);
        EXPECT_GT(rows.kept, 4u);
        EXPECT_TRUE(rows.rebound == rows.fresh);
    }
}

TEST_F(FinderTest, TheSmallIconOfAFileIsFetchedOnceAndKeptInTheStore) {
    file("Data/note.txt");
    show_at(u"\\Data");
    // The first frame showed the row.
    const auto kept = store->small_icons().find(u"\\Data\\note.txt");
    ASSERT_TRUE(kept.has_value());
    const size_t held = store->small_icons().size();
    const auto again = row(1);
    // Building the row again takes the icon from the store: the cache does not grow, and the
    // handle is the one kept.
    EXPECT_EQ(store->small_icons().size(), held);
    EXPECT_EQ(dynamic_cast<FinderFileItem&>(*again).icon()->hicon(), *kept);
}

struct LetterCase {
    const char16_t* letter;
    int row;  // -1: no scrolling
};

TEST_F(FinderTest, AFolderMusicAndAFileMusicGiveTheirOwnLetters) {
    for (int i = 0; i < 40; ++i) {
        folder("Data/Folder" + std::to_string(100 + i));
        file("Data/file" + std::to_string(100 + i) + ".txt");
    }
    folder("Data/Music");
    file("Data/music.mp3");
    show_at(u"\\Data");
    // Music, a folder, gives M, and music.mp3, a file, gives m. The two letters stay apart even
    // though the names differ only in case.
    EXPECT_EQ(finder().ruler().all_letters(), (std::vector<WString>{u".", u"F", u"M", u"f", u"m"}));
    // Up row, 40 folders F..., Music at 41, 40 files f..., music.mp3 at 82.
    const LetterCase cases[] = {{u"M", 41}, {u"m", 82}, {u"F", 1},
                                {u"f", 42}, {u".", 0},  {u"Z", -1}};
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(platform::utf16_to_utf8(c.letter));
        // Starting each case at row 20 shows whether the letter moved the list. Z begins nothing
        // and leaves it at 20, yet the hint still shows Z.
        finder().list()->scroll_to(20);
        choose_letter(c.letter);
        EXPECT_EQ(finder().list()->row_after(), c.row < 0 ? 20 : c.row);
        EXPECT_EQ(text_of(finder().hint(), u"#text"), c.letter);
    }
}

TEST_F(FinderTest, TheRulerHintShowsOnlyWhileHeld) {
    file("Data/a.txt");
    show_at(u"\\Data");
    finder().on_letter(&finder().ruler(), RulerChoice{0, u"a", true, true});
    EXPECT_TRUE(finder().hint()->visible);
    EXPECT_EQ(text_of(finder().back_button(), u"#text"), u"Back");
    finder().on_letter(&finder().ruler(), RulerChoice{0, u"a", false, false});
    EXPECT_FALSE(finder().hint()->visible);
}

struct KeptCase {
    const char* removed;
    const char16_t* opens;
};

TEST_F(FinderTest, ADeletedKeptFolderOpensAtItsNearestExistingParent) {
    // Removing C opens B and removing A opens Data. Removing Data opens the root. Removing nothing
    // opens C itself.
    const KeptCase cases[] = {{"Data/A/B/C", u"\\Data\\A\\B"},
                              {"Data/A", u"\\Data"},
                              {"Data", u"\\"},
                              {nullptr, u"\\Data\\A\\B\\C"}};
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(platform::utf16_to_utf8(c.opens));
        folder("Data/A/B/C");
        show_at(u"\\Data\\A\\B\\C");
        finder().on_click(finder().back_button(), ClickEvent{});
        run_for(500);
        if (c.removed) {
            fs::remove_all(device_.host(c.removed));
        }
        finder().show();
        // The parent of a folder keeps its separator at the end.
        EXPECT_EQ(drop_trailing_separator(finder().folder()), drop_trailing_separator(c.opens));
        finder().on_click(finder().back_button(), ClickEvent{});
        run_for(500);
    }
}

TEST_F(FinderTest, TheWalkStopsAtTheRootWhenTheRootReportsMissing) {
    const fs::path moved = device_.root() / "fs-away";
    // With the whole file system folder moved aside, even the root reports missing. The walk must
    // still end at the root rather than loop or fail.
    fs::rename(device_.fs(), moved);
    EXPECT_TRUE(FormFinder::is_root(FormFinder::nearest_existing_folder(u"\\Gone\\Deeper")));
    EXPECT_TRUE(FormFinder::is_root(FormFinder::nearest_existing_folder(u"Gone")));
    finder().open_folder(u"\\Gone\\Deeper");
    finder().show();
    EXPECT_TRUE(finder().at_root());
    // The missing root lists nothing, not even an up row.
    EXPECT_EQ(finder().row_count(), 0);
    // Moving the folder back restores the device for the fixture's teardown.
    fs::rename(moved, device_.fs());
}

TEST_F(FinderTest, TappingRowsWalksFoldersAndAFilePostsItsFullPathAndCloses) {
    folder("Data/Music");
    file("Data/Music/song.mp3");
    show_at(u"\\Data");
    ScreenEvents heard;
    // Row 1 is Music, after the up row.
    tap_row(1);
    EXPECT_EQ(finder().folder(), u"\\Data\\Music");
    tap_row(0);
    EXPECT_EQ(finder().folder(), u"\\Data\\") << "the parent, as parent_directory gives it";
    // Row 1 is Music again from \Data\. Then, inside Music, row 1 is song.mp3, whose tap posts
    // file_chosen with its full path and closes the finder.
    tap_row(1);
    tap_row(1);
    EXPECT_FALSE(finder().shown());
    EXPECT_EQ(app().top_form(), form.get());
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_TRUE(heard.events[0].file_chosen);
    EXPECT_EQ(heard.events[0].path, u"\\Data\\Music\\song.mp3");
    // The home screen made it an icon; reopened, the finder is where it was.
    finder().show();
    EXPECT_EQ(finder().folder(), u"\\Data\\Music");
}

TEST_F(FinderTest, ActivationListsTheFolderAgainAndTheLockClosesIt) {
    file("Data/a.txt");
    show_at(u"\\Data");
    file("Data/b.txt");
    ShellEvent refresh;
    refresh.refresh_files = true;
    // While shown, a refresh_files event lists the folder again and picks up b.txt.
    store->notify(refresh);
    EXPECT_EQ(finder().files().size(), 2u);
    ShellEvent lock;
    lock.lock_engaged = true;
    store->notify(lock);
    EXPECT_FALSE(finder().shown());
    run_for(500);
    EXPECT_EQ(app().top_form(), form.get());
    // Closed, it lists nothing on activation.
    file("Data/c.txt");
    store->notify(refresh);
    // The closed finder ignores the refresh, so c.txt is not counted.
    EXPECT_EQ(finder().files().size(), 2u);
}

}  // namespace

}  // namespace panemo
