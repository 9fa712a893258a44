#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target from the program's tables of
cases: fuzz/corpus/<target>/<name>. Run it from anywhere; it replaces the
seeds it writes and leaves other files alone."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Texts of percent-encoded input: what the detection and the decoder meet.
ENCODED = [
    b"", b"abc", b"a+b", b"%", b"%4", b"abc%", b"%u", b"%41%42", b"%20", b"%ZZ", b"%41%u",
    b"%U3042", b"%u3042", b"%u3", b"%uZZ", b"%41%u3042", b"%82%A0%u3042", b"%E3%u30",
    b"%E3%81%82", b"%e3%81%82", b"%F0%9F%98%80", b"%C0%80", b"%82%A0", b"%93%FA%96%7B",
    b"%95%5C", b"%95\\", b"%E0%40", b"%ED%40", b"%A4%A2", b"%B1", b"%DF", b"%8E%B1",
    b"%8F%B0%A1", b"%A4a", b"x%A4%A2y", b"%E3a", b"%A5%A2%A5%A4", b"%A5%A5", b"%A5%A2%A5",
    b"%C6%FC%CB%DC", b"%FB%FC", b"%EF%FC", b"%A5%A2%82%A0", b"%82%A0%A5%A2%A5%A4",
    b"%E6%97%A5%E6%9C%AC", b"%C2%A9", b"%D0%AF", b"%E3%81", b"%A5%41", b"%80", b"%A0", b"%82",
    b"%8E", b"%EE%FF", b"%E3%81%82%82%A0", b"a+b%20c", b"%u30", b"%4g", b"%g4", b"%u304",
    b"%u3042x", b"%u%41", b"%41%4", b"%uFF71", b"%8E%B1%A4%A2",
]

# Decode runs: (encoded text, Auto, selected encoding, further candidate set).
DECODES = [
    (b"", 1, 0, 0), (b"a+b%20c", 1, 0, 0), (b"%u3042abc", 1, 2, 0), (b"%41%u3042", 1, 0, 0),
    (b"%E3%81%82", 1, 0, 0), (b"%82%A0", 1, 3, 0), (b"%A5%A2%A5%A4", 1, 0, 0),
    (b"%C6%FC%CB%DC", 1, 0, 0), (b"%A4%A2", 1, 0, 7), (b"%E6%97%A5%E6%9C%AC", 1, 0, 5),
    (b"%D0%AF", 1, 0, 15), (b"%41", 1, 1, 0), (b"abc", 0, 3, 0), (b"%41%42", 0, 3, 9),
    (b"%u3042", 0, 0, 8), (b"%A4%A2", 0, 1, 3), (b"%ZZabc", 0, 0, 0), (b"%4", 0, 0, 0),
    (b"%u30", 0, 3, 0), (b"%U3042", 0, 0, 12), (b"%8F%B0%A1", 0, 1, 2), (b"%A4%FF", 0, 1, 6),
    (b"%u", 0, 3, 0), (b"%uH", 0, 3, 0), (b"%u30F", 0, 3, 0), (b"%4", 0, 3, 0),
    (b"%FE%FE%8E", 0, 1, 0), (b"%E3%80%80%FF", 0, 2, 14),
]

# Encode runs: (Shift_JIS text, path, escape flags, upper-case digits).
ONE_CHARACTER = [b"\x82\xA0", b"\xB1", b"\x81\x40", b"\x88\xEA", b"A", b" ", b"~",
                 b"\x81\x40a\x88\xEAb"]
EUC_BYTES = [b"\x88\x9F", b"\xE0\x40", b"\xEA\xA4", b"\xED\x40", b"\x9F\xFC", b"\xEF\xFC",
             b"\xDF", b"\x82 ", b"\x82", b"\x81\x7F", b"\xF0\x40", b"\xF0\xA1", b"\xA0", b"\x80"]
ENCODES = [(t, p, 1, 1) for t in ONE_CHARACTER for p in range(4)]
ENCODES += [(t, 1, 1, 1) for t in EUC_BYTES]
ENCODES += [
    (b"\r\n", 0, 1, 1), (b"\r\na\r\nb\r\n", 0, 1, 1), (b"a b/c?d=e", 0, 7, 0),
    (b"\xE3", 0, 7, 0), (b"a/\x82\xA0\xB1", 1, 7, 0), (b" :", 0, 0, 1), (b"+%#;*!'()", 2, 7, 0),
    (b"\x82\xA0" * 150, 2, 1, 1), (b"\xB1" * 200, 3, 1, 1), (b"\x87\x90\xED\x40\xFA\x4A", 2, 7, 1),
    (b"\x81\x7E\x81\x98", 3, 1, 1), (b"\xA5\xB1\x82\xA0", 0, 1, 1),
]

# Unicode runs: (bytes, charset, escape flags, upper-case digits, read as code page 932).
UNICODE = [
    ("café 😀 한국어\r\n".encode(), 2, 1, 0, 0), ("😀 a/b?c=d".encode(), 3, 7, 1, 0),
    ("été 你好".encode(), 0, 1, 0, 0), (b"\xE3\x81\xC0\xAF\xED\xA0\x80\xF5", 2, 1, 0, 0),
    (b"\x93\xFA\x96\x7B\x82\xA0\xB1\x87\x40\xFA\x40", 0, 1, 0, 1),
    (b"\x93\xFA\x96\x7B\xB1\xFB\xFC\x81\x5F", 1, 7, 1, 1), (b"a\x00b\r\n", 3, 0, 0, 0),
    (b"%93%FA%82%A4%A2%8E%B1%8E%81%A4%A2%u3042%4", 0, 1, 0, 0),
    (b"%C6%FC%A4%8E%00%A1%8E%B1+%82", 1, 1, 0, 0),
]

