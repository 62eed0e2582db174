/*
 * Builds and reads the byte frames and replies that a window socket carries, with little-endian
 * integers written and read by put_le and get_le. Both the encoder and the decoder check the kind
 * byte with is_known_kind and the size against kMaxWindowRequestBytes. It also converts CopyData
 * bytes to and from UTF-16LE text.
 */
#include "framework/platform/ipc/WindowRequest.h"

namespace platform {
namespace {

constexpr size_t kKindBytes = 1;
constexpr size_t kDataIdBytes = 8;

// Low byte first: 0x0102 in 4 bytes gives 02 01 00 00.
void put_le(std::vector<uint8_t>& out, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

uint64_t get_le(const uint8_t* in, size_t bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i) {
        value |= uint64_t{in[i]} << (8 * i);
    }
    return value;
}

bool is_known_kind(uint8_t kind) {
    return kind == static_cast<uint8_t>(WindowRequestKind::CopyData) ||
           kind == static_cast<uint8_t>(WindowRequestKind::Close) ||
           kind == static_cast<uint8_t>(WindowRequestKind::BringToFront) ||
           kind == static_cast<uint8_t>(WindowRequestKind::SettingChange);
}

}  // namespace

std::vector<uint8_t> encode_window_request(const WindowRequest& request) {
    const bool copydata = request.kind == WindowRequestKind::CopyData;
    // SettingChange carries its wParam in data_id. Close and BringToFront carry only the kind
    // byte.
    const bool with_data_id = copydata || request.kind == WindowRequestKind::SettingChange;
    // A CopyData body with 10 bytes is 1 + 8 + 10 = 19, so the frame is 23 bytes and starts 13 00
    // 00 00.
    const size_t body =
        kKindBytes + (with_data_id ? kDataIdBytes : 0) + (copydata ? request.bytes.size() : 0);
    // An unknown kind also gives the empty vector. A valid frame is never empty, since it has at
    // least 5 bytes.
    if (body > kMaxWindowRequestBytes || !is_known_kind(static_cast<uint8_t>(request.kind))) {
        return {};
    }
    std::vector<uint8_t> frame;
    frame.reserve(kWindowFrameHeaderBytes + body);
    put_le(frame, body, kWindowFrameHeaderBytes);
    frame.push_back(static_cast<uint8_t>(request.kind));
    if (with_data_id) {
        put_le(frame, request.data_id, kDataIdBytes);
    }
    if (copydata) {
        frame.insert(frame.end(), request.bytes.begin(), request.bytes.end());
    }
    return frame;
}

uint32_t window_frame_body_size(std::span<const uint8_t, kWindowFrameHeaderBytes> header) {
    return static_cast<uint32_t>(get_le(header.data(), kWindowFrameHeaderBytes));
}

bool decode_window_request(std::span<const uint8_t> body, WindowRequest& out) {
    // An empty body is refused before body[0] is read.
    if (body.empty() || body.size() > kMaxWindowRequestBytes || !is_known_kind(body[0])) {
        return false;
    }
    const auto kind = static_cast<WindowRequestKind>(body[0]);
    if (kind == WindowRequestKind::SettingChange) {
        if (body.size() != kKindBytes + kDataIdBytes) {
            return false;
        }
        out = WindowRequest{kind, get_le(body.data() + kKindBytes, kDataIdBytes), {}};
        return true;
    }
    // Close and BringToFront: the kind byte alone.
    if (kind != WindowRequestKind::CopyData) {
        if (body.size() != kKindBytes) {
            return false;
        }
        out = WindowRequest{kind, 0, {}};
        return true;
    }
    // CopyData may carry no payload, so a body of exactly 9 bytes is valid.
    if (body.size() < kKindBytes + kDataIdBytes) {
        return false;
    }
    const uint64_t data_id = get_le(body.data() + kKindBytes, kDataIdBytes);
    out = WindowRequest{kind, data_id, {body.begin() + kKindBytes + kDataIdBytes, body.end()}};
    return true;
}

void encode_window_reply(int64_t result, std::span<uint8_t, kWindowReplyBytes> out) {
    // The cast keeps the two's complement bits: -1 becomes eight 0xFF bytes, and
    // decode_window_reply turns them back into -1.
    const auto value = static_cast<uint64_t>(result);
    for (size_t i = 0; i < kWindowReplyBytes; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

int64_t decode_window_reply(std::span<const uint8_t, kWindowReplyBytes> reply) {
    return static_cast<int64_t>(get_le(reply.data(), kWindowReplyBytes));
}

bool copydata_text(std::span<const uint8_t> bytes, WString& out) {
    if (bytes.size() % 2 != 0) {
        return false;
    }
    WString text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // The low byte comes first: the bytes 41 00 42 00 read as "AB".
        text[i] = static_cast<WChar>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    out = std::move(text);
    return true;
}

std::vector<uint8_t> copydata_bytes(WStringView text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (const WChar unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

}  // namespace platform
