// A host name's labels from their ASCII form to Unicode: each label that
// begins with "xn--" is Punycode (RFC 3492), read as the URL Standard's
// "domain to Unicode" reads it; a label that is not valid Punycode stays as
// it is written.
#pragma once

#include <cstddef>
#include <cstdint>

// The most code points one label decodes to: a label of the DNS has at most
// 63 bytes, a host written by hand may have more.
constexpr size_t kMaxPunycodeLabel = 1024;

// Decodes the Punycode `text` (the part of a label behind "xn--") into at
// most `capacity` code points at `out`; returns their count, or -1 when the
// text is not Punycode (a digit that is none, a basic code point after the
// last "-" missing, a number beyond the code space, a surrogate) or decodes
// to more than `capacity`.
long DecodePunycode(const char* text, size_t length, uint32_t* out, size_t capacity);

// Writes `host` with each "xn--" label decoded as UTF-8 to `out`, which has
// room for at least 4 × `length` bytes, and returns the bytes written. The
// letters A to Z of a decoded label become lower case, as the URL parser
// writes a host.
size_t HostToUnicode(const char* host, size_t length, char* out);
