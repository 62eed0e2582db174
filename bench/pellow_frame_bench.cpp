// Pellow's conversation screen (FormChat) on a 480 x 640 headless screen with
// the program's built default skin and English texts, showing a
// conversation of 10,000 messages (received and sent, with smileys, web
// addresses and numbers, about 70 a day so that days change) from a store
// started with a valid cache, as the program starts:
//
//   fling_frame      one frame (tick and paint) while the list flings through
//                    the conversation, flicked again whenever it slows down,
//                    up to its first message and back down to its last. The
//                    frames that bring rows in bind the rows that left to
//                    them (their messages read from the store on the way).
//                    Goal: at most 2 ms.
//   fling_frame_fresh_rows  the same with every row that comes in made from
//                    the skin and every row that leaves destroyed, as the
//                    list did before it kept its rows: the reference.
//   fling_frame_again  the same once the list was flung through the whole
//                    conversation and back: every glyph drawn, every row as
//                    large as its longest message needed.
//   frame_allocs     the frame allocation probe's frames (settling, rest, a
//                    press held on a row, a drag with fling) over the open
//                    conversation, as frame_alloc_bench runs Magniva's.
//
// Counted allocations per frame: "frame_allocs" over all fling frames (goal:
// none once flung through), "still_allocs" over those whose rows stayed the
// rows that exist
// ("still_frames" of them; a fast fling brings rows in nearly every frame),
// "row_allocs" over those that made or dropped rows ("allocs_per_row" for
// each row brought in), and the probe's "allocs_per_frame", with the
// allocations of one row apart: "row_build" (made from the skin) and
// "row_bind" (bound to a message). Goal for every kind of frame: none.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/FlingFrames.h"
#include "bench/support/FreshRows.h"
#include "bench/support/PellowPhone.h"
#include "bench/support/ProbeCounters.h"
#include "bench/support/ProgramSetting.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/input/InputEvents.h"
#include "framework/foundation/program/ProgramProfile.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "sms/app/AppController.h"
#include "sms/app/MainScreen.h"
#include "sms/conversations/FormChat.h"
#include "sms/conversations/SMSItem.h"
#include "sms/recipients/ContactRecord.h"
#include "sms/store/ChatStore.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FrameAllocations.h"

using namespace pellow;

namespace {

constexpr int kMessages = 10'000;
// One message every 20 minutes: 72 a day.
constexpr int kStepSeconds = 1200;
constexpr int kFrameMs = 50;

// The conversation screen asks nothing of a list here.
class NoMainScreen : public MainScreen {
public:
    void show_contacts(bool) override {}
    void show_templates(int) override {}
    void choose_contact(const ContactRecord&) override {}
    void open_chat(const ContactRecord&) override {}
    void refresh_chat() override {}
    void load_chat_entry() override {}
};

// How the conversation's rows come.
enum class Rows { kept, fresh };

// The phone, the program's screen stack and the open conversation.
class ChatScreen {
public:
    explicit ChatScreen(Rows rows = Rows::kept) {
        app_.set_windowed(false);
        app_.set_fullscreen(get_screen_info().orientation);
        const WString folder = PellowPhone::kFolder;
        if (!phone_.installed() || !phone_.fill(kMessages, 1, kStepSeconds) ||
            !properties_.load(folder + u"English.lng") ||
            !properties_.load_skin(folder + u"skins\\bin\\default.skin", get_screen_info())) {
            return;
        }
        // The first start writes the cache; the measured store starts from it.
        ChatStore().update_chats(false);
        store_ = std::make_unique<ChatStore>();
        store_->refresh_at_start();
        if (store_->chats().size() != 1) {
            return;
        }
        Chat& chat = *store_->chats()[0];
        store_->find_or_add(ContactRecord::from_chat(chat));
        store_->set_current_key(chat.key);
        form_ = std::make_unique<FormChat>(properties_, *store_, main_);
        form_->set_chat(&chat);
        if (rows == Rows::fresh) {
            fresh_rows_ = std::make_unique<FreshRows>(*form_);
            fresh_rows_->serve(list());
        }
        app_.add_modal_form(form_.get(), false, false);
        for (int i = 0; i < 40; ++i) {
            frame();
        }
    }
    ~ChatScreen() {
        form_.reset();
        store_.reset();
    }

    bool ready() const { return form_ != nullptr; }
    Application& app() { return app_; }
    RenderSurface& screen() { return screen_; }
    VList& list() { return form_->list(); }
    Properties& properties() { return properties_; }
    ChatStore& store() { return *store_; }
    Point list_point() { return {list().x + list().width / 2, list().y + list().height / 2}; }

    void frame() {
        app_.tick(kFrameMs / 1000.0);
        app_.paint(screen_);
        time_ms_ += kFrameMs;
    }

