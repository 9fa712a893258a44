// The engine's standard readings against the browser's own: every single
// byte, every pair of bytes and every JIS X 0212 triple (0x8F and two bytes),
// escaped as "%XX", read as Shift_JIS and EUC-JP, against TextDecoder in
// Chromium; and the UTF8 reading of random texts with malformed "%", "+",
// plain characters and raw bytes against the URL Standard's form decoding,
// URLSearchParams. The engine runs in the same browser, built for wasm32
// (standard_readings_probe.cpp), and the same cases go through varnoke-cli's
// standard readings (VARNOKE_CLI, the native build; skipped without it) as
// --tsv rows, whose columns hold each reading whole; no difference is allowed.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { after, before, test } from "node:test";

import { startBrowser } from "./page_session.mjs";

let session;
let page;

before(async () => {
  session = await startBrowser();
  page = await session.context.newPage();
  const module = readFileSync(process.env.VARNOKE_PROBE).toString("base64");
  await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const { instance } = await WebAssembly.instantiate(bytes, {});
    const probe = instance.exports;
    const utf8 = new TextDecoder("utf-8");
    // The engine's reading of `bytes` (a Uint8Array) in `charset`.
    window.engineRead = (charset, bytes, keepPlus = false) => {
      new Uint8Array(probe.memory.buffer, probe.probe_input(), bytes.length).set(bytes);
      const length = probe.probe_read(charset, bytes.length, keepPlus ? 1 : 0);
      const text = utf8.decode(new Uint8Array(probe.memory.buffer, probe.probe_output(), length));
      return { text, replacements: probe.probe_replacements() };
    };
  }, module);
});

after(async () => {
  await session?.close();
});

// Every escaped case against TextDecoder(label): the differences, at most 20.
async function differencesFromDecoder(label, charset) {
  return page.evaluate(
    ({ label, charset }) => {
      const hex = (b) => "%" + b.toString(16).toUpperCase().padStart(2, "0");
      const ascii = new TextEncoder();
      const differences = [];
      let compared = 0;
      const compare = (bytes) => {
        // A decoder for each case: Chromium's EUC-JP decoder keeps the JIS X
        // 0212 mark of a cut 0x8F triple into the next decode() call.
        const expected = new TextDecoder(label).decode(new Uint8Array(bytes));
        const got = window.engineRead(charset, ascii.encode(bytes.map(hex).join("")));
        const expectedReplacements = (expected.match(/\uFFFD/g) ?? []).length;
        compared++;
        if (got.text !== expected || got.replacements !== expectedReplacements)
          differences.length < 20 &&
            differences.push(`${bytes.map(hex).join("")}: browser ${escape(expected)}, engine ${escape(got.text)} (${got.replacements} U+FFFD)`);
      };
      for (let first = 0; first < 256; first++) {
        compare([first]);
        for (let second = 0; second < 256; second++) compare([first, second]);
      }
      for (let second = 0; second < 256; second++)
        for (let third = 0; third < 256; third++) compare([0x8f, second, third]);
      return { compared, differences };
    },
    { label, charset },
  );
}

test("every byte, pair and 0x8F triple reads as TextDecoder(\"shift_jis\") reads it", async () => {
  const { compared, differences } = await differencesFromDecoder("shift_jis", 0);
  assert.equal(compared, 256 + 65536 + 65536);
  assert.deepEqual(differences, []);
});

test("every byte, pair and 0x8F triple reads as TextDecoder(\"euc-jp\") reads it", async () => {
  const { compared, differences } = await differencesFromDecoder("euc-jp", 1);
  assert.deepEqual(differences, []);
  assert.equal(compared, 256 + 65536 + 65536);
});

