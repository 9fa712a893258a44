// The page at a phone's 360 px and at 760, 1280 and 1920 px: nothing wider than
// the window, every control on screen and named for a screen reader, every
// command reachable by keyboard alone; screenshots to look at; and a 1 MB
// text decoded whole.
import assert from "node:assert/strict";
import { test } from "node:test";

import { decode, settledValue, shotPath, startBrowser } from "./page_session.mjs";

// Each control by its role and the name a screen reader gives it.
const controls = [
  ["spc", "button", "空白を %20 に"],
  ["ex1", "button", "/ : を残す"],
  ["ex2", "button", "? & = , を残す"],
  ["upr", "button", "16 進を大文字に"],
  ["plus", "button", "+ を残す（読み）"],
  ["rules", "combobox", "読み方"],
  ["copy", "button", "Copy"],
  ["paste", "button", "Paste"],
  ["clear", "button", "Clear"],
  ["web", "button", "Web"],
  ["about", "button", "About"],
  ["encoded", "textbox", "エンコード文字列"],
  ["encode", "button", "↑Encode"],
  ["sjis", "radio", "SJIS"],
  ["euc", "radio", "EUC"],
  ["utf8", "radio", "UTF8"],
  ["utf16", "radio", "UTF16"],
  ["auto", "checkbox", "Auto"],
  ["decode", "button", "↓Decode"],
  ["plain", "textbox", "デコード文字列"],
];

// The window's tooltips, as the buttons' descriptions.
const tooltips = {
  spc: "空白を「+」に変換しない",
  ex1: "「/:」を変換しない",
  ex2: "「?&=,」を変換しない",
  upr: "16進数字を大文字にする",
  copy: "エンコード文字列をコピー",
  paste: "エンコード文字列を貼付",
  clear: "クリア",
  web: "ブラウザ起動",
  about: "バージョン情報表示",
};

async function withPage(width, height, use) {
  const session = await startBrowser({ width, height, windowRules: true });
  try {
    await use(await session.open(), session);
    session.assertNoProblems();
  } finally {
    await session.close();
  }
}

// Fills the page as a user would see it after decoding an address that
// several encodings can read.
async function showExample(page) {
  await page.fill("#plain", "");
  await decode(page, "https://ja.example.org/wiki/%E6%97%A5%E6%9C%AC");
}

// 760 × 360: a short window, as a laptop's split screen gives it.
for (const [width, height] of [
  [360, 740],
  [760, 360],
  [1280, 800],
  [1920, 1080],
]) {
  test(`at ${width} px every control is on screen, named, and nothing is wider than the window`, async () => {
    await withPage(width, height, async (page) => {
      await showExample(page);
      await page.screenshot({ path: shotPath(`web-${width}.png`), fullPage: true });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `the page is ${overflow} px wider than the window`);
      for (const [id, role, name] of controls) {
        const box = await page.locator(`#${id}`).boundingBox();
        assert.ok(box && box.x >= 0 && box.x + box.width <= width, `#${id} lies within the window`);
        // A radio button or check box is touched through its label too.
        const target = role === "radio" || role === "checkbox" ? `.charset:has(#${id})` : `#${id}`;
        const touch = await page.locator(target).boundingBox();
        assert.ok(touch.height >= 24 && touch.width >= 24, `#${id} is large enough to touch`);
        // A detected encoding's name says so: "SJIS（検出）".
        const spoken = role === "radio" ? new RegExp(`^${name}( ?（検出）)?$`) : name;
        const named = page.getByRole(role, { name: spoken, exact: true });
        assert.equal(await named.getAttribute("id"), id, `#${id} is the ${role} named "${name}"`);
      }
      for (const [id, tip] of Object.entries(tooltips))
        assert.equal(await page.getAttribute(`#${id}`, "title"), tip, `#${id}'s tooltip`);
    });
  });
}

test("the About box at 360 px", async () => {
  await withPage(360, 740, async (page) => {
    await page.click("#about");
    await page.screenshot({ path: shotPath("web-360-about.png") });
    const box = await page.locator("#about-box").boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= 360);
  });
});

test("by keyboard alone: Tab reaches every control in order, and keys work them", async () => {
  await withPage(1280, 800, async (page) => {
    const order = [];
    for (let i = 0; i < 17; ++i) {
      await page.keyboard.press("Tab");
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    // The encodings are one group: Tab stops at the selected one.
    assert.deepEqual(order, [
      "spc", "ex1", "ex2", "upr", "plus", "rules", "copy", "paste", "clear", "web", "about",
      "encoded", "encode", "utf8", "auto", "decode", "plain",
    ]);

    await page.focus("#spc");
    await page.keyboard.press("Space");
    assert.equal(await page.getAttribute("#spc", "aria-pressed"), "true");
    await page.keyboard.press("Enter");
    assert.equal(await page.getAttribute("#spc", "aria-pressed"), "false");

    await page.focus("#utf8");
    await page.keyboard.press("ArrowLeft");
    assert.ok(await page.isChecked("#euc"));
    await page.focus("#auto");
    await page.keyboard.press("Space");
    assert.equal(await page.isChecked("#auto"), false);

    // EUC is selected and Auto is off: type, Tab to Decode, Enter.
    await page.focus("#encoded");
    await page.keyboard.type("%A4%A2");
    for (const expected of ["encode", "euc", "auto", "decode"]) {
      await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.id), expected);
    }
    await page.keyboard.press("Enter");
    assert.equal(await settledValue(page, "#plain", "あ"), "あ");
  });
});

test("a 1 MB text is decoded whole", async () => {
  await withPage(1280, 800, async (page) => {
    // 1 MiB of UTF-8 escapes: 日本語のテキスト, then an ASCII word.
    const unit = "%E6%97%A5%E6%9C%AC%E8%AA%9E%E3%81%AE%E3%83%86%E3%82%AD%E3%82%B9%E3%83%88+text%2F";
    const plainUnit = "日本語のテキスト text/";
    const count = Math.ceil((1 << 20) / unit.length);
    await page.evaluate(({ unit, count }) => {
      document.getElementById("encoded").value = unit.repeat(count);
    }, { unit, count });
    await page.click("#decode");
    await page.waitForFunction(() => document.getElementById("plain").value.length > 0);
    // Auto reads it as UTF-8 alone: the escapes soon fit neither Shift_JIS nor EUC-JP.
    assert.ok((await page.inputValue("#plain")) === plainUnit.repeat(count));
    assert.deepEqual(await page.$$eval("input.detected", (inputs) => inputs.map((input) => input.id)), ["utf8"]);
  });
});
