#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/display/Surface.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "shell/home/FormMain.h"
#include "shell/icons/Icon.h"
#include "shell/pages/MultiIcon.h"
#include "shell/store/ShellEvent.h"
#include "tests/shell/home/HomeScreenFixture.h"
#include "tests/support/TestFiles.h"

namespace panemo {

namespace {

// An icon as the user sees it and as its record keeps it.
struct SeenIcon {
    std::string type;
    WString kind;
    WString parameter;
    WString label;
    // The picture a state icon shows for its state; -1 for the other icons.
    int state{-1};

    friend bool operator==(const SeenIcon&, const SeenIcon&) = default;
    friend void PrintTo(const SeenIcon& icon, std::ostream* out) {
        *out << icon.type << " \"" << platform::utf16_to_utf8(icon.kind) << "\" \""
             << platform::utf16_to_utf8(icon.parameter) << "\" \""
             << platform::utf16_to_utf8(icon.label) << "\" " << icon.state;
    }
};

int state_of(const Icon& icon) {
    for (const char16_t* id : {u"indicator_wifi", u"indicator_profile", u"indicator_bluetooth",
                               u"indicator_action", u"indicator_screen"}) {
        if (const auto* states = dynamic_cast<const MultiNode*>(icon.find_child(id))) {
            return states->current;
        }
    }
    return -1;
}

// What the program list posts when everything in it is ticked.
void choose_all(ShellEvent& event, WStringView kind, const std::map<WString, ShellItem>& items) {
    event.programs_chosen = true;
    event.kind = WString(kind);
    for (const auto& [name, item] : items) {
        event.names.push_back(name);
    }
}

class FormMainPagesTest : public HomeScreenTest {
protected:
    // Every icon, page after page, once each page has been shown: some
    // kinds find their label on their first drawing.
    std::vector<SeenIcon> seen_icons() {
        MultiIcon& pages = *form->pages();
        for (int page = 0; page < pages.page_count(); ++page) {
            pages.set_page(page);
            run_for(600);
        }
        std::vector<SeenIcon> seen;
        for (int page = 0; page < pages.page_count(); ++page) {
            for (int i = 0; i < pages.icon_count(page); ++i) {
                const Icon* icon = dynamic_cast<const Icon*>(pages.icon_at(page, i));
                if (!icon) {
                    seen.emplace_back();
                    continue;
                }
                const auto* label = dynamic_cast<const Text*>(icon->find_child(u"text"));
                seen.push_back({typeid(*icon).name(), icon->kind(), icon->parameter(),
                                label ? label->text : u"?", state_of(*icon)});
            }
        }
        return seen;
    }

    int icon_count() const {
        int count = 0;
        for (int page = 0; page < form->pages()->page_count(); ++page) {
            count += form->pages()->icon_count(page);
        }
        return count;
    }

    // A picture for every applet of the device's control panel, as the
    // build's icons give them: an applet without one is not offered.
    void install_applet_pictures() const {
        const auto picture = platform::create_surface(16, 16);
        for (const char* library : {"Windows/cplmain.cpl", "Windows/mycpl.cpl"}) {
            std::istringstream lines(device_.read_file(library));
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("icon = \\", 0) != 0) {
                    continue;
                }
                std::string path = line.substr(8);
                std::replace(path.begin(), path.end(), '\\', '/');
                device_.write_file(path, bmp_file_bytes(*picture));
            }
        }
    }
};

}  // namespace

// The plus menu's "Add" rows, each with everything it offers on a device
// whose applets have their pictures: every program, every settings applet
// (Wi-Fi and the other applets the shell shows as state icons among them),
// every contact, a file and a favourite, added to the default page. Saved
// and read back, each icon is as it was added: its class, its record, its
// label and the state it shows.
TEST_F(FormMainPagesTest, EveryIconThePlusMenuAddsComesBackAsItWasAdded) {
    install_applet_pictures();
    ASSERT_TRUE(registry_write_dword(u"HKEY_LOCAL_MACHINE\\System\\State\\Hardware", u"WiFi", 17));
    open();
    store->scan_programs();
    store->fill_contacts();
    const struct {
        const char* row;
        std::function<void(ShellEvent&)> choose;
    } rows[] = {
        {"Applications", [&](ShellEvent& e) { choose_all(e, u"link", store->programs()); }},
        {"Settings", [&](ShellEvent& e) { choose_all(e, u"setting", store->settings()); }},
        {"Contacts",
         [&](ShellEvent& e) {
             e.contacts_chosen = true;
             e.kind = u"contact";
             for (const auto& [id, contact] : store->contacts()) {
                 e.contact_ids.push_back(id);
             }
         }},
        {"Finder",
         [](ShellEvent& e) {
             e.file_chosen = true;
             e.path = u"\\My Documents\\notes.txt";
         }},
        {"Favorites",
         [](ShellEvent& e) {
             e.url_chosen = true;
             e.path = u"http://example.org";
             e.name = u"Example";
         }},
    };
    int icons = icon_count();
    for (const auto& row : rows) {
        ShellEvent chosen;
        row.choose(chosen);
        store->notify(chosen);
        EXPECT_GT(icon_count(), icons) << row.row << " adds icons";
        icons = icon_count();
    }
    const std::vector<SeenIcon> added = seen_icons();
    const auto wifi = std::find_if(added.begin(), added.end(),
                                   [](const SeenIcon& icon) { return icon.kind == u"wifi"; });
    ASSERT_NE(wifi, added.end());
    EXPECT_EQ(wifi->label, u"Wi-Fi");
    EXPECT_EQ(wifi->state, 1) << "Wi-Fi is on";
    close();
    open();
    const std::vector<SeenIcon> back = seen_icons();
    ASSERT_EQ(back.size(), added.size());
    for (size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(back[i], added[i]) << platform::utf16_to_utf8(added[i].kind) << " "
                                     << platform::utf16_to_utf8(added[i].parameter);
    }
}

}  // namespace panemo
