// Panemo's built content: the skins load, every node the home screen, its
// icons, menus and tour bind is where they look for it, the two skins hold
// the same parts, both languages hold the same texts, every text a skin
// names among them, and the texts of either language show whole where the
// skins lay them out.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/LanguageTable.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/tree/Binding.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/ElementKind.h"
#include "framework/skin/tree/Node.h"
#include "shell/app/ShellController.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/framework/skin/menus/SkinMenuRows.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/ProgramTraits.h"

namespace panemo {

namespace fs = std::filesystem;

namespace {

constexpr const char16_t* kFolder = u"\\Program Files\\Ostrel\\Panemo\\";
constexpr const char16_t* kSkins[] = {u"default", u"light"};
constexpr const char16_t* kLanguages[] = {u"English", u"Russian"};

// Every section some code loads: the screens and their rows, the menu and
// its row kinds, the tour's pages and one section an icon kind.
constexpr const char16_t* kSections[] = {
    u"Menu",
    u"MenuElement",
    u"MenuElementDisabled",
    u"MenuElementCancel",
    u"MenuElement4Buttons",
    u"MenuElementRing",
    u"MenuElementVibrate",
    u"MenuElementSilent",
    u"About",
    u"AboutElementTop",
    u"FormMain",
    u"FormFirst",
    u"GestureRun",
    u"GestureClose",
    u"GestureTip",
    u"GestureMenu",
    u"FormContact",
    u"ContactHead",
    u"ContactFieldElement",
    u"FormContactsList",
    u"AlphabetRulerText",
    u"ContactItem",
    u"FormList",
    u"AppletItem",
    u"FormFinder",
    u"FinderEllipsis",
    u"FinderFolder",
    u"FinderFile",
    u"FavoritesItem",
    u"FormTask",
    u"TaskListElement",
    u"FormCalendar",
    u"CalendarCaption",
    u"CalendarElement",
    u"PlusIcon",
    u"DeviceSleepIcon",
    u"TaskIcon",
    u"HelpIcon",
    u"BluetoothIcon",
    u"LinkIcon",
    u"ContactIcon",
    u"MSNIcon",
    u"UrlIcon",
    u"FileIcon",
    u"ContactsIcon",
    u"BatteryIcon",
    u"MemoryIcon",
    u"PhoneIcon",
    u"EmailIcon",
    u"SmsIcon",
    u"ClockIcon",
    u"OperatorIcon",
    u"CalendarIcon",
    u"ProfileIcon",
    u"BluetoothStatusIcon",
    u"WifiIcon",
    u"ActiveSyncIcon",
    u"ScreenIcon",
    u"TasksIcon",
    u"WeatherIcon",
};

// The sections built from the Icon base, which binds the same children in
// each.
constexpr size_t kFirstIcon = [] {
    size_t i = 0;
    while (std::u16string_view(kSections[i]) != u"PlusIcon") {
        ++i;
    }
    return i;
}();

// A node some code binds: the path is searched the way the code searches,
// each step among the descendants of the one before (direct children
// first); "" for the kind accepts any. A multi-state node names its state
// count.
struct Bound {
    const char16_t* section;
    const char16_t* path;
    const char16_t* kind;
    int states = -1;
};

constexpr Bound kFormParts[] = {
    {u"FormMain", u"page", u"icon_page"},
    {u"FormMain", u"page/bottom_panel", u""},
    {u"FormMain", u"lockpanel", u""},
    {u"FormMain", u"lockpanel/time", u"text"},
    {u"FormMain", u"lockpanel/monthyear", u"text"},
    {u"FormMain", u"lockpanel/slider", u"button"},
    {u"FormMain", u"lockpanel/text", u"text"},
    {u"FormMain", u"dragpanel", u""},
    {u"FormMain", u"dragpanel/btnBack", u"button"},
    {u"FormMain", u"dragpanel/dragtext", u"text"},
    {u"Menu", u"panel", u""},
    {u"Menu", u"vlist", u"vlist"},
    {u"MenuElement4Buttons", u"About", u"button"},
    {u"MenuElement4Buttons", u"Help", u"button"},
    {u"MenuElement4Buttons", u"Minimize", u"button"},
    {u"MenuElement4Buttons", u"Exit", u"button"},
    {u"About", u"about_panel/list", u"vlist"},
    {u"About", u"about_panel/back", u"button"},
    {u"AboutElementTop", u"portal", u""},
    {u"AboutElementTop", u"btn_portal", u"button"},
    {u"AboutElementTop", u"ostrel", u"button"},
    {u"FormFirst", u"btnRun", u"button"},
    {u"FormFirst", u"listGesture", u"vlist"},
    {u"FormFirst", u"title", u"text"},
    {u"GestureRun", u"image", u"image"},
    {u"GestureRun", u"text", u"text"},
    {u"GestureClose", u"image", u"image"},
    {u"GestureClose", u"text", u"text"},
    {u"GestureTip", u"text", u"text"},
    {u"GestureMenu", u"image", u"image"},
    {u"GestureMenu", u"text1", u"text"},
    {u"GestureMenu", u"text2", u"text"},
};

// What one kind adds to the icon's common children.
constexpr Bound kIconParts[] = {
    {u"LinkIcon", u"iconnode", u"icon"},
    {u"FileIcon", u"iconnode", u"icon"},
    {u"ContactIcon", u"unknown", u"image"},
    {u"BatteryIcon", u"power_progress", u"progress"},
    {u"BatteryIcon", u"power_progress_critical", u"progress"},
    {u"BatteryIcon", u"critical", u""},
    {u"BatteryIcon", u"charging", u""},
    {u"MemoryIcon", u"phys", u"text"},
    {u"ClockIcon", u"time", u"text"},
    {u"OperatorIcon", u"strength_progress", u"progress"},
    {u"OperatorIcon", u"name", u"text"},
    {u"CalendarIcon", u"dayofweek", u"text"},
    {u"CalendarIcon", u"day", u"text"},
    {u"ProfileIcon", u"indicator_profile", u"multinode", 3},
    {u"BluetoothStatusIcon", u"indicator_bluetooth", u"multinode", 2},
    {u"WifiIcon", u"indicator_wifi", u"multinode", 2},
    {u"ActiveSyncIcon", u"indicator_action", u"multinode", 2},
    {u"ScreenIcon", u"indicator_screen", u"multinode", 3},
    {u"WeatherIcon", u"m_degree", u"text"},
    // Conditions 0 to 47, and 48 for unknown.
    {u"WeatherIcon", u"state", u"multinode", 49},
};

// The common children of every icon section.
constexpr Bound kIconChildren[] = {
    {u"", u"btnIcon", u"button"},
    {u"", u"btnIcon/text", u"text"},
    {u"", u"btnIcon/image", u"image"},
    {u"", u"btnIcon/bad_image", u"image"},
    {u"", u"btnIcon/delete", u""},
    {u"", u"btnIcon/indicator", u""},
    {u"", u"btnIcon/indicator/text", u"text"},
    {u"", u"btnIcon/bottom_node", u""},
};

// The kinds a link shows its own picture for: the item store's programs
// and status kinds known by name.
constexpr const char16_t* kPictureKinds[] = {
    u"phone",
    u"email",
    u"sms",
    u"contacts",
    u"calendar",
    u"ie",
    u"camera",
    u"fexplore",
    u"shfind",
    u"notes",
    u"pword",
    u"pxl",
    u"ppt",
    u"pimg",
    u"calc",
    u"peghelp",
    u"tmail",
    u"sim_mgr",
    u"pmsnlauncher",
    u"weather",
    u"wmplayer",
    u"activesync",
    u"tasks",
    u"file",
    u"profile",
    u"clock",
    u"memory",
    u"bluetooth",
    u"battery",
    u"operator",
    u"sscreenrotation",
    u"bluetoothstatus",
    u"devicesleep",
    u"wifi",
};

// Texts the code asks for by name rather than through a skin.
constexpr const char16_t* kCodeTexts[] = {
    u"Battery",
    u"Memory",
    u"Phone",
    u"Email",
    u"Sms",
    u"Clock",
    u"SPhone",
    u"Profile",
    u"BluetoothStatus",
    u"ScreenRotation",
    u"ActiveSync",
    u"Weather",
    u"Menu",
    u"DeviceSleep",
    u"Running",
    u"Bluetooth",
    u"MSN",
    u"NoService",
    u"ALARM_CLOCKS_ON",
    u"DAY_OF_WEEK_0",
    u"DAY_OF_WEEK_1",
    u"DAY_OF_WEEK_2",
    u"DAY_OF_WEEK_3",
    u"DAY_OF_WEEK_4",
    u"DAY_OF_WEEK_5",
    u"DAY_OF_WEEK_6",
    u"SLIDE_TO_UNLOCK",
    u"FIRST_DRAG_TEXT",
    u"SORTING_NAME",
    u"NoSkins",
    u"Help_link",
    u"PlusMenu",
    u"Add",
    u"Options",
    u"Applications",
    u"Settings",
    u"Contacts",
    u"Finder",
    u"Favorites",
    u"Cancel",
    u"LockScreen",
    u"WindowedMode",
    u"Language",
    u"Skin",
    u"ProfileMenu",
    u"ProfileRing",
    u"ProfileVibrate",
    u"ProfileSilent",
    u"About",
    u"Help",
    u"Minimize",
    u"Exit",
    u"Skin#default",
    u"Skin#light",
    u"GESTURE_TITLE",
    u"GESTURE_TEXT_0",
    u"GESTURE_TEXT_1",
    u"GESTURE_TEXT_2_1",
    u"GESTURE_TEXT_2_2",
    u"GESTURE_TEXT_3",
};

// The shell's own kinds stand in as plain nodes: these tests look at where
// the skin puts things, not at what the kinds do.
const ElementKind kStandIns[] = {
    {{u"icon_page", {}}, make_element<Node>},
    {{u"icon", {}}, make_element<Node>},
};

// A skin and the cell an icon gets in it on a 480 x 640 screen: 4 x 4 or
// 3 x 3 cells over the pages, which leave 8 px above and 56 px below.
struct CellCase {
    const char16_t* skin;
    int width;
    int height;
};

constexpr CellCase kCells[] = {
    {u"default", 480 / 4, 576 / 4},
    {u"light", 480 / 3, 576 / 3},
};

struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

Box box(const Node& node) {
    return {node.x, node.y, node.x + node.width, node.y + node.height};
}

bool inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Every node that takes room lies within the box.
void expect_all_inside(const Node& node, const Box& outer, const std::string& where);

MenuItem row(const char16_t* name, const char16_t* kind = u"", bool checked = false) {
    MenuItem item(name, u"");
    item.kind = kind;
    item.checked = checked;
    return item;
}

// The home screen's menu levels as the home screen fills them, with the
// row kinds it names.
class HomeMenu : public SoftkeyMenuListener {
public:
    HomeMenu() {
        levels[u"PlusMenu"] = {row(u"Magic4Buttons", u"MenuElement4Buttons"), row(u"Add"),
                               row(u"Options"), row(u"Cancel", u"MenuElementCancel")};
        levels[u"Add"] = {row(u"Applications"), row(u"Settings"),  row(u"Contacts"),
                          row(u"Finder"),       row(u"Favorites"), row(u"Cancel")};
        levels[u"Options"] = {row(u"LockScreen", u"", true), row(u"WindowedMode", u"", true),
                              row(u"Language"), row(u"Skin"), row(u"Cancel")};
        levels[u"ProfileMenu"] = {row(u"ProfileRing", u"MenuElementRing"),
                                  row(u"ProfileVibrate", u"MenuElementVibrate", true),
                                  row(u"ProfileSilent", u"MenuElementSilent"), row(u"Cancel")};
    }

