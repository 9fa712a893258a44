#!/usr/bin/env python3
"""The UTF8 reading of varnoke-cli against Python's
urllib.parse.unquote_plus(..., errors="replace"), on random texts of plain
characters and well-formed %XX escapes, with ill-formed UTF-8 of every kind
among the escaped bytes.

  utf8_reading_matches_python.py VARNOKE_CLI [SEED] [TEXTS]

varnoke-cli reads every text with -c utf8, Auto off, as --tsv rows, so that
the whole reading comes back (a decoded zero as \\0). Python leaves a "%" that
no two hexadecimal digits follow as it is, where the engine reads it by its
own rule, so no text holds one. Prints the first texts that differ and exits 1.
"""
import random
import subprocess
import sys
from urllib.parse import unquote_plus

PLAIN = "abcXYZ019-._~/:?&=,;!*'()+ \\\"<>" + "éあ日本한😀ｱ€"

# Byte sequences, escaped: well-formed UTF-8 and each kind of ill-formed part.
def well_formed(rng):
    c = rng.choice([rng.randrange(0x01, 0x80), rng.randrange(0x80, 0x800),
                    rng.randrange(0x800, 0xD800), rng.randrange(0xE000, 0x10000),
                    rng.randrange(0x10000, 0x110000)])
    return chr(c).encode("utf-8")

def ill_formed(rng):
    kind = rng.randrange(7)
    if kind == 0:  # a form cut short
        form = well_formed(rng)
        return form[:rng.randrange(1, len(form))] if len(form) > 1 else b"\xe3"
    if kind == 1:  # overlong
        return rng.choice([b"\xc0\x80", b"\xc1\xbf", b"\xe0\x80\x80", b"\xe0\x9f\xbf",
                           b"\xf0\x80\x80\x80", b"\xf0\x8f\xbf\xbf"])
    if kind == 2:  # a surrogate's form
        return bytes([0xED, rng.randrange(0xA0, 0xC0), rng.randrange(0x80, 0xC0)])
    if kind == 3:  # beyond U+10FFFF
        return bytes([0xF4, rng.randrange(0x90, 0xC0), 0x80, 0x80])
    if kind == 4:  # bytes F5 to FF, alone or before continuations
        return bytes([rng.randrange(0xF5, 0x100)] + [0x80] * rng.randrange(3))
    if kind == 5:  # a lone continuation byte
        return bytes([rng.randrange(0x80, 0xC0)])
    return bytes([0])  # a zero, which the TSV column keeps

def escaped(data, rng):
    return "".join(("%%%02X" if rng.random() < 0.5 else "%%%02x") % b for b in data)

def random_text(rng):
    parts = []
    for _ in range(rng.randrange(0, 12)):
        roll = rng.random()
        if roll < 0.35:
            parts.append("".join(rng.choice(PLAIN) for _ in range(rng.randrange(1, 4))))
        elif roll < 0.75:
            parts.append(escaped(well_formed(rng), rng))
        elif roll < 0.8:
            parts.append(escaped(bytes([rng.choice([0x09, 0x0A, 0x0D, 0x5C, 0x25])]), rng))
        else:
            parts.append(escaped(ill_formed(rng), rng))
    return "".join(parts)

def unescape_column(column):
    out, i = [], 0
    while i < len(column):
        c = column[i]
        if c == "\\" and i + 1 < len(column):
            out.append({"t": "\t", "r": "\r", "n": "\n", "0": "\0", "\\": "\\"}[column[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)

def main():
    cli = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1103
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 3000
    rng = random.Random(seed)
    texts = [random_text(rng) for _ in range(count)]
    run = subprocess.run([cli, "decode", "--rules", "window", "-c", "utf8", "--tsv"],
                         input="".join(t + "\n" for t in texts).encode("utf-8"),
                         capture_output=True, check=False)
    rows = run.stdout.decode("utf-8").split("\n")
    if rows[-1] != "" or len(rows) - 1 != len(texts):
        print(f"{len(rows) - 1} rows for {len(texts)} texts")
        return 1
    differ = 0
    expected_replacements = 0
    for text, row in zip(texts, rows):
        columns = row.split("\t")
        expected = unquote_plus(text, errors="replace")
        # Python's U+FFFD, less any that a text spells out as EF BF BD.
        expected_replacements += expected.count("\ufffd") - text.lower().count("%ef%bf%bd")
        got = unescape_column(columns[4]) if len(columns) == 6 else None
        if got != expected:
            differ += 1
            if differ <= 5:
                print(f"text {text!r}: varnoke-cli {got!r}, Python {expected!r}")
    told = 0
    for line in run.stderr.decode("utf-8").splitlines():
        if "written as U+FFFD" in line:
            told = int(line.rsplit(": ", 1)[1])
    if told != expected_replacements:
        print(f"standard error counts {told} U+FFFD, Python wrote {expected_replacements}")
        differ += 1
    if run.returncode != 0:
        print(f"exit status {run.returncode}")
        differ += 1
    print(f"seed {seed}: {len(texts)} texts, {differ} differ, {expected_replacements} U+FFFD")
    return 1 if differ else 0

if __name__ == "__main__":
    sys.exit(main())
