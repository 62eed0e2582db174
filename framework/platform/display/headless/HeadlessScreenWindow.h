#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "framework/platform/display/ScreenWindow.h"

namespace platform {

// No window: frames are kept as pixels for tests and scripted runs, and input
// comes from whoever drives the program.
class HeadlessScreenWindow : public ScreenWindow {
public:
    explicit HeadlessScreenWindow(const ScreenConfig& config);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void present(const Surface& frame) override;
    // No host events ever come: waits for the time or a wake.
    void pump_events(HostEventSink&, int timeout_ms) override;
    void wake() override;
    void set_title(const std::string& title) override { title_ = title; }
    bool resize(int width, int height) override;
    void raise() override { shown_ = true; }
    void minimize() override { shown_ = false; }

    // The last frame presented (all zero before the first); its number.
    const Surface& last_frame() const { return *frame_; }
    int frames_presented() const { return frames_presented_; }
    const std::string& title() const { return title_; }
    // Whether the window would be on the screen: not while minimised.
    bool shown() const { return shown_; }

private:
    int width_{0};
    int height_{0};
    std::unique_ptr<Surface> frame_;
    int frames_presented_{0};
    std::string title_;
    bool shown_{true};
    std::mutex wake_mutex_;
    std::condition_variable wake_condition_;
    // A wake that came before the wait began is kept for it.
    bool woken_{false};
};

std::unique_ptr<ScreenWindow> create_headless_screen_window(const ScreenConfig& config,
                                                            std::string& error);

}  // namespace platform