    void fill_menu(void*, const WString& name, WString&, std::vector<MenuItem>& items) override {
        if (const auto level = levels.find(name); level != levels.end()) {
            items = level->second;
        }
    }

    std::map<WString, std::vector<MenuItem>> levels;
};

std::string text(WStringView value) {
    return platform::utf16_to_utf8(WString(value));
}

void expect_all_inside(const Node& node, const Box& outer, const std::string& where) {
    for (const auto& child : node.children) {
        const std::string at = where + "/" + text(child->id);
        if (child->width > 0 && child->height > 0) {
            EXPECT_TRUE(inside(box(*child), outer)) << at;
        }
        expect_all_inside(*child, outer, at);
    }
}

class PanemoContentTest : public AppTest {
protected:
    PanemoContentTest() {
        const fs::path installed = device_.host("Program Files/Ostrel/Panemo");
        fs::create_directories(installed);
        fs::copy(OSTREL_PANEMO_DIR, installed, fs::copy_options::recursive);
        app().set_windowed(false);
        app().set_fullscreen(get_screen_info().orientation);
    }

    // Loads the section into a node of the given size at (0, 0).
    static void lay_out(Node& node, Properties& skin, WStringView section, int width, int height) {
        ASSERT_TRUE(node.load_from_skin(skin, section)) << text(section);
        node.set_x(0, width);
        node.set_y(0, height);
    }

