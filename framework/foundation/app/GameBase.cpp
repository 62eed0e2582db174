#include "framework/foundation/app/GameBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/foundation/pixel_ops/Raster.h"
#include "framework/foundation/system/ProgramProfile.h"
#include "framework/foundation/system/Registry.h"
#include "framework/foundation/system/SingleInstance.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/ipc/WindowRequest.h"
#include "framework/platform/messages/MessageNumbers.h"
#include "framework/platform/text/Unicode.h"

using namespace platform;

namespace {

constexpr int kPenUp = -1000000;
constexpr uint32_t kFrameMs = 40;
constexpr uint32_t kHandOverWaitMs = 4000;
const WString kMakerKey = u"HKEY_CURRENT_USER\\Software\\Ostrel";

GameBase* g_game_base = nullptr;

Application* app() {
    return Application::instance();
}

ApplicationListener* listener() {
    return app() ? app()->listener : nullptr;
}

}  // namespace

GameBase::GameBase(WStringView program_name) : PlatformApplication(program_name) {
    frame_timer_id_ = program_profile().frame_timer_id;
    last_frame_tick_ = platform::clock().now();
    registry_read_dword(kMakerKey, u"SIPPreference", input_panel_preference_);
    if (!open_screen()) {
        return;
    }
    load_script();
    recorder_ = FrameRecorder::start_if_triggered();
    g_game_base = this;
    log_stream() << static_cast<int>(tick_count()) << " GameBase 0\n";
    screen_info_ = get_screen_info();
    menu_bar_height_ = 26 << screen_info_.dpi_scale;
    log_stream() << static_cast<int>(tick_count()) << " GameBase 1\n";
    main_window_ = queue().create_window(
        window_class_name(), name(), [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return g_game_base ? window_proc(w, m, wp, lp) : default_window_proc(w, m, wp, lp);
        });
    log_stream() << static_cast<int>(tick_count()) << " GameBase 2\n";
    register_with_device();
    SingleInstance::release_instance_mutex();
    queue().set_timer(main_window_, frame_timer_id_, kFrameMs);
    queue().set_idle_handler([this] { return idle(); });
    queue().set_event_waiter(
        {[this](uint32_t ms) { screen_->pump_events(*this, ms); }, [this] { screen_->wake(); }});
}

GameBase::~GameBase() {
    queue().set_event_waiter({});
    queue().set_idle_handler({});
    if (main_window_ != WindowHandle::none) {
        queue().kill_timer(main_window_, frame_timer_id_);
    }
    g_game_base = nullptr;
    registration_.reset();
    server_.reset();
    if (main_window_ != WindowHandle::none) {
        queue().destroy_window(main_window_);
    }
    recorder_.reset();
    pending_command_lines_.clear();
    windowed_surface_.reset();
    display_.reset();
    screen_.reset();
}

bool GameBase::open_screen() {
    const ScreenInfo info = get_screen_info();
    const DisplayBackend* backend = chosen_display_backend(startup_error_);
    if (backend) {
        screen_ = backend->create({info.width, info.height, utf16_to_utf8(name())}, startup_error_);
    }
    if (!screen_) {
        log_stream() << "GameBase: no display: " << startup_error_.c_str() << "\n";
        return false;
    }
    screen_frame_ = create_surface(info.width, info.height);
    return true;
}

// The main window is a top-level window of the device: other starts of the
// program find it in the window table and talk to it over its socket.
void GameBase::register_with_device() {
    server_ = WindowServer::start([this](const WindowRequest& r) { return handle_request(r); });
    if (server_) {
        registration_ =
            WindowRegistration::create({window_class_name(), name(), true, server_->socket_path()});
    }
}

// Runs on the server's thread: the request becomes a message sent to the GUI
// thread, which answers within a bounded time.
int64_t GameBase::handle_request(const WindowRequest& request) {
    intptr_t result = 0;
    switch (request.kind) {
        case WindowRequestKind::CopyData: {
            CopyData record{static_cast<uintptr_t>(request.data_id),
                            static_cast<uint32_t>(request.bytes.size()), request.bytes.data()};
            queue().send_timeout(main_window_, WM_COPYDATA, 0, reinterpret_cast<intptr_t>(&record),
                                 kHandOverWaitMs, result);
            return result;
        }
        case WindowRequestKind::Close:
            queue().post(main_window_, WM_CLOSE);
            return 1;
        case WindowRequestKind::BringToFront:
            queue().post(main_window_, WM_ACTIVATE, WA_ACTIVE);
            return 1;
    }
    return 0;
}

