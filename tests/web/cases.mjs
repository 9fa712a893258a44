// The tables of Encode and Decode cases that the page must answer, and that
// varnoke-cli in utf-8 mode answers the same (matches_cli.test.mjs).

// text, Auto, the selected encoding, the lower box, the highlighted buttons.
export const decodeCases = [
  ["", true, "utf8", "", ["sjis"]],
  ["a+b%20c", true, "sjis", "a b c", []],
  ["%u3042abc", true, "sjis", "あabc", ["utf16"]],
  ["%41%u3042", true, "utf8", "Aあ", ["utf16"]],
  ["%E3%81%82", true, "sjis", "あ", ["utf8"]],
  ["%e3%81%82", true, "sjis", "あ", ["utf8"]],
  ["%82%A0", true, "utf8", "あ", ["sjis"]],
  ["%A5%A2%A5%A4", true, "utf8", "アイ", ["euc"]],
  ["%C6%FC%CB%DC", true, "utf8", "日本", ["euc"]],
  ["%A4%A2", true, "utf8", "SJIS: ､｢\nEUC: あ\n", ["sjis", "euc"]],
  ["%E6%97%A5%E6%9C%AC", true, "utf8", "SJIS: 譌･譛ｬ\nUTF8: 日本\n", ["sjis", "utf8"]],
  ["%D0%AF", true, "utf8", "SJIS: ﾐｯ\nEUC: 亊\nUTF8: Я\n", ["sjis", "euc", "utf8"]],
  ["%41", true, "euc", "A", []],
  ["%80", true, "utf8", "\uFFFD", []],
  ["日本%E8%AA%9E", true, "sjis", "日本語", ["utf8"]],
  // Auto off: the selected encoding alone.
  ["abc", false, "utf16", "abc", []],
  ["%41%42", false, "utf16", "AB", []],
  ["%u3042", false, "sjis", "B0", []],
  ["%A4%A2", false, "euc", "あ", []],
  ["%8E%B1", false, "euc", "ｱ", []],
  ["%B1", false, "sjis", "ｱ", []],
  ["%80%A0%FD", false, "sjis", "\u0080\uF8F0\uF8F1", []],
  ["%87%40%FA%40", false, "sjis", "①ⅰ", []],
  ["%93%FA%96%7B", false, "utf8", "\uFFFD\uFFFD\uFFFD{", []],
  // Characters the code page lacks stay what they are.
  ["%F0%9F%98%80", true, "sjis", "😀", ["utf8"]],
  ["%C3%A9", false, "utf8", "é", []],
  ["%uD83D%uDE00", true, "utf8", "😀", ["utf16"]],
  ["%uD83D", true, "utf8", "\uFFFD", ["utf16"]],
  // Malformed escapes decode to whatever digits they begin with; a zero
  // byte ends the reading.
  ["%ZZabc", false, "sjis", "", []],
  ["%4", false, "sjis", "\u0004", []],
  ["%4g", false, "sjis", "\u0004", []],
  ["%u30", false, "utf16", "\u3000", []],
  ["%U3042", false, "sjis", "", []],
  ["100%", false, "utf8", "100", []],
  ["%41%00%42", false, "utf8", "A", []],
  ["%E3%81", false, "utf8", "\uFFFD", []],
  ["%FF%41", false, "utf8", "\uFFFDA", []],
];

// text, encoding, toggles (Spc, Ex1, Ex2, Upr), the upper box.
export const encodeDefaults = { spc: false, ex1: true, ex2: true, upr: false };
export const encodeCases = [
  ["あ い/", "utf8", {}, "%e3%81%82+%e3%81%84/"],
  ["日本 語", "sjis", { spc: true, upr: true }, "%93%FA%96%7B%20%8C%EA"],
  ["あ", "sjis", {}, "%82%a0"],
  ["あ", "euc", {}, "%a4%a2"],
  ["あ", "utf8", {}, "%e3%81%82"],
  ["あ", "utf16", {}, "%u3042"],
  ["ｱ", "sjis", {}, "%b1"],
  ["ｱ", "euc", {}, "%8e%b1"],
  ["ｱ", "utf8", { upr: true }, "%EF%BD%B1"],
  ["ｱ", "utf16", { upr: true }, "%uFF71"],
  ["　一", "utf16", {}, "%u3000%u4e00"],
  ["a b/c?d=e,f:g", "utf8", {}, "a+b/c?d=e,f:g"],
  ["a b/c?d=e,f:g", "utf8", { spc: true }, "a%20b/c?d=e,f:g"],
  ["a b/c?d=e,f:g", "utf8", { ex1: false }, "a+b%2fc?d=e,f%3ag"],
  ["a b/c?d=e,f:g", "utf8", { ex2: false }, "a+b/c%3fd%3de%2cf:g"],
  ["a b/c?d=e,f:g", "sjis", { spc: true, ex1: false, ex2: false, upr: true }, "a%20b%2Fc%3Fd%3De%2Cf%3Ag"],
  ["~+%#*-._", "utf8", {}, "%7e%2b%25%23%2a-._"],
  ["Ａ©", "utf16", {}, "%uff21%a9"],
  ["①", "sjis", {}, "%87%40"],
  ["①", "euc", {}, "%ad%a1"],
  ["a\nb\n\n", "sjis", {}, "a%0ab"],
  ["\n\n", "utf8", {}, ""],
  ["", "utf8", {}, ""],
  // What code page 932 lacks: kept by UTF-8 and UTF-16, "?" in SJIS and EUC.
  ["😀", "utf8", {}, "%f0%9f%98%80"],
  ["😀", "utf16", {}, "%ud83d%ude00"],
  ["a😀b", "sjis", {}, "a?b"],
  ["a😀b", "euc", {}, "a?b"],
  ["é", "sjis", {}, "?"],
  // Single bytes of the code page that iconv's CP932 lacks, as the window writes them.
  ["\u0080\uF8F0\uF8F3", "sjis", {}, "%80%a0%ff"],
  ["\u0080\uF8F1\uF8F2", "euc", {}, "%80%fd%fe"],
];

