// Varnoke: URL percent-encoding in Shift_JIS, EUC-JP, UTF-8 and UTF-16.

/** The four encodings: Shift_JIS (code page 932), EUC-JP, UTF-8, and UTF-16 written as %uXXXX. */
export type Charset = "sjis" | "euc" | "utf8" | "utf16";

export interface DecodeOptions {
  /**
   * How the escapes are read: "standard" (the default) as browsers read them, every
   * reading ranked and a mixed text also read part by part; or "window" as the
   * desktop program's Decode command reads them ("+" a space, no ranking).
   */
  rules?: "standard" | "window";
  /** "auto" (the default): every encoding the escapes fit; or one encoding alone. */
  charset?: "auto" | Charset;
  /** With the standard rules, keep "+" as it is instead of reading it as a space. */
  keepPlus?: boolean;
}

export interface Reading {
  /** The encoding read, or "parts" for the reading part by part (its parts in Decoded.parts). */
  charset: Charset | "parts";
  /** The whole reading; a decoded zero byte is "\0" in it. */
  text: string;
  /** How many U+FFFD it holds for bytes that form no character. */
  replacements: number;
  /** True for the reading ranked best. */
  best: boolean;
}

/** A stretch of the text read in one encoding: [start, end) in the text's UTF-16 units. */
export interface Part {
  start: number;
  end: number;
  charset: Charset;
}

export interface Decoded {
  /** Every reading, best first. */
  readings: Reading[];
  /** True when the escapes chose the encodings (charset "auto" and a decision). */
  detected: boolean;
  /** When the reading part by part is among the readings, its parts in order; otherwise empty. */
  parts: Part[];
}

export interface EncodeOptions {
  /** The encoding to write (default "utf8"). */
  charset?: Charset;
  /** Write a space as %20 instead of "+" (default false). */
  space?: boolean;
  /** Leave "/" and ":" as they are (default true). */
  ex1?: boolean;
  /** Leave "?", "&", "=" and "," as they are (default true). */
  ex2?: boolean;
  /** Upper-case hexadecimal digits (default false). */
  upper?: boolean;
}

export interface Encoded {
  text: string;
  /** Each character the encoding could not write as itself, at its index in the text. */
  lacked: { index: number; codePoint: number }[];
}

export interface Detection {
  /** "found": the encodings that fit are in charsets; "none": no encoding fits. */
  kind: "no-escape" | "ascii-only" | "none" | "found";
  charsets: Charset[];
}

/** Decodes percent-escapes. Throws TypeError or RangeError on bad arguments. */
export function decode(text: string, options?: DecodeOptions): Decoded;
/** Percent-encodes a text. Throws TypeError or RangeError on bad arguments. */
export function encode(text: string, options?: EncodeOptions): Encoded;
/** The encodings that the escapes of a text can be read in. */
export function detect(text: string): Detection;
