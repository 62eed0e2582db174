#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/WindowServer.h"
#include "framework/platform/ipc/WindowTable.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// Other programs' top-level windows in the current device, as the task list
// finds them: each program a forked child that only waits to be ended, each
// window an entry of the window table written in the child's name, whose
// socket this process serves so that what the window is asked is seen. A
// window that obeys a close takes its entry away, as a program that closes
// its window does; one that does not obey stays.
class TaskWindows {
public:
    struct Window {
        platform::WindowEntry entry;
        std::string file;
        bool obeys_close{true};
        std::unique_ptr<platform::WindowServer> server;
        std::vector<platform::WindowRequestKind> requests;
    };

    ~TaskWindows() {
        windows_.clear();
        for (const pid_t child : children_) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    // A running program with no window yet.
    pid_t start_program() {
        const pid_t child = fork();
        if (child == 0) {
            pause();
            _exit(0);
        }
        EXPECT_GT(child, 0);
        children_.push_back(child);
        return child;
    }

    // A top-level window of the program; its handle.
    uint64_t add(pid_t program, const WString& class_name, const WString& title,
                 bool visible = true, const WString& path = WString(), bool obeys_close = true) {
        auto window = std::make_unique<Window>();
        Window* raw = window.get();
        raw->obeys_close = obeys_close;
        raw->server =
            platform::WindowServer::start([this, raw](const platform::WindowRequest& request) {
                std::lock_guard lock(mutex_);
                raw->requests.push_back(request.kind);
                if (request.kind == platform::WindowRequestKind::Close && raw->obeys_close) {
                    platform::WindowTable::remove(folder(), raw->file);
                }
                return int64_t{1};
            });
        EXPECT_TRUE(raw->server);
        raw->entry.class_name = class_name;
        raw->entry.title = title;
        raw->entry.visible = visible;
        raw->entry.program = path;
        raw->entry.pid = program;
        raw->entry.process_start = start_of(program);
        raw->entry.socket_name = raw->server->socket_path().filename().string();
        EXPECT_TRUE(platform::WindowTable::add(folder(), raw->entry, raw->file));
        windows_.push_back(std::move(window));
        return raw->entry.id;
    }

    // A window of its own program, which is started for it.
    uint64_t add(const WString& class_name, const WString& title, bool visible = true,
                 const WString& path = WString(), bool obeys_close = true) {
        return add(start_program(), class_name, title, visible, path, obeys_close);
    }

    // The window closes on its own.
    void remove(uint64_t handle) {
        std::lock_guard lock(mutex_);
        if (Window* window = find(handle)) {
            platform::WindowTable::remove(folder(), window->file);
        }
    }

    std::vector<platform::WindowRequestKind> requests(uint64_t handle) {
        std::lock_guard lock(mutex_);
        Window* window = find(handle);
        return window ? window->requests : std::vector<platform::WindowRequestKind>{};
    }
    bool asked_to_close(uint64_t handle) {
        for (const auto kind : requests(handle)) {
            if (kind == platform::WindowRequestKind::Close) {
                return true;
            }
        }
        return false;
    }

    // Whether the program was ended with SIGKILL; it is reaped then. Waits
    // a little for the signal to land.
    bool ended(pid_t program) {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(program, &status, WNOHANG) == program) {
                std::erase(children_, program);
                return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The program ends on its own (it is reaped at once).
    void stop(pid_t program) {
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        std::erase(children_, program);
    }
    bool running(pid_t program) const { return platform::ProcessIdentity::of(program).has_value(); }

    pid_t program_of(uint64_t handle) {
        std::lock_guard lock(mutex_);
        Window* window = find(handle);
        return window ? window->entry.pid : 0;
    }

    static uint64_t start_of(pid_t program) {
        const auto identity = platform::ProcessIdentity::of(program);
        return identity ? identity->start_time : 0;
    }
    static std::filesystem::path folder() { return platform::Device::current().run_dir(); }

private:
    Window* find(uint64_t handle) {
        for (auto& window : windows_) {
            if (window->entry.id == handle) {
                return window.get();
            }
        }
        return nullptr;
    }

    std::mutex mutex_;
    std::vector<pid_t> children_;
    std::vector<std::unique_ptr<Window>> windows_;
};

}  // namespace panemo