void GameBase::load_script() {
    const char* path = std::getenv("OSTREL_SCRIPT");
    if (!path || !*path) {
        return;
    }
    std::string error;
    auto commands = load_input_script(path, error);
    if (!commands) {
        startup_error_ = error;
        return;
    }
    ScriptTarget& target = *this;
    script_ = std::make_unique<ScriptRunner>(std::move(*commands), target);
}

// Nothing is queued: read the host's events without waiting, and play the
// next line of the input script.
bool GameBase::idle() {
    bool acted = false;
    struct Probe : HostEventSink {
        HostEventSink& real;
        bool& acted;
        Probe(HostEventSink& r, bool& a) : real(r), acted(a) {}
        void on_pointer_move(int x, int y) override { acted = true, real.on_pointer_move(x, y); }
        void on_pointer_down(int x, int y) override { acted = true, real.on_pointer_down(x, y); }
        void on_pointer_up(int x, int y) override { acted = true, real.on_pointer_up(x, y); }
        void on_pointer_lost() override { acted = true, real.on_pointer_lost(); }
        void on_key(int k, bool d, bool r) override { acted = true, real.on_key(k, d, r); }
        void on_char(char16_t c) override { acted = true, real.on_char(c); }
        void on_activate(bool a) override { acted = true, real.on_activate(a); }
        void on_close() override { acted = true, real.on_close(); }
    } probe(*this, acted);
    screen_->pump_events(probe, 0);
    if (script_ && !in_script_step_) {
        in_script_step_ = true;
        const bool more = script_->step();
        in_script_step_ = false;
        if (!more) {
            if (!script_->error().empty()) {
                log_stream() << "GameBase: " << script_->error().c_str() << "\n";
                std::fprintf(stderr, "%s\n", script_->error().c_str());
            }
            script_.reset();
            queue().post_quit(0);
        }
        return true;
    }
    return acted;
}

const Surface* GameBase::current_frame() const {
    return display_ ? &display_->back_buffer() : screen_frame_.get();
}

void GameBase::key(KeyCode code, bool down) {
    for (int vk = 8; vk <= 120; ++vk) {
        if (map_virtual_key(vk) == code) {
            on_key(vk, down, false);
            return;
        }
    }
}

// Dispatches what is ready; false when the quit request came (it stays
// queued for the run loop).
bool GameBase::dispatch_ready() {
    Message message;
    while (queue().peek(message, PeekMode::keep)) {
        if (message.message == WM_QUIT) {
            return false;
        }
        queue().peek(message, PeekMode::remove);
        queue().dispatch(message);
    }
    return true;
}

// Lets ms of time pass as the run loop would spend it: messages handled,
// frames drawn (full screen every 10 ms, windowed on the frame timer).
void GameBase::advance(int ms) {
    Clock& time = platform::clock();
    const uint64_t until = time.now() + static_cast<uint64_t>(std::max(ms, 0));
    while (dispatch_ready() && time.now() < until) {
        const uint64_t now = time.now();
        if (!inactive_ && !suspended_ && display_) {
            frame(false);
            time.sleep(static_cast<uint32_t>(std::min<uint64_t>(10, until - now)));
            continue;
        }
        const auto due = queue().next_timer_due();
        const uint64_t next = std::min(until, due ? std::max(*due, now + 1) : until);
        if (time.is_virtual()) {
            time.advance_to(next);
        } else {
            screen_->pump_events(*this, static_cast<int>(next - now));
        }
    }
    dispatch_ready();
}

namespace {

// Shots go to host files: they are for whoever runs the script.
class HostFileWriter : public ByteWriter {
public:
    explicit HostFileWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
    ~HostFileWriter() override {
        if (file_) {
            std::fclose(file_);
        }
    }
    int write(const void* source, int n) override {
        return file_ ? static_cast<int>(std::fwrite(source, 1, static_cast<size_t>(n), file_)) : 0;
    }
    bool is_open() const override { return file_ != nullptr; }
    bool close() {
        const bool ok = file_ && std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }

private:
    std::FILE* file_;
};

}  // namespace

