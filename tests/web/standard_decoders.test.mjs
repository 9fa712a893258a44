// The engine's standard readings against the browser's own: every single
// byte, every pair of bytes and every JIS X 0212 triple (0x8F and two bytes),
// escaped as "%XX", read as Shift_JIS and EUC-JP, against TextDecoder in
// Chromium; and the UTF8 reading of random texts with malformed "%", "+",
// plain characters and raw bytes against the URL Standard's form decoding,
// URLSearchParams. The engine runs in the same browser, built for wasm32
// (standard_readings_probe.cpp); no difference is allowed.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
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
