// Which encodings the escaped bytes of a percent-encoded text can be read in.
#pragma once

// One left-to-right scan of a zero-terminated percent-encoded text. Returns:
//   1  no escape was examined (also the CandidateMask of Shift_JIS alone);
//  -1  every escape was ASCII and none was a "%u" escape;
//   8  a "%u" escape was met (UTF-16);
//   otherwise the CandidateMask (0 to 7) of Shift_JIS, EUC-JP and UTF-8 that
//   survived; 0 when none did.
int DetectCharset(const char* text);
