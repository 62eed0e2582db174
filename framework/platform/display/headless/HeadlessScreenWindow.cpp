/*
 * Keeps frames in memory instead of on a screen: present copies into frame_, resize swaps in a
 * fresh zeroed frame, and pump_events only sleeps until its timeout or a wake from another thread.
 * woken_, guarded by wake_mutex_, is shared by wake and pump_events, so a wake that comes before a
 * wait is not lost.
 */
#include "framework/platform/display/headless/HeadlessScreenWindow.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform {

HeadlessScreenWindow::HeadlessScreenWindow(const ScreenConfig& config)
    : width_(config.width),
      height_(config.height),
      frame_(create_surface(config.width, config.height)),
      title_(config.title) {}

void HeadlessScreenWindow::present(const Surface& frame) {
    // Copies only the overlap of the two surfaces, row by row since their pitches may differ, two
    // bytes per RGB565 pixel.
    const int rows = std::min(frame.height, frame_->height);
    const size_t bytes = static_cast<size_t>(std::min(frame.width, frame_->width)) * 2;
    for (int y = 0; y < rows; ++y) {
        std::memcpy(frame_->row(y), frame.row(y), bytes);
    }
    ++frames_presented_;
}

// The last frame starts all zero again, as at the start.
bool HeadlessScreenWindow::resize(int width, int height) {
    std::unique_ptr<Surface> frame = create_surface(width, height);
    // create_surface accepts a 0 side, so at least one pixel each way is also required; on failure
    // the old frame and size stay.
    if (!frame || width < 1 || height < 1) {
        return false;
    }
    frame_ = std::move(frame);
    width_ = width;
    height_ = height;
    return true;
}

void HeadlessScreenWindow::pump_events(HostEventSink&, int timeout_ms) {
    std::unique_lock lock(wake_mutex_);
    const auto woken = [this] { return woken_; };
    if (timeout_ms < 0) {
        wake_condition_.wait(lock, woken);
    } else if (timeout_ms > 0) {
        wake_condition_.wait_for(lock, std::chrono::milliseconds(timeout_ms), woken);
    }
    // Cleared after a timeout too, and with a timeout of 0 any pending wake is dropped without
    // waiting.
    woken_ = false;
}

void HeadlessScreenWindow::wake() {
    {
        std::lock_guard lock(wake_mutex_);
        woken_ = true;
    }
    wake_condition_.notify_all();
}

std::unique_ptr<ScreenWindow> create_headless_screen_window(const ScreenConfig& config,
                                                            std::string& error) {
    // The trial surface checks the same limits that resize applies, before any window is made.
    if (!create_surface(config.width, config.height) || config.width < 1 || config.height < 1) {
        error = "headless display: bad screen size " + std::to_string(config.width) + "x" +
                std::to_string(config.height);
        return nullptr;
    }
    return std::make_unique<HeadlessScreenWindow>(config);
}

}  // namespace platform
