// Reads arbitrary bytes as the body of a window request, as a window's
// socket does with what a peer sends. A body that reads must encode back to
// the same bytes, and what reads as text must give the same bytes back too.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "framework/platform/ipc/WindowRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform;
    const std::span<const uint8_t> body(data, size);
    WindowRequest request;
    if (decode_window_request(body, request)) {
        const std::vector<uint8_t> frame = encode_window_request(request);
        if (frame.size() != kWindowFrameHeaderBytes + size ||
            !std::equal(body.begin(), body.end(), frame.begin() + kWindowFrameHeaderBytes)) {
            std::abort();
        }
    }
    WString text;
    if (copydata_text(body, text) != (size % 2 == 0) ||
        (size % 2 == 0 && copydata_bytes(text) != std::vector<uint8_t>(body.begin(), body.end()))) {
        std::abort();
    }
    return 0;
}
