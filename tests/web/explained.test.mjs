// The page explains itself: its title, sentence, labels and examples in the
// browser's language; every reading at hand with its own Copy; a notice when
// no charset reads the whole text; an address taken apart; a highlight that
// never outlives its text; touch-sized targets at 360 px, a dark scheme and
// no accessibility violation (axe-core, WCAG 2.1 AA); what Encode cannot
// write as it is; a result too long for the browser refused. Screenshots of
// both schemes at 1280 × 800 and 360 × 740 go to the screenshots folder.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { test } from "node:test";

import { answered, decode, detectedIds, encode, shotPath, startBrowser } from "./page_session.mjs";

async function withPage(options, use) {
  const session = await startBrowser(options);
  try {
    await use(await session.open(), session);
    session.assertNoProblems();
  } finally {
    await session.close();
  }
}

const shownTexts = {
  "ja-JP": {
    lang: "ja",
    how: "アドレスを上の欄に貼り付けて「↓Decode」を押すか、文字を下の欄に入力して「↑Encode」を押します。",
    encodedLabel: "エンコード文字列",
    plainLabel: "デコード文字列",
    encodedExample: "例：https://ja.example.org/wiki/%E6%97%A5%E6%9C%AC",
    plainExample: "例：日本語のテキスト",
    toggles: { spc: "空白を %20 に", ex1: "/ : を残す", ex2: "? & = , を残す", upr: "16 進を大文字に", plus: "+ を残す（読み）" },
    rules: "読み方",
  },
  "en-US": {
    lang: "en",
    how: "Paste an address into the upper box and press “↓Decode”, or type text into the lower box and press “↑Encode”.",
    encodedLabel: "Encoded text",
    plainLabel: "Decoded text",
    encodedExample: "e.g. https://en.example.org/wiki/%E6%97%A5%E6%9C%AC",
    plainExample: "e.g. 日本語 text",
    toggles: { spc: "Space as %20", ex1: "Keep / :", ex2: "Keep ? & = ,", upr: "Upper-case hex", plus: "Keep + in Decode" },
    rules: "Read as",
  },
};

for (const [locale, expected] of Object.entries(shownTexts)) {
  test(`in ${locale} the page says what it is and what to do, and names its boxes and toggles`, async () => {
    await withPage({ locale }, async (page) => {
      assert.equal(await page.getAttribute("html", "lang"), expected.lang);
      assert.match(await page.innerText("h1"), /^Varnoke /);
      assert.ok(await page.isVisible("h1"), "the title is visible");
      assert.equal(await page.innerText(".how"), expected.how);
      assert.equal(await page.innerText("label[for=encoded]"), expected.encodedLabel);
      assert.equal(await page.innerText("label[for=plain]"), expected.plainLabel);
      assert.equal(await page.getAttribute("#encoded", "placeholder"), expected.encodedExample);
      assert.equal(await page.getAttribute("#plain", "placeholder"), expected.plainExample);
      assert.equal(await page.getByRole("textbox", { name: expected.encodedLabel }).getAttribute("id"), "encoded");
      assert.equal(await page.getByRole("combobox", { name: expected.rules }).getAttribute("id"), "rules");
      for (const [id, name] of Object.entries(expected.toggles)) {
        assert.equal(await page.innerText(`#${id}`), name, `#${id} shows its name`);
        assert.equal(await page.getByRole("button", { name, exact: true }).getAttribute("id"), id);
      }
      // The window's own captions and tooltips are the same in both.
      for (const [id, caption] of [["encode", "↑Encode"], ["decode", "↓Decode"], ["copy", "Copy"], ["clear", "Clear"]])
        assert.equal(await page.innerText(`#${id}`), caption);
      assert.equal(await page.getAttribute("#spc", "title"), "空白を「+」に変換しない");
      assert.equal(await page.getAttribute("#ex1", "aria-pressed"), "true");
    });
  });
}

// The readings beside the lower box: each line its charset, its count of
// U+FFFD and its Copy; the best one marked and first.
async function readingLines(page) {
  return page.$$eval("#readings li", (lines) =>
    lines.map((line) => [
      line.querySelector(".reading-charset").textContent,
      line.querySelector(".reading-replacements").textContent,
      line.querySelector(".reading-best") !== null,
    ]),
  );
}