bool GameBase::shot(const std::string& path) {
    if (!screen_) {
        return false;
    }
    const Surface* frame = current_frame();
    HostFileWriter out(path);
    return frame && out.is_open() && write_bmp_565(*frame, out) && out.close();
}

void GameBase::log_key(const char* prefix, uintptr_t wparam, intptr_t lparam, int code) {
    WString name;
    append_key_name(name, static_cast<KeyCode>(code));
    log_stream() << prefix << static_cast<int>(wparam) << "(" << name << ")"
                 << " lParam=" << static_cast<int>(lparam)
                 << " ticks=" << static_cast<int>(tick_count()) << "\n";
}

intptr_t GameBase::window_proc(WindowHandle window, uint32_t message, uintptr_t wparam,
                               intptr_t lparam) {
    Application* application = app();
    switch (message) {
        case WM_CREATE:
            update_window_layout();
            break;
        case WM_DESTROY:
            queue().post_quit(0);
            break;
        case WM_ACTIVATE:
            if (low_word(wparam) != WA_INACTIVE) {
                update_window_layout();
                inactive_ = false;
                suspended_ = false;
                if (listener()) {
                    listener()->on_activate();
                }
            } else {
                inactive_ = true;
                if (listener()) {
                    listener()->on_deactivate();
                }
            }
            break;
        case WM_PAINT:
            paint_windowed();
            return 0;
        case WM_CLOSE:
            if (listener() && !listener()->can_close()) {
                return 0;
            }
            queue().destroy_window(window);
            return 0;
        case WM_SETTINGCHANGE:
            if (wparam == 0x3002 || wparam == SPI_SETWORKAREA || wparam == 0xE0) {
                resolution_changed();
            }
            break;
        case WM_COPYDATA: {
            const auto* record = reinterpret_cast<const CopyData*>(lparam);
            WString text;
            if (record && record->tag == 0 &&
                SingleInstance::command_line_from_bytes(
                    {static_cast<const uint8_t*>(record->bytes), record->byte_count}, text)) {
                pending_command_lines_.push_back(std::move(text));
                queue().post(main_window_, WM_OTHER_INSTANCE);
                return 1;
            }
            break;
        }
        case WM_COMMAND:
            if (high_word(wparam) == EN_CHANGE && edit_node_ && native_edit_ &&
                static_cast<WindowHandle>(lparam) == native_edit_->handle()) {
                edit_node_->set_edit_text(read_native_edit_text());
            }
            break;
        case WM_HELP:
            if (listener()) {
                listener()->on_help();
            }
            break;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            suspended_ = false;
            const bool down = message == WM_KEYDOWN;
            const KeyEvent event{map_virtual_key(static_cast<int>(wparam)), down,
                                 !down || (lparam & kKeyRepeatBit) == 0};
            log_key(down ? "WM_KEYDOWN = " : "WM_KEYUP = ", wparam, lparam,
                    static_cast<int>(event.code));
            if ((!listener() || !listener()->on_key(event)) && application) {
                application->on_key(event);
            }
            break;
        }
        case WM_CHAR:
            log_stream() << "WM_CHAR=" << WString(1, static_cast<WChar>(wparam))
                         << " lParam=" << static_cast<int>(lparam)
                         << " ticks=" << static_cast<int>(tick_count()) << "\n";
            if (wparam >= 32 && application) {
                application->on_char(WString(1, static_cast<WChar>(wparam)));
            }
            break;
        case WM_TIMER:
            if ((wparam == frame_timer_id_ || program_profile().ticks_on_every_timer) &&
                !inactive_ && !suspended_ && !display_) {
                if (application) {
                    application->tick(frame_seconds(platform::clock().now()));
                }
                queue().invalidate(main_window_);
            }
            break;
        case WM_MOUSEMOVE:
            suspended_ = false;
            if (recorder_) {
                recorder_->pointer_moved(lparam_x(lparam), lparam_y(lparam));
            }
            if (application) {
                application->on_pointer_move(
                    {lparam_x(lparam), lparam_y(lparam), event_time(), 0, false, false});
            }
            break;
        case WM_LBUTTONDOWN:
            pen_x_ = pen_y_ = kPenUp;
            captured_ = true;
            suspended_ = false;
            if (recorder_) {
                recorder_->pointer_pressed(lparam_x(lparam), lparam_y(lparam));
            }
            if (application) {
                application->on_pointer_button(
                    {lparam_x(lparam), lparam_y(lparam), event_time(), 0, true, false});
            }
            break;
        case WM_LBUTTONUP:
            pen_x_ = lparam_x(lparam);
            pen_y_ = lparam_y(lparam);
            if (recorder_) {
                recorder_->pointer_released(pen_x_, pen_y_);
            }
            release_capture();
            break;
        case WM_CAPTURECHANGED:
            captured_ = false;
            suspended_ = false;
            if (application) {
                application->on_pointer_button(
                    {pen_x_, pen_y_, event_time(), 0, false, pen_x_ == kPenUp && pen_y_ == kPenUp});
            }
            break;
        case WM_HOTKEY: {
            suspended_ = false;
            const KeyEvent event{map_virtual_key(static_cast<int>(high_word(lparam))),
                                 (lparam & kHotKeyUpBit) == 0, true};
            log_key("WM_HOTKEY = ", wparam, lparam, static_cast<int>(event.code));
            if (application) {
                application->on_key(event);
            }
            break;
        }
        case WM_OTHER_INSTANCE:
            if (!pending_command_lines_.empty()) {
                const WString command_line = pending_command_lines_.back();
                pending_command_lines_.pop_back();
                if (listener()) {
                    listener()->on_other_instance_started(command_line);
                }
            }
            break;
        default:
            break;
    }
    return default_window_proc(window, message, wparam, lparam);
}

