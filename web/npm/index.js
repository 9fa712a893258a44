// Varnoke's engine as a JavaScript module: decode, encode and detect over the
// same WebAssembly module as the web page, whose bytes engine_module.js holds
// (base64). The module is compiled and instantiated when this file is
// imported, synchronously, so every call answers at once. Nothing here
// converts text: each call puts the text's UTF-8 into the module's memory,
// runs one of its exports and reads the answer back (web/engine_exports.h).
import { moduleBase64 } from "./engine_module.js";

const charsetNames = ["sjis", "euc", "utf8", "utf16"];
const ruleNames = ["window", "standard"];
const detectionKinds = ["no-escape", "ascii-only", "none", "found"];

// Node's Buffer, where there is one: it reads base64 and UTF-16 faster than
// the browsers' ways, which serve elsewhere.
const nodeBuffer = typeof globalThis.Buffer === "function" ? globalThis.Buffer : null;

function moduleBytes(base64) {
  if (nodeBuffer) return nodeBuffer.from(base64, "base64");
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const engine = new WebAssembly.Instance(new WebAssembly.Module(moduleBytes(moduleBase64)), {})
  .exports;
const utf8Encoder = new TextEncoder();
const utf16Decoder = new TextDecoder("utf-16le");

// ---- Arguments ----

function describe(value) {
  if (value === null) return "null";
  if (Array.isArray(value)) return "an array";
  return typeof value === "string" ? `"${value}"` : `${typeof value} ${String(value)}`;
}

function checkText(call, text) {
  if (typeof text !== "string")
    throw new TypeError(`varnoke.${call}: the text must be a string, not ${describe(text)}`);
}

// The options given, each checked against its defaults: an unknown name is
// a TypeError, an unknown value of a named choice a RangeError.
function readOptions(call, options, defaults, choices) {
  if (options === undefined) return { ...defaults };
  if (options === null || typeof options !== "object" || Array.isArray(options))
    throw new TypeError(`varnoke.${call}: the options must be an object, not ${describe(options)}`);
  const read = { ...defaults };
  for (const [name, value] of Object.entries(options)) {
    if (!Object.hasOwn(defaults, name))
      throw new TypeError(
        `varnoke.${call}: unknown option "${name}"; the options are ${Object.keys(defaults).join(", ")}`,
      );
    if (value === undefined) continue;
    if (typeof value !== typeof defaults[name])
      throw new TypeError(
        `varnoke.${call}: the option ${name} must be a ${typeof defaults[name]}, not ${describe(value)}`,
      );
    if (choices[name] && !choices[name].includes(value))
      throw new RangeError(
        `varnoke.${call}: unknown ${name} "${value}"; it is one of ${choices[name].join(", ")}`,
      );
    read[name] = value;
  }
  return read;
}

// ---- The module's memory ----

function tooLong(call, text) {
  return new RangeError(
    `varnoke.${call}: the text (${text.length} characters) is too long for the module's memory`,
  );
}

// Puts the text's UTF-8 into the module's text buffer; returns its length.
function putText(call, text) {
  // No UTF-16 unit takes more than three bytes of UTF-8.
  const room = text.length * 3;
  const at = room < 0xffffffff ? engine.varnoke_text_buffer(room) : 0;
  if (!at) throw tooLong(call, text);
  const { read, written } = utf8Encoder.encodeInto(
    text,
    new Uint8Array(engine.memory.buffer, at, room),
  );
  if (read !== text.length) throw tooLong(call, text);
  return written;
}

function wordsAt(address, count) {
  return new Uint32Array(engine.memory.buffer, address, count);
}

// An answer's text: made UTF-16 by the module, which a string takes
// several times faster than UTF-8.
function textAt(call, address, length) {
  const answer = wordsAt(engine.varnoke_utf16(address, length), 3);
  if (!answer[0]) throw new RangeError(`varnoke.${call}: no room in the module's memory for the answer`);
  try {
    if (nodeBuffer) return nodeBuffer.from(engine.memory.buffer, answer[1], 2 * answer[2]).toString("utf16le");
    return utf16Decoder.decode(new Uint16Array(engine.memory.buffer, answer[1], answer[2]));
  } catch {
    throw new RangeError(
      `varnoke.${call}: the answer (${answer[2]} units) is longer than a JavaScript string can be`,
    );
  }
}

// The index in `text` (UTF-16 units) of each of the ascending UTF-8 byte
// offsets, as encodeInto wrote it (a lone surrogate as U+FFFD's three bytes).
function indexesOf(text, offsets) {
  const indexes = [];
  let index = 0;
  let offset = 0;
  for (const wanted of offsets) {
    while (offset < wanted && index < text.length) {
      const unit = text.charCodeAt(index);
      const pair =
        unit >= 0xd800 && unit < 0xdc00 && (text.charCodeAt(index + 1) & 0xfc00) === 0xdc00;
      offset += unit < 0x80 ? 1 : unit < 0x800 ? 2 : pair ? 4 : 3;
      index += pair ? 2 : 1;
    }
    indexes.push(index);
  }
  return indexes;
}

// ---- Decode ----

const decodeDefaults = { rules: "standard", charset: "auto", keepPlus: false };
const decodeChoices = { rules: ruleNames, charset: ["auto", ...charsetNames] };

// The answer's words (DecodeAnswer): done, candidates, detected, count, four
// readings of six words (charset, text, length, replacements, zeros, best),
// byParts, partCount, partList, shown, shownLength. A reading's charset 4 is
// the reading part by part.
export function decode(text, options) {
  checkText("decode", text);
  const { rules, charset, keepPlus } = readOptions("decode", options, decodeDefaults, decodeChoices);
  const length = putText("decode", text);
  const auto = charset === "auto";
  const at = engine.varnoke_decode(
    length,
    auto ? 1 : 0,
    auto ? charsetNames.indexOf("utf8") : charsetNames.indexOf(charset),
    ruleNames.indexOf(rules),
    keepPlus ? 1 : 0,
  );
  const answer = wordsAt(at, 33);
  if (!answer[0]) throw tooLong("decode", text);
  const readings = [];
  for (let i = 0; i < answer[3]; ++i) {
    const word = 4 + 6 * i;
    readings.push({
      charset: answer[word] < 4 ? charsetNames[answer[word]] : "parts",
      text: textAt("decode", answer[word + 1], answer[word + 2]),
      replacements: answer[word + 3],
      best: answer[word + 5] !== 0,
    });
  }
  const list = answer[29] ? [...wordsAt(answer[30], 3 * answer[29])] : [];
  const offsets = list.filter((_, i) => i % 3 !== 2);
  const indexes = indexesOf(text, offsets);
  const parts = [];
  for (let i = 0; i < list.length; i += 3)
    parts.push({
      start: indexes[(2 * i) / 3],
      end: indexes[(2 * i) / 3 + 1],
      charset: charsetNames[list[i + 2]],
    });
  return { readings, detected: answer[2] !== 0, parts };
}

// ---- Encode ----

const encodeDefaults = { charset: "utf8", space: false, ex1: true, ex2: true, upper: false };
const encodeChoices = { charset: charsetNames };

export function encode(text, options) {
  checkText("encode", text);
  const read = readOptions("encode", options, encodeDefaults, encodeChoices);
  const length = putText("encode", text);
  const flag = (on) => (on ? 1 : 0);
  const answer = wordsAt(
    engine.varnoke_encode(
      length,
      charsetNames.indexOf(read.charset),
      flag(read.space),
      flag(read.ex1),
      flag(read.ex2),
      flag(read.upper),
    ),
    6,
  );
  if (!answer[0]) throw tooLong("encode", text);
  // The module keeps each character it could not write; a list it could not
  // keep whole is no answer.
  if (answer[5] !== answer[3]) throw tooLong("encode", text);
  const list = answer[5] ? wordsAt(answer[4], 3 * answer[5]) : [];
  const offsets = [];
  const codePoints = [];
  for (let i = 0; i < list.length; i += 3) {
    offsets.push(list[i]);
    codePoints.push(list[i + 1]);
  }
  const escaped = textAt("encode", answer[1], answer[2]);
  const lacked = indexesOf(text, offsets).map((index, i) => ({ index, codePoint: codePoints[i] }));
  return { text: escaped, lacked };
}

// ---- Detect ----

export function detect(text) {
  checkText("detect", text);
  const length = putText("detect", text);
  const answer = wordsAt(engine.varnoke_detect(length), 3);
  if (!answer[0]) throw tooLong("detect", text);
  const kind = detectionKinds[answer[1]];
  const charsets = kind === "found" ? charsetNames.filter((_, i) => answer[2] & (1 << i)) : [];
  return { kind, charsets };
}
