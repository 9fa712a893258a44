// Encode and Decode in the real page, a table of cases each: every encoding,
// every toggle, Auto with one, several and no decision, malformed escapes,
// and characters that code page 932 lacks, which the page keeps except where
// Shift_JIS or EUC-JP has to write them, and then names them.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { decodeCases, encodeCases, encodeDefaults as defaults } from "./cases.mjs";
import { decode, detectedIds, encode, setToggle, startBrowser } from "./page_session.mjs";

let session;
let page;
before(async () => {
  session = await startBrowser({ windowRules: true });
  page = await session.open();
});
after(async () => {
  session.assertNoProblems();
  await session.close();
});

test("Decode: the lower box and the highlighted encodings", async () => {
  for (const [text, auto, charset, expected, highlighted] of decodeCases) {
    const shown = await decode(page, text, { auto, charset });
    const label = `decode ${JSON.stringify(text)} (Auto ${auto}, ${charset})`;
    assert.equal(shown, expected, label);
    assert.deepEqual(await detectedIds(page), highlighted, `${label}: highlighted`);
  }
});

test("Decode: a part that forms no character is named in the status line", async () => {
  await decode(page, "%FF%41", { auto: false, charset: "utf8" });
  assert.match(await page.textContent("#status"), /\uFFFD.*UTF8 1 か所/);
  await decode(page, "%41", { auto: false, charset: "utf8" });
  assert.equal(await page.textContent("#status"), "");
});

test("Decode: a run that decides nothing clears the last highlight", async () => {
  await decode(page, "%A4%A2", { auto: true });
  assert.deepEqual(await detectedIds(page), ["sjis", "euc"]);
  await decode(page, "%20", { auto: true });
  assert.deepEqual(await detectedIds(page), []);
});

test("Encode: the upper box for every encoding and toggle", async () => {
  for (const [text, charset, toggles, expected] of encodeCases) {
    const states = { ...defaults, ...toggles };
    for (const [id, pressed] of Object.entries(states)) await setToggle(page, id, pressed);
    const label = `encode ${JSON.stringify(text)} (${charset}, ${JSON.stringify(states)})`;
    assert.equal(await encode(page, text, { charset }), expected, label);
  }
  for (const [id, pressed] of Object.entries(defaults)) await setToggle(page, id, pressed);
});

test("Encode: characters that Shift_JIS or EUC-JP cannot write are named", async () => {
  await encode(page, "😀é😀", { charset: "sjis" });
  const status = await page.textContent("#status");
  assert.match(status, /Shift_JIS にない 3 字を「\?」にしました/);
  assert.match(status, /😀 U\+1F600、é U\+00E9$/);

  // A user-defined character has a Shift_JIS code but no EUC-JP row.
  assert.equal(await encode(page, "\uE000", { charset: "euc" }), "%f0%40");
  assert.match(await page.textContent("#status"), /EUC-JP にない外字 1 字.*U\+E000/);

  await encode(page, "😀", { charset: "utf8" });
  assert.equal(await page.textContent("#status"), "");
});
