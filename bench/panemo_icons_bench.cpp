// The home screen's icon pages with live icons at 480 x 640, in a device
// made by `ostrel-device init` with Panemo's built content installed: the
// pages of the default skin's home screen, three full pages of 15 icons made
// by the icon factory from the real skin (every status kind, the plus and
// task icons, the links of the start menu with Pellow's unread badge, the
// settings, the action icons, a contact).
//
//   swipe_frame   one frame of a page swipe: the finger moves 10 pixels, the
//                 strip follows it, every icon is placed and the screen is
//                 drawn. Goal: at most 2 ms and no allocation a frame
//                 ("allocs_per_frame"; the pointer events are counted apart,
//                 "input_allocs").
//   status_tick   the status tick: a ShellEvent with refresh_status posted
//                 to the item store's listeners, every live icon reading its
//                 state again from one snapshot of the registry. Goal: at
//                 most 0.2 ms, and no allocation once warm
//                 ("allocs_per_tick").

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/PanemoContent.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/ElementKind.h"
#include "shell/app/ShellElementKinds.h"
#include "shell/icons/Icon.h"
#include "shell/icons/IconFactory.h"
#include "shell/pages/MultiIcon.h"
#include "shell/store/ItemStore.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Subprocess.h"

using namespace panemo;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kPages = 3;
constexpr int kPerPage = 15;
constexpr int kFrameMs = 40;
constexpr int kStep = 10;
constexpr int kStrokeFrames = 40;

// A device made by the device tool, Panemo's content where the program
// finds it, and a headless application on a virtual clock.
class PanemoPhone {
public:
    static constexpr const char16_t* kFolder = u"\\Program Files\\Ostrel\\Panemo\\";

    PanemoPhone() {
        setenv("OSTREL_DISPLAY", "headless", 1);
        const SubprocessResult init = run_subprocess(
            {OSTREL_DEVICE_TOOL, "--device", device_.root().string(), "init"}, {}, 60000, true);
        if (init.status != 0) {
            std::fprintf(stderr, "%s", init.out.c_str());
            return;
        }
        platform::Device::current().reload_config();
        installed_ = !install_panemo(device_, OSTREL_PANEMO_DIR).empty();
        platform::set_clock(clock_);
    }
    ~PanemoPhone() { platform::set_clock(nullptr); }

    bool installed() const { return installed_; }

private:
    BenchDevice device_;
    std::shared_ptr<platform::VirtualClock> clock_ = std::make_shared<platform::VirtualClock>(1000);
    bool installed_{false};
};

// The home screen's pages from the default skin, filled with live icons.
class HomePages {
public:
    HomePages() {
        const WString folder = PanemoPhone::kFolder;
        if (!phone_.installed() || !properties_.load(folder + u"English.lng") ||
            !properties_.load_skin(folder + u"skins\\bin\\default.skin", get_screen_info())) {
            return;
        }
        app_ = std::make_unique<Application>(u"Panemo");
        store_ = std::make_unique<ItemStore>();
        store_->scan_programs();
        if (!root_.load_from_skin(properties_, u"FormMain")) {
            return;
        }
        pages_ = dynamic_cast<MultiIcon*>(root_.find_child(u"page"));
        if (!pages_) {
            return;
        }
        // The home screen shows the lock and drag panels only while they are in use.
        for (const char16_t* panel : {u"lockpanel", u"dragpanel"}) {
            if (Node* node = root_.find_child(panel)) {
                node->set_visible(false);
            }
        }
        pages_->set_grid(4, 4, kPerPage);
        fill();
        root_.place(kWidth, kHeight);
        // Every page shown once first: a text lays out its lines when it is
        // first drawn, which a user's first swipe pays once.
        for (int page : {1, 2, 0}) {
            pages_->set_page(page);
            for (int i = 0; i < 50; ++i) {
                frame();
            }
        }
    }

    bool ready() const { return pages_ && placed_ == kPages * kPerPage && pellow_link_; }
    MultiIcon& pages() { return *pages_; }
    ItemStore& store() { return *store_; }

    void frame() {
        root_.tick(kFrameMs / 1000.0);
        root_.draw(screen_);
        time_ms_ += kFrameMs;
    }

