#pragma once

#include <memory>

#include "bench/support/FrameDriver.h"
#include "bench/support/FreshRows.h"
#include "bench/support/PellowPhone.h"
#include "bench/support/PellowTexts.h"
#include "bench/support/ProgramSetting.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "sms/app/AppController.h"
#include "sms/app/MainScreen.h"
#include "sms/conversations/FormChat.h"
#include "sms/recipients/ContactRecord.h"
#include "sms/store/ChatStore.h"

// Pellow's conversation screen (FormChat) on a 480 x 640 headless screen with
// the program's built default skin and English texts, over a conversation of
// ChatScreen::kMessages messages (received and sent, about 70 a day so that
// days change) in a phone of its own, its store started from a valid cache
// as the program starts. For Pellow's benchmarks.

namespace pellow {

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

// How the conversation's rows come: kept by the list (and made ahead when
// the conversation opens), made afresh for every row that comes in, or kept
// but not made ahead, as the screen opened a conversation before it
// prepared its rows.
enum class Rows { kept, fresh, unprepared };

// The conversation screen without the row preparation its ticks run: what
// the screen did on opening before, the reference of the opening's time.
class UnpreparedFormChat : public FormChat {
public:
    using FormChat::FormChat;
    void tick(double seconds) override { Form::tick(seconds); }
};

// The phone, the program's screen stack and the open conversation.
class ChatScreen {
public:
    static constexpr int kMessages = 10'000;
    // One message every 20 minutes: 72 a day.
    static constexpr int kStepSeconds = 1200;

    // Opens the conversation and runs 40 frames, unless `open` is false. Its
    // messages are the texts' (Latin by default); with `named`, the party is
    // a contact named from the texts, else a number without a contact.
    explicit ChatScreen(Rows rows = Rows::kept, bool open = true,
                        const PellowTexts& texts = kLatinTexts, bool named = false) {
        app_.set_windowed(false);
        app_.set_fullscreen(get_screen_info().orientation);
        const WString folder = PellowPhone::kFolder;
        if (!phone_.installed() || !phone_.fill(kMessages, 1, kStepSeconds, texts) ||
            (named && !phone_.add_contacts(1, texts)) ||
            !properties_.load(folder + u"English.lng") ||
            !properties_.load_skin(folder + u"skins\\bin\\default.skin", get_screen_info())) {
            return;
        }
        // The first start writes the cache; the measured store starts from it.
        ChatStore().update_chats(false);
        filled_ = true;
        if (open && start()) {
            this->open(rows);
            // The rows are prepared in the frames after the first.
            for (int i = 0; i < 2000 && rows == Rows::kept && !form_->rows_prepared(); ++i) {
                frame();
            }
            for (int i = 0; i < 40; ++i) {
                frame();
            }
        }
    }
    ~ChatScreen() { close(); }

    // A store started afresh from the cache, as the program starts: the
    // conversation's messages are not read yet.
    bool start() {
        close();
        if (!filled_) {
            return false;
        }
        store_ = std::make_unique<ChatStore>();
        store_->refresh_at_start();
        if (store_->chats().size() != 1) {
            store_.reset();
            return false;
        }
        Chat& chat = *store_->chats()[0];
        store_->find_or_add(ContactRecord::from_chat(chat));
        store_->set_current_key(chat.key);
        return true;
    }
    // The screen made (untimed) and the conversation opened on it, up to
    // its first frame; after start.
    void make_form(Rows rows) {
        if (rows == Rows::unprepared) {
            form_ = std::make_unique<UnpreparedFormChat>(properties_, *store_, main_);
        } else {
            form_ = std::make_unique<FormChat>(properties_, *store_, main_);
        }
    }
    void open(Rows rows) {
        if (!form_) {
            make_form(rows);
        }
        form_->set_chat(store_->chats()[0]);
        if (rows == Rows::fresh) {
            fresh_rows_ = std::make_unique<FreshRows>(*form_);
            fresh_rows_->serve(list());
        }
        app_.add_modal_form(form_.get(), false, false);
        frame();
    }
    // The screen off the stack and gone, and the store with it.
    void close() {
        if (form_) {
            app_.remove_modal_form(form_.get(), false);
        }
        fresh_rows_.reset();
        form_.reset();
        store_.reset();
    }

    bool ready() const { return form_ != nullptr; }
    FormChat& form() { return *form_; }
    Application& app() { return app_; }
    RenderSurface& screen() { return screen_; }
    VList& list() { return form_->list(); }
    Properties& properties() { return properties_; }
    ChatStore& store() { return *store_; }
    Point list_point() { return {list().x + list().width / 2, list().y + list().height / 2}; }

    void frame() { frames_.frame(); }
    // Downwards (direction 1) the list moves toward the first message.
    void flick(int direction) { frames_.flick(list_point(), direction); }

private:
    ProgramSetting setting_{AppController::profile()};
    PellowPhone phone_{OSTREL_PELLOW_DIR};
    Application app_{u"Pellow"};
    BuiltinKinds kinds_;
    Properties properties_;
    NoMainScreen main_;
    RenderSurface screen_{Size{480, 640}};
    FrameDriver frames_{app_, screen_};
    std::unique_ptr<ChatStore> store_;
    std::unique_ptr<FormChat> form_;
    std::unique_ptr<FreshRows> fresh_rows_;
    bool filled_{false};
};

}  // namespace pellow
