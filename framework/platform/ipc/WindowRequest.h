#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/platform/text/WString.h"

namespace platform {

// What one process asks of another process's top-level window: the messages
// that cross process boundaries (WM_COPYDATA, WM_CLOSE) and bringing the
// window to the front.
enum class WindowRequestKind : uint8_t {
    CopyData = 1,
    Close = 2,
    BringToFront = 3,
    // WM_SETTINGCHANGE: a system setting changed (data_id is its wParam); a
    // display change makes the program read the screen again.
    SettingChange = 4,
};

struct WindowRequest {
    WindowRequestKind kind{WindowRequestKind::Close};
    // CopyData only: the record's dwData and its bytes, passed through as
    // they came; what they mean is the receiving window's business.
    uint64_t data_id{0};
    std::vector<uint8_t> bytes;
};

// The largest request body a window accepts; anything longer is refused by
// both ends, so a peer cannot make a window allocate without bound.
constexpr size_t kMaxWindowRequestBytes = 64 * 1024;

// The wire form. A request is a frame: the body's size (4 bytes,
// little-endian) and the body: the kind (1 byte), then for CopyData dwData
// (8 bytes, little-endian) and the bytes up to the end of the body;
// SettingChange has only its wParam (8 bytes). The other kinds have nothing
// after the kind. The answer is the receiving window's
// result, 8 bytes little-endian, signed.
constexpr size_t kWindowFrameHeaderBytes = 4;
constexpr size_t kWindowReplyBytes = 8;

// The frame of a request; empty when its body would exceed the limit.
std::vector<uint8_t> encode_window_request(const WindowRequest& request);
// The body size a frame header announces.
uint32_t window_frame_body_size(std::span<const uint8_t, kWindowFrameHeaderBytes> header);
// Reads a body strictly: a known kind, exactly the fields it has, within
// the limit. False leaves out untouched.
bool decode_window_request(std::span<const uint8_t> body, WindowRequest& out);

void encode_window_reply(int64_t result, std::span<uint8_t, kWindowReplyBytes> out);
int64_t decode_window_reply(std::span<const uint8_t, kWindowReplyBytes> reply);

// The bytes of a CopyData record read as UTF-16LE text, the form in which
// command lines are handed over. This is where an odd byte count is refused:
// the transport passes any bytes, since dwData other than 0 may carry data
// that is not text, but half a code unit is never text. False for an odd
// count; out stays untouched then.
bool copydata_text(std::span<const uint8_t> bytes, WString& out);
// The UTF-16LE bytes of a text, two a code unit, without a terminating zero.
std::vector<uint8_t> copydata_bytes(WStringView text);

}  // namespace platform