test("every reading is at hand: its charset, its U+FFFD, the best one marked, and a Copy of it alone", async () => {
  await withPage({ permissions: ["clipboard-read", "clipboard-write"] }, async (page) => {
    assert.equal(await decode(page, "%E6%97%A5%E6%9C%AC"), "UTF8: 日本\nSJIS: 譌･譛ｬ\n");
    assert.deepEqual(await readingLines(page), [
      ["UTF8", "U+FFFD 0 個", true],
      ["SJIS", "U+FFFD 0 個", false],
    ]);
    for (const [charset, reading] of [["SJIS", "譌･譛ｬ"], ["UTF8", "日本"]]) {
      await page.click(`#readings button[data-charset=${charset}]`);
      await page.waitForFunction((name) => document.getElementById("status").textContent.startsWith(name), charset);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), reading, `Copy of ${charset}`);
    }
    assert.equal(await page.getByRole("button", { name: "Copy SJIS" }).count(), 1);
    await page.click("#clear");
    assert.equal(await page.isHidden("#readings"), true, "Clear takes the readings away");
  });
});

test("the status line says when no charset reads the whole text, and how it was read instead", async () => {
  await withPage({}, async (page) => {
    const cases = [
      ["https://example.org/%E6%97%A5%E6%9C%AC/wiki?q=%C6%FC%CB%DC", /^どの文字コードでも全体は読めないため、部分ごとに読みました：UTF8、EUC/],
      ["%FF%FE", /^どの文字コードでも全体は読めないため、UTF8 で読みました。2 か所は文字になりません/],
      ["%E6%97%A5%E6%9C%AC", /^最も確からしい読み（先頭）：UTF8$/],
      // Read best part by part, though Shift_JIS reads it whole.
      ["https://example.org/wiki/%E6%97%A5%E6%9C%AC?q=%93%FA%96%7B", /^最も確からしい読み（先頭）：UTF8\+SJIS$/],
      ["%82%A0", /^$/],
    ];
    for (const [text, status] of cases) {
      await decode(page, text);
      assert.match(await page.textContent("#status"), status, text);
    }
  });
  await withPage({ locale: "en-US" }, async (page) => {
    await decode(page, "%FF%FE");
    assert.match(await page.textContent("#status"), /^No encoding reads the whole text, so it was read as UTF8, with 2 places/);
  });
});