# Bytes for the kernels, read as EUC-JP and as UTF-8: blocks of 16 bytes of
# the common forms, and what ends a block early (a pair or a form across its
# end, a single shift, a rarer form, an ill-formed part, a zero byte).
KERNELS = [
    "日本語のテキストと ASCII の混ざった行です。".encode("euc-jp"),
    "ｱｲｳｴｵ 半角カナ ｶﾞｷﾞ".encode("euc-jp"),
    b"abcdefghijklmno\xA4\xA2\xA4\xA4" * 3, b"\xA4" * 33, b"\xA4\xA2\x8E" * 12,
    b"\x8F\xB0\xA1\xA4\xA2" * 8, b"x\xFE\xFE\xA1\xA1\x8E\x00\xB1\xA4\xA2" * 4,
    "日本語のテキストと ASCII の混ざった行です。".encode(),
    "ひらがなカタカナ漢字😀ひらがなカタカナ漢字".encode(),
    "\u0800\ud7ff\ue000\uffff\u00e9\u00a9 0123456789abcdef".encode("utf-8", "surrogatepass"),
    b"0123456789abcd\xE3\x81\x82\xE3\x81\x82" * 3, b"\xE3\x81" * 20,
    b"\xED\xA0\x80\xE0\x80\x80\xC0\xAF\xF5\xFF" * 4, b"\xE3\x81\x82" * 5 + b"\x00" + b"a" * 20,
    # Percent-encoded text: escapes across the ends of blocks of 16, 32 and 64
    # bytes, plain runs, "+", and a "%" that starts no two-digit escape.
    b"/%E6%A4%9C%E7%B4%A2/%E6%97%A5%E6%9C%AC%E8%AA%9E?q=%e3%81%82+x&p=12" * 3,
    b"a" * 61 + b"%41%42" + b"b" * 62 + b"%4" + b"%u3042%%zz%G1+" * 4,
    b"%41" * 50, b"plain+text/with/no/escape/at/all?" * 5 + b"%",
    # Shift_JIS: runs of bytes that may all lead (each second one a trail),
    # pairs across the end of a block of 64, trails in ASCII, 0x80, pairs
    # that form no character.
    "日本語のテキストと ASCII の混ざった行です。ｱｲｳ「表示」ソフト".encode("cp932") * 2,
    b"\x81\x81\x9F\xE0\xFC\xFC" * 12 + b"\x81", b"a" * 63 + b"\x93\xFA" + b"\x96\x7B" * 40,
    b"\x83A\x83e\x80\xA0\x82\x41\x85\x40\xFD\x82\xA0" * 7,
    # UTF-8 for the Unicode Encode's runs: a log's path and query, forms
    # across the ends of blocks of 64, and what the runs leave (a form the
    # code page lacks, an overlong one, a surrogate, a form cut short).
    "/検索/ｱｲｳ?q=漢字 テスト&k=表示,x:y/".encode() * 4,
    b"a" * 62 + "日本".encode() + b"b" * 61 + "語".encode() + b"\xE0\x81\x81\xE0\x9F\xBF" + "☃".encode()
    + b"\xED\xA0\x80" + "ー".encode() * 30 + b"\xE3\x81",
]

NUMBERS = [
    b"", b"12", b"  42", b"\t5", b"-5", b"+7", b"- 5", b"--5", b"+-5", b"0x1F", b"0X1f", b"&hff",
    b"&HFF", b"&x1", b"0h1", b"-0x10", b"12abc", b"1e3", b"007", b"0x", b"0xg", b"&h", b"0x0010",
    b"18446744073709551615", b"0x10000000000000000", b"  +0x7f", b"99999999999999999999999",
]

# Hexadecimal fields: (text, count, raw).
FIELDS = [
    (b"41", 2, 0), (b"ff", 2, 0), (b"4", 2, 0), (b"4G", 2, 0), (b"Zz", 2, 0), (b"", 2, 0),
    (b" 4", 2, 0), (b"12", 2, 1), (b"ff", 2, 1), (b"0x12", 4, 1), (b"12345", 3, 0),
    (b"1" * 30, 30, 0), (b"4\x00" + b"1", 2, 0), (b"-0x7f", 5, 1),
]


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    for i, text in enumerate(ENCODED):
        write("detect_charset", "table-%02d" % i, text)
    for i, (text, auto, selected, extra) in enumerate(DECODES):
        write("decode", "table-%02d" % i, bytes([selected | auto << 2 | extra << 3]) + text)
    for i, text in enumerate(ENCODED):
        write("decode", "escapes-%02d" % i, bytes([0x04 | (i % 16) << 3]) + text)
    for i, (text, path, flags, upper) in enumerate(ENCODES):
        write("encode", "table-%02d" % i, bytes([path | flags << 2 | upper << 5]) + text)
    for i, (text, charset, flags, upper, cp932) in enumerate(UNICODE):
        write("unicode", "table-%02d" % i,
              bytes([charset | flags << 2 | upper << 5 | cp932 << 6]) + text)
    for i, data in enumerate(KERNELS):
        write("kernels", "table-%02d" % i, data)
    for i, text in enumerate(NUMBERS):
        write("parse_integer", "table-%02d" % i, text)
    for i, (text, count, raw) in enumerate(FIELDS):
        write("parse_hex_field", "table-%02d" % i, bytes([count, raw]) + text)


if __name__ == "__main__":
    main()
