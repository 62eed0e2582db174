// The file finder over a folder of 10,000 files on a 480 x 640 headless
// screen, with Panemo's built content (default skin, English) on a device
// of its own.
//
//   show_to_first_frame  FormFinder::show at the folder (the folder listed,
//                        sorted and ruled, the list reset, the screen pushed)
//                        and the first tick and paint, which build the rows
//                        in view and their small icons. Goal: at most
//                        100 ms. With the argument 1 the icons of the rows in
//                        view are in the item store already (a second open);
//                        with 0 the store is new each time and reads them.
//
// Counters give the steps in milliseconds: "show" and "frame".
//
//   list_folder          find_files over the folder alone, as show calls it:
//                        the part of show that the folder search takes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/BenchDevice.h"
#include "bench/support/Laps.h"
#include "bench/support/PanemoContent.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/io/FileSearch.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/ElementKind.h"
#include "shell/app/ShellElementKinds.h"
#include "shell/finder/FormFinder.h"
#include "shell/store/ItemStore.h"

using namespace panemo;

namespace {

constexpr int kFiles = 10000;
constexpr const char16_t* kFolder = u"\\Big";
constexpr const char16_t* kPanemo = u"\\Program Files\\Ostrel\\Panemo\\";

// The device with Panemo's content installed and the big folder, for the
// whole run. The files have the kinds a phone's folder has, so that the
// rows in view show different small icons.
bool installed() {
    static BenchDevice device;
    static const bool ready = [] {
        const std::filesystem::path fs = device.root() / "fs";
        const std::filesystem::path folder = install_panemo(device, OSTREL_PANEMO_DIR);
        std::filesystem::create_directories(fs / "Big");
        const char* kinds[] = {".txt", ".mp3", ".jpg", ".doc", ".exe"};
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "File %05d%s", i, kinds[i % 5]);
            std::ofstream(fs / "Big" / name) << "x";
        }
        return std::filesystem::exists(folder / "skins/bin/default.skin");
    }();
    return ready;
}

struct Finder {
    Finder() {
        platform::set_clock(clock);
        app.set_windowed(false);
        app.set_fullscreen(get_screen_info().orientation);
        const WString panemo = kPanemo;
        loaded = properties.load(panemo + u"English.lng") &&
                 properties.load_skin(panemo + u"skins\\bin\\default.skin", get_screen_info());
        if (loaded) {
            store = std::make_unique<ItemStore>();
            finder = std::make_unique<FormFinder>(properties);
            // Where the user left it.
            finder->open_folder(kFolder);
        }
    }
    ~Finder() {
        finder.reset();
        store.reset();
        platform::set_clock(nullptr);
    }
    void frame() {
        app.tick(0.04);
        app.paint(screen);
    }

    std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>(1000);
    Application app{u"Panemo"};
    BuiltinKinds kinds;
    KindRegistration shell_kinds{shell_element_kinds()};
    Properties properties;
    RenderSurface screen{Size{480, 640}};
    bool loaded{false};
    std::unique_ptr<ItemStore> store;
    std::unique_ptr<FormFinder> finder;
};

void show_to_first_frame(benchmark::State& state) {
    if (!installed()) {
        state.SkipWithError("Panemo's content is not built");
        return;
    }
    Finder f;
    if (!f.loaded) {
        state.SkipWithError("Panemo's skin does not load");
        return;
    }
    const bool icons_kept = state.range(0) != 0;
    double steps[2] = {};
    for (auto _ : state) {
        Clock::time_point lap = Clock::now();
        f.finder->show();
        steps[0] += ms_since(lap);
        f.frame();
        steps[1] += ms_since(lap);
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (f.finder->files().size() != kFiles || f.finder->folder() != kFolder) {
            state.SkipWithError("the folder is not listed whole");
        }
        f.app.remove_modal_form(f.finder.get(), false);
        if (!icons_kept) {
            // A new store holds no icons; the finder reads them again.
            f.store.reset();
            f.store = std::make_unique<ItemStore>();
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["show"] = steps[0] / runs;
    state.counters["frame"] = steps[1] / runs;
}
BENCHMARK(show_to_first_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void list_folder(benchmark::State& state) {
    if (!installed()) {
        state.SkipWithError("Panemo's content is not built");
        return;
    }
    for (auto _ : state) {
        FileSearchResult found;
        find_files(found, kFolder, u"*", u"*", false);
        if (found.files.size() != kFiles) {
            state.SkipWithError("the folder is not listed whole");
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(list_folder)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
