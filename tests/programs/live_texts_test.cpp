// Every text a program writes into a skin's text node while it runs (the
// clock's time, dates, weekday and day numbers, state figures, counts, the
// words it shows for a state) fits that node for the widest value it can
// take, in each skin and language, upright and turned. The values come from
// the same formatting the programs use, in every locale a language is shown
// with: a phone's locale is its own setting, en-US unless changed, whatever
// the program's language.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "framework/foundation/pim/ContactField.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/foundation/time/DateTime.h"
#include "framework/platform/device/Device.h"
#include "framework/skin/elements/Text.h"
#include "shell/pages/HomeGrid.h"
#include "shell/pages/MultiIcon.h"
#include "sms/conversations/FormChat.h"
#include "sms/recipients/ContactsIndex.h"
#include "tests/programs/ProgramSkins.h"

namespace program_skins {

namespace {

// The locales each language is shown with: the device's default and the
// language's own.
const std::vector<const char*>& locales_of(const char16_t* language) {
    static const std::vector<const char*> english = {"en-US", "en-GB"};
    static const std::vector<const char*> russian = {"en-US", "ru-RU"};
    static const std::vector<const char*> german = {"en-US", "de-DE"};
    const WString name(language);
    return name == u"Russian" ? russian : name == u"German" ? german : english;
}

// What the device's formats make of the clock and the calendar, in the
// locales of one language, each text once.
struct Formatted {
    std::set<WString> times;       // the time without seconds, every minute of a day
    std::set<WString> long_dates;  // the long date, every day of 28 years
    std::set<WString> day_months;  // the short day and month of a list row
};

void use_locale(const char* locale) {
    platform::Device& device = platform::Device::current();
    std::ofstream(device.config_file(), std::ios::app) << "\nlocale=" << locale << "\n";
    device.reload_config();
}

Formatted formatted(const char16_t* language) {
    Formatted out;
    for (const char* locale : locales_of(language)) {
        use_locale(locale);
        for (uint16_t minute = 0; minute < 24 * 60; ++minute) {
            SystemTime at{};
            at.year = 2026;
            at.month = 1;
            at.day = 1;
            at.hour = static_cast<uint16_t>(minute / 60);
            at.minute = static_cast<uint16_t>(minute % 60);
            out.times.insert(DateTime::from_system_time(at).format_time());
        }
        // 28 years hold every weekday of every day of every month.
        const DateTime first = DateTime::from_system_time(SystemTime{2024, 1, 0, 1});
        for (int day = 0; day < 28 * 366; ++day) {
            const DateTime date(first.ticks() + day * DateTime::ticks_per_day);
            out.long_dates.insert(date.format_date(true));
            out.day_months.insert(date.format_day_month(false));
        }
    }
    use_locale("en-US");
    return out;
}

struct Sources {
    const Formatted& formatted;
    Properties& properties;
};

using Values = std::vector<WString> (*)(const Sources&);

std::vector<WString> times(const Sources& from) {
    return {from.formatted.times.begin(), from.formatted.times.end()};
}

std::vector<WString> long_dates(const Sources& from) {
    return {from.formatted.long_dates.begin(), from.formatted.long_dates.end()};
}

std::vector<WString> day_months(const Sources& from) {
    return {from.formatted.day_months.begin(), from.formatted.day_months.end()};
}

std::vector<WString> numbers(int first, int last, WStringView before, WStringView after) {
    std::vector<WString> out;
    for (int number = first; number <= last; ++number) {
        out.push_back(WString(before) + format_int(number).wide() + WString(after));
    }
    return out;
}

std::vector<WString> day_numbers(const Sources&) {
    return numbers(1, 31, u"", u"");
}

std::vector<WString> percents(const Sources&) {
    return numbers(0, 100, u"", u"%");
}

// Counts of unread messages, missed calls and the like, in a badge or
// beside a conversation: shown whole up to five digits (thousands of unread
// e-mails are common). Every count up to three digits; longer ones by the
// widest they can be: glyphs stand by their advances alone, so no count is
// wider than its widest digit written as many times.
std::vector<WString> count_texts(WStringView before, WStringView after) {
    std::vector<WString> out = numbers(1, 999, before, after);
    for (const int number : {1000, 12345, 99999}) {
        out.push_back(WString(before) + format_int(number).wide() + WString(after));
    }
    for (const size_t length : {4, 5}) {
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            out.push_back(WString(before) + WString(length, digit) + WString(after));
        }
    }
    return out;
}

std::vector<WString> counts(const Sources&) {
    return count_texts(u"", u"");
}

std::vector<WString> unread_counts(const Sources&) {
    return count_texts(u"(", u")");
}

// An appointment's start and end within one day: no pair of times is wider
// than the widest time twice.
std::vector<WString> event_times(const Sources& from) {
    std::vector<WString> out;
    for (const WString& time : from.formatted.times) {
        out.push_back(time + u"-" + time);
    }
    return out;
}

std::vector<WString> contact_kinds(const Sources&) {
    std::vector<WString> out;
    for (int type = 0; type < 64; ++type) {
        const WString kind = pellow::kind_text(static_cast<foundation::ContactFieldType>(type));
        if (!kind.empty()) {
            out.push_back(kind);
        }
    }
    return out;
}

// A conversation's row shows the kind of its number by its first letter.
std::vector<WString> kind_letters(const Sources& from) {
    std::vector<WString> out;
    for (const WString& kind : contact_kinds(from)) {
        out.push_back(kind.substr(0, 1));
    }
    return out;
}

// Parts and characters left of a message of up to nine parts, in the
// seven-bit alphabet and in the wide one.
std::vector<WString> sms_counters(const Sources& from) {
    std::vector<WString> out;
    for (const char16_t letter : {u'a', u'ж'}) {
        for (size_t length = 0; length <= 9 * 153; ++length) {
            const WString text(length, letter);
            const pellow::FormChat::SmsSize size = pellow::FormChat::sms_size(text);
            out.push_back(format_int(size.parts).wide() + u" " + from.properties.translate(u"SMS") +
                          u" (" + format_int(size.capacity - static_cast<int>(length)).wide() +
                          u")");
        }
    }
    return out;
}

// A text node a program writes into, and what it writes there: values
// made at run time, the language's words for the keys, or both.
struct LiveText {
    const char* program;
    const char16_t* section;
    // The form and the node in it whose rows or cells the section makes (a
    // list's rows, the icons of the home screen's pages), or none for a
    // section laid out on the whole screen.
    const char16_t* form;
    const char16_t* container;
    std::vector<const char16_t*> path;  // ids from the section down to the text
    Values values;
    std::vector<const char16_t*> keys;
};

// clang-format off
const LiveText kLiveTexts[] = {
    // Panemo: the lock's band, the status icons, the messenger's and the text
    // messages' links with their unread counts, the coming appointments.
    {"Panemo", u"FormMain", nullptr, nullptr, {u"lockpanel", u"time"}, times, {}},
    {"Panemo", u"FormMain", nullptr, nullptr, {u"lockpanel", u"monthyear"}, long_dates, {}},
    {"Panemo", u"FormMain", nullptr, nullptr, {u"lockpanel", u"text"}, nullptr,
     {u"SLIDE_TO_UNLOCK"}},
    {"Panemo", u"ClockIcon", u"FormMain", u"page", {u"tile", u"time"}, times, {}},
    {"Panemo", u"ClockIcon", u"FormMain", u"page", {u"indicator", u"text"}, nullptr,
     {u"ALARM_CLOCKS_ON"}},
    {"Panemo", u"MemoryIcon", u"FormMain", u"page", {u"phys"}, percents, {}},
    {"Panemo", u"OperatorIcon", u"FormMain", u"page", {u"name"}, nullptr, {u"NoService"}},
    {"Panemo", u"CalendarIcon", u"FormMain", u"page", {u"dayofweek"}, nullptr,
     {u"DAY_OF_WEEK_0", u"DAY_OF_WEEK_1", u"DAY_OF_WEEK_2", u"DAY_OF_WEEK_3", u"DAY_OF_WEEK_4",
      u"DAY_OF_WEEK_5", u"DAY_OF_WEEK_6"}},
    {"Panemo", u"CalendarIcon", u"FormMain", u"page", {u"day"}, day_numbers, {}},
    {"Panemo", u"CalendarIcon", u"FormMain", u"page", {u"indicator", u"text"}, counts, {}},
    {"Panemo", u"SmsIcon", u"FormMain", u"page", {u"indicator", u"text"}, counts, {}},
    {"Panemo", u"PhoneIcon", u"FormMain", u"page", {u"indicator", u"text"}, counts, {}},
    {"Panemo", u"EmailIcon", u"FormMain", u"page", {u"indicator", u"text"}, counts, {}},
    {"Panemo", u"TasksIcon", u"FormMain", u"page", {u"indicator", u"text"}, counts, {}},
    {"Panemo", u"MSNIcon", u"FormMain", u"page", {u"indicator", u"text"}, counts, {}},
    {"Panemo", u"LinkIcon", u"FormMain", u"page", {u"indicator", u"text"}, counts, {}},
    {"Panemo", u"CalendarCaption", u"FormCalendar", u"listEvent", {u"subject"}, nullptr,
     {u"CALENDAR_DAY_1", u"CALENDAR_DAY_2", u"CALENDAR_DAY_3"}},
    {"Panemo", u"CalendarElement", u"FormCalendar", u"listEvent", {u"time"}, event_times,
     {u"CALENDAR_ALLDAY", u"CALENDAR_MULTI"}},
    // Pellow: a conversation's row, its messages' days and times, the
    // conversation's number kind and the counter under the entry.
    {"Pellow", u"ChatItem", u"FormMain", u"list", {u"day"}, day_months, {}},
    {"Pellow", u"ChatItem", u"FormMain", u"list", {u"unread"}, unread_counts, {}},
    {"Pellow", u"ChatItem", u"FormMain", u"list", {u"type"}, kind_letters, {}},
    {"Pellow", u"SMSItem", u"FormChat", u"list", {u"day"}, long_dates, {}},
    {"Pellow", u"SMSItem", u"FormChat", u"list", {u"time"}, times, {}},
    {"Pellow", u"FormChat", nullptr, nullptr, {u"type"}, contact_kinds, {}},
    {"Pellow", u"FormChat", nullptr, nullptr, {u"symbols"}, sms_counters, {}},
    {"Pellow", u"FormContacts", nullptr, nullptr, {u"title"}, nullptr,
     {u"Recipients", u"Recipient"}},
    // Magniva: its menu, the one screen it has, named row by row from the
    // language as each level opens (the keyboard layouts by their names).
    {"Magniva", u"Menu", nullptr, nullptr, {u"caption"}, nullptr,
     {u"MainMenu", u"Layouts_List", u"Zoom_Types", u"Language", u"Skin"}},
    {"Magniva", u"MenuElement", u"Menu", u"vlist", {u"#text"}, nullptr,
     {u"Language", u"Layouts_List", u"Smart_Zoom", u"default_keyboard", u"Zoom_Types", u"Skin",
      u"About", u"simple", u"flat_zoom", u"glass_zoom", u"i_zoom", u"Skin#default", u"Skin#dark",
      u"English", u"Deutch", u"German", u"French", u"Italian", u"Spanish", u"Russian"}},
    {"Magniva", u"MenuElementCancel", u"Menu", u"vlist", {u"#text"}, nullptr,
     {u"Close", u"Cancel", u"Back"}},
};
// clang-format on

class LiveTexts : public ProgramSkins {
protected:
    // The size the section is laid out at: a list's rows are as wide as the
    // list, an icon is as large as a cell of the home screen's pages (and
    // drawn clipped to it), a section of its own fills the screen.
    Size room(const LiveText& live, const char16_t* skin) {
        const Size screen = screen_size();
        if (!live.form) {
            return screen;
        }
        Node root;
        if (!root.load_from_skin(properties(), live.form)) {
            return Size{0, 0};
        }
        root.place(screen.width, screen.height);
        const Node* found = root.find_child(live.container);
        if (!found) {
            return Size{0, 0};
        }
        if (dynamic_cast<const panemo::MultiIcon*>(found)) {
            const int shift = properties().scale_shift();
            const panemo::HomeGrid grid = panemo::home_grid(
                screen.width >> shift, screen.height >> shift, false, WString(skin) == u"light");
            return Size{found->width / grid.columns, found->height / grid.rows};
        }
        return Size{found->width, screen.height};
    }

