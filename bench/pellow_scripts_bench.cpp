// Pellow's screens in Japanese, Arabic and Hebrew against the same screens in
// Latin, on a 480 x 640 headless screen with the program's built default
// skin and English texts. Every script's phone holds the same messages in
// the same shape (see PellowTexts), its parties contacts named in the script:
// the screens differ by their script alone.
//
//   list_paint/<script>  the conversation list (FormMain) over 300
//                    conversations, once its frames settled: one paint of
//                    the whole screen, every row's name and newest message
//                    drawn.
//   list_fling/<script>  one frame (tick and paint) while the list flings
//                    through the conversations and back, flicked again
//                    whenever it slows down: the rows that come in bound to
//                    their conversations, their texts laid out anew.
//   chat_paint/<script>  the conversation screen (FormChat) over 10,000
//                    messages, its rows prepared: one paint of the whole
//                    screen.
//   chat_fling/<script>  one frame while the conversation flings, as
//                    pellow_frame_bench's fling_frame does in Latin.
//
// Goal: each screen in another script draws within 2x of the same screen in
// Latin. Printed beside, to show that the screens compare: how wide each
// script's messages are in the messages' font against Latin's, and how many
// rows each screen's list holds.
//
// On a busy machine, run it with --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true: the goals are then judged on
// the medians of the repetitions, and the ratios of the fastest repetitions
// are printed beside them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/FlingFrames.h"
#include "bench/support/FrameDriver.h"
#include "bench/support/PellowChatScreen.h"
#include "bench/support/PellowPhone.h"
#include "bench/support/PellowTexts.h"
#include "bench/support/ProgramSetting.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "sms/app/AppController.h"
#include "sms/conversations/FormMain.h"
#include "sms/store/ChatStore.h"

using namespace pellow;

namespace {

constexpr int kParties = 300;
// Four messages a conversation, one every 20 minutes.
constexpr int kListMessages = 4 * kParties;
constexpr int kStepSeconds = 1200;
constexpr int kFlingFrames = 3000;

const PellowTexts* const kScripts[] = {&kLatinTexts, &kJapaneseTexts, &kArabicTexts, &kHebrewTexts};

// The phone, the program's screen stack and the conversation list on it,
// its frames settled.
class ListScreen {
public:
    explicit ListScreen(const PellowTexts& texts) {
        app_.set_windowed(false);
        app_.set_fullscreen(get_screen_info().orientation);
        const WString folder = PellowPhone::kFolder;
        if (!phone_.installed() || !phone_.fill(kListMessages, kParties, kStepSeconds, texts) ||
            !phone_.add_contacts(kParties, texts) || !properties_.load(folder + u"English.lng") ||
            !properties_.load_skin(folder + u"skins\\bin\\default.skin", get_screen_info())) {
            return;
        }
        // The first start writes the cache; the measured store starts from it.
        ChatStore().update_chats(false);
        store_.emplace();
        store_->refresh_at_start();
        if (store_->chats().size() != kParties) {
            return;
        }
        form_ = std::make_unique<FormMain>(properties_, *store_);
        app_.add_modal_form(form_.get(), false, false);
        for (int i = 0; i < 40; ++i) {
            frame();
        }
    }