async function addressRows(page) {
  return page.$$eval("#address tbody tr", (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
}

test("an address is taken apart, each part decoded in the charset it was read in", async () => {
  await withPage({}, async (page) => {
    await decode(page, "https://example.org/search?q=%93%FA%96%7B&lang=ja");
    assert.deepEqual(await addressRows(page), [
      ["スキーム", "https", "https", "ASCII"],
      ["ホスト", "example.org", "example.org", "ASCII"],
      ["パス 1", "search", "search", "ASCII"],
      ["クエリ 1 の名前", "q", "q", "ASCII"],
      ["クエリ 1 の値", "%93%FA%96%7B", "日本", "SJIS"],
      ["クエリ 2 の名前", "lang", "lang", "ASCII"],
      ["クエリ 2 の値", "ja", "ja", "ASCII"],
    ]);

    await decode(page, "http://example.org/wiki/%E6%97%A5%E6%9C%AC?q=%C6%FC%CB%DC+%A4%A2#top");
    assert.deepEqual(await addressRows(page), [
      ["スキーム", "http", "http", "ASCII"],
      ["ホスト", "example.org", "example.org", "ASCII"],
      ["パス 1", "wiki", "wiki", "ASCII"],
      ["パス 2", "%E6%97%A5%E6%9C%AC", "日本", "UTF8"],
      ["クエリ 1 の名前", "q", "q", "ASCII"],
      ["クエリ 1 の値", "%C6%FC%CB%DC+%A4%A2", "日本 あ", "EUC"],
      ["フラグメント", "top", "top", "ASCII"],
    ]);

    // RFC 3492's sample (G), and (L) in a second label.
    await decode(page, "https://xn--n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa.xn--3B-ww4c5e180e575a65lsy2b.example/");
    const rows = await addressRows(page);
    assert.deepEqual(rows[2], [
      "ホスト（Unicode）",
      "xn--n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa.xn--3B-ww4c5e180e575a65lsy2b.example",
      "なぜみんな日本語を話してくれないのか.3年b組金八先生.example",
      "ASCII",
    ]);

    await decode(page, "%E6%97%A5 not an address");
    assert.equal(await page.isHidden("#address"), true);
  });
});

test("the highlight of detected charsets goes with Clear, with Encode and with any edit of the upper box", async () => {
  await withPage({}, async (page) => {
    const actions = {
      Clear: () => page.click("#clear"),
      Encode: async () => {
        await page.click("#encode");
        await answered(page);
      },
      "an edit": async () => {
        await page.focus("#encoded");
        await page.keyboard.press("End");
        await page.keyboard.type("x");
      },
    };
    for (const [name, action] of Object.entries(actions)) {
      await decode(page, "https://example.org/%E6%97%A5");
      assert.notDeepEqual(await detectedIds(page), [], `a detection before ${name}`);
      assert.equal(await page.isVisible("#address"), true);
      await action();
      assert.deepEqual(await detectedIds(page), [], `no highlight after ${name}`);
      assert.equal(await page.isHidden("#address"), true, `no address after ${name}`);
    }
  });
});

test("Encode names a lone surrogate and a zero character in the status line", async () => {
  await withPage({}, async (page) => {
    // Made in the page: a lone surrogate does not survive the way in.
    await page.evaluate(() => {
      document.getElementById("plain").value = `a${String.fromCharCode(0xd800)}b${String.fromCharCode(0xdc00)}`;
    });
    await page.click("#encode");
    await answered(page);
    assert.equal(await page.inputValue("#encoded"), "a%ef%bf%bdb%ef%bf%bd");
    assert.equal(
      await page.textContent("#status"),
      "対になっていないサロゲート 2 字を U+FFFD にしました：U+D800、U+DC00",
    );
    assert.equal(await encode(page, "a\0bc😀", { charset: "utf8" }), "a");
    assert.equal(await page.textContent("#status"), "値 0 の文字 U+0000 で終わりとし、その後の 3 字は書いていません");
    assert.equal(await page.getAttribute("#status", "class"), "status problem");
    await encode(page, "a\uD83D\uDE00", { charset: "utf8" });
    assert.equal(await page.textContent("#status"), "");
  });
});

// Every control a finger touches at 360 px, with the readings shown.
const touched = "button:visible, select:visible, .charset:visible";

test("at 360 px the boxes take the width, every target is 44 × 44 px at least, nothing scrolls sideways", async () => {
  await withPage({ width: 360, height: 740 }, async (page) => {
    await decode(page, "https://example.org/wiki/%E6%97%A5%E6%9C%AC?q=%C6%FC%CB%DC&long=" + "%41".repeat(200));
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `the page is ${overflow} px wider than the window`);
    for (const id of ["encoded", "plain"]) {
      const box = await page.locator(`#${id}`).boundingBox();
      assert.ok(box.width >= 330, `#${id} takes the width (${box.width} px)`);
    }
    const sizes = await page.locator(touched).evaluateAll((elements) =>
      elements.map((element) => {
        const { width, height } = element.getBoundingClientRect();
        return [element.id || element.className, Math.round(width), Math.round(height)];
      }),
    );
    // Ten buttons and a list in the toolbar, two commands, four charsets and
    // Auto, the reading's Copy.
    assert.equal(sizes.length, 19, JSON.stringify(sizes));
    for (const [name, width, height] of sizes) assert.ok(width >= 44 && height >= 44, `${name} is ${width} × ${height}`);
  });
});

test("the keyboard reaches the readings' Copy after the lower box, and the focus shows", async () => {
  await withPage({}, async (page) => {
    await decode(page, "%E6%97%A5%E6%9C%AC");
    await page.focus("#plain");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.dataset.charset), "UTF8");
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    assert.notEqual(outline, "none");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.dataset.charset), "SJIS");
  });
});

// axe-core's script, put into the page by the test's own evaluation (the
// page's policy would refuse it as a script of the page).
const axeSource = readFileSync(
  join(resolve(process.env.VARNOKE_NODE_MODULES), "node_modules", "axe-core", "axe.min.js"),
  "utf8",
);

async function violations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] },
    });
    if (result.passes.length < 10) return [`axe checked only ${result.passes.length} rules`];
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(" ")).join(", ")}`);
  });
}

for (const colorScheme of ["light", "dark"]) {
  test(`in the ${colorScheme} scheme: no WCAG 2.1 AA violation, empty and after a Decode; screenshots`, async () => {
    for (const [width, height] of [
      [1280, 800],
      [360, 740],
    ]) {
      await withPage({ width, height, colorScheme }, async (page) => {
        const face = await page.evaluate(() => getComputedStyle(document.getElementById("window")).backgroundColor);
        const darkFace = face === "rgb(31, 31, 31)";
        assert.equal(darkFace, colorScheme === "dark", `the window's face ${face}`);
        assert.deepEqual(await violations(page), [], `empty, ${width} px`);
        await decode(page, "https://example.org/wiki/%E6%97%A5%E6%9C%AC?q=%93%FA%96%7B");
        assert.deepEqual(await violations(page), [], `after a Decode, ${width} px`);
        await page.screenshot({ path: shotPath(`web-${width}-${colorScheme}.png`), fullPage: true });
      });
    }
  });
}