    // A quick flick: the finger travels 240 pixels in 40 ms and lets go.
    // Downwards (direction 1) the list moves toward the first message.
    void flick(int direction) {
        Point at = list_point();
        at.y -= direction * 120;
        app_.on_pointer_button(PointerEvent{at.x, at.y, time_ms_, 0, true, false});
        for (int i = 0; i < 4; ++i) {
            time_ms_ += 10;
            at.y += direction * 60;
            app_.on_pointer_move(PointerEvent{at.x, at.y, time_ms_, 0, false, false});
        }
        app_.on_pointer_button(PointerEvent{at.x, at.y, time_ms_, 0, false, false});
    }

private:
    ProgramSetting setting_{AppController::profile()};
    PellowPhone phone_{OSTREL_PELLOW_DIR};
    Application app_{u"Pellow"};
    BuiltinKinds kinds_;
    Properties properties_;
    NoMainScreen main_;
    RenderSurface screen_{Size{480, 640}};
    std::unique_ptr<ChatStore> store_;
    std::unique_ptr<FormChat> form_;
    std::unique_ptr<FreshRows> fresh_rows_;
    int time_ms_{0};
};

void fling(benchmark::State& state, Rows rows) {
    ChatScreen chat(rows);
    if (!chat.ready()) {
        state.SkipWithError("the conversation screen did not open");
        return;
    }
    VList& list = chat.list();
    measure_fling_frames(
        state, list, 1, [&](int direction) { chat.flick(direction); }, [&] { chat.frame(); });
}

void fling_frame(benchmark::State& state) {
    fling(state, Rows::kept);
}
void fling_frame_again(benchmark::State& state) {
    ChatScreen chat;
    if (!chat.ready()) {
        state.SkipWithError("the conversation screen did not open");
        return;
    }
    // Up to the first message and back down to the last, untimed.
    VList& list = chat.list();
    for (const int direction : {1, -1}) {
        for (int frames = 0; frames < 200'000; ++frames) {
            const bool slow = std::abs(list.velocity()) < kReflingSpeed;
            const bool at_end =
                direction > 0 ? list.row_above() == -1 : list.row_after() == list.count();
            if (slow && at_end) {
                break;
            }
            if (slow) {
                chat.flick(direction);
            }
            chat.frame();
        }
    }
    measure_fling_frames(
        state, list, 1, [&](int direction) { chat.flick(direction); }, [&] { chat.frame(); });
}
void fling_frame_fresh_rows(benchmark::State& state) {
    fling(state, Rows::fresh);
}
// One run of a fixed number of frames: the screen is built once, and the
// frames pass from the last message to the first and some way back.
BENCHMARK(fling_frame)->Unit(benchmark::kMillisecond)->Iterations(8000);
BENCHMARK(fling_frame_fresh_rows)->Unit(benchmark::kMillisecond)->Iterations(8000);
BENCHMARK(fling_frame_again)->Unit(benchmark::kMillisecond)->Iterations(8000);

void frame_allocs(benchmark::State& state) {
    ChatScreen chat;
    if (!chat.ready()) {
        state.SkipWithError("the conversation screen did not open");
        return;
    }
    FrameAllocationProbe probe(chat.app(), chat.screen());
    measure_frame_allocations(state, probe, [&] { return chat.list_point(); });
    // A row of the conversation apart from the list: made from the skin,
    // then bound to a message that is loaded already.
    Chat& shown = *chat.store().chats()[0];
    const AllocationCounter building;
    SMSItem row(chat.properties(), chat.store(), shown);
    state.counters["row_build"] = static_cast<double>(building.count());
    const AllocationCounter binding;
    row.bind(&chat.list(), kMessages - 2, false);
    state.counters["row_bind"] = static_cast<double>(binding.count());
}
BENCHMARK(frame_allocs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const std::string fling = "fling_frame/iterations:8000";
        const std::string fresh = "fling_frame_fresh_rows/iterations:8000";
        const std::string again = "fling_frame_again/iterations:8000";
        reporter.print_goal("fling frame", fling, 2.0);
        reporter.print_ratio("fling frame", fling, fresh, "rows made afresh");
        // Judged over every frame, those that bring rows in too.
        reporter.print_counter_goal("allocs per fling frame, again", again, "frame_allocs", 0);
        const std::string probe = "frame_allocs/iterations:3";
        for (const char* kind : {"settling", "resting", "press", "drag"}) {
            reporter.print_counter_goal((std::string("allocs, probe, ") + kind).c_str(), probe,
                                        kind, 0);
        }
        std::printf(
            "info  allocs per fling frame %10.2f (first time through), rows made afresh %.1f\n",
            reporter.counter(fling, "frame_allocs"), reporter.counter(fresh, "frame_allocs"));
        std::printf("info  allocs per row brought in %8.1f, rows made afresh %.1f\n",
                    reporter.counter(fling, "allocs_per_row"),
                    reporter.counter(fresh, "allocs_per_row"));
    });
}
