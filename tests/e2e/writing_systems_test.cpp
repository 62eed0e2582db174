// Messages and contact names in the world's scripts end to end: a message
// arrives from a contact while the home screen is in front, its alert lies
// over the home screen, View opens the conversation and Back shows the list,
// headless and in real windows, upright and turned. The home screen's
// contact card and contacts list show the contact's name.
//
// Each message is shown beside a twin: as many UTF-16 units from the same
// number at the same time, its contact renamed to a name of as many units.
// Drawn from a face without those characters, a text and its twin are rows
// of the same boxes, and an Arabic word left unjoined is its letters'
// isolated forms; so where the twin is another text, or those isolated
// forms, the frames must differ. Where the twin is the same line written in
// the order it reads, held left to right by an override, the frames must be
// the same: the line is laid out right to left.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "framework/foundation/fonts/FallbackList.h"
#include "framework/foundation/fonts/FontDesc.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "framework/platform/text/Unicode.h"
#include "tests/e2e/PanemoDevice.h"
#include "tests/support/XvfbScreen.h"

namespace writing_e2e {

namespace {

using namespace panemo_e2e;

// The sender's number; its contact bears the name.
constexpr const char* kNumber = "+6581234567";
// Later than any message the device starts with: the conversation is the
// list's first row. The same for a text and its twin, so that the times
// shown are alike.
constexpr const char* kTime = "2031-05-06T07:08:09Z";
// The conversation's Back button, upright and turned.
constexpr const char* kTapBack = "tap 50 36\n";
// The conversation's header (the name above, "mobile" below it), the list's
// first row's name and its text, as rows of the screen (top, bottom); the
// same upright and turned.
constexpr int kChatHeader[2] = {0, 70};
constexpr int kFirstRowName[2] = {85, 130};
constexpr int kFirstRowText[2] = {130, 180};
// Fewer differing pixels than this in a band are taken as no difference.
constexpr int kInk = 20;

// A contact's name and what it writes.
struct Message {
    const char* last;
    const char* first;
    const char* text;
};

struct Writing {
    const char* name;
    // A character of the script: a machine without a face for it cannot
    // show the case.
    char32_t sample;
    Message message;
    Message twin;
    // Whether the twin must read as the message does (the same pixels) or
    // differently.
    bool alike;
};

// Pellow shows "last first": "כהן דוד", which reads right to left.
const Writing kHebrewRightToLeft{"HebrewRightToLeft",
                                 U'\u05E9',
                                 {"כהן", "דוד", "שלום עולם"},
                                 {"\u202Dדוד", "ןהכ\u202C", "\u202Dםלוע םולש\u202C"},
                                 true};

// Every script of the cases below in one message, beside a twin that
// differs in each.
const Writing kAllScripts{
    "AllScripts",
    U'\u3042',
    {"山田", "כהן", "日本 中文 한국 שלום مرحبا नमस्ते สวัสดี \U0001F600 \u2713"},
    {"田中", "לוי",
     "今日 汉字 서울 עולם \uFEE1\uFEAD\uFEA1\uFE8F\uFE8D प्यारे ขอบคุณ \U0001F642 \u2714"},
    false};

const Writing kWritings[] = {
    {"Japanese",
     U'\u3042',
     {"山田", "太郎", "こんにちは、元気ですか"},
     {"田中", "花子", "おはよう、今日は晴れだ"},
     false},
    {"Chinese",
     U'\u4F60',
     {"王", "小明", "你好，今天天气很好"},
     {"李", "大伟", "我们明天一起去吃饭"},
     false},
    {"Korean",
     U'\uD55C',
     {"김", "민수", "안녕하세요 반갑습니다"},
     {"박", "지영", "고맙습니다 내일만나요"},
     false},
    {"Hebrew", U'\u05E9', {"כהן", "דוד", "שלום עולם"}, {"לוי", "משה", "עולם שלום"}, false},
    kHebrewRightToLeft,
    // The twin is the same letters in their isolated forms, which the face
    // draws alike when it does not join them.
    {"Arabic",
     U'\u0628',
     {"علي", "أحمد", "مرحبا بك"},
     {"\uFEC9\uFEDD\uFEF1", "\uFE83\uFEA1\uFEE1\uFEA9",
      "\uFEE1\uFEAD\uFEA1\uFE8F\uFE8D \uFE8F\uFED9"},
     false},
    {"Devanagari", U'\u0928', {"शर्मा", "राम", "नमस्ते दोस्त"}, {"वर्मा", "रवि", "प्यारे मित्र"}, false},
    {"Thai", U'\u0E2A', {"ใจดี", "สมชาย", "สวัสดีครับ"}, {"ดีใจ", "สมศรี", "ขอบคุณครับ"}, false},
    {"Emoji",
     U'\U0001F600',
     {"Anna", "\U0001F338", "Party \U0001F600\U0001F44D\U0001F389 \u2713"},
     {"Anna", "\U0001F33B", "Party \U0001F642\U0001F44C\U0001F388 \u2714"},
     false},
};

void PrintTo(const Writing& writing, std::ostream* out) {
    *out << writing.name;
}

struct Screen {
    const char* name;
    bool window;
    int degrees;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

const Screen kHeadless{"Headless", false, 0};
const Screen kHeadlessTurned{"HeadlessTurned", false, 90};
const Screen kWindow{"Window", true, 0};
const Screen kWindowTurned{"WindowTurned", true, 90};

// Every script alone headless, upright and turned. A real window shows what
// the program draws whatever the script: there all of them in one message,
// and the line that reads right to left.
std::vector<std::tuple<Writing, Screen>> cases() {
    std::vector<std::tuple<Writing, Screen>> all;
    for (const Writing& writing : kWritings) {
        for (const Screen& screen : {kHeadless, kHeadlessTurned}) {
            all.emplace_back(writing, screen);
        }
    }
    for (const Writing& writing : {kAllScripts, kHebrewRightToLeft}) {
        for (const Screen& screen : {kWindow, kWindowTurned}) {
            all.emplace_back(writing, screen);
        }
    }
    return all;
}

// What Pellow showed of one message: its alert over the home screen, the
// conversation View opened and the list Back went to.
struct Shown {
    std::unique_ptr<platform::Surface> alert;
    std::unique_ptr<platform::Surface> chat;
    std::unique_ptr<platform::Surface> list;
};

// The pixels that differ between two frames in the rows from top to bottom.
int differing_rows(const platform::Surface& a, const platform::Surface& b, const int rows[2]) {
    const int box[4] = {0, rows[0], a.width, rows[1]};
    return differing_pixels(a, b, box);
}

// A device whose one contact is named in a script, on a screen upright or
// turned.
class WritingDevice : public PanemoDevice,
                      public testing::WithParamInterface<std::tuple<Writing, Screen>> {
protected:
    const Writing& writing() const { return std::get<0>(GetParam()); }
    const Screen& screen() const { return std::get<1>(GetParam()); }

    // Adds the contact with the message's name, or renames it so.
    void name_contact(const Message& message) {
        if (contact_.empty()) {
            const auto added = tool({"contact", "add", "--last", message.last, "--first",
                                     message.first, "--mobile", kNumber});
            EXPECT_EQ(added.status, 0) << added.out;
            contact_ = added.out.substr(0, added.out.find('\n'));
            return;
        }
        EXPECT_EQ(tool({"contact", "change", contact_, "LastName=" + std::string(message.last),
                        "FirstName=" + std::string(message.first)})
                      .status,
                  0);
    }

    std::string contact_;
};

class WritingSystems : public WritingDevice {
protected:
    // The environment of a program on the real window's screen, or headless,
    // playing a script kept in a file of that name.
    std::vector<std::string> playing(const std::string& name, const std::string& script) const {
        std::vector<std::string> extra = scripted(script, name);
        if (x_) {
            for (std::string& variable : extra) {
                if (variable.starts_with("OSTREL_DISPLAY=")) {
                    variable = "OSTREL_DISPLAY=sdl";
                }
            }
            extra.push_back(x_->env());
        }
        return extra;
    }