test("a result longer than the browser can show is refused with a message, while the page answers", async () => {
  await withPage({}, async (page) => {
    // 8 million "あ" make 72 million characters of UTF-8 escapes.
    await page.evaluate(() => {
      document.getElementById("plain").value = "あ".repeat(8_000_000);
    });
    await page.check("#utf8");
    // What the progress line shows while the engine works, seen as it shows.
    await page.evaluate(() => {
      const progress = document.getElementById("progress");
      window.progressSeen = [];
      new MutationObserver(() => {
        if (!progress.hidden) window.progressSeen.push([progress.textContent, document.documentElement.dataset.busy]);
      }).observe(progress, { attributes: true });
    });
    await page.click("#encode");
    await page.waitForFunction(() => !document.documentElement.dataset.busy, null, { timeout: 120000 });
    assert.deepEqual(await page.evaluate(() => window.progressSeen), [[" エンコードしています…", "true"]]);
    assert.match(await page.textContent("#status"), /^結果が 72,000,000 字になり、ブラウザの欄に収まらないため表示しません。$/);
    assert.equal(await page.inputValue("#encoded"), "");
    assert.equal(await page.isHidden("#progress"), true);
  });
});

test("a long result shows its start, and Copy, Encode and Decode take the whole", async () => {
  await withPage({ permissions: ["clipboard-read", "clipboard-write"] }, async (page) => {
    const start = 3 << 16;
    // 100,000 "あ" make 900,000 characters of UTF-8 escapes.
    const escapes = "%e3%81%82".repeat(100_000);
    await page.evaluate(() => {
      document.getElementById("plain").value = "あ".repeat(100_000);
    });
    await page.check("#utf8");
    await page.click("#encode");
    await answered(page);
    const note = "エンコード文字列の欄には全 900,000 字のうち先頭の 196,608 字だけを表示しています。Copy・Save・Encode・Decode は全体を使います";
    assert.ok((await page.inputValue("#encoded")) === escapes.slice(0, start), "the box shows the start");
    assert.equal(await page.evaluate(() => document.getElementById("encoded").readOnly), true);
    assert.equal(await page.innerText("#encoded-note-text"), note);
    assert.equal(await page.textContent("#status"), note);
    await page.click("#copy");
    assert.ok((await page.evaluate(() => navigator.clipboard.readText())) === escapes, "Copy copies the whole");
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#encoded-save")]);
    assert.equal(download.suggestedFilename(), "encoded.txt");
    assert.ok(readFileSync(await download.path(), "utf8") === escapes, "Save saves the whole");
    await page.uncheck("#auto");
    await page.click("#decode");
    await answered(page);
    assert.ok((await page.inputValue("#plain")) === "あ".repeat(100_000), "Decode reads the whole");
    // Paste at the start goes into the whole text, which is decoded.
    await page.evaluate(async () => {
      await navigator.clipboard.writeText("%41");
      document.getElementById("encoded").setSelectionRange(0, 0);
    });
    await page.click("#paste");
    await answered(page);
    assert.ok((await page.inputValue("#plain")) === "A" + "あ".repeat(100_000), "Paste keeps the whole");
    assert.match(await page.innerText("#encoded-note-text"), /全 900,003 字/);
    assert.deepEqual(await violations(page), [], "with a long result's note");

    // A decoded text as long: its start shown, and Encode writes the whole.
    await page.click("#clear");
    await page.evaluate(() => {
      document.getElementById("encoded").value = "%41".repeat(300_000);
    });
    await page.click("#decode");
    await answered(page);
    assert.ok((await page.inputValue("#plain")) === "A".repeat(start), "the box shows the start");
    assert.match(await page.innerText("#plain-note-text"), /^デコード文字列の欄には全 300,000 字のうち先頭の 196,608 字/);
    assert.match(await page.textContent("#status"), /デコード文字列の欄には全 300,000 字/);
    await page.click("#encode");
    await answered(page);
    await page.click("#copy");
    assert.ok((await page.evaluate(() => navigator.clipboard.readText())) === "A".repeat(300_000), "Encode wrote the whole");
    const [decodedFile] = await Promise.all([page.waitForEvent("download"), page.click("#plain-save")]);
    assert.equal(decodedFile.suggestedFilename(), "decoded.txt");

    await page.click("#clear");
    assert.equal(await page.isHidden("#encoded-note"), true);
    assert.equal(await page.isHidden("#plain-note"), true);
    assert.equal(await page.evaluate(() => document.getElementById("encoded").readOnly), false);
  });
});
