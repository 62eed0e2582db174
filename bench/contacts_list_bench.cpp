// Panemo's contacts list on a 480 x 640 headless screen with the program's
// built default skin and English texts, in a device whose phone holds 5,000
// contacts (one in four with a 96 x 96 photo), as the home screen opens it:
//
//   open_first_frame  the home screen's "Contacts" command: the item store
//                     reads every contact again, the list is rebuilt (5,000
//                     rows sorted, the ruler's letters) and pushed, then the
//                     first frame is ticked and painted, which makes the
//                     rows in view (their photos read and cut on the way).
//                     Goal: at most 100 ms. Counters give its steps in
//                     milliseconds: "fill", "show" and "frame".
//   fling_frame       one frame (tick and paint) while the list flings
//                     through the contacts, flicked again whenever it slows
//                     down, to the last contact and back to the first. The
//                     frames that bring rows in bind the rows that left to
//                     them (reading their photos). Goal: at most 2 ms.
//   fling_frame_fresh_rows  the same with every row that comes in made from
//                     the skin and every row that leaves destroyed, as the
//                     list did before it kept its rows: the reference.
//   fling_first_pass  once, before any other fling: the list opened and
//                     flung from its first contact to its last, the way no
//                     glyph of the names has been drawn and no row beyond
//                     the first screenful made yet. "first_pass_allocs"
//                     counts every frame's allocations after the frame
//                     allocation probe's build frames (the first frame, and
//                     the one after it, whose milliseconds "second_frame"
//                     gives: the list and the screen get ready for a fling
//                     there). Goal: none.
//
// Counted allocations per frame, as Pellow's frame benchmark counts them:
// "frame_allocs" over all fling frames, "still_allocs" over those whose rows
// stayed the rows that exist ("still_frames" of them), "row_allocs" over
// those that made or dropped rows ("allocs_per_row" for each row brought
// in). The frame allocation probe's frames (settling, rest, a press held on
// a row, a slow drag) are counted too, as frame_alloc_bench counts Magniva's
// ("frame_allocs"). Goal: none in any frame once the first screenful
// exists: a row brought in is a kept row bound again, which frames its
// contact's photo into the picture it keeps, reading and decoding it in the
// room the list keeps. The rows made afresh are shown beside for what they
// cost. "cpu" gives open_first_frame's processor milliseconds a run (the
// paused closes included), which a loaded machine does not stretch as it
// does the time.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/FlingFrames.h"
#include "bench/support/FreshRows.h"
#include "bench/support/Laps.h"
#include "bench/support/PanemoContent.h"
#include "bench/support/ProbeCounters.h"
#include "bench/support/ProcessUsage.h"
#include "bench/support/ProgramSetting.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/ElementKind.h"
#include "shell/app/ShellController.h"
#include "shell/app/ShellElementKinds.h"
#include "shell/contacts/FormContactsList.h"
#include "shell/store/ItemStore.h"
#include "tests/framework/foundation/drawing/PhotoFiles.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FrameAllocations.h"

using namespace panemo;

namespace {

constexpr int kContacts = 5000;
constexpr int kPhotoEvery = 4;
constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kFrameMs = 40;

// A name of the address book: first names and surnames of every initial,
// so that the ruler has its letters and the sort has work to do.
WString contact_name(int i, bool last) {
    static const char* const kFirst[] = {"Anna",  "boris", "Clara", "dmitri", "Eva",  "Farid",
                                         "greta", "Hugo",  "Ines",  "Jonas",  "karl", "Lena",
                                         "Mira",  "Nils",  "olga",  "Pavel",  "Rosa", "Sven",
                                         "Tara",  "Ugo",   "Vera",  "Wim",    "Yara", "Zoltan"};
    constexpr int kCount = static_cast<int>(std::size(kFirst));
    const int index = last ? (i * 7 + 3) % kCount : i % kCount;
    return platform::utf8_to_utf16(std::string(kFirst[index]) + (last ? "son " : " ") +
                                   std::to_string(i));
}

// The device with Panemo's content and the address book, for the whole run.
bool installed() {
    static BenchDevice device;
    static const bool ready = [] {
        const std::filesystem::path folder = install_panemo(device, OSTREL_PANEMO_DIR);
        platform::PimStore* pim = platform::PimStore::current();
        if (folder.empty() || !pim) {
            return false;
        }
        photo_files::Image photo = photo_files::make_image(96, 96, {0, 0, 0, 255});
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                photo.at(x, y) = {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 160,
                                  255};
            }
        }
        const std::vector<uint8_t> photo_bytes = photo_files::encode_jpeg(photo);
        for (int i = 0; i < kContacts; ++i) {
            const platform::PimValue values[] = {
                {platform::kContactFirstName, 0, 0, contact_name(i, false)},
                {platform::kContactLastName, 0, 0, contact_name(i, true)},
                {platform::kContactMobileTel, 0, 0,
                 u"+49 170 " + platform::utf8_to_utf16(std::to_string(i))},
            };
            const uint32_t oid = pim->add(platform::kContactsFolder, values);
            if (oid == 0 || (i % kPhotoEvery == 0 && !pim->set_photo(oid, photo_bytes))) {
                return false;
            }
        }
        return std::filesystem::exists(folder / "skins/bin/default.skin");
    }();
    return ready;
}

