// The characters of Shift_JIS and EUC-JP as the kernel of double-byte runs
// reads them (kernels/kernels.h): a table of 256 KiB for each, made on
// first use from code page 932's pairs and JIS X 0212's data and kept for
// the process, so that a program that reads neither has none.
#pragma once

#include "kernels/kernels.h"

// The forms of the Encoding Standard's Shift_JIS and EUC-JP decoders' plain
// characters: ASCII but zero, 0x80 (Shift_JIS), half-width katakana, the
// pairs; every other byte, and 0x8F (which leads three bytes in EUC-JP),
// left to the decoder. Null should the memory for the table not be had.
const kernels::DoubleByteForms* ShiftJisForms();
const kernels::DoubleByteForms* EucJpForms();
