#pragma once

#include "framework/foundation/io/ByteStreams.h"
#include "sms/PellowNamespace.h"
#include "sms/store/CacheSeal.h"

namespace pellow {

// Hands every write on to its target and seals the bytes the target took,
// so that a file's seal is known once it is written, without reading it.
class SealingWriter : public ByteWriter {
public:
    // The target is not owned and must outlive this writer.
    explicit SealingWriter(ByteWriter& target) : target_(target) {}

    int write(const void* source, int n) override {
        const int taken = target_.write(source, n);
        if (taken > 0) {
            maker_.add(source, static_cast<size_t>(taken));
        }
        return taken;
    }
    bool is_open() const override { return target_.is_open(); }

    CacheSeal seal() const { return maker_.seal(); }

private:
    ByteWriter& target_;
    CacheSeal::Maker maker_;
};

}  // namespace pellow