// Capture ends: the window hears of it at once, as with the phone's
// ReleaseCapture, and that message delivers the release.
void GameBase::release_capture() {
    if (captured_) {
        captured_ = false;
        window_proc(main_window_, WM_CAPTURECHANGED, 0, 0);
    }
}

int GameBase::event_time() const {
    const int now = static_cast<int>(tick_count());
    return recorder_ ? FrameRecorder::scale_time(now) : now;
}

double GameBase::frame_seconds(uint64_t now) {
    const double dt = static_cast<double>(now - last_frame_tick_) * 0.001;
    last_frame_tick_ = now;
    return std::clamp(dt, 0.001, 0.1);
}

int GameBase::run_loop() {
    Message message;
    for (;;) {
        if (inactive_ || suspended_ || !display_) {
            if (!queue().get(message)) {
                return static_cast<int>(message.wparam);
            }
        } else if (!queue().peek(message, PeekMode::remove)) {
            frame(false);
            platform::clock().sleep(10);
            continue;
        } else if (message.message == WM_QUIT) {
            return static_cast<int>(message.wparam);
        }
        queue().dispatch(message);
    }
}

void GameBase::pump() {
    Message message;
    while (queue().peek(message, PeekMode::keep)) {
        if (message.message == WM_QUIT) {
            // Left queued: the run loop must still see the quit request.
            return;
        }
        queue().peek(message, PeekMode::remove);
        queue().dispatch(message);
        if (message.message == WM_TIMER && message.window == main_window_ &&
            message.wparam == frame_timer_id_ && !program_profile().ticks_on_every_timer) {
            break;
        }
    }
    frame(true);
}

void GameBase::frame(bool forced) {
    const uint64_t now = platform::clock().now();
    if (forced && now == last_frame_tick_) {
        return;
    }
    double dt = frame_seconds(now);
    Application* application = app();
    if (!application) {
        return;
    }
    if (recorder_ && display_ && display_->begin_frame()) {
        // The back buffer still holds the previous frame: that is recorded.
        recorder_->record(Canvas(&display_->back_buffer()), display_->back_buffer());
        dt = FrameRecorder::frame_dt();
    }
    application->tick(dt);
    if (application->needs_redraw(true) && display_ && display_->begin_frame()) {
        Canvas canvas(&display_->back_buffer());
        application->paint(canvas);
        if (recorder_) {
            application->set_redraw();
        }
        display_->present();
    }
}