// The application, the item store and the contacts list, closed.
class ContactsScreen {
public:
    ContactsScreen() {
        const WString folder = u"\\Program Files\\Ostrel\\Panemo\\";
        app_.set_windowed(false);
        app_.set_fullscreen(get_screen_info().orientation);
        if (!installed_ || !properties_.load(folder + u"English.lng") ||
            !properties_.load_skin(folder + u"skins\\bin\\default.skin", get_screen_info())) {
            return;
        }
        store_ = std::make_unique<ItemStore>();
        form_ = std::make_unique<FormContactsList>(properties_);
    }
    ~ContactsScreen() {
        form_.reset();
        store_.reset();
    }

    bool ready() const { return form_ != nullptr; }
    ItemStore& store() { return *store_; }
    FormContactsList& form() { return *form_; }
    VList& list() { return *form_->list(); }
    Application& app() { return app_; }
    RenderSurface& surface() { return screen_; }

    void frame() {
        app_.tick(kFrameMs / 1000.0);
        app_.paint(screen_);
        time_ms_ += kFrameMs;
    }
    void close() { app_.remove_modal_form(form_.get(), false); }

    // A quick flick: the finger travels 240 pixels in 40 ms and lets go.
    // Upwards (direction -1) the list moves toward its last contact.
    void flick(int direction) {
        const Point middle{list().x + list().width / 2, list().y + list().height / 2};
        Point at{middle.x, middle.y - direction * 120};
        app_.on_pointer_button(PointerEvent{at.x, at.y, time_ms_, 0, true, false});
        for (int i = 0; i < 4; ++i) {
            time_ms_ += 10;
            at.y += direction * 60;
            app_.on_pointer_move(PointerEvent{at.x, at.y, time_ms_, 0, false, false});
        }
        app_.on_pointer_button(PointerEvent{at.x, at.y, time_ms_, 0, false, false});
    }

private:
    // The device first: the application and the store live in it.
    bool installed_{installed()};
    ProgramSetting setting_{ShellController::profile()};
    Application app_{u"Panemo"};
    BuiltinKinds kinds_;
    KindRegistration shell_kinds_{shell_element_kinds()};
    Properties properties_;
    RenderSurface screen_{Size{kWidth, kHeight}};
    std::unique_ptr<ItemStore> store_;
    std::unique_ptr<FormContactsList> form_;
    int time_ms_{0};
};

// False, with the reason given to the state, when there is nothing to measure.
bool ready(benchmark::State& state, const ContactsScreen& screen) {
    if (!screen.ready()) {
        state.SkipWithError("Panemo's content is not built or the contacts were not written");
        return false;
    }
    return true;
}

