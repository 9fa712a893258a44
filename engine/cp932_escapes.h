// The escapes of the SJIS and EUC paths of the Unicode Encode for each
// character of a three-byte UTF-8 form (kana and kanji, nearly every
// character of a Japanese text beyond ASCII) and for each ASCII byte, so
// that one lookup and one store write a character's code page 932 bytes, or
// their EUC-JP form, as the byte rule escapes them.
#pragma once

#include <cstdint>

#include "byte_escaping.h"
#include "kernels/kernels.h"

// Words of escapes have their count in the top byte.
constexpr int kCp932EscapeCountShift = 56;

// The run kernel's table of the SJIS path (`euc` false) or the EUC path for
// the case of the digits (kernels::Cp932EscapeForms), each made on first use
// and kept for the process, and the place of the ASCII bytes' escapes under
// `options` in it. A null table should the memory for it not be had. A
// count of 0 leaves the character to the paths' own rule: a character the
// code page lacks, one beyond EUC-JP's rows in EUC, the surrogates. The
// bytes escaped at the units' places are from 0x40 on, which every set of
// escape flags treats alike.
kernels::Cp932EscapeForms Cp932EscapeFormsFor(bool euc, EscapeOptions options);
