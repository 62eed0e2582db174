/*
 * Tests the favourites form, which gathers links from .url files under the device's
 * Windows/Favorites folder (subfolders included) and from the first link list found under
 * Application Data. It then lists them sorted by name beside a letter ruler. The fixture empties
 * both folders before opening the home screen, so each test sees only the files it writes. Readers
 * are checked alone: read_url_file is static, and read_link_list runs on a fresh form. Display,
 * letter scrolling, row rebinding, choosing a link and closing are checked through the home
 * screen's form stack.
 */
#include "shell/favorites/FormFavorites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "shell/favorites/FavoriteFiles.h"
#include "shell/favorites/FavoritesItem.h"
#include "tests/shell/ScreenTesting.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/support/ReboundRows.h"
#include "tests/support/TestSurfaces.h"

namespace panemo {

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::u16string, std::u16string>>;

// Host-side paths, relative to the device root; the form itself is given the matching backslash
// paths such as \Windows\Favorites\Site.url.
constexpr const char* kFavorites = "Windows/Favorites/";
constexpr const char* kAppData = "Application Data/";

// A link list block as the browser writes it.
std::string block(const std::string& name, const std::string& url) {
    // Each block ends in a blank line, which the cases below drop or cut short to test blocks that
    // are unfinished or lack a NAME== or URL== line.
    return "#URL\r\n\tNAME==" + name + "\r\n\tURL==" + url + "\r\n\r\n";
}

class FavoritesTest : public HomeScreenTest {
protected:
    // The device's own sample favourites give way to each test's.
    void SetUp() override {
        HomeScreenTest::SetUp();
        fs::remove_all(device_.host(kFavorites));
        // Application Data is removed but not recreated: the tests that write a link list create
        // the folders they need through write_file.
        fs::remove_all(device_.host(kAppData));
        fs::create_directories(device_.host(kFavorites));
        open();
    }

    FormFavorites& favorites() { return form->favorites(); }

    // Name and address pairs in the form's own order, so the expectations can be compared as plain
    // vectors.
    Entries entries() const {
        Entries out;
        for (const FormFavorites::Entry& entry : form->favorites().entries()) {
            out.emplace_back(entry.name, entry.url);
        }
        return out;
    }