    // A message from the contact, as written, arrives; the Pellow its
    // notification starts shows the alert, opens the conversation and goes
    // back to the list, held at each for the test to see. The message is
    // deleted again, so that its twin arrives on a phone as it was.
    Shown show(const Message& message, const std::string& step) {
        name_contact(message);
        const auto received =
            tool({"sms", "receive", "--from", kNumber, "--time", kTime, "--text", message.text},
                 playing("pellow" + step + ".txt",
                         "wait 1000\n" + pause("alert" + step) + "key Enter\nwait 3000\n" +
                             pause("chat" + step) + kTapBack + "wait 800\n" + pause("list" + step) +
                             "quit\n"));
        EXPECT_EQ(received.status, 0) << received.out;
        Shown shown;
        shown.alert = seen("alert" + step);
        shown.chat = seen("chat" + step);
        shown.list = seen("list" + step);
        EXPECT_TRUE(eventually([] { return !window_of(u"HideraClass_Pellow"); }))
            << "Pellow ends with its script";
        const std::string id = received.out.substr(0, received.out.find('\n'));
        EXPECT_EQ(tool({"sms", "delete", id}).status, 0);
        return shown;
    }

    // A step of the script where Pellow stands still until the test has
    // seen its frame: in a real window the script plays on the clock.
    std::string pause(const std::string& name) const { return hold(name) + hold(name + "_seen"); }