    static const Node& child(const Node& root, const char16_t* id) {
        const Node* found = root.find_child(id);
        EXPECT_NE(found, nullptr) << text(id);
        return found ? *found : root;
    }

    // A second of frames, so that the transitions have ended.
    void run_frames() {
        for (int frame = 0; frame < 20; ++frame) {
            app().tick(0.05);
        }
    }

    BuiltinKinds kinds_;
    KindRegistration stand_ins_{kStandIns};

    void load_skin(Properties& skin, WStringView name) {
        ASSERT_TRUE(skin.load_skin(kFolder + WString(u"skins\\bin\\") + WString(name) + u".skin",
                                   get_screen_info()))
            << text(name);
    }

    static WString attribute(const Properties& skin, SkinRecord record, WStringView key) {
        return skin.get_string(record, key, WString());
    }

    // The descendant with the id, direct children first, as the nodes
    // search; the null record when there is none.
    static SkinRecord find(const Properties& skin, SkinRecord record, WStringView id) {
        for (int i = 0; i < record.child_count(); ++i) {
            const SkinRecord child = skin.child_record(record.child_offset(i));
            if (attribute(skin, child, u"id") == id) {
                return child;
            }
        }
        for (int i = 0; i < record.child_count(); ++i) {
            const SkinRecord child = skin.child_record(record.child_offset(i));
            if (const SkinRecord found = find(skin, child, id)) {
                return found;
            }
        }
        return SkinRecord();
    }