test("the UTF8 reading of random texts is URLSearchParams' reading", async () => {
  const { compared, differences } = await page.evaluate(() => {
    // A fixed sequence, so that a difference shows again on the next run.
    let state = 20261220;
    const random = (n) => {
      state = (state * 1103515245 + 12345) >>> 0;
      return (state >>> 8) % n;
    };
    const hex = (b) => "%" + b.toString(16).toUpperCase().padStart(2, "0");
    const encoder = new TextEncoder();
    const pieces = [
      "%", "+", "%2", "%G", "%u", "%u30", "%u3042", "%%", "%E3", "%81", "%82", "%E3%81%82", "%C3%A9",
      "%F0%9F%98%80", "%ED%A0%80", "%C0%AF", "%FF", "%00", "%2B", "%25", "a", "Z", "4", "F", "=", "?", "/",
      " ", "#", ";", "あ", "é", "😀", "日本", "\u0000",
    ];
    const differences = [];
    let compared = 0;
    for (let n = 0; n < 20000; n++) {
      // The text as bytes for the engine, and as the browser is given it: a
      // raw byte there is its escape, which the URL Standard reads the same.
      const bytes = [];
      let given = "";
      let raw = false;
      const count = random(12);
      for (let i = 0; i < count; i++) {
        const kind = random(10);
        if (kind === 0) {
          const b = 0x80 + random(128);
          bytes.push(b);
          given += hex(b);
          raw = true;
        } else if (kind === 1) {
          const b = random(256);
          for (const c of encoder.encode(hex(b))) bytes.push(c);
          given += hex(b);
        } else {
          const piece = pieces[random(pieces.length)];
          for (const c of encoder.encode(piece)) bytes.push(c);
          given += piece;
        }
      }
      // Without raw bytes, the browser gets the text itself.
      if (!raw) given = new TextDecoder().decode(new Uint8Array(bytes));
      else given = Array.from(new Uint8Array(bytes), (b) => (b >= 0x80 ? hex(b) : String.fromCharCode(b))).join("");
      const expected = new URLSearchParams("a=" + given).get("a");
      const got = window.engineRead(2, new Uint8Array(bytes));
      const plainReplacements = (new TextDecoder().decode(new Uint8Array(bytes)).match(/\uFFFD/g) ?? []).length;
      compared++;
      if (got.text !== expected || (!raw && plainReplacements === 0 && got.replacements !== (expected.match(/\uFFFD/g) ?? []).length))
        differences.length < 20 && differences.push(`${escape(given)}: browser ${escape(expected)}, engine ${escape(got.text)}`);
    }
    return { compared, differences };
  });
  assert.equal(compared, 20000);
  assert.deepEqual(differences, []);
});

// ---- The same cases through varnoke-cli ----

const cli = process.env.VARNOKE_CLI;
const noCli = !(cli && existsSync(cli)) && "no native varnoke-cli (VARNOKE_CLI)";

// A --tsv column back to its text: \t, \r, \n, \0 and \\ undone.
function unescapeColumn(column) {
  const escapes = { t: "\t", r: "\r", n: "\n", 0: "\0", "\\": "\\" };
  return column.replace(/\\([trn0\\])/g, (_, c) => escapes[c]);
}

// Every line of `input` (bytes) decoded by varnoke-cli's standard rules with
// `-c charset`: each row's reading, and the U+FFFD that standard error counts.
function cliReadings(charsetName, column, input) {
  const run = spawnSync(cli, ["decode", "--rules", "standard", "-c", charsetName, "--tsv"], {
    input,
    maxBuffer: 1 << 30,
  });
  assert.equal(run.status, 0, run.stderr.toString());
  const rows = run.stdout.toString("utf8").split("\n");
  assert.equal(rows.pop(), "");
  const counted = /written as U\+FFFD \(bytes that form no character\): (\d+)/.exec(run.stderr.toString());
  return { readings: rows.map((row) => unescapeColumn(row.split("\t")[2 + column])), replacements: counted ? Number(counted[1]) : 0 };
}

// Every byte, pair and 0x8F triple escaped, one a line, as cases.
function escapedCases() {
  const hex = (b) => "%" + b.toString(16).toUpperCase().padStart(2, "0");
  const cases = [];
  for (let first = 0; first < 256; first++) {
    cases.push([first]);
    for (let second = 0; second < 256; second++) cases.push([first, second]);
  }
  for (let second = 0; second < 256; second++) for (let third = 0; third < 256; third++) cases.push([0x8f, second, third]);
  return { cases, lines: cases.map((bytes) => bytes.map(hex).join("")) };
}

async function browserDecodes(label, cases) {
  return page.evaluate(
    ({ label, cases }) => cases.map((bytes) => new TextDecoder(label).decode(new Uint8Array(bytes))),
    { label, cases },
  );
}

for (const [label, charsetName, column] of [
  ["shift_jis", "sjis", 0],
  ["euc-jp", "euc", 1],
]) {
  test(`through varnoke-cli: every byte, pair and 0x8F triple reads as TextDecoder("${label}")`, { skip: noCli }, async () => {
    const { cases, lines } = escapedCases();
    const expected = await browserDecodes(label, cases);
    const got = cliReadings(charsetName, column, Buffer.from(lines.join("\n") + "\n"));
    assert.equal(got.readings.length, cases.length);
    const differences = [];
    let replacements = 0;
    for (let i = 0; i < cases.length; i++) {
      replacements += (expected[i].match(/\uFFFD/g) ?? []).length;
      if (got.readings[i] !== expected[i] && differences.length < 20)
        differences.push(`${lines[i]}: browser ${escape(expected[i])}, varnoke-cli ${escape(got.readings[i])}`);
    }
    assert.deepEqual(differences, []);
    assert.equal(got.replacements, replacements, "U+FFFD counted on standard error");
  });
}

