/*
 * Checks that the regular-file helpers refuse a FIFO, a folder, a socket and a character device,
 * and that a whole-file read keeps to its byte limit. Each refusal runs inside
 * returns_without_peer on a FIFO that nobody else opens, so a call that waited on a special file
 * would fail the test. Two read helpers are compared: one returning an optional string, one
 * filling a byte buffer and size. The second keeps its outputs as they were on failure and tells a
 * missing file apart from a refused one.
 */
#include "framework/platform/device/RegularFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/Fifo.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using platform::open_regular_file;
using platform::read_regular_file;
using platform::read_whole_regular_file;

TEST(RegularFile, AnythingButARegularFileIsRefusedWithoutWaiting) {
    TempDevice device;
    const fs::path fifo = device.root() / "fifo";
    make_fifo(fifo);
    fs::create_directory(device.root() / "folder");
    const fs::path socket_path = device.root() / "socket";
    // A socket bound to this path leaves a socket file there for the open to meet; nothing listens
    // on it or accepts.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed first and one byte is left out of the copy, so sun_path stays
    // terminated even if the path were cut short.
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);

    struct Case {
        const char* name;
        fs::path path;
    };
    const Case cases[] = {
        {"FIFO", fifo},
        {"folder", device.root() / "folder"},
        {"socket", socket_path},
        {"character device", "/dev/null"},
    };
    for (const Case& c : cases) {
        // Read-only, write with create and truncate, append, and read-write with create: no mode
        // may get through to a special file.
        for (const int flags :
             {O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, O_WRONLY | O_APPEND, O_RDWR | O_CREAT}) {
            // Starting at -2 means the -1 check passes only if the call ran and returned -1.
            int fd = -2;
            EXPECT_TRUE(returns_without_peer(fifo, [&] { fd = open_regular_file(c.path, flags); }))
                << c.name << " flags " << flags;
            EXPECT_EQ(fd, -1) << c.name << " flags " << flags;
        }
        // Starting with text means the check below proves the call replaced it with nothing.
        std::optional<std::string> text = "before";
        EXPECT_TRUE(returns_without_peer(fifo, [&] { text = read_regular_file(c.path, 100); }))
            << c.name;
        EXPECT_FALSE(text) << c.name;
    }
    close(listener);
}

TEST(RegularFile, ReadsWholeFilesUpToTheLimit) {
    TempDevice device;
    const std::string big(10000, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        size_t max_bytes;
        std::optional<std::string> want;
    };
    // The limit is inclusive: "abc" with a limit of 3 is read, "abcd" with 3 is refused, and 10000
    // bytes are read at a limit of 10000 but refused at 9999.
    const Case cases[] = {
        {"empty", "", 10, ""},
        {"small", "abc", 10, "abc"},
        {"exactly the limit", "abc", 3, "abc"},
        {"one byte over", "abcd", 3, std::nullopt},
        {"larger than one read", big, big.size(), big},
        {"larger than one read and the limit", big, big.size() - 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const fs::path path = device.root() / "data";
        // The same file is rewritten for each case; ofstream truncates it first.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(read_regular_file(path, c.max_bytes), c.want) << c.name;
        // The read into bytes that are not zeroed first finds the same.
        std::unique_ptr<uint8_t[]> bytes;
        // A preset size shows that a failed or refused read leaves the output size untouched.
        size_t size = 12345;
        const bool read = read_whole_regular_file(path, c.max_bytes, bytes, size) ==
                          platform::WholeFileRead::read;
        EXPECT_EQ(read, c.want.has_value()) << c.name;
        if (read && c.want) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), size), *c.want)
                << c.name;
        } else {
            EXPECT_EQ(size, 12345u) << c.name;
        }
    }
    // A missing file gives an empty optional, while the buffer read names it missing rather than
    // refused.
    EXPECT_FALSE(read_regular_file(device.root() / "missing", 10));
    std::unique_ptr<uint8_t[]> none;
    size_t none_size = 0;
    EXPECT_EQ(read_whole_regular_file(device.root() / "missing", 10, none, none_size),
              platform::WholeFileRead::missing);
    // A file whose size its status does not tell (as the kernel's own files)
    // is read in growing steps; both reads keep every byte.
    const auto told = read_regular_file("/proc/cpuinfo", 1 << 20);
    ASSERT_TRUE(told);
    std::unique_ptr<uint8_t[]> grown;
    size_t grown_size = 0;
    ASSERT_EQ(read_whole_regular_file("/proc/cpuinfo", 1 << 20, grown, grown_size),
              platform::WholeFileRead::read);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(grown.get()), grown_size), *told);

    // A file opened for writing is a plain blocking descriptor again.
    const int fd = open_regular_file(device.root() / "new", O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_GE(fd, 0);
    // No O_NONBLOCK is left on the descriptor, and close-on-exec is set.
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
}