ScreenInfo GameBase::usable_rect() const {
    ScreenInfo info = screen_info_;
    if (!windowed_ && display_ && !edit_node_) {
        info.width = info.usable_width = display_params_.width;
        info.height = info.usable_height = display_params_.height;
        info.orientation = display_params_.orientation;
        return info;
    }
    int bottom = menu_bar_visible_ ? menu_bar_height_ : 0;
    if (!static_capability_is_smartphone() && input_panel_shown_) {
        bottom = input_panel_height();
    }
    if (show_task_bar_) {
        info.x = 0;
        info.y = menu_bar_height_;
    }
    info.usable_width = info.width - info.x;
    info.usable_height = info.height - bottom - info.y;
    return info;
}

int GameBase::input_panel_height() const {
    return 80 << screen_info_.dpi_scale;
}

void GameBase::update_window_layout() {
    if (main_window_ == WindowHandle::none) {
        return;
    }
    if (windowed_ && !menu_bar_visible_) {
        // Hiding the menu bar remembers the input panel and lowers it.
        input_panel_preference_ = input_panel_shown_ ? 1 : 0;
        registry_write_dword(kMakerKey, u"SIPPreference", input_panel_preference_);
        set_input_panel(false);
    }
    if (app()) {
        app()->set_redraw();
    }
    queue().invalidate(main_window_);
}

void GameBase::set_input_panel(bool shown) {
    if (input_panel_shown_ != shown) {
        input_panel_shown_ = shown;
        if (app()) {
            app()->set_redraw();
        }
    }
}

void GameBase::create_display() {
    if (!screen_) {
        return;  // nothing to show on: the program reports it and ends
    }
    display_ = Display::create(*screen_, display_params_);
    if (!display_) {
        // Rather than a blank screen: keep painting windowed from the timer.
        log_stream() << "GameBase: the full-screen display could not be created; "
                        "painting windowed\n";
        queue().set_timer(main_window_, frame_timer_id_, kFrameMs);
        queue().invalidate(main_window_);
    }
}

void GameBase::destroy_display() {
    display_.reset();
}

void GameBase::set_fullscreen(int orientation) {
    if (display_params_.orientation == orientation && !windowed_) {
        return;
    }
    display_params_.orientation = orientation;
    windowed_ = false;
    destroy_display();
    if (edit_node_) {
        // Text entry keeps the window; the display returns when it ends.
        return;
    }
    if (app()) {
        app()->set_redraw();
    }
    create_display();
    if (!display_) {
        return;
    }
    if (app() && app()->form_count() == 0) {
        capture_screen();
    }
    queue().kill_timer(main_window_, frame_timer_id_);
    update_window_layout();
}

void GameBase::set_windowed(bool keep_task_bar) {
    windowed_ = true;
    show_task_bar_ = keep_task_bar;
    if (edit_node_) {
        return;
    }
    if (app()) {
        app()->set_redraw();
    }
    destroy_display();
    queue().set_timer(main_window_, frame_timer_id_, kFrameMs);
    update_window_layout();
}

void GameBase::capture_screen() {
    if (!app() || !screen_frame_) {
        return;
    }
    RenderSurface& snapshot = app()->snapshot();
    snapshot.recreate({screen_frame_->width, screen_frame_->height});
    blit(snapshot, {0, 0}, *screen_frame_, {0, 0}, {screen_frame_->width, screen_frame_->height},
         CopyOp());
}

void GameBase::resolution_changed() {
    const ScreenInfo info = get_screen_info();
    if (!(info == screen_info_)) {
        screen_info_ = info;
        log_stream() << "Application::ResolutionChanged 2\n";
        if (listener()) {
            listener()->on_resolution_changed();
        }
    }
    update_window_layout();
}

// The window comes to the front: the host raises it and the program hears of
// its activation as from any other switch.
void GameBase::bring_to_front() {
    if (screen_) {
        screen_->raise();
    }
    queue().post(main_window_, WM_ACTIVATE, WA_ACTIVE);
}

