// Which encodings the escaped bytes of a percent-encoded text can be read in.
#pragma once

#include <cstddef>
#include <cstdint>

// One left-to-right scan of a zero-terminated percent-encoded text. Returns:
//   1  no escape was examined (also the CandidateMask of Shift_JIS alone);
//  -1  every escape was ASCII and none was a "%u" escape;
//   8  a "%u" escape was met (UTF-16);
//   otherwise the CandidateMask (0 to 7) of Shift_JIS, EUC-JP and UTF-8 that
//   survived; 0 when none did.
int DetectCharset(const char* text);

// DetectCharset's scan, decoding on the way every character and escape it
// scans into `out`, byte for byte as PercentDecode does outside UTF-16 mode,
// so that a Decode run with Auto reads its text once. The scan stops at the
// end of the text, at an escape cut by the end, or at a "%u" escape (the
// detection is then 8); `stop` is where, and what lies from there on is not
// decoded yet. Nothing behind the bytes is written.
struct DecodingDetection {
    int detection;
    size_t decodedBytes;
    const char* stop;
};

DecodingDetection DetectCharsetDecoding(const char* text, uint8_t* out);

// DetectCharset of a long text handed in pieces: `next` gives the next piece,
// zero-terminated, or null after the last; every piece is asked for. The pieces are cut where no
// escape reaches across a cut (PieceReadAlone, convert.h), so that the scan of the pieces one
// behind another is the scan of the whole text, whose copy need not be held.
int DetectCharsetInPieces(const char* (*next)(void* context), void* context);
