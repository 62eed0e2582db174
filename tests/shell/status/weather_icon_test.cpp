/*
 * Tests the weather icon on a fixture that installs the weather program and its updater and builds
 * the icon from a shell item with key "today". On refresh the icon reads the program's registry
 * values and shows either a picture state or the temperature. Two refreshes in a row start the
 * updater only once, and a click opens the weather program. Without the program the icon shows a
 * broken picture, and only a click looks for the program again.
 */
#include "shell/status/WeatherIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/shell/status/StatusIconFixture.h"

namespace panemo {

namespace {

// The key the weather values live under; every case rewrites Top, TopTemp, Icon and TopCode here.
constexpr const char16_t* kValues = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Weather";

class WeatherIconTest : public StatusIconTest {
protected:
    // Registers the program with darovin.exe as the updater the icon starts, and puts weather.exe,
    // the program a click opens, in the same folder.
    void install_weather() {
        install(u"Ostrel Weather", "Program Files/Ostrel/Weather", "darovin.exe");
        device_.write_file("Program Files/Ostrel/Weather/weather.exe", "exec = /bin/true\n");
    }

    ShellItem weather_item() const {
        ShellItem made = item(u"weather", u"\\Windows\\Start Menu\\Weather.lnk");
        // The key "today" is the argument a click passes to weather.exe.
        made.key = u"today";
        return made;
    }
};

}  // namespace

// An empty Top counts as no data. Icon 0 asks for the temperature and 1 for the picture. A picture
// state is the TopCode only from 0 to 47; a missing code, -1, codes of 48 and above and negative
// codes all give kUnknownState. Asking for the temperature with an empty TopTemp shows the state
// instead of the degree.
TEST_F(WeatherIconTest, ShowsThePictureOrTheTemperatureThePogramLeft) {
    install_weather();
    WeatherIcon icon(properties_, weather_item());
    const struct {
        const char* name;
        const char16_t* top;
        const char16_t* temp;
        std::optional<uint32_t> show_ico;
        std::optional<uint32_t> code;
        bool state_shown;
        int state;
        const char16_t* degree;  // null while hidden
    } cases[] = {
        {"no data", u"", u"21", 1, 32, true, WeatherIcon::kUnknownState, nullptr},
        {"temperature", u"now", u"21", 0, 32, false, WeatherIcon::kUnknownState, u"21"},
        {"picture", u"now", u"21", 1, 32, true, 32, nullptr},
        {"no code", u"now", u"21", 1, std::nullopt, true, WeatherIcon::kUnknownState, nullptr},
        {"code -1", u"now", u"", 1, UINT32_MAX, true, WeatherIcon::kUnknownState, nullptr},
        {"no temperature", u"now", u"", 0, 5, true, WeatherIcon::kUnknownState, nullptr},
        {"first code", u"now", u"", 1, 0, true, 0, nullptr},
        {"last code", u"now", u"", 1, 47, true, 47, nullptr},
        {"code past the pictures", u"now", u"", 1, 48, true, WeatherIcon::kUnknownState, nullptr},
        {"code far past", u"now", u"", 1, 100000, true, WeatherIcon::kUnknownState, nullptr},
        {"negative code", u"now", u"", 1, static_cast<uint32_t>(-7), true,
         WeatherIcon::kUnknownState, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state child is reset to a fixed state before every case, so a value left by the
        // previous case cannot pass the check.
        child<MultiNode>(icon, u"state").set_state(3, 0);
        ASSERT_TRUE(registry_write_string(kValues, u"Top", c.top));
        ASSERT_TRUE(registry_write_string(kValues, u"TopTemp", c.temp));
        // Icon and TopCode are deleted first, so an empty optional really leaves the value absent
        // from the registry.
        registry_delete_value(kValues, u"Icon");
        registry_delete_value(kValues, u"TopCode");
        if (c.show_ico) {
            ASSERT_TRUE(registry_write_dword(kValues, u"Icon", *c.show_ico));
        }
        if (c.code) {
            ASSERT_TRUE(registry_write_dword(kValues, u"TopCode", *c.code));
        }
        refresh();
        EXPECT_EQ(shown(icon, u"state"), c.state_shown);
        if (c.state_shown) {
            EXPECT_EQ(state(icon, u"state"), c.state);
        }
        EXPECT_EQ(shown(icon, u"m_degree"), c.degree != nullptr);
        if (c.degree) {
            EXPECT_EQ(text(icon, u"m_degree"), c.degree);
        }
    }
}

// The text child takes the Weather property. Two refreshes start the updater with "top" only once.
// A click starts weather.exe with the item's key, and bad_image stays hidden because the program
// is present.
TEST_F(WeatherIconTest, StartsTheUpdateAtMostEveryHalfHour) {
    install_weather();
    properties_.entries[u"Weather"] = u"Forecast";
    WeatherIcon icon(properties_, weather_item());
    EXPECT_EQ(text(icon, u"text"), u"Forecast");
    refresh();
    refresh();
    EXPECT_EQ(journal(),
              std::vector<std::string>{"start \\Program Files\\Ostrel\\Weather\\darovin.exe top"});
    click(icon);
    EXPECT_EQ(journal(), std::vector<std::string>{
                             "start \\Program Files\\Ostrel\\Weather\\weather.exe today"});
    EXPECT_FALSE(shown(icon, u"bad_image"));
}

// Without the program, the image, degree and state children are hidden, only bad_image is shown,
// and nothing is started.
TEST_F(WeatherIconTest, WithoutTheProgramShowsTheBrokenPictureUntilAClickFindsIt) {
    WeatherIcon icon(properties_, weather_item());
    for (const char16_t* id : {u"image", u"m_degree", u"state"}) {
        EXPECT_FALSE(shown(icon, id));
    }
    EXPECT_TRUE(shown(icon, u"bad_image"));
    EXPECT_TRUE(journal().empty());

    install_weather();
    refresh();
    // A refresh does not notice the program installed later; only the click below looks for it
    // again and starts it.
    EXPECT_TRUE(journal().empty()) << "not looked for again on a tick";
    click(icon);
    EXPECT_EQ(journal(), std::vector<std::string>{
                             "start \\Program Files\\Ostrel\\Weather\\weather.exe today"});
}

}  // namespace panemo