void GameBase::show_message_box(WStringView text, WStringView caption) {
    const std::string caption_text = utf16_to_utf8(caption);
    const std::string message = utf16_to_utf8(text);
    log_stream() << "MessageBox " << caption_text.c_str() << ": " << message.c_str() << "\n";
    if (screen_) {
        screen_->show_message(caption_text, message);
    } else {
        print_message(caption_text, message);
    }
}

void GameBase::minimize() {
    queue().post(main_window_, WM_ACTIVATE, WA_INACTIVE);
}

// Windowed mode: the usable part is painted from the timer, then shown with
// the task bar and menu bar strips around it.
void GameBase::paint_windowed() {
    if (!screen_) {
        return;
    }
    const ScreenInfo area = usable_rect();
    if (!windowed_surface_ || windowed_surface_->width != area.usable_width ||
        windowed_surface_->height != area.usable_height) {
        windowed_surface_ =
            create_surface(std::max(0, area.usable_width), std::max(0, area.usable_height));
    }
    if (!windowed_surface_ || !app()) {
        return;
    }
    Canvas canvas(windowed_surface_.get());
    app()->paint(canvas);
    if (native_edit_) {
        native_edit_->draw(canvas);
    }
    present_windowed(*windowed_surface_);
}

void GameBase::present_windowed(const Surface& usable) {
    const ScreenInfo area = usable_rect();
    Canvas frame(screen_frame_.get());
    fill_rect(frame, {0, 0}, {screen_frame_->width, screen_frame_->height}, 0, 0, 0, 255);
    blit(frame, {area.x, area.y}, usable, {0, 0}, {usable.width, usable.height}, CopyOp());
    draw_strips(frame);
    screen_->present(*screen_frame_);
}

// The phone's own parts of the screen in windowed mode: the task bar at the
// top, the soft-key menu bar and the input panel at the bottom.
void GameBase::draw_strips(Canvas& canvas) const {
    const int width = screen_info_.width;
    const int height = screen_info_.height;
    if (show_task_bar_) {
        fill_rect(canvas, {0, 0}, {width, menu_bar_height_}, 16, 40, 96, 255);
    }
    if (!static_capability_is_smartphone() && input_panel_shown_) {
        const int panel = input_panel_height();
        fill_rect(canvas, {0, height - panel}, {width, panel}, 200, 200, 200, 255);
        fill_rect(canvas, {0, height - panel}, {width, 1}, 96, 96, 96, 255);
    } else if (menu_bar_visible_) {
        fill_rect(canvas, {0, height - menu_bar_height_}, {width, menu_bar_height_}, 16, 40, 96,
                  255);
    }
}

// The host reports screen positions; the main window starts at the usable
// area's origin.
Point GameBase::to_window(int x, int y) const {
    const ScreenInfo area = usable_rect();
    return {x - area.x, y - area.y};
}

void GameBase::on_pointer_move(int x, int y) {
    const Point at = to_window(x, y);
    if (native_edit_ && edit_pressed_) {
        native_edit_->on_pointer_move(at);
        return;
    }
    queue().post(main_window_, WM_MOUSEMOVE, 0, make_point_lparam(at.x, at.y));
}

void GameBase::on_pointer_down(int x, int y) {
    const Point at = to_window(x, y);
    if (native_edit_ && native_edit_->rect().contains(at)) {
        edit_pressed_ = true;
        native_edit_->on_pointer_down(at);
        return;
    }
    if (native_edit_) {
        native_edit_->set_focus(false);
    }
    queue().post(main_window_, WM_LBUTTONDOWN, 1, make_point_lparam(at.x, at.y));
}

void GameBase::on_pointer_up(int x, int y) {
    const Point at = to_window(x, y);
    if (native_edit_ && edit_pressed_) {
        edit_pressed_ = false;
        native_edit_->on_pointer_up(at);
        return;
    }
    queue().post(main_window_, WM_LBUTTONUP, 0, make_point_lparam(at.x, at.y));
}

// Another window took the pointer: capture ends without a release position.
void GameBase::on_pointer_lost() {
    queue().post(main_window_, WM_CAPTURECHANGED);
}