    void press(Point at) { root_.on_pointer_button(PointerEvent{at.x, at.y, time_ms_, 0, true}); }
    void move(Point at) { root_.on_pointer_move(PointerEvent{at.x, at.y, time_ms_, 0, false}); }
    void release(Point at) {
        root_.on_pointer_button(PointerEvent{at.x, at.y, time_ms_, 0, false});
    }

private:
    // The items the pages show, as a user's pages would hold them: every
    // status kind first, then the action icons, the start menu's programs
    // (Pellow's with its badge), the settings and a contact.
    std::vector<ShellItem> items() const {
        std::vector<ShellItem> made;
        auto add = [&made](WStringView kind) {
            ShellItem item;
            item.kind = WString(kind);
            made.push_back(item);
        };
        for (WStringView kind : {u"battery", u"memory",          u"phone",      u"sms",
                                 u"email",   u"clock",           u"operator",   u"calendar",
                                 u"profile", u"bluetoothstatus", u"wifi",       u"sscreenrotation",
                                 u"weather", u"tasks",           u"activesync", u"plus",
                                 u"task",    u"devicesleep",     u"bluetooth",  u"peghelp",
                                 u"contacts"}) {
            add(kind);
        }
        for (const auto& [key, item] : store_->programs()) {
            made.push_back(item);
        }
        for (const auto& [key, item] : store_->contacts()) {
            made.push_back(item);
            break;
        }
        for (const auto& [key, item] : store_->settings()) {
            made.push_back(item);
        }
        return made;
    }

    void fill() {
        for (const ShellItem& item : items()) {
            if (placed_ == kPages * kPerPage) {
                return;
            }
            std::unique_ptr<Icon> icon;
            try {
                icon = create_icon(item.kind, properties_, item);
            } catch (...) {
                std::fprintf(stderr, "no icon of kind %s\n",
                             platform::utf16_to_utf8(item.kind).c_str());
            }
            if (icon) {
                pellow_link_ = pellow_link_ || (icon->kind() == u"link" &&
                                                icon->parameter().ends_with(u"Pellow.lnk"));
                pages_->add_icon(placed_ / kPerPage, placed_ % kPerPage, std::move(icon));
                ++placed_;
            }
        }
    }

    PanemoPhone phone_;
    BuiltinKinds kinds_;
    KindRegistration shell_kinds_{shell_element_kinds()};
    Properties properties_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<ItemStore> store_;
    // Goes before the store: the live icons leave its listeners.
    Node root_;
    MultiIcon* pages_{nullptr};
    int placed_{0};
    // The link whose badge counts the unread messages is among them.
    bool pellow_link_{false};
    RenderSurface screen_{Size{kWidth, kHeight}};
    int time_ms_{0};
};

// The finger, swiping to and fro over the middle of the pages.
class Finger {
public:
    explicit Finger(HomePages& screen) : screen_(screen) {}

    void step() {
        if (frames_ == 0) {
            at_ = Point{kWidth / 2 + direction_ * kStep * kStrokeFrames / 2, kHeight / 2};
            screen_.press(at_);
        }
        at_.x -= direction_ * kStep;
        screen_.move(at_);
        if (++frames_ == kStrokeFrames) {
            screen_.release(at_);
            frames_ = 0;
            direction_ = -direction_;
        }
    }

private:
    HomePages& screen_;
    Point at_;
    int frames_{0};
    int direction_{1};
};

void swipe_frame(benchmark::State& state) {
    HomePages screen;
    if (!screen.ready()) {
        state.SkipWithError("the home screen's pages did not fill");
        return;
    }
    Finger finger(screen);
    size_t input_allocations = 0;
    size_t frame_allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        const AllocationCounter input;
        finger.step();
        input_allocations += input.count();
        const AllocationCounter frame;
        screen.frame();
        frame_allocations += frame.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(frame_allocations) / std::max(1, frames);
    state.counters["input_allocs"] = static_cast<double>(input_allocations) / std::max(1, frames);
}
BENCHMARK(swipe_frame)->Unit(benchmark::kMillisecond)->Iterations(2000);

void status_tick(benchmark::State& state) {
    HomePages screen;
    if (!screen.ready()) {
        state.SkipWithError("the home screen's pages did not fill");
        return;
    }
    ShellEvent tick;
    tick.refresh_status = true;
    size_t allocations = 0;
    int ticks = 0;
    for (auto _ : state) {
        const AllocationCounter counter;
        screen.store().post(tick);
        allocations += counter.count();
        ++ticks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / std::max(1, ticks);
}
BENCHMARK(status_tick)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_goal("swipe frame, live icons", "swipe_frame/iterations:2000", 2.0);
        reporter.print_counter_goal("allocs, swipe frame", "swipe_frame/iterations:2000",
                                    "allocs_per_frame", 0);
        reporter.print_goal("status tick", "status_tick/iterations:500", 0.2);
        reporter.print_counter_goal("allocs, status tick", "status_tick/iterations:500",
                                    "allocs_per_tick", 0);
    });
}