test("through varnoke-cli: the UTF8 reading of random texts is URLSearchParams' reading", { skip: noCli }, async () => {
  // A fixed sequence, so that a difference shows again on the next run. A
  // line holds no line break and no zero byte (a text ends at one).
  let state = 20261221;
  const random = (n) => {
    state = (state * 1103515245 + 12345) >>> 0;
    return (state >>> 8) % n;
  };
  const hex = (b) => "%" + b.toString(16).toUpperCase().padStart(2, "0");
  const pieces = [
    "%", "+", "%2", "%G", "%u", "%u30", "%u3042", "%%", "%E3", "%81", "%82", "%E3%81%82", "%C3%A9",
    "%F0%9F%98%80", "%ED%A0%80", "%C0%AF", "%FF", "%00", "%0A", "%2B", "%25", "a", "Z", "4", "F", "=", "?",
    "/", " ", "#", ";", "あ", "é", "😀", "日本",
  ];
  const texts = [];
  const givens = [];
  for (let n = 0; n < 20000; n++) {
    const bytes = [];
    let raw = false;
    const count = random(12);
    for (let i = 0; i < count; i++) {
      const kind = random(10);
      if (kind === 0) {
        bytes.push(0x80 + random(128));
        raw = true;
      } else if (kind === 1) {
        for (const c of Buffer.from(hex(random(256)))) bytes.push(c);
      } else {
        for (const c of Buffer.from(pieces[random(pieces.length)])) bytes.push(c);
      }
    }
    // The browser gets the text itself, or with raw bytes their escapes,
    // which the URL Standard reads the same.
    const buffer = Buffer.from(bytes);
    texts.push(buffer);
    givens.push(raw ? Array.from(buffer, (b) => (b >= 0x80 ? hex(b) : String.fromCharCode(b))).join("") : buffer.toString("utf8"));
  }
  const expected = await page.evaluate((givens) => givens.map((given) => new URLSearchParams("a=" + given).get("a")), givens);
  const got = cliReadings("utf8", 2, Buffer.concat(texts.flatMap((text) => [text, Buffer.from("\n")])));
  assert.equal(got.readings.length, texts.length);
  const differences = [];
  for (let i = 0; i < texts.length; i++)
    if (got.readings[i] !== expected[i] && differences.length < 20)
      differences.push(`${escape(givens[i])}: browser ${escape(expected[i])}, varnoke-cli ${escape(got.readings[i])}`);
  assert.deepEqual(differences, []);
});

// ASCII texts with escapes, malformed "%" and "+": the URL Standard's
// percent-decoding of the whole text to bytes ("+" a space first, as forms
// write it), then TextDecoder, against varnoke-cli's SJIS and EUC readings. A
// literal ASCII character is a byte there: behind a Shift_JIS lead byte, its
// trail ("%83A" is ア, as browsers write it).
for (const [label, charsetName, column] of [
  ["shift_jis", "sjis", 0],
  ["euc-jp", "euc", 1],
]) {
  test(`through varnoke-cli: ASCII texts read as TextDecoder("${label}") reads their bytes`, { skip: noCli }, async () => {
    let state = 20261222;
    const random = (n) => {
      state = (state * 1103515245 + 12345) >>> 0;
      return (state >>> 8) % n;
    };
    const hex = (b) => "%" + b.toString(16).toUpperCase().padStart(2, "0");
    const pieces = ["%", "+", "%2", "%G", "%u30", "%u3042", "%%", "A", "@", "_", "\\", "~", "Z", "4", "=", "/", " ", "[", "z"];
    const texts = [];
    for (let n = 0; n < 20000; n++) {
      let text = "";
      const count = 1 + random(10);
      for (let i = 0; i < count; i++) text += random(3) === 0 ? pieces[random(pieces.length)] : hex(random(256));
      texts.push(text);
    }
    const expected = await page.evaluate(
      ({ texts, label }) =>
        texts.map((text) => {
          const bytes = [];
          const digit = (c) => /[0-9A-Fa-f]/.test(c);
          const spaced = text.replaceAll("+", " ");
          for (let i = 0; i < spaced.length; i++) {
            if (spaced[i] === "%" && digit(spaced[i + 1] ?? "") && digit(spaced[i + 2] ?? "")) {
              bytes.push(parseInt(spaced.slice(i + 1, i + 3), 16));
              i += 2;
            } else {
              bytes.push(spaced.charCodeAt(i));
            }
          }
          return new TextDecoder(label).decode(new Uint8Array(bytes));
        }),
      { texts, label },
    );
    const got = cliReadings(charsetName, column, Buffer.from(texts.join("\n") + "\n"));
    const differences = [];
    for (let i = 0; i < texts.length; i++)
      if (got.readings[i] !== expected[i] && differences.length < 20)
        differences.push(`${texts[i]}: browser ${escape(expected[i])}, varnoke-cli ${escape(got.readings[i])}`);
    assert.deepEqual(differences, []);
  });
}
