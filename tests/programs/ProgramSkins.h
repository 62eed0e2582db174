#pragma once

// The three programs' built content (skins, languages, pictures) installed in
// a fresh device, and one of them loaded as it runs: a headless application
// full screen on a virtual clock, upright or turned, with one skin and one
// language. The tests that look at what every program shows share it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/state/SystemPower.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/ElementKind.h"
#include "shell/app/ShellElementKinds.h"
#include "tests/support/TempDevice.h"

namespace program_skins {

using namespace skin;

struct Program {
    const char* name;
    const char* built;    // the program's built content folder
    const char* sources;  // its skin sources, for the names of their sections
    std::vector<const char16_t*> skins;
    std::vector<const char16_t*> languages;
};

inline const std::vector<Program>& programs() {
    static const std::vector<Program> all = {
        {"Panemo",
         OSTREL_PANEMO_DIR,
         OSTREL_SOURCE_DIR "/resources/panemo/skins",
         {u"default", u"light"},
         {u"English", u"Russian"}},
        {"Pellow",
         OSTREL_PELLOW_DIR,
         OSTREL_SOURCE_DIR "/resources/pellow/skins",
         {u"default", u"dark"},
         {u"English", u"Russian"}},
        {"Magniva",
         OSTREL_MAGNIVA_DIR,
         OSTREL_SOURCE_DIR "/resources/magniva/skins",
         {u"default", u"dark"},
         {u"English", u"German"}},
    };
    return all;
}

// The names of a skin's sections, from its source.
inline std::vector<std::u16string> section_names(const Program& program, const char16_t* skin) {
    std::ifstream in(std::string(program.sources) + "/" + platform::utf16_to_utf8(skin) +
                     ".skin.txt");
    std::vector<std::u16string> names;
    const std::regex section(R"(^section (\S+) \{)");
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, match, section)) {
            names.push_back(platform::utf8_to_utf16(match[1].str()));
        }
    }
    return names;
}

class ProgramSkins : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Program& program : programs()) {
            std::error_code error;
            const auto folder = device_.host(std::string("Program Files/Ostrel/") + program.name);
            std::filesystem::create_directories(folder, error);
            std::filesystem::copy(program.built, folder, std::filesystem::copy_options::recursive,
                                  error);
            ASSERT_FALSE(error) << program.name << ": " << error.message();
        }
        setenv("OSTREL_DISPLAY", "headless", 1);
        platform::set_clock(clock_);
    }

    void TearDown() override {
        app_.reset();
        platform::set_clock(nullptr);
        unsetenv("OSTREL_DISPLAY");
    }

    // The program as it runs with that skin and language, the screen upright
    // (0) or turned a quarter (1).
    void load(const Program& program, const char16_t* skin, const char16_t* language,
              int quarter_turns) {
        const WString name = platform::utf8_to_utf16(program.name);
        const WString folder = u"\\Program Files\\Ostrel\\" + name + u"\\";
        app_.reset();
        ASSERT_TRUE(platform::change_display_orientation(quarter_turns));
        set_app_path(folder + name + u".exe");
        app_ = std::make_unique<Application>(name);
        app_->set_windowed(false);
        app_->set_fullscreen(get_screen_info().orientation);
        const ScreenInfo screen = get_screen_info();
        screen_.recreate(Size{screen.width, screen.height});
        properties_ = std::make_unique<Properties>();
        ASSERT_TRUE(properties_->load(folder + language + u".lng"));
        ASSERT_TRUE(properties_->load_skin(folder + u"skins\\bin\\" + skin + u".skin", screen));
    }

    // A second of frames: transitions end and lists make their rows.
    void run_frames() {
        for (int frame = 0; frame < 25; ++frame) {
            app_->tick(0.05);
            app_->paint(screen_);
        }
    }

    static std::string where(const Program& program, const char16_t* skin, const char16_t* language,
                             int quarter_turns) {
        return std::string(program.name) + " " + platform::utf16_to_utf8(skin) + " " +
               platform::utf16_to_utf8(language) + (quarter_turns ? " turned" : " upright");
    }

    Application& app() { return *app_; }
    Properties& properties() { return *properties_; }
    Size screen_size() const { return Size{screen_.surface()->width, screen_.surface()->height}; }

private:
    TempDevice device_;
    std::shared_ptr<platform::VirtualClock> clock_ = std::make_shared<platform::VirtualClock>(1000);
    BuiltinKinds kinds_;
    KindRegistration shell_kinds_{panemo::shell_element_kinds()};
    std::unique_ptr<Application> app_;
    std::unique_ptr<Properties> properties_;
    RenderSurface screen_{Size{480, 640}};
};

}  // namespace program_skins