    bool ready() const { return form_ && form_->list(); }
    Application& app() { return app_; }
    RenderSurface& screen() { return screen_; }
    VList& list() { return *form_->list(); }
    void frame() { frames_.frame(); }
    // Downwards (direction 1) the list moves toward its first row.
    void flick(int direction) {
        frames_.flick({list().x + list().width / 2, list().y + list().height / 2}, direction);
    }

private:
    ProgramSetting setting_{AppController::profile()};
    PellowPhone phone_{OSTREL_PELLOW_DIR};
    Application app_{u"Pellow"};
    BuiltinKinds kinds_;
    Properties properties_;
    RenderSurface screen_{Size{480, 640}};
    FrameDriver frames_{app_, screen_};
    std::optional<ChatStore> store_;
    // Removes itself from the screen stack when it goes, before the store.
    std::unique_ptr<FormMain> form_;
};

// The conversation screen with the texts' messages and its party named.
class ChatOfScript : public ChatScreen {
public:
    explicit ChatOfScript(const PellowTexts& texts) : ChatScreen(Rows::kept, true, texts, true) {}
};

// How many pixels the texts' messages take on one line in the font of the
// conversation's messages.
double messages_width(const PellowTexts& texts) {
    const Font font = get_font(FontDesc(u"Tahoma", 10, 1));
    double width = 0;
    for (const WString& message : texts.messages) {
        width += font.measure(message, -1, nullptr).width;
    }
    return width;
}

template <typename Screen>
void paint(benchmark::State& state, const PellowTexts* texts) {
    Screen screen(*texts);
    if (!screen.ready()) {
        state.SkipWithError("the screen did not open");
        return;
    }
    for (auto _ : state) {
        screen.app().paint(screen.screen());
    }
    state.counters["rows"] = static_cast<double>(screen.list().rows().size());
    state.counters["text_px"] = messages_width(*texts);
}

// The conversation list starts at its top (direction -1), the conversation
// at its end (1).
template <typename Screen, int direction>
void fling(benchmark::State& state, const PellowTexts* texts) {
    Screen screen(*texts);
    if (!screen.ready()) {
        state.SkipWithError("the screen did not open");
        return;
    }
    measure_fling_frames(
        state, screen.list(), direction, [&](int towards) { screen.flick(towards); },
        [&] { screen.frame(); });
}

std::string run_name(const char* kind, const PellowTexts& texts) {
    const std::string name = std::string(kind) + "/" + texts.name;
    const bool fling = name.find("fling") != std::string::npos;
    return fling ? name + "/iterations:" + std::to_string(kFlingFrames) : name;
}

// With repetitions, the fastest of them is kept beside the median: other
// work on a busy machine only ever adds time.
double fastest(const std::vector<double>& times) {
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

template <typename... Arguments>
benchmark::internal::Benchmark* add(const char* kind, const PellowTexts* texts,
                                    Arguments... arguments) {
    const std::string name = std::string(kind) + "/" + texts->name;
    return benchmark::RegisterBenchmark(name.c_str(), arguments..., texts)
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", fastest);
}

const bool registered = [] {
    for (const PellowTexts* texts : kScripts) {
        add("list_paint", texts, paint<ListScreen>);
        add("list_fling", texts, fling<ListScreen, -1>)->Iterations(kFlingFrames);
        add("chat_paint", texts, paint<ChatOfScript>);
        add("chat_fling", texts, fling<ChatOfScript, 1>)->Iterations(kFlingFrames);
    }
    return true;
}();

void print_comparisons(const RatioReporter& reporter) {
    const PellowTexts& latin = kLatinTexts;
    for (const PellowTexts* texts : kScripts) {
        if (texts == &latin) {
            continue;
        }
        for (const char* kind : {"list_paint", "list_fling", "chat_paint", "chat_fling"}) {
            const std::string what = std::string(kind) + " " + texts->name;
            reporter.print_ratio_goal(what.c_str(), run_name(kind, *texts), run_name(kind, latin),
                                      "latin", 2.0);
            reporter.print_ratio((what + ", fastest").c_str(), run_name(kind, *texts) + "_min",
                                 run_name(kind, latin) + "_min", "latin's fastest");
        }
    }
    for (const PellowTexts* texts : kScripts) {
        const double width = reporter.counter(run_name("chat_paint", *texts), "text_px");
        const double latin_width = reporter.counter(run_name("chat_paint", latin), "text_px");
        std::printf(
            "info  %-9s messages %5.2fx latin's width, rows held: list %.0f, chat %.0f,"
            " allocs per fling frame: list %.4f, chat %.4f\n",
            texts->name, latin_width > 0 ? width / latin_width : 0,
            reporter.counter(run_name("list_paint", *texts), "rows"),
            reporter.counter(run_name("chat_paint", *texts), "rows"),
            reporter.counter(run_name("list_fling", *texts), "frame_allocs"),
            reporter.counter(run_name("chat_fling", *texts), "frame_allocs"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, print_comparisons);
}