    // The frame Pellow holds at a step; in a real window, once the window
    // shows it. Pellow goes on after that.
    std::unique_ptr<platform::Surface> seen(const std::string& name) {
        auto frame = frame_at(name);
        if (!frame) {
            ADD_FAILURE() << "Pellow never reached " << name;
            return nullptr;
        }
        EXPECT_EQ(frame->width, screen().degrees ? 640 : 480) << name;
        if (x_) {
            EXPECT_TRUE(eventually([&] {
                const auto shown = x_->window_pixels("Pellow");
                return shown && same_pixels(*shown, *frame);
            })) << name
                << " in its window";
        }
        EXPECT_TRUE(frame_at(name + "_seen"));
        return frame;
    }

    std::unique_ptr<XvfbScreen> x_;
};

// Whether an installed face has the character: the skin's face itself, or
// one it falls back on.
bool installed_face_has(char32_t code_point) {
    return foundation::FallbackList(foundation::FontDesc(u"Tahoma", 10, 1)).find(code_point) >= 0;
}

// Where Panemo's screens are tapped, upright and turned: the plus icon, the
// plus menu's "Add icon" row and that level's Contacts row; the last letter
// of the contacts list's ruler; the first page's second cell and the
// contact card's Back button.
struct ContactTaps {
    const char* open_list;
    const char* last_letter;
    const char* second_cell;
    const char* card_back;
};

const ContactTaps kUprightTaps{"tap 60 65\nwait 1000\ntap 240 331\nwait 1000\ntap 240 319\n",
                               "tap 452 525\n", "tap 180 65\n", "tap 240 431\n"};
const ContactTaps kTurnedTaps{"tap 60 65\nwait 1000\ntap 320 251\nwait 1000\ntap 320 239\n",
                              "tap 613 355\n", "tap 192 65\n", "tap 320 352\n"};

// Every script whose twin reads differently, upright and turned.
std::vector<std::tuple<Writing, Screen>> contact_cases() {
    std::vector<std::tuple<Writing, Screen>> all;
    for (const Writing& writing : kWritings) {
        for (const Screen& screen : {kHeadless, kHeadlessTurned}) {
            if (!writing.alike) {
                all.emplace_back(writing, screen);
            }
        }
    }
    return all;
}

// Panemo's contact card and contacts list, the contact on the home screen's
// first page as its only contact.
class WritingSystemsInContacts : public WritingDevice {
protected:
    struct Shown {
        std::unique_ptr<platform::Surface> card;
        std::unique_ptr<platform::Surface> list;
    };