    // What does not fit in the node of the loaded skin, as lines of
    // "section/ids: text (needed > room)".
    std::string misfits(const LiveText& live, const char16_t* skin, const Sources& sources) {
        std::string name = platform::utf16_to_utf8(live.section);
        for (const char16_t* id : live.path) {
            name += "/" + platform::utf16_to_utf8(id);
        }
        const Size size = room(live, skin);
        Node root;
        if (size.width <= 0 || !root.load_from_skin(properties(), live.section)) {
            return "\n  " + name + ": no such section or container";
        }
        Node* node = &root;
        for (const char16_t* id : live.path) {
            node = node ? node->find_child(id) : nullptr;
        }
        auto* text = dynamic_cast<Text*>(node);
        // One line: a wrapped text would take a wider value in more lines.
        if (!text || text->wrap) {
            return "\n  " + name + ": no text on one line";
        }
        std::vector<WString> values = live.values ? live.values(sources) : std::vector<WString>();
        for (const char16_t* key : live.keys) {
            values.push_back(sources.properties.translate(key));
        }
        std::string out;
        WString widest;
        int needed = 0;
        for (const WString& value : values) {
            if (value.empty()) {
                out += "\n  " + name + ": an empty value";
            }
            const int value_width = text->font.measure(value, -1, nullptr).width;
            if (value_width > needed) {
                needed = value_width;
                widest = value;
            }
        }
        // Laid out with the widest value in it: a text that grows takes the
        // room the value needs, as far as its place lets it.
        text->set_text(widest);
        root.place(size.width, size.height);
        if (needed > text->width) {
            out += "\n  " + name + ": " + platform::utf16_to_utf8(widest) + " (" +
                   std::to_string(needed) + " > " + std::to_string(text->width) + ")";
        }
        if (text->x < root.x || text->x + text->width > root.x + root.width) {
            out += "\n  " + name + ": outside the section (" + std::to_string(text->x) + " to " +
                   std::to_string(text->x + text->width) + " of " + std::to_string(root.width) +
                   ")";
        }
        // Room the text has only because a wider neighbour stretched a box
        // of a fixed width (an icon's tile) is not room the skin gives it. A
        // growing text widens its own box (a badge, whose picture stretches
        // by its nine parts) by what it needs, and no box further up.
        for (const Node* box = text->parent; box && box != &root; box = box->parent) {
            int allowed = box->design_size.x;
            if (box == text->parent && text->grow) {
                allowed = std::max(allowed, text->border_min.x + needed + text->border_max.x);
            }
            if (box->design_size.x > 0 && box->width > allowed) {
                out += "\n  " + name + ": " + platform::utf16_to_utf8(box->id) + " stretched (" +
                       std::to_string(box->width) + " > " + std::to_string(allowed) + ")";
            }
        }
        return out;
    }
};

TEST_F(LiveTexts, EveryTextAProgramWritesFitsItsNodeForItsWidestValue) {
    for (const Program& program : programs()) {
        for (const char16_t* language : program.languages) {
            const Formatted formats = formatted(language);
            for (const char16_t* skin : program.skins) {
                for (const int turns : {0, 1}) {
                    load(program, skin, language, turns);
                    const Sources sources{formats, properties()};
                    std::string cut;
                    for (const LiveText& live : kLiveTexts) {
                        if (std::string(live.program) == program.name) {
                            cut += misfits(live, skin, sources);
                        }
                    }
                    EXPECT_TRUE(cut.empty()) << where(program, skin, language, turns) << ":" << cut;
                }
            }
        }
    }
}

// The operator's name is the network's, which the device takes at any
// length: the node ends a name longer than its room with an ellipsis rather
// than cutting it off at its edge.
TEST_F(LiveTexts, TheOperatorsNameEndsInAnEllipsisWhereItDoesNotFit) {
    const Program& panemo = programs().front();
    for (const char16_t* skin : panemo.skins) {
        for (const int turns : {0, 1}) {
            const std::string at = where(panemo, skin, panemo.languages[0], turns);
            load(panemo, skin, panemo.languages[0], turns);
            Node root;
            ASSERT_TRUE(root.load_from_skin(properties(), u"OperatorIcon")) << at;
            root.place(screen_size().width, screen_size().height);
            const auto* name = dynamic_cast<const Text*>(root.find_child(u"name"));
            ASSERT_NE(name, nullptr) << at;
            EXPECT_TRUE(name->ellipsis && !name->wrap) << at;
        }
    }
}

}  // namespace

}  // namespace program_skins
