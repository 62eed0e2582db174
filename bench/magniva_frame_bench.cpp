// Magniva's busiest frame: its root menu (the program's whole screen) on a
// 480 x 640 screen with the light skin, every node dirty, painted the way
// the run loop paints it: the darkened snapshot behind the popup, the
// nine-patch panel (blended at alpha 128, its middle and edges tiled), the
// header, the rows with their separators, text and check mark, and the
// Close button. The other screens (the about screen, the shorter levels)
// cover less of the screen with fewer rows.
//
// Measured:
//   root_menu_full_paint   one frame with every node of the menu redrawn
// Goal: at most 0.1 ms.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/tree/BuiltinKinds.h"

using namespace skin;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;

MenuItem row(const char16_t* name, const char16_t* kind = u"") {
    MenuItem item(name, u"");
    item.kind = kind;
    return item;
}

// The root level as the program shows it at start.
class RootLevel : public SoftkeyMenuListener {
public:
    void fill_menu(void*, const WString& name, WString&, std::vector<MenuItem>& items) override {
        if (name != u"MainMenu") {
            return;
        }
        MenuItem zoom = row(u"Smart_Zoom");
        zoom.checked = true;
        items = {row(u"Language"),
                 row(u"Layouts_List"),
                 zoom,
                 row(u"default_keyboard"),
                 row(u"Zoom_Types"),
                 row(u"Skin"),
                 row(u"About"),
                 row(u"Close", u"MenuElementCancel")};
    }
};

void mark_all_dirty(Node& node) {
    node.dirty = true;
    for (auto& child : node.children) {
        mark_all_dirty(*child);
    }
}

// The program's installed content in a bench device, its skin loaded, the
// root menu open and its opening animation and the darkening behind it
// finished.
struct MagnivaScreen {
    MagnivaScreen() {
        setenv("OSTREL_DISPLAY", "headless", 1);
        const std::filesystem::path installed =
            device.root() / "fs" / "Program Files" / "Ostrel" / "Magniva";
        std::filesystem::create_directories(installed);
        std::filesystem::copy(OSTREL_MAGNIVA_DIR, installed,
                              std::filesystem::copy_options::recursive);
        app.set_windowed(false);
        app.set_fullscreen(get_screen_info().orientation);
        const WString folder = u"\\Program Files\\Ostrel\\Magniva\\";
        loaded = properties.load(folder + u"English.lng") &&
                 properties.load_skin(folder + u"skins\\bin\\default.skin", get_screen_info());
        if (!loaded) {
            return;
        }
        menu = std::make_unique<SoftkeyMenu>(nullptr, properties, &level, u"Menu", u"MenuElement");
        menu->open(u"MainMenu", u"", true);
        for (int frame = 0; frame < 40; ++frame) {
            app.tick(0.05);
            app.paint(screen);
        }
    }

    BenchDevice device;
    Application app{u"Magniva"};
    BuiltinKinds kinds;
    Properties properties;
    RootLevel level;
    std::unique_ptr<SoftkeyMenu> menu;
    RenderSurface screen{Size{kWidth, kHeight}};
    bool loaded{false};
};

void root_menu_full_paint(benchmark::State& state) {
    MagnivaScreen magniva;
    if (!magniva.loaded) {
        state.SkipWithError("Magniva's skin did not load");
        return;
    }
    for (auto _ : state) {
        mark_all_dirty(*magniva.menu);
        magniva.app.paint(magniva.screen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(root_menu_full_paint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