    static SkinRecord find_path(const Properties& skin, SkinRecord record, WStringView path) {
        while (record && !path.empty()) {
            const size_t slash = path.find(u'/');
            record = find(skin, record, path.substr(0, slash));
            path = slash == WStringView::npos ? WStringView() : path.substr(slash + 1);
        }
        return record;
    }

    static void expect_bound(const Properties& skin, WStringView section, const Bound& part,
                             const std::string& where) {
        const std::string at = where + ", " + text(section) + ": " + text(part.path);
        const SkinRecord record = find_path(skin, skin.find_section(section), part.path);
        ASSERT_TRUE(record) << at;
        if (*part.kind) {
            EXPECT_EQ(attribute(skin, record, u"type"), part.kind) << at;
        }
        if (part.states >= 0) {
            EXPECT_EQ(record.child_count(), part.states) << at;
        }
    }

    // Walks both skins' records at once: each child has the same id, kind
    // and text key in both, in the same place. The text keys met on the way
    // are gathered for the language check.
    static void compare(const Properties& one, SkinRecord a, const Properties& other, SkinRecord b,
                        const std::string& where, std::set<WString>& keys) {
        for (const char16_t* key : {u"id", u"type", u"text"}) {
            EXPECT_EQ(attribute(one, a, key), attribute(other, b, key))
                << where << ", " << text(key);
        }
        if (const WString key = attribute(one, a, u"text"); !key.empty()) {
            keys.insert(key);
        }
        ASSERT_EQ(a.child_count(), b.child_count()) << where;
        for (int i = 0; i < a.child_count(); ++i) {
            const SkinRecord child_a = one.child_record(a.child_offset(i));
            const SkinRecord child_b = other.child_record(b.child_offset(i));
            compare(one, child_a, other, child_b,
                    where + "/" + text(attribute(one, child_a, u"id")), keys);
        }
    }
};

TEST_F(PanemoContentTest, EveryBoundNodeIsInBothSkins) {
    for (const char16_t* name : kSkins) {
        Properties skin;
        load_skin(skin, name);
        const std::string where = text(name);
        for (const Bound& part : kFormParts) {
            expect_bound(skin, part.section, part, where);
        }
        for (const Bound& part : kIconParts) {
            expect_bound(skin, part.section, part, where);
        }
        for (size_t i = kFirstIcon; i < std::size(kSections); ++i) {
            for (const Bound& part : kIconChildren) {
                expect_bound(skin, kSections[i], part, where);
            }
        }
        // The icon pages: ten dots, each with its two states and its number.
        for (int dot = 0; dot < 10; ++dot) {
            const WString path = u"page/dot" + WString(1, char16_t(u'0' + dot));
            expect_bound(skin, u"FormMain", {u"", (path + u"/MultiIcon").c_str(), u"multinode", 2},
                         where);
            expect_bound(skin, u"FormMain", {u"", (path + u"/text").c_str(), u"text"}, where);
        }
        for (const char16_t* kind : kPictureKinds) {
            const WString path = u"btnIcon/image_" + WString(kind);
            expect_bound(skin, u"LinkIcon", {u"", path.c_str(), u"image"}, where);
        }
    }
}

TEST_F(PanemoContentTest, SplashHoldsItsWaitingIndicator) {
    Properties splash;
    load_skin(splash, u"splash");
    const SkinRecord wait = find(splash, splash.find_section(u"Splash"), u"iphoneWait");
    ASSERT_TRUE(wait);
    EXPECT_EQ(attribute(splash, wait, u"type"), u"multinode");
    EXPECT_NE(splash.get_int(wait, u"movie", 0), 0);
    EXPECT_GT(wait.child_count(), 1);
}

TEST_F(PanemoContentTest, BothSkinsHoldTheSamePartsAndBothLanguagesTheirTexts) {
    Properties night;
    Properties day;
    load_skin(night, u"default");
    load_skin(day, u"light");
    std::set<WString> keys(std::begin(kCodeTexts), std::end(kCodeTexts));
    for (const char16_t* section : kSections) {
        const SkinRecord a = night.find_section(section);
        const SkinRecord b = day.find_section(section);
        ASSERT_TRUE(a && b) << text(section);
        compare(night, a, day, b, text(section), keys);
    }
    LanguageTable english;
    LanguageTable russian;
    ASSERT_TRUE(english.load(kFolder + WString(u"English.lng")));
    ASSERT_TRUE(russian.load(kFolder + WString(u"Russian.lng")));
    for (const WString& key : keys) {
        EXPECT_TRUE(english.entries.contains(key)) << text(key);
    }
    // The same keys in both, and every value written.
    for (const auto& [one, other] : {std::pair{&english, &russian}, {&russian, &english}}) {
        for (const auto& [key, value] : one->entries) {
            EXPECT_TRUE(other->entries.contains(key)) << text(key);
            EXPECT_FALSE(value.empty()) << text(key);
        }
    }
}

TEST_F(PanemoContentTest, EveryIconFitsItsCellWithItsLabelBelowItsTile) {
    for (const CellCase& cell : kCells) {
        Properties skin;
        load_skin(skin, cell.skin);
        for (size_t i = kFirstIcon; i < std::size(kSections); ++i) {
            const std::string where = text(cell.skin) + ", " + text(kSections[i]);
            Node icon;
            lay_out(icon, skin, kSections[i], cell.width, cell.height);
            expect_all_inside(icon, box(icon), where);
            const Node& button = child(icon, u"btnIcon");
            EXPECT_GE(child(button, u"text").y, box(child(button, u"image")).bottom) << where;
        }
    }
}

TEST_F(PanemoContentTest, LockAndHintFitTheScreenAndTheKnobTravelsItsBand) {
    const ScreenInfo screen = get_screen_info();
    for (const char16_t* name : kSkins) {
        const std::string where = text(name);
        Properties skin;
        load_skin(skin, name);
        Node form;
        lay_out(form, skin, u"FormMain", screen.width, screen.height);
        expect_all_inside(form, box(form), where);
        // The dots hang below the pages, in the room the pages leave.
        EXPECT_GE(child(form, u"bottom_panel").y, box(child(form, u"page")).bottom) << where;
        // The knob rests in its band and unlocks at the band's far end.
        const Node& knob = child(form, u"slider");
        const Box band = box(child(form, u"slider_band"));
        EXPECT_TRUE(inside(box(knob), band)) << where;
        const int unlock_right = screen.width - knob.border_max.x;
        EXPECT_GT(unlock_right, knob.x + knob.width) << where;
        EXPECT_LE(unlock_right, band.right) << where;
        EXPECT_TRUE(inside(box(child(form, u"time")), box(child(form, u"clock_band")))) << where;
    }
}

// The tour in both skins and languages: the title fits its line, and each
// page is as high as its texts need, so that every line of every text shows
// whole (no line is cut off, and no ellipsis stands in for the rest).
TEST_F(PanemoContentTest, TheTourShowsEveryLineOfItsTitleAndPages) {
    struct Page {
        const char16_t* section;
        std::vector<std::pair<const char16_t*, const char16_t*>> texts;
    };
    const Page pages[] = {
        {u"GestureRun", {{u"text", u"GESTURE_TEXT_0"}}},
        {u"GestureClose", {{u"text", u"GESTURE_TEXT_3"}}},
        {u"GestureTip", {{u"text", u"GESTURE_TEXT_1"}}},
        {u"GestureMenu", {{u"text1", u"GESTURE_TEXT_2_1"}, {u"text2", u"GESTURE_TEXT_2_2"}}},
    };
    const ScreenInfo screen = get_screen_info();
    for (const char16_t* name : kSkins) {
        for (const char16_t* language : kLanguages) {
            const std::string where = text(name) + ", " + text(language);
            Properties skin;
            ASSERT_TRUE(skin.load(kFolder + WString(language) + u".lng"));
            load_skin(skin, name);
            Node form;
            lay_out(form, skin, u"FormFirst", screen.width, screen.height);
            const Text* title = nullptr;
            ASSERT_TRUE(find_child_as(title, form, u"title")) << where;
            EXPECT_LE(title->font.measure(skin.translate(u"GESTURE_TITLE"), -1, nullptr).width,
                      title->width)
                << where;
            const int list_width = child(form, u"listGesture").width;
            for (const Page& page : pages) {
                Node row;
                ASSERT_TRUE(row.load_from_skin(skin, page.section)) << where;
                for (const auto& [id, key] : page.texts) {
                    row.set_text_by_id(id, skin.translate(key));
                }
                // As the list lays out its rows: the width first, then the
                // height the row asks for.
                row.set_x(0, list_width);
                row.set_y(0, row.height_range().preferred);
                for (const auto& [id, key] : page.texts) {
                    const std::string at = where + ", " + text(page.section) + "/" + text(id);
                    Text* shown = nullptr;
                    ASSERT_TRUE(find_child_as(shown, row, id)) << at;
                    shown->make_lines();
                    EXPECT_LE(static_cast<int>(shown->lines.size()) * shown->extent.height,
                              shown->height)
                        << at << ": " << shown->lines.size() << " lines";
                    EXPECT_TRUE(inside(box(*shown), box(row))) << at;
                }
            }
        }
    }
}

// The calendar icon in both skins and languages: every weekday fits its
// text whole, and where the centred line is drawn stays clear of the badge
// that counts the coming appointments.
TEST_F(PanemoContentTest, TheCalendarIconShowsEveryWeekdayClearOfItsBadge) {
    for (const CellCase& cell : kCells) {
        for (const char16_t* language : kLanguages) {
            const std::string where = text(cell.skin) + ", " + text(language);
            Properties skin;
            ASSERT_TRUE(skin.load(kFolder + WString(language) + u".lng"));
            load_skin(skin, cell.skin);
            Node icon;
            lay_out(icon, skin, u"CalendarIcon", cell.width, cell.height);
            const Text* weekday = nullptr;
            ASSERT_TRUE(find_child_as(weekday, icon, u"dayofweek")) << where;
            const Box badge = box(child(icon, u"indicator"));
            for (int day = 0; day < 7; ++day) {
                const WString name =
                    skin.translate(u"DAY_OF_WEEK_" + WString(1, char16_t(u'0' + day)));
                const std::string at = where + ", " + text(name);
                const int drawn = weekday->font.measure(name, -1, nullptr).width;
                EXPECT_LE(drawn, weekday->width) << at;
                const int left = weekday->x + (weekday->width - drawn) / 2;
                const Box line{left, weekday->y, left + drawn, weekday->y + weekday->height};
                EXPECT_TRUE(line.right <= badge.left || badge.right <= line.left ||
                            line.bottom <= badge.top || badge.bottom <= line.top)
                    << at << ": the line " << line.left << ".." << line.right << " x " << line.top
                    << ".." << line.bottom << ", the badge " << badge.left << ".." << badge.right
                    << " x " << badge.top << ".." << badge.bottom;
            }
        }
    }
}

TEST_F(PanemoContentTest, MenuLevelsShowEveryRowWithItsTextAndCheck) {
    const ScreenInfo screen = get_screen_info();
    for (const char16_t* name : kSkins) {
        for (const char16_t* language : kLanguages) {
            Properties skin;
            ASSERT_TRUE(skin.load(kFolder + WString(language) + u".lng"));
            load_skin(skin, name);
            HomeMenu owner;
            SoftkeyMenu menu(&menu, skin, &owner, u"Menu", u"MenuElement");
            for (const auto& [level, items] : owner.levels) {
                const std::string where = text(name) + ", " + text(language) + ", " + text(level);
                menu.open(level, u"", true);
                ASSERT_NO_THROW(run_frames()) << where;
                VList* list = menu.list();
                // Every row shows at once, on the screen.
                ASSERT_EQ(list->rows().size(), items.size()) << where;
                EXPECT_LE(list->materialised_height(), list->height) << where;
                EXPECT_TRUE(inside(box(*menu.panel()), {0, 0, screen.width, screen.height}))
                    << where;
                for (const VList::Row& shown : list->rows()) {
                    const MenuItem& item = items[shown.node->index];
                    const std::string at = where + ", " + text(item.name);
                    const Node* check = shown.node->find_child(u"checked");
                    if (item.name == u"Magic4Buttons") {
                        for (const char16_t* id : {u"About", u"Help", u"Minimize", u"Exit"}) {
                            EXPECT_NE(shown.node->find_child(id), nullptr)
                                << at << ", " << text(id);
                        }
                        continue;
                    }
                    ASSERT_NE(check, nullptr) << at;
                    EXPECT_EQ(check->visible, item.checked) << at;
                    const Text* label = nullptr;
                    ASSERT_TRUE(find_child_as(label, *shown.node, u"#text")) << at;
                    EXPECT_EQ(label->text, skin.translate(item.name)) << at;
                    EXPECT_LE(label->font.measure(label->text, -1, nullptr).width, label->width)
                        << at;
                }
            }
        }
    }
}

TEST_F(PanemoContentTest, TheProgramStartsWithPanemosTraits) {
    expect_program_profile(ShellController::profile(), Program::panemo);
}

// The skin level names each look by the language's text for it, or by its
// title when the language has none; the splash and the home screen's
// "today" pages are no looks for the whole program.
TEST_F(PanemoContentTest, TheSkinLevelNamesTheLooksInEitherLanguage) {
    ProfileScope profile(ShellController::profile());
    set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
    const fs::path skins = device_.host("Program Files/Ostrel/Panemo/skins/bin");
    fs::copy_file(skins / "default.skin", skins / "blue.skin");
    fs::copy_file(skins / "default.skin", skins / "TodayGreen.skin");
    const struct {
        const char16_t* language;
        std::vector<ShownRow> rows;
    } cases[] = {
        {u"English", {{u"blue"}, {u"Night", true}, {u"Day"}, {u"Cancel"}}},
        {u"Russian",
         {{u"blue"},
          {u"\u041d\u043e\u0447\u044c", true},
          {u"\u0414\u0435\u043d\u044c"},
          {u"\u041e\u0442\u043c\u0435\u043d\u0430"}}},
    };
    for (const auto& c : cases) {
        Properties skin;
        ASSERT_TRUE(skin.load(kFolder + WString(c.language) + u".lng"));
        load_skin(skin, u"default");
        EXPECT_EQ(shown_skin_rows(skin, ShellController::kProgramName), c.rows) << text(c.language);
    }
}

}  // namespace

}  // namespace panemo
