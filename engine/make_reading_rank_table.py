#!/usr/bin/env python3
"""Writes reading_rank_data.inc: how likely each character of a reading is as
Japanese text, learnt from the word lists of the Debian package mecab-ipadic
(/usr/share/mecab/dic/ipadic/*.csv, EUC-JP; scripts/install-deps installs it).

Two tables, both as costs (minus the log2 of a probability, in quarter bits):
  kRankClassCosts   a character's class after the class before it (the
                    start and end of a word, and ASCII, are class 0);
  kRankPairLevels   each code page 932 pair's character within its class, in
                    levels of one bit (0 the most common, 15 unseen), two a byte.
The classes are those of RankClassOf in reading_rank.cpp.
  python3 engine/make_reading_rank_table.py > engine/reading_rank_data.inc
"""
import glob
import math
import os
import re
import sys

CLASS_COUNT = 10
# Classes the word lists hardly hold, whose cost is set rather than learnt:
# letters with accents and other scripts are text in other languages, so
# they cost what a kanji of middling frequency does.
LATIN, PRIVATE, OTHER = 7, 8, 9
# Half-width katakana are seldom written now, and the word lists hold none.
HALF_WIDTH = 6
SET_COSTS = {HALF_WIDTH: 10, LATIN: 10, OTHER: 13, PRIVATE: 24}  # bits
# An ASCII character beside ASCII is the same in most readings, but a
# reading that keeps "%u3042" as text has six of them where another has one kana.
ASCII_COST = 1.5  # bits
KANJI = 3


def class_of(code):
    if code < 0x80:
        return 0
    if 0x3041 <= code <= 0x309F:
        return 1
    if 0x30A0 <= code <= 0x30FF:
        return 2
    if 0x4E00 <= code <= 0x9FFF or 0x3400 <= code <= 0x4DBF or 0xF900 <= code <= 0xFAFF or code == 0x3005:
        return 3
    if 0xFF01 <= code <= 0xFF5E:
        return 4
    if 0x3000 <= code <= 0x303F or 0x2000 <= code <= 0x2BFF or 0x0370 <= code <= 0x04FF:
        return 5
    if 0xFF61 <= code <= 0xFF9F:
        return 6
    if 0x00A0 <= code <= 0x024F:
        return LATIN
    if 0x0080 <= code <= 0x009F or 0xE000 <= code <= 0xF8FF or code == 0xFFFD:
        return PRIVATE
    return OTHER


def cp932_pair_index():
    """Each unit's pair index, as the engine finds it (Cp932BytesOf)."""
    here = os.path.dirname(os.path.abspath(__file__))
    data = open(os.path.join(here, "cp932_table_data.inc"), encoding="utf-8").read()

    def array(name):
        start = data.index(name)
        body = data[data.index("{", start) + 1 : data.index("};", start)]
        return [int(v, 0) for v in re.findall(r"0x[0-9A-Fa-f]+|\d+", body)]

    starts, codes = array("kCp932BlockStarts["), array("kCp932BlockCodes[")
    others = array("kCp932FormsReadingAsOthers[")
    other_bytes = dict(zip(others[0::2], others[1::2]))
    index = {}
    for unit in range(0x80, 0x10000):
        bytes_ = codes[starts[unit >> 6] + (unit & 0x3F)] or other_bytes.get(unit, 0)
        lead, trail = bytes_ & 0xFF, bytes_ >> 8
        if trail == 0:
            continue
        row = lead - 0x81 if lead <= 0x9F else lead - 0xE0 + 31
        index[unit] = row * 189 + (trail - 0x40)
    return index


def words():
    files = sorted(glob.glob("/usr/share/mecab/dic/ipadic/*.csv"))
    if not files:
        sys.exit("make_reading_rank_table: no word lists in /usr/share/mecab/dic/ipadic (install mecab-ipadic-utf8)")
    for name in files:
        with open(name, encoding="euc_jp", errors="replace") as f:
            for line in f:
                surface = line.split(",", 1)[0]
                if surface and "\ufffd" not in surface:
                    yield surface


def main():
    pair_index = cp932_pair_index()
    transitions = [[0] * CLASS_COUNT for _ in range(CLASS_COUNT)]
    characters = {}
    class_totals = [0] * CLASS_COUNT
    for word in words():
        before = 0
        for ch in word:
            code = ord(ch)
            cls = class_of(code)
            transitions[before][cls] += 1
            if code in pair_index:
                characters[code] = characters.get(code, 0) + 1
                class_totals[cls] += 1
            before = cls
        transitions[before][0] += 1

    costs = []
    for before in range(CLASS_COUNT):
        total = sum(transitions[before]) + CLASS_COUNT
        row = []
        for cls in range(CLASS_COUNT):
            bits = -math.log2((transitions[before][cls] + 1) / total)
            if cls in SET_COSTS:
                bits = SET_COSTS[cls]
            elif before in SET_COSTS:  # after a letter of another language, as after a kanji
                bits = -math.log2((transitions[KANJI][cls] + 1) / (sum(transitions[KANJI]) + CLASS_COUNT))
            if before == 0 and cls == 0:
                bits = ASCII_COST
            row.append(min(255, round(4 * bits)))
        costs.append(row)

    levels = [15] * (60 * 189)
    for unit, index in pair_index.items():
        cls = class_of(unit)
        count = characters.get(unit, 0)
        if count == 0 or class_totals[cls] == 0:
            continue
        bits = -math.log2(count / class_totals[cls])
        levels[index] = max(0, min(14, round(bits) - 2))

    out = [
        "// How likely each character of a reading is as Japanese text, written by",
        "// make_reading_rank_table.py from mecab-ipadic's word lists. Do not edit:",
        "// run the tool again (see reading_rank.h).",
        "",
        "const uint8_t kRankClassCosts[kRankClassCount][kRankClassCount] = {",
    ]
    for row in costs:
        out.append("    {" + ", ".join("%3d" % c for c in row) + "},")
    out += ["};", "", "const uint8_t kRankPairLevels[kCp932LeadCount * kCp932TrailCount / 2] = {"]
    packed = [levels[i] | levels[i + 1] << 4 for i in range(0, len(levels), 2)]
    for i in range(0, len(packed), 16):
        out.append("    " + ", ".join("0x%02X" % b for b in packed[i : i + 16]) + ",")
    out.append("};")
    sys.stdout.write("\n".join(out) + "\n")


main()