void GameBase::on_key(int virtual_key, bool down, bool repeat) {
    // Keys the edit takes while it has the focus; the rest go to the program.
    if (native_edit_ && native_edit_->has_focus() && native_edit_->on_key(virtual_key, down)) {
        return;
    }
    if (virtual_key == kVkF1 || virtual_key == kVkF2) {
        // The soft keys are taken over from the menu bar: they come as hot keys.
        const intptr_t lparam = (static_cast<intptr_t>(virtual_key) << 16) |
                                (down ? 0 : static_cast<intptr_t>(kHotKeyUpBit));
        queue().post(main_window_, WM_HOTKEY, 0, lparam);
        return;
    }
    const intptr_t lparam = (down && repeat) || !down ? kKeyRepeatBit : 0;
    queue().post(main_window_, down ? WM_KEYDOWN : WM_KEYUP, static_cast<uintptr_t>(virtual_key),
                 lparam);
}

void GameBase::on_char(char16_t unit) {
    // Typing goes where the keys go: the edit types what it takes while it
    // has the focus and tells the program through its change notification.
    if (native_edit_ && native_edit_->has_focus() && native_edit_->on_char(unit)) {
        return;
    }
    queue().post(main_window_, WM_CHAR, unit, 1);
}

void GameBase::on_activate(bool active) {
    queue().post(main_window_, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE);
}

void GameBase::on_close() {
    queue().post(main_window_, WM_CLOSE);
}

WString GameBase::read_native_edit_text() const {
    return native_edit_ ? NativeEdit::from_control_text(native_edit_->text()) : WString();
}

void GameBase::show_native_edit(NativeEditClient* node, bool create) {
    NativeEditClient* previous = edit_node_;
    edit_node_ = node;
    if (!previous && node) {
        destroy_display();
        queue().set_timer(main_window_, frame_timer_id_, kFrameMs);
        update_window_layout();
        if (input_panel_preference_ == 1) {
            set_input_panel(true);
        }
        if (create) {
            const auto r = node->edit_rect();
            native_edit_ = std::make_unique<NativeEdit>();
            native_edit_->create(queue(), main_window_, {r.x, r.y, r.width, r.height},
                                 node->multi_line() ? EditLines::multi : EditLines::single,
                                 std::max(1, 1 << screen_info_.dpi_scale));
            native_edit_->set_focus(true);
        }
    } else if (previous && !node) {
        native_edit_.reset();
        if (!windowed_) {
            create_display();
            if (display_) {
                queue().kill_timer(main_window_, frame_timer_id_);
            }
        }
        update_window_layout();
        input_panel_preference_ = input_panel_shown_ ? 1 : 0;
        registry_write_dword(kMakerKey, u"SIPPreference", input_panel_preference_);
        set_input_panel(false);
        // The display comes back with an empty back buffer: draw it anew.
        if (app()) {
            app()->set_redraw();
        }
        return;
    }
    if (node) {
        update_native_edit(previous);
    }
}

// Brings the edit window in line with its node without echoing the change
// back to the node.
void GameBase::update_native_edit(NativeEditClient* previous) {
    if (app()) {
        app()->set_redraw();
    }
    if (!native_edit_) {
        return;
    }
    NativeEditClient* node = edit_node_;
    const auto r = node->edit_rect();
    const EditRect rect{r.x, r.y, r.width, r.height};
    const EditRect& current = native_edit_->rect();
    if (current.x != rect.x || current.y != rect.y || current.width != rect.width ||
        current.height != rect.height) {
        native_edit_->move(rect);
    }
    edit_node_ = nullptr;
    const WString text = NativeEdit::from_control_text(node->edit_text());
    if (read_native_edit_text() != text) {
        native_edit_->set_text(NativeEdit::to_control_text(text));
    }
    edit_node_ = node;
    if (node != previous) {
        const auto fg = node->text_colour();
        const auto bg = node->background_colour();
        native_edit_->set_colours({fg.red, fg.green, fg.blue}, {bg.red, bg.green, bg.blue});
        const int length = static_cast<int>(native_edit_->text().size());
        native_edit_->set_selection(length, length);
        native_edit_->set_password_char(node->password() ? u'*' : 0);
    }
}
