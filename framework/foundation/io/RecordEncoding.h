#pragma once

#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// The binary record encoding shared by every binary file of the system.
//
// Integers are n bytes (1..4), least significant first, read back
// sign-extended from the top bit of their last byte: a value survives only
// when it lies in the signed n-byte range (a 1-byte 200 reads back as -56).
//
// A wide string is its length L in code units, then the L units as 2 bytes
// each, least significant first, with no terminator or byte-order mark.
// L < 128 is one byte holding L; a longer L is one byte holding -k (as a
// signed byte) followed by L in k bytes, where k is the smallest count (2 to 4)
// whose top byte stays below 128:
//
//     L = 0        00
//     L = 127      7F
//     L = 128      FE 80 00
//     L = 32767    FE FF 7F
//     L = 32768    FD 00 80 00
//
// Readers accept lengths coded with more bytes than needed (FF 05 is 5).

// Reads until n bytes came or the reader stops delivering; returns the count.
// A reader may hand over fewer bytes than asked before its end, so every
// fixed-size field is read through this.
int read_fully(ByteReader& reader, void* destination, int n);

// Writes the low n bytes of value; true when the writer took all of them.
// n = 0 writes nothing and succeeds; n outside 0..4 fails.
bool write_int(ByteWriter& writer, int value, int n);
// False (value untouched) when n >= 5 taken unsigned, or when fewer than n
// bytes come. n = 0 stores 0 and succeeds.
bool read_int(ByteReader& reader, int& value, int n);

bool write_string(ByteWriter& writer, WStringView text);
// False with text untouched when the length field is bad (unreadable, k
// outside 1..4, a coded length below 1). When the units run out, text holds
// the units read so far and the result is false. Space is reserved only for
// the bytes the reader still has, so a hostile length costs no more memory
// than the input itself.
bool read_string(ByteReader& reader, WString& text);

}  // namespace foundation
