#pragma once

#include <cstdint>

#include "framework/skin/SkinNamespace.h"

namespace skin {

// A node record of the loaded skin file: a pointer into the file's bytes,
// valid while the skin that gave it stays loaded. The default record is null
// (a section or child that is not there). The file was checked when it was
// loaded, so reading a non-null record needs no further bounds checks.
class SkinRecord {
public:
    SkinRecord() = default;

    explicit operator bool() const { return record_ != nullptr; }
    friend bool operator==(const SkinRecord&, const SkinRecord&) = default;

    // Number of child records (0 for the null record).
    int child_count() const;
    // File offset of child i (0 <= i < child_count), for Properties::child_record.
    uint32_t child_offset(int i) const;
    // The record's first byte; null for the null record.
    const uint8_t* bytes() const { return record_; }

private:
    friend class PropertiesImpl;
    explicit SkinRecord(const uint8_t* record) : record_(record) {}

    const uint8_t* record_{nullptr};
};

}  // namespace skin
