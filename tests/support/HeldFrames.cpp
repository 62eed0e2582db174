/*
 * Lets a test stop a program at a scripted shot and collect the frame it writes. hold() makes the
 * FIFO and gives the script line naming it. frame_at() opens the FIFO's read end, which blocks
 * until the program opens it to write. A guard thread opens the write end itself if nobody has
 * within timeout_ms.
 */
#include "tests/support/HeldFrames.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace held_frames {

std::string hold(const fs::path& folder, const std::string& name) {
    const fs::path fifo = folder / (name + ".fifo");
    // A name held again reuses its FIFO, since mkfifo fails on an existing path.
    if (!fs::exists(fifo)) {
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0) << fifo;
    }
    return "shot " + fifo.string() + "\n";
}

std::unique_ptr<platform::Surface> frame_at(const fs::path& folder, const std::string& name,
                                            int timeout_ms) {
    const fs::path fifo = folder / (name + ".fifo");
    std::atomic<bool> opened{false};
    std::thread guard([&] {
        // Polls every 10 ms, so the guard ends soon after the open returns.
        for (int waited = 0; waited < timeout_ms && !opened; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!opened) {
            // Releases the test's own open; it then reads nothing.
            const int peer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (peer >= 0) {
                close(peer);
            }
        }
    });
    const int fd = open(fifo.c_str(), O_RDONLY);
    opened = true;
    // Joined before the reads, as the guard uses fifo and opened from this frame.
    guard.join();
    std::string bytes;
    char buffer[65536];
    // Reads until every writer has closed, so the whole frame arrives; after the guard's empty
    // open, bytes stay empty.
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (fd >= 0) {
        close(fd);
    }
    const fs::path copy = folder / (name + ".bmp");
    std::ofstream(copy, std::ios::binary) << bytes;
    return read_bmp_file(copy);
}

}  // namespace held_frames