    // With the contact named as the message's sender: its icon opens the
    // card, Back closes it, the plus menu opens the contacts list and the
    // ruler's last letter scrolls to the contact's row, the last one.
    Shown show(const Message& message, const std::string& step) {
        name_contact(message);
        foundation::MemoryWriter page;
        foundation::write_int(page, 3, 4);
        for (const char16_t* kind : {u"plus", u"contact", u"task"}) {
            foundation::write_int(page, 0, 4);
            foundation::write_string(page, kind);
            foundation::write_string(page, WStringView(kind) == u"contact"
                                               ? platform::utf8_to_utf16(contact_)
                                               : WString());
        }
        device.write_file(kPageFile, std::string(page.bytes.begin(), page.bytes.end()));
        const ContactTaps& taps = screen().degrees ? kTurnedTaps : kUprightTaps;
        const auto run = run_subprocess(
            {OSTREL_PANEMO, "run"},
            scripted("wait 2000\n" + std::string(taps.second_cell) + "wait 1500\n" +
                         shot("card" + step + ".bmp") + taps.card_back + "wait 800\n" +
                         taps.open_list + "wait 1500\n" + taps.last_letter + "wait 800\n" +
                         shot("list" + step + ".bmp") + "quit\n",
                     "panemo" + step + ".txt"),
            60000, true);
        EXPECT_EQ(run.status, 0) << run.out;
        return {frame("card" + step + ".bmp"), frame("list" + step + ".bmp")};
    }
};

}  // namespace

TEST_P(WritingSystems, TheAlertTheConversationAndTheListReadAsWritten) {
    if (!installed_face_has(writing().sample)) {
        GTEST_SKIP() << "no installed face has U+" << std::hex << int(writing().sample);
    }
    if (screen().window) {
        x_ = std::make_unique<XvfbScreen>();
        if (!x_->running()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
    }
    // Whatever happens, no Pellow outlives the test.
    PellowGuard pellow;
    ASSERT_EQ(tool({"state", "set", "orientation", std::to_string(screen().degrees)}).status, 0);
    // Pellow has run once: its notification is registered.
    ASSERT_EQ(run_subprocess({OSTREL_PELLOW}, scripted("wait 1500\n", "first.txt"), 60000).status,
              0);
    // The home screen in front, held still so that its frame stays.
    Subprocess panemo({OSTREL_PANEMO, "run"},
                      playing("panemo.txt", "wait 2000\n" + hold("home") + hold("home_end")), true);
    ASSERT_TRUE(frame_at("home")) << panemo.output();

    const Shown message = show(writing().message, "0");
    const Shown twin = show(writing().twin, "1");
    ASSERT_TRUE(message.alert && message.chat && message.list && twin.alert && twin.chat &&
                twin.list);
    if (writing().alike) {
        EXPECT_TRUE(same_pixels(*message.alert, *twin.alert)) << "the alert";
        EXPECT_TRUE(same_pixels(*message.chat, *twin.chat)) << "the conversation";
        EXPECT_TRUE(same_pixels(*message.list, *twin.list)) << "the list";
    } else {
        const int whole[2] = {0, message.alert->height};
        EXPECT_GT(differing_rows(*message.alert, *twin.alert, whole), kInk) << "the alert";
        EXPECT_GT(differing_rows(*message.chat, *twin.chat, kChatHeader), kInk)
            << "the conversation's name";
        const int below_header[2] = {kChatHeader[1], message.chat->height};
        EXPECT_GT(differing_rows(*message.chat, *twin.chat, below_header), kInk)
            << "the conversation's message";
        EXPECT_GT(differing_rows(*message.list, *twin.list, kFirstRowName), kInk)
            << "the list's name";
        EXPECT_GT(differing_rows(*message.list, *twin.list, kFirstRowText), kInk)
            << "the list's text";
    }
    ASSERT_TRUE(frame_at("home_end"));
    EXPECT_EQ(panemo.wait(30000), 0) << panemo.output();
}

INSTANTIATE_TEST_SUITE_P(EachScript, WritingSystems, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<WritingSystems::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Names in every script read as written on the contact card and in the
// contacts list, whose ruler has the name's first character.
TEST_P(WritingSystemsInContacts, TheCardAndTheListReadAsWritten) {
    if (!installed_face_has(writing().sample)) {
        GTEST_SKIP() << "no installed face has U+" << std::hex << int(writing().sample);
    }
    ASSERT_EQ(tool({"state", "set", "orientation", std::to_string(screen().degrees)}).status, 0);
    const Shown name = show(writing().message, "0");
    const Shown twin = show(writing().twin, "1");
    ASSERT_TRUE(name.card && name.list && twin.card && twin.list);
    EXPECT_EQ(name.card->width, screen().degrees ? 640 : 480);
    const int whole[2] = {0, name.card->height};
    EXPECT_GT(differing_rows(*name.card, *twin.card, whole), kInk) << "the card";
    EXPECT_GT(differing_rows(*name.list, *twin.list, whole), kInk) << "the list";
}

INSTANTIATE_TEST_SUITE_P(EachScript, WritingSystemsInContacts, testing::ValuesIn(contact_cases()),
                         [](const testing::TestParamInfo<WritingSystems::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace writing_e2e