    WString row_text(int index) {
        std::unique_ptr<ListItem> out;
        favorites().create_item(out, favorites().list(), index);
        auto* item = dynamic_cast<FavoritesItem*>(out.get());
        // A missing row, or one of another class, yields a placeholder, so a failing comparison
        // prints readable text instead of dereferencing null.
        return item ? item->text()->text : u"<no row>";
    }
};

struct UrlCase {
    const char* what;
    const char* bytes;  // nullptr: no file
    const char16_t* url;
};

TEST_F(FavoritesTest, AUrlFileGivesItsAddressWithoutTheLineEnd) {
    const UrlCase cases[] = {
        {"CR LF", "[InternetShortcut]\r\nURL=http://a.example/\r\nIconIndex=0\r\n",
         u"http://a.example/"},
        {"LF", "[InternetShortcut]\nURL=http://b.example/\n", u"http://b.example/"},
        {"no line end", "URL=http://c.example/", u"http://c.example/"},
        {"first of two", "URL=http://d.example/\r\nURL=http://e.example/\r\n",
         u"http://d.example/"},
        {"UTF-8", "URL=http://\xc3\xa9t\xc3\xa9.example/\r\n", u"http://\u00e9t\u00e9.example/"},
        {"no URL=", "[InternetShortcut]\r\n", u""},
        {"no file", nullptr, u""},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string relative = std::string(kFavorites) + "Site.url";
        // Removing the file first lets the "no file" case see no file left by an earlier case;
        // std::filesystem::remove on a missing path just returns false.
        fs::remove(device_.host(relative));
        if (c.bytes) {
            device_.write_file(relative, c.bytes);
        }
        // The expectations show that only the first URL= line counts, that CR and LF are cut off,
        // that UTF-8 is decoded to UTF-16, and that a file with no URL= line, or no file at all,
        // gives an empty string.
        EXPECT_EQ(FormFavorites::read_url_file(u"\\Windows\\Favorites\\Site.url"), c.url);
    }
}

struct ListCase {
    const char* what;
    std::string bytes;
    Entries entries;
};

TEST_F(FavoritesTest, ALinkListGivesItsWholeBlocksInFileOrder) {
    const ListCase cases[] = {
        {"three blocks",
         block("Zeta", "http://z.example/") + block("alpha", "http://a.example/") +
             block("Mid", "http://m.example/"),
         {{u"Zeta", u"http://z.example/"},
          {u"alpha", u"http://a.example/"},
          {u"Mid", u"http://m.example/"}}},
        {"a last block without URL==",
         block("One", "http://1.example/") + "#URL\r\n\tNAME==Two\r\n",
         {{u"One", u"http://1.example/"}}},
        {"a last block without NAME==",
         block("One", "http://1.example/") + "#URL\r\n\tURL==http://2.example/\r\n",
         {{u"One", u"http://1.example/"}}},
        {"a block without its own address takes none of the next one's",
         "#URL\r\n\tNAME==One\r\n\r\n" + block("Two", "http://2.example/"),
         {{u"Two", u"http://2.example/"}}},
        {"a block without its own name",
         "#URL\r\n\tURL==http://1.example/\r\n" + block("Two", "http://2.example/") +
             block("Three", "http://3.example/"),
         {{u"Two", u"http://2.example/"}, {u"Three", u"http://3.example/"}}},
        {"no line end at the end",
         "#URL\n\tNAME==Last\n\tURL==http://l.example/",
         {{u"Last", u"http://l.example/"}}},
        {"no block", "Opera Hotlist version 2.0\r\n", {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        device_.write_file(std::string(kAppData) + "list.adr", c.bytes);
        // A new form for each case, so the entries checked come only from that case's file.
        FormFavorites fresh(properties);
        fresh.read_link_list(u"\\Application Data\\list.adr");
        Entries got;
        for (const FormFavorites::Entry& entry : fresh.entries()) {
            got.emplace_back(entry.name, entry.url);
        }
        // Blocks missing a NAME== or URL== line are dropped without taking the next block's
        // values, and entries keep file order: Zeta stays before alpha here, because sorting
        // happens only in show().
        EXPECT_EQ(got, c.entries);
    }
}

TEST_F(FavoritesTest, FilesLargerThanTheirFormatAllowsGiveNothing) {
    struct Case {
        const char* name;
        size_t size;  // the file padded with line ends to this size
        bool read;
    };
    const Case url_cases[] = {
        {"a .url file at its limit", kMaxUrlFileBytes, true},
        {"a .url file one byte over", kMaxUrlFileBytes + 1, false},
    };
    for (const Case& c : url_cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "URL=http://a.example/\r\n";
        // The file is padded with '\n' to exactly c.size bytes. At kMaxUrlFileBytes the address is
        // read; at kMaxUrlFileBytes + 1 the whole file yields "", even though the URL line comes
        // first.
        bytes.resize(c.size, '\n');
        device_.write_file(std::string(kFavorites) + "Site.url", bytes);
        EXPECT_EQ(FormFavorites::read_url_file(u"\\Windows\\Favorites\\Site.url"),
                  c.read ? u"http://a.example/" : u"");
    }
    const Case list_cases[] = {
        {"a link list at its limit", kMaxLinkListBytes, true},
        {"a link list one byte over", kMaxLinkListBytes + 1, false},
    };
    for (const Case& c : list_cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = block("One", "http://1.example/");
        bytes.resize(c.size, '\n');
        device_.write_file(std::string(kAppData) + "list.adr", bytes);
        FormFavorites fresh(properties);
        fresh.read_link_list(u"\\Application Data\\list.adr");
        // The same rule holds for link lists: one byte past kMaxLinkListBytes yields no entries at
        // all, not a cut-short list.
        EXPECT_EQ(fresh.entries().size(), c.read ? 1u : 0u);
    }
}

TEST_F(FavoritesTest, ShowCollectsUrlFilesAndOnlyTheFirstLinkListSortedByName) {
    device_.write_file(std::string(kFavorites) + "beta.url", "URL=http://beta.example/\r\n");
    device_.write_file(std::string(kFavorites) + "News/Alpha.url", "URL=http://alpha.example/\r\n");
    // Two link lists: only the one under A is read, so gamma is listed and Delta from B is not.
    device_.write_file(std::string(kAppData) + "A/opera6.adr", block("gamma", "http://g.example/"));
    device_.write_file(std::string(kAppData) + "B/opera6.adr", block("Delta", "http://d.example/"));
    favorites().show();
    run_for(500);
    EXPECT_TRUE(favorites().shown());
    EXPECT_EQ(app().top_form(), &favorites());
    // Alpha comes from the News subfolder. The sort ignores case, so Alpha, beta, gamma give the
    // ruler letters A, B, G in upper case.
    EXPECT_EQ(entries(), (Entries{{u"Alpha", u"http://alpha.example/"},
                                  {u"beta", u"http://beta.example/"},
                                  {u"gamma", u"http://g.example/"}}));
    EXPECT_EQ(favorites().ruler().all_letters(), (std::vector<WString>{u"A", u"B", u"G"}));
    EXPECT_EQ(favorites().list()->count(), 3);
    // Shown again, the links are collected afresh.
    fs::remove(device_.host(std::string(kFavorites) + "beta.url"));
    // show() gathers the links again from disk, so the removed beta.url leaves two entries.
    favorites().show();
    EXPECT_EQ(entries().size(), 2u);
}

struct NameCase {
    const char* name;
    const char16_t* shown;
    std::vector<WString> letters;
};

TEST_F(FavoritesTest, ANameWithDotsIsRuledByItsPartBeforeTheLastDotAndShownWhole) {
    // The letter comes from the part before the last dot, upper-cased: "mail.example.com" is ruled
    // by "mail.example", giving M. ".net" has nothing before its dot and so gives no letter. A
    // name with a slash shows and is ruled by the part after it.
    const NameCase cases[] = {
        {"example.org", u"example.org", {u"E"}},
        {"mail.example.com", u"mail.example.com", {u"M"}},
        {".net", u".net", {}},
        {"Folder/page.html", u"page.html", {u"P"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        device_.write_file(std::string(kAppData) + "opera6.adr", block(c.name, "http://x/"));
        favorites().show();
        EXPECT_EQ(row_text(0), c.shown);
        EXPECT_EQ(favorites().ruler().all_letters(), c.letters);
    }
}

TEST_F(FavoritesTest, ALetterScrollsToTheFirstEntryItBegins) {
    std::string list;
    // apple10 to apple39 sort into rows 0 to 29, so banana.com, whose letter is B, is row 30.
    for (int i = 0; i < 30; ++i) {
        list += block("apple" + std::to_string(10 + i), "http://a/");
    }
    list += block("banana.com", "http://b/");
    device_.write_file(std::string(kAppData) + "opera6.adr", list);
    favorites().show();
    run_for(500);
    favorites().on_letter(&favorites().ruler(), RulerChoice{1, u"B", true, true});
    EXPECT_EQ(favorites().list()->row_after(), 30);
    EXPECT_TRUE(favorites().hint()->visible);
    // Q begins no entry, so the list stays at row 30. Both flags are false, and the hint hides.
    favorites().on_letter(&favorites().ruler(), RulerChoice{0, u"Q", false, false});
    EXPECT_EQ(favorites().list()->row_after(), 30);
    EXPECT_FALSE(favorites().hint()->visible);
}

// Rows the list keeps and binds to other links show only their new name.
TEST_F(FavoritesTest, RowsBoundAgainShowOnlyTheirNewLink) {
    std::string list;
    for (int i = 0; i < 40; ++i) {
        // Names of one to five w's plus a number give rows texts of different widths, so text left
        // from a row's earlier link would show in the compared pixels.
        list += block(std::string(static_cast<size_t>(i % 5 + 1), 'w') + std::to_string(10 + i),
                      "http://a/");
    }
    device_.write_file(std::string(kAppData) + "opera6.adr", list);
    favorites().show();
    RenderSurface frame(Size{480, 640});
    // Each draw lets 500 ms pass, paints a 480x640 frame and returns its pixels. The test asks
    // that more than four rows were kept and that rows bound again drew the same as fresh ones.
    const ReboundRows rows = ReboundRows::of(*favorites().list(), 0, 21, [&] {
        run_for(500);
        app().paint(frame);
        return pixels_of(*frame.surface());
    });
    EXPECT_GT(rows.kept, 4u);
    EXPECT_TRUE(rows.rebound == rows.fresh);
}

TEST_F(FavoritesTest, ChoosingALinkPostsItsNameAndAddressAndCloses) {
    device_.write_file(std::string(kFavorites) + "Site.url", "URL=http://site.example/\r\n");
    favorites().show();
    run_for(500);
    ScreenEvents heard;
    const Point at = row_centre(*favorites().list(), 0);
    ASSERT_GE(at.y, 0);
    // Site.url is the only entry, so row 0 is the link. The finger is held 50 ms, and 500 ms then
    // pass for the form to close.
    tap(at, 50, 500);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_TRUE(heard.events[0].url_chosen);
    EXPECT_EQ(heard.events[0].path, u"Site");
    EXPECT_EQ(heard.events[0].name, u"http://site.example/");
    EXPECT_FALSE(favorites().shown());
    // Once closed, the home screen is the top form again.
    EXPECT_EQ(app().top_form(), form.get());
}

TEST_F(FavoritesTest, BackAndTheLockCloseWithoutAnEvent) {
    favorites().show();
    run_for(500);
    ScreenEvents heard;
    // Back closes the form and posts nothing. The lock event sent next is itself heard, hence the
    // count of one at the end.
    favorites().on_click(favorites().back_button(), ClickEvent{});
    EXPECT_FALSE(favorites().shown());
    favorites().show();
    ShellEvent lock;
    lock.lock_engaged = true;
    store->notify(lock);
    EXPECT_FALSE(favorites().shown());
    run_for(500);
    EXPECT_EQ(app().top_form(), form.get());
    EXPECT_EQ(heard.events.size(), 1u) << "the lock only";
}

}  // namespace

}  // namespace panemo
