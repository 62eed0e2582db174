/*
 * Tests a per-window request server on a private Unix socket in the run folder, together with its
 * client calls. Recorder stands in for the window: its handler stores each decoded request under a
 * mutex and returns a fixed result, which the client must carry back. raw_exchange and frame build
 * byte streams by hand, to check that malformed, oversized or cut-short requests get no reply and
 * reach no handler. Other tests cover silent peers, peers of another user, windows that do not
 * answer, and the UTF-16 text in copy-data requests.
 */
#include "framework/platform/ipc/WindowServer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <mutex>

#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/SocketIo.h"
#include "framework/platform/ipc/WindowClient.h"
#include "tests/framework/platform/ipc/ChildProcess.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace platform;

namespace {

// Records what reaches the window and answers with a fixed result.
class Recorder {
public:
    // The handler runs on the server's side while the client call waits, and the test reads
    // requests() from its own thread, so both go through the lock.
    WindowServer::Handler handler(int64_t result = 0) {
        return [this, result](const WindowRequest& request) {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            return result;
        };
    }
    // Returns a copy, so the caller can inspect it without holding the lock.
    std::vector<WindowRequest> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::mutex mutex_;
    std::vector<WindowRequest> requests_;
};

// The tests address a window by its socket path alone.
WindowEntry entry_for(const fs::path& socket) {
    WindowEntry entry;
    entry.socket_path = socket;
    return entry;
}

std::vector<uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

// Sends raw bytes and reports whether any answer came back before the
// server closed the connection (or the deadline).
bool raw_exchange(const fs::path& socket, const std::vector<uint8_t>& bytes) {
    // One deadline covers connecting, sending and receiving, so a server that stalls at any step
    // costs at most five seconds in all.
    const Deadline deadline = deadline_after(5s);
    const UniqueFd fd = connect_unix(socket, deadline);
    if (!fd) {
        ADD_FAILURE() << "cannot connect";
        return false;
    }
    // The send result is not checked, because the server may close the connection before every
    // byte is written. Only whether a reply arrived matters.
    send_exact(fd.get(), bytes.data(), bytes.size(), deadline);
    uint8_t reply[kWindowReplyBytes];
    return receive_exact(fd.get(), reply, sizeof(reply), deadline);
}

// Builds a body length in 4 little-endian bytes followed by the body. body_size may differ from
// body.size(), so lying headers can be made. For example, frame(1, {3}) gives 01 00 00 00 03.
std::vector<uint8_t> frame(uint32_t body_size, std::vector<uint8_t> body) {
    std::vector<uint8_t> out = {uint8_t(body_size), uint8_t(body_size >> 8),
                                uint8_t(body_size >> 16), uint8_t(body_size >> 24)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace

TEST(WindowServer, CarriesEachRequestKindAndTheWindowsResult) {
    TempDevice device;
    Recorder recorder;
    auto server = WindowServer::start(recorder.handler(-42));
    ASSERT_TRUE(server);
    const WindowEntry window = entry_for(server->socket_path());

    const std::vector<uint8_t> text = copydata_bytes(u"lock");
    int64_t result = 0;
    ASSERT_TRUE(send_copydata(window, 0, text, 5s, result));
    EXPECT_EQ(result, -42);
    const std::vector<uint8_t> empty;
    ASSERT_TRUE(send_copydata(window, 0xFEDCBA9876543210u, empty));
    // With the kind byte and the 8-byte data_id added, this payload brings the body to exactly the
    // limit.
    const std::vector<uint8_t> largest(kMaxWindowRequestBytes - 9, 0xAB);
    ASSERT_TRUE(send_copydata(window, 7, largest));
    ASSERT_TRUE(send_close(window));
    ASSERT_TRUE(bring_to_front(window));

    const auto got = recorder.requests();
    // Each call waited for its reply, so all five are recorded, in the order they were sent.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].kind, WindowRequestKind::CopyData);
    EXPECT_EQ(got[0].data_id, 0u);
    EXPECT_EQ(got[0].bytes, text);
    EXPECT_EQ(got[1].data_id, 0xFEDCBA9876543210u);
    EXPECT_TRUE(got[1].bytes.empty());
    EXPECT_EQ(got[2].bytes, largest);
    EXPECT_EQ(got[3].kind, WindowRequestKind::Close);
    EXPECT_EQ(got[4].kind, WindowRequestKind::BringToFront);
}

TEST(WindowServer, SocketIsPrivateAndGoesWithTheServer) {
    TempDevice device;
    Recorder recorder;
    auto server = WindowServer::start(recorder.handler());
    ASSERT_TRUE(server);
    const fs::path path = server->socket_path();
    EXPECT_EQ(path.parent_path(), Device::current().run_dir());
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    server.reset();
    // Destroying the server removes its socket file, so a later close finds nothing and fails
    // within its one-second wait.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(send_close(entry_for(path), 1s));
}

TEST(WindowServer, ServesFromADeviceDeeperThanASocketAddressHolds) {
    TempDevice device;
    // A path 200 levels deep makes the socket path longer than the 108 bytes a socket address
    // holds. Server and client must still reach each other.
    device.make_deep_device(200);
    Recorder recorder;
    auto server = WindowServer::start(recorder.handler(5));
    ASSERT_TRUE(server);
    EXPECT_GT(server->socket_path().native().size(), 108u);
    int64_t result = 0;
    EXPECT_TRUE(send_copydata(entry_for(server->socket_path()), 0, bytes_of("ab"), 5s, result));
    EXPECT_EQ(result, 5);
}

TEST(WindowServer, RefusesMalformedAndOversizedRequests) {
    TempDevice device;
    Recorder recorder;
    // {100ms} is the wait the server gives a peer, so each cut-short case ends quickly instead of
    // waiting for bytes that never come.
    auto server = WindowServer::start(recorder.handler(), {100ms});
    ASSERT_TRUE(server);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // One byte past the limit. Like the 0xFFFFFFFF case below, it must be refused even though only
    // one body byte follows.
    const uint32_t too_big = kMaxWindowRequestBytes + 1;
    const Case cases[] = {
        {"empty body", frame(0, {})},
        {"announced size over the limit", frame(too_big, {1})},
        {"announced 4 GiB", frame(0xFFFFFFFF, {1})},
        {"unknown kind", frame(1, {9})},
        {"kind 0", frame(1, {0})},
        {"close with a payload", frame(2, {2, 0})},
        {"copydata without dwData", frame(5, {1, 0, 0, 0, 0})},
        {"body shorter than announced", frame(10, {1, 0, 0})},
        {"header cut short", {3, 0}},
        {"nothing at all", {}},
    };
    // No case may get a reply, since a reply would mean the server answered a request it should
    // have dropped.
    for (const auto& c : cases) {
        EXPECT_FALSE(raw_exchange(server->socket_path(), c.bytes)) << c.name;
    }
    EXPECT_TRUE(recorder.requests().empty());

    // The client refuses to send what the window would refuse.
    const std::vector<uint8_t> oversized(kMaxWindowRequestBytes, 0);
    // A payload of the full limit, plus the kind byte and data_id, is over the limit, so nothing
    // reaches the handler.
    EXPECT_FALSE(send_copydata(entry_for(server->socket_path()), 0, oversized));
    EXPECT_TRUE(recorder.requests().empty());
    // And a well-formed frame still works after all that.
    EXPECT_TRUE(raw_exchange(server->socket_path(), frame(1, {3})));
}

TEST(WindowServer, ASilentPeerDoesNotBlockTheWindowForLong) {
    TempDevice device;
    Recorder recorder;
    auto server = WindowServer::start(recorder.handler(), {100ms});
    ASSERT_TRUE(server);
    const UniqueFd silent = connect_unix(server->socket_path(), deadline_after(5s));
    ASSERT_TRUE(silent);
    // Waits behind the silent peer until the server gives up on it.
    EXPECT_TRUE(send_close(entry_for(server->socket_path()), 10s));
    // The close still arrives once the server stops waiting on the silent peer.
    EXPECT_EQ(recorder.requests().size(), 1u);
}

TEST(WindowServer, SilentPeersDelayNoOtherRequest) {
    TempDevice device;
    Recorder recorder;
    // The silent peers would hold the window for far longer than the client
    // waits, were they served one after another.
    auto server = WindowServer::start(recorder.handler(7), {60s});
    ASSERT_TRUE(server);
    std::vector<UniqueFd> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(connect_unix(server->socket_path(), deadline_after(5s)));
        ASSERT_TRUE(silent.back());
    }
    // One has sent half a frame and stopped.
    const std::vector<uint8_t> half = {5, 0};
    // Two bytes of the four-byte length: this peer has begun a request, and it must still hold up
    // no one else.
    ASSERT_TRUE(send_exact(silent.front().get(), half.data(), half.size(), deadline_after(1s)));
    int64_t result = 0;
    EXPECT_TRUE(send_copydata(entry_for(server->socket_path()), 0, bytes_of("hello"), 3s, result));
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(send_close(entry_for(server->socket_path()), 3s));
    // Only the two real requests are recorded; the silent and half-sent connections add none.
    ASSERT_EQ(recorder.requests().size(), 2u);
}

TEST(WindowServer, DropsPeersOfAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    TempDevice device;
    Recorder recorder;
    auto server = WindowServer::start(recorder.handler());
    ASSERT_TRUE(server);
    // Loosen the folders and the socket so that the file system lets the
    // other user through: the server must not rely on them.
    chmod(device.root().c_str(), 0711);
    // Mode 0711 lets the other user pass through the folders, and 0666 lets it open the socket.
    // Any refusal must therefore come from the server itself.
    chmod(Device::current().run_dir().c_str(), 0711);
    chmod(server->socket_path().c_str(), 0666);
    const auto request = encode_window_request({WindowRequestKind::Close, 0, {}});
    const fs::path socket = server->socket_path();

    const int code = run_in_child([&] {
        // setgid comes first, because once setuid drops root the group can no longer be changed.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            return 3;
        }
        const Deadline deadline = deadline_after(5s);
        const UniqueFd fd = connect_unix(socket, deadline);
        if (!fd) {
            return 2;
        }
        send_exact(fd.get(), request.data(), request.size(), deadline);
        uint8_t reply[kWindowReplyBytes];
        // A return of 0 means the connection was accepted but dropped without a reply.
        return receive_exact(fd.get(), reply, sizeof(reply), deadline) ? 1 : 0;
    });
    if (code == 3) {
        GTEST_SKIP() << "setuid is not permitted here";
    }
    EXPECT_EQ(code, 0) << "1: answered, 2: could not connect";
    EXPECT_TRUE(recorder.requests().empty());
    // The dropped connection is counted once, and the request from our own user below leaves the
    // count at 1.
    EXPECT_EQ(server->foreign_peers(), 1u);

    // Our own user is still served.
    EXPECT_TRUE(send_close(entry_for(socket)));
    EXPECT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(server->foreign_peers(), 1u);
}

TEST(WindowClient, GivesUpOnWindowsThatDoNotAnswer) {
    TempDevice device;
    const fs::path run = Device::current().run_dir();

    // A window whose handler is stuck (a GUI thread that hangs).
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    // This handler blocks until release is set, so the window never answers. It is released at the
    // end so that stuck can be destroyed.
    auto stuck = WindowServer::start([&](const WindowRequest&) -> int64_t {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return release; });
        return 0;
    });
    ASSERT_TRUE(stuck);
    // A socket that listens but never accepts, and one whose backlog is full.
    const UniqueFd idle = listen_unix(run / "idle.sock", 4);
    const UniqueFd full = listen_unix(run / "full.sock", 0);
    ASSERT_TRUE(idle && full);
    const UniqueFd queued = connect_unix(run / "full.sock", deadline_after(1s));
    // queued stays open through the cases, so the backlog of full.sock stays full.
    ASSERT_TRUE(queued);

    struct Case {
        const char* name;
        fs::path socket;
    };
    const Case cases[] = {
        {"handler never returns", stuck->socket_path()},
        {"nobody accepts", run / "idle.sock"},
        {"backlog full", run / "full.sock"},
        {"no such socket", run / "missing.sock"},
        {"not a socket", Device::current().config_file()},
        {"no socket named", fs::path()},
    };
    // Each case must fail within its 100ms wait and leave result as it was, so that no answer is
    // never mistaken for an answer of 1234.
    for (const auto& c : cases) {
        int64_t result = 1234;
        EXPECT_FALSE(send_copydata(entry_for(c.socket), 0, bytes_of("xy"), 100ms, result))
            << c.name;
        EXPECT_EQ(result, 1234) << c.name;
    }
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    // Lets the blocked handler return, so the server can be destroyed when the test ends.
    changed.notify_all();
}

TEST(CopyDataText, ReadsWholeUnitsOnly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        WString want;
    };
    // Bytes are taken as little-endian UTF-16 units, so 0xAC, 0x20 is U+20AC. An odd count leaves
    // half a unit over and is refused, with out untouched.
    const Case cases[] = {
        {"empty", {}, true, u""},
        {"little-endian units", {'l', 0, 'o', 0, 0xAC, 0x20}, true, u"lo\u20ac"},
        {"zero unit kept", {'a', 0, 0, 0, 'b', 0}, true, WString(u"a\0b", 3)},
        {"odd count", {'l', 0, 'o'}, false, u"untouched"},
        {"single byte", {'l'}, false, u"untouched"},
    };
    for (const auto& c : cases) {
        WString out = u"untouched";
        EXPECT_EQ(copydata_text(c.bytes, out), c.ok) << c.name;
        EXPECT_EQ(out, c.want) << c.name;
        if (c.ok) {
            // For input that was accepted, copydata_bytes must give back the same bytes.
            EXPECT_EQ(copydata_bytes(out), c.bytes) << c.name;
        }
    }
}
