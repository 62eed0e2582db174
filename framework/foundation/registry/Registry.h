#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Registry values by whole key path: a root name ("HKEY_CLASSES_ROOT",
// "HKEY_LOCAL_MACHINE", "HKEY_USERS" or "HKEY_CURRENT_USER", exactly so), one
// separator character, then the subkey ("HKEY_CURRENT_USER\Software\Ostrel").
// A path with no recognised root fails without touching the registry. Every
// call stands alone: no key stays open between calls. Results say only
// whether the call succeeded; out values are left as they were on failure.
// Nothing here logs, because the log reads its switch through these calls.
//
// Reads never create the key they look in: a read is not a change the user
// or another program should see. A thread's reads reuse their buffers, so
// that reading a value into a reused out allocates nothing once warm.

// True only for an existing DWORD value.
bool registry_read_dword(WStringView path, WStringView name, uint32_t& out);
// registry_read_dword; when it succeeds and out is given, stores value != 0.
bool registry_read_bool(WStringView path, WStringView name, bool* out = nullptr);
// True for an existing string value, taken up to its first zero unit; a value
// with no bytes, of any kind, reads as "".
bool registry_read_string(WStringView path, WStringView name, WString& out);
// True for an existing binary value (its bytes) or a value with no bytes, of
// any kind (an empty buffer).
bool registry_read_binary(WStringView path, WStringView name, ByteBuffer& out);
// The same without a copy: the bytes stay valid until the thread's next
// registry call.
bool registry_read_binary_view(WStringView path, WStringView name, std::span<const uint8_t>& out);

// Create the key (and its parents) when missing, then set the value. A
// string is stored up to its first zero unit, with a terminating zero:
// (length + 1) * 2 bytes.
bool registry_write_dword(WStringView path, WStringView name, uint32_t value);
bool registry_write_string(WStringView path, WStringView name, WStringView text);

// True when the value was deleted or the key does not exist; false when the
// key exists but has no such value, or the deletion fails.
bool registry_delete_value(WStringView path, WStringView name);

// The registry store's name of a key path: the root and the subkey joined by
// "\"; nothing when the path has no recognised root.
std::optional<WString> registry_store_key(WStringView path);

// The phone's count of missed calls ("Missed Call Count" under
// "HKEY_CURRENT_USER\System\State\Phone"); 0 when missing.
int get_missed_call_count();

}  // namespace foundation
