// The page's standard rules, its default: the readings best first with the
// best named, a mixed address part by part, "+" kept by its toggle, a decoded
// zero shown by a visible mark; the rules setting and the toggle kept across
// a reload; the window's rules by the setting.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { decode, startBrowser } from "./page_session.mjs";

let session;
let page;

before(async () => {
  session = await startBrowser();
  page = await session.open();
});

after(async () => {
  session?.assertNoProblems();
  await session?.close();
});

async function status() {
  return page.textContent("#status");
}

async function reload() {
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
}

test("standard rules by default: readings best first, the best named", async () => {
  await page.evaluate(() => localStorage.clear());
  await reload();
  assert.equal(await page.inputValue("#rules"), "standard");
  assert.equal(await page.getAttribute("#plus", "aria-pressed"), "false");
  const cases = [
    ["%E6%97%A5%E6%9C%AC", "UTF8: 日本\nSJIS: 譌･譛ｬ\n", "UTF8"],
    ["%A4%A2", "EUC: あ\nSJIS: ､｢\n", "EUC"],
    // No charset reads it whole: its one part, read alike in every charset.
    ["%82%41bc", "UTF8: \uFFFDAbc\n", null],
    ["\"GET /50% off HTTP/1.1\" 200", "\"GET /50% off HTTP/1.1\" 200", null],
    ["日本%93%FA", "日本日", null],
    ["%8F%B0%A1", "EUC: 丂\nSJIS: 床｡\n", "EUC"],
  ];
  for (const [text, shown, best] of cases) {
    assert.equal(await decode(page, text), shown, text);
    if (best) assert.match(await status(), new RegExp(`最も確からしい読み（先頭）：${best}`), text);
  }
});

test("a text that no charset reads whole is read part by part, and says so", async () => {
  assert.equal(await decode(page, "x=%E3%81%82&y=%82%A0"), "UTF8+SJIS: x=あ&y=あ\n");
  assert.match(await status(), /部分ごとに読みました：UTF8、SJIS/);
});

test("a decoded zero is shown by a visible mark", async () => {
  assert.equal(await decode(page, "a%00b"), "a\u2400b");
  assert.match(await status(), /値 0 のバイトを「\u2400」で示しました/);
});

test("the Plus toggle keeps \"+\", and is kept across a reload", async () => {
  assert.equal(await decode(page, "+0900"), " 0900");
  await page.click("#plus");
  assert.equal(await page.getAttribute("#plus", "aria-pressed"), "true");
  assert.equal(await decode(page, "+0900"), "+0900");
  assert.equal(await page.evaluate(() => localStorage.getItem("Plus")), "1");
  await reload();
  assert.equal(await page.getAttribute("#plus", "aria-pressed"), "true");
  assert.equal(await decode(page, "a+b"), "a+b");
  await page.click("#plus");
  assert.equal(await decode(page, "a+b"), "a b");
});

test("the rules setting: the window's rules, kept across a reload", async () => {
  await page.selectOption("#rules", "window");
  assert.equal(await page.evaluate(() => localStorage.getItem("Rules")), "window");
  assert.equal(await decode(page, "%E6%97%A5%E6%9C%AC"), "SJIS: 譌･譛ｬ\nUTF8: 日本\n");
  assert.equal(await decode(page, "+0900"), " 0900");
  await reload();
  assert.equal(await page.inputValue("#rules"), "window");
  assert.equal(await decode(page, "a%00b"), "a");
  await page.selectOption("#rules", "standard");
  await reload();
  assert.equal(await page.inputValue("#rules"), "standard");
  await page.evaluate(() => localStorage.clear());
});