void open_first_frame(benchmark::State& state) {
    ContactsScreen screen;
    if (!ready(state, screen)) {
        return;
    }
    double steps[3] = {};
    const double cpu_before = ProcessUsage::of(getpid()).cpu_seconds;
    for (auto _ : state) {
        Clock::time_point lap = Clock::now();
        screen.store().fill_contacts();
        steps[0] += ms_since(lap);
        screen.form().show();
        steps[1] += ms_since(lap);
        screen.frame();
        steps[2] += ms_since(lap);
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (screen.list().count() != kContacts || screen.list().rows().empty()) {
            state.SkipWithError("the list did not show the contacts");
        }
        screen.close();
        state.ResumeTiming();
    }
    const char* names[] = {"fill", "show", "frame"};
    for (int i = 0; i < 3; ++i) {
        state.counters[names[i]] = steps[i] / static_cast<double>(state.iterations());
    }
    state.counters["cpu"] = 1000 * (ProcessUsage::of(getpid()).cpu_seconds - cpu_before) /
                            static_cast<double>(state.iterations());
}
BENCHMARK(open_first_frame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Runs before the other flings: the glyphs they draw stay rendered.
void fling_first_pass(benchmark::State& state) {
    ContactsScreen screen;
    if (!ready(state, screen)) {
        return;
    }
    size_t allocations = 0;
    int frames = 0;
    double second_frame = 0.0;
    for (auto _ : state) {
        screen.form().show();
        screen.frame();
        Clock::time_point lap = Clock::now();
        screen.frame();
        second_frame = ms_since(lap);
        VList& list = screen.list();
        while (list.row_after() < list.count() && frames < 100000) {
            if (std::abs(list.velocity()) < kReflingSpeed) {
                screen.flick(-1);
            }
            const AllocationCounter counter;
            screen.frame();
            allocations += counter.count();
            ++frames;
        }
        screen.close();
    }
    state.counters["first_pass_allocs"] = static_cast<double>(allocations);
    state.counters["first_pass_frames"] = frames;
    state.counters["second_frame"] = second_frame;
}
BENCHMARK(fling_first_pass)->Unit(benchmark::kMillisecond)->Iterations(1);

void fling(benchmark::State& state, bool fresh_rows) {
    ContactsScreen screen;
    if (!ready(state, screen)) {
        return;
    }
    screen.form().show();
    FreshRows fresh(screen.form());
    if (fresh_rows) {
        fresh.serve(screen.list());
    }
    for (int i = 0; i < 40; ++i) {
        screen.frame();
    }
    VList& list = screen.list();
    measure_fling_frames(
        state, list, -1, [&](int direction) { screen.flick(direction); }, [&] { screen.frame(); });
}
void fling_frame(benchmark::State& state) {
    fling(state, false);
}
void fling_frame_fresh_rows(benchmark::State& state) {
    fling(state, true);
}
BENCHMARK(fling_frame)->Unit(benchmark::kMillisecond)->Iterations(4000);
BENCHMARK(fling_frame_fresh_rows)->Unit(benchmark::kMillisecond)->Iterations(4000);

void frame_allocs(benchmark::State& state) {
    ContactsScreen screen;
    if (!ready(state, screen)) {
        return;
    }
    screen.form().show();
    FrameAllocationProbe probe(screen.app(), screen.surface());
    measure_frame_allocations(state, probe, [&] {
        return Point{screen.list().x + screen.list().width / 2,
                     screen.list().y + screen.list().height / 2};
    });
}
BENCHMARK(frame_allocs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_goal("contacts list open to first frame", "open_first_frame/iterations:10",
                            100.0);
        const std::string fling = "fling_frame/iterations:4000";
        const std::string fresh = "fling_frame_fresh_rows/iterations:4000";
        reporter.print_goal("contacts list fling frame", fling, 2.0);
        reporter.print_ratio("fling frame", fling, fresh, "rows made afresh");
        // Judged whether or not any frame kept its rows.
        reporter.print_counter_goal("allocs, fling, rows kept", fling, "still_allocs", 0);
        reporter.print_counter_goal("allocs per fling frame", fling, "frame_allocs", 0);
        reporter.print_counter_goal("allocs per row made, fling", fling, "allocs_per_row", 0);
        const std::string first = "fling_first_pass/iterations:1";
        reporter.print_counter_goal("allocs, first pass to the last contact", first,
                                    "first_pass_allocs", 0);
        std::printf("info  first pass: %g frames; the frame after the first %.2f ms\n",
                    reporter.counter(first, "first_pass_frames"),
                    reporter.counter(first, "second_frame"));
        std::printf("info  allocs of rows made afresh: per fling frame %.1f, per row %.1f\n",
                    reporter.counter(fresh, "frame_allocs"),
                    reporter.counter(fresh, "allocs_per_row"));
        std::printf(
            "info  row frames %g of %g\n", reporter.counter(fling, "row_frames"),
            reporter.counter(fling, "row_frames") + reporter.counter(fling, "still_frames"));
        const std::string probe = "frame_allocs/iterations:3";
        for (const char* kind : {"settling", "resting", "press", "drag"}) {
            reporter.print_counter_goal((std::string("allocs, probe, ") + kind).c_str(), probe,
                                        kind, 0);
        }
        const std::string open = "open_first_frame/iterations:10";
        std::printf(
            "info  open to first frame: cpu %.1f ms a run; fill %.1f, show %.1f, "
            "frame %.1f ms\n",
            reporter.counter(open, "cpu"), reporter.counter(open, "fill"),
            reporter.counter(open, "show"), reporter.counter(open, "frame"));
    });
}
