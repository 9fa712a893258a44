// The page's commands as a user gives them: drops through real drag events,
// Copy and Paste through the clipboard, Web and the About box's link through
// a recorded window.open, the keys in the boxes, the settings kept across a
// reload, and a link with escaped text after "#".
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { decode, settledValue, startBrowser } from "./page_session.mjs";

let session;
let page;
before(async () => {
  session = await startBrowser({ permissions: ["clipboard-read", "clipboard-write"], windowRules: true });
  // What the page asks window.open to do is recorded instead of done.
  await session.context.addInitScript(() => {
    window.openedByPage = [];
    window.open = (...args) => {
      window.openedByPage.push(args);
      return null;
    };
  });
  page = await session.open();
});
after(async () => {
  session.assertNoProblems();
  await session.close();
});

// Drags a DataTransfer made in the page onto the lower box after a Clear:
// dragenter, dragover and drop, as Chromium fires them for a real drag.
// `files` are [name, content] pairs. Returns whether the page took the drag
// (it cancels dragenter and dragover).
async function drop({ text, files = [], type = "text/plain" }, { clear = true } = {}) {
  if (clear) await page.click("#clear");
  return page.evaluate(
    ({ text, files, type }) => {
      const data = new DataTransfer();
      if (text !== undefined) data.setData(type, text);
      for (const [name, content] of files) data.items.add(new File([content], name));
      const target = document.getElementById("plain");
      const fire = (name) => {
        const event = new DragEvent(name, { bubbles: true, cancelable: true, dataTransfer: data });
        target.dispatchEvent(event);
        return event.defaultPrevented;
      };
      const taken = fire("dragenter") && fire("dragover");
      fire("drop");
      return taken;
    },
    { text, files, type },
  );
}

// Both boxes, once the lower one shows `plain` (or after a few seconds).
async function boxes(plain) {
  const shown = plain === undefined ? await page.inputValue("#plain") : await settledValue(page, "#plain", plain);
  return [await page.inputValue("#encoded"), shown];
}

test("a dropped text is put in the upper box and decoded", async () => {
  assert.ok(await drop({ text: "%E3%81%82%20b" }));
  assert.deepEqual(await boxes("あ b"), ["%E3%81%82%20b", "あ b"]);
});

test("a dropped Internet Shortcut gives its address", async () => {
  const shortcut =
    "[DEFAULT]\r\nBASEURL=https://other.example/\r\n" +
    "[InternetShortcut]\r\nURL=https://example.org/%E6%97%A5?q=%E3%81%82\r\n";
  assert.ok(await drop({ files: [["日.url", shortcut]] }));
  const address = "https://example.org/%E6%97%A5?q=%E3%81%82";
  assert.deepEqual(await boxes("https://example.org/日?q=あ"), [address, "https://example.org/日?q=あ"]);

  await drop({ files: [["base.url", '\uFEFF[default]\nbaseurl = "http://example.org/%41"\n']] });
  assert.deepEqual(await boxes("http://example.org/A"), ["http://example.org/%41", "http://example.org/A"]);
});

test("any other dropped file gives its name; only the first file counts", async () => {
  const files = [
    ["%E6%97%A5%E6%9C%AC.txt", "plain text, no shortcut"],
    ["second.url", "[InternetShortcut]\nURL=http://example.org/"],
  ];
  assert.ok(await drop({ files }));
  const plain = "SJIS: 譌･譛ｬ.txt\nUTF8: 日本.txt\n";
  assert.deepEqual(await boxes(plain), ["%E6%97%A5%E6%9C%AC.txt", plain]);
});

test("a dropped text wins over files, as the window takes it", async () => {
  await drop({ text: "%41", files: [["a.url", "[InternetShortcut]\nURL=http://example.org/"]] });
  assert.deepEqual(await boxes("A"), ["%41", "A"]);
});

test("a drag with neither text nor files is refused and changes nothing", async () => {
  await page.fill("#encoded", "kept");
  await page.fill("#plain", "also kept");
  assert.equal(await drop({ text: "<b>x</b>", type: "text/html" }, { clear: false }), false);
  assert.deepEqual(await boxes(), ["kept", "also kept"]);
});

test("Copy puts the whole upper box on the clipboard", async () => {
  const long = "%E3%81%82".repeat(2000);
  await page.fill("#encoded", long);
  await page.click("#copy");
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), long);
});

test("Paste puts the clipboard's text at the caret and decodes the whole box", async () => {
  await page.evaluate(() => navigator.clipboard.writeText("%E3%81%82"));
  await page.fill("#encoded", "x%41y");
  await page.evaluate(() => document.getElementById("encoded").setSelectionRange(4, 4));
  await page.fill("#plain", "");
  await page.click("#paste");
  const plain = "SJIS: xA縺Ｚ\nUTF8: xAあy\n";
  assert.deepEqual(await boxes(plain), ["x%41%E3%81%82y", plain]);
});

test("Clear empties both boxes and the highlight", async () => {
  await decode(page, "%A4%A2");
  await page.click("#clear");
  assert.deepEqual(await boxes(), ["", ""]);
  assert.equal(await page.$$eval("input.detected", (inputs) => inputs.length), 0);
});

test("Web opens only an http or https address, in a new tab with noopener", async () => {
  const addresses = [
    ["https://example.org/%E3%81%82?a=1&b=2", true],
    ["http://example.org/", true],
    ["ftp://example.org/", false],
    ["javascript:alert(1)", false],
    ["HTTP://example.org/", false],
    [" http://example.org/", false],
    ["", false],
  ];
  for (const [address, opens] of addresses) {
    await page.evaluate(() => (window.openedByPage = []));
    await page.fill("#encoded", address);
    await page.click("#web");
    const opened = await page.evaluate(() => window.openedByPage);
    assert.deepEqual(opened, opens ? [[address, "_blank", "noopener"]] : [], address);
  }
});

test("About shows the name, version, copyright and home page, and OK closes it", async () => {
  await page.click("#about");
  assert.ok(await page.isVisible("#about-box"));
  assert.equal(await page.textContent("#about-name"), "Varnoke");
  assert.equal(await page.textContent("#about-version"), "Version 1.03");
  assert.equal(await page.textContent("#about-copyright"), "(C) 2026 Varnoke authors");
  // The build's home page (VARNOKE_HOMEPAGE), the one the program's About box has.
  const homePage = process.env.VARNOKE_HOMEPAGE;
  assert.ok(/^https?:\/\//.test(homePage), `the build's home page "${homePage}"`);
  assert.equal(await page.textContent("#about-link"), homePage);
  // The OK button has the focus; the link opens the home page and the box stays.
  assert.equal(await page.evaluate(() => document.activeElement.id), "about-ok");
  await page.evaluate(() => (window.openedByPage = []));
  await page.click("#about-link");
  assert.deepEqual(await page.evaluate(() => window.openedByPage), [
    [homePage, "_blank", "noopener"],
  ]);
  assert.ok(await page.isVisible("#about-box"));
  await page.focus("#about-ok");
  await page.keyboard.press("Enter");
  assert.ok(await page.isHidden("#about-box"));
  assert.equal(await page.evaluate(() => document.activeElement.id), "about");
});

test("Ctrl+D decodes in the upper box, Ctrl+E encodes in the lower one, Ctrl+Enter in either", async () => {
  await page.click("#clear");
  await page.click("#encoded");
  await page.keyboard.type("%E3%81%82");
  await page.keyboard.press("Control+D");
  assert.deepEqual(await boxes("あ"), ["%E3%81%82", "あ"]);

  await page.fill("#plain", "い");
  await page.focus("#plain");
  await page.keyboard.press("Control+E");
  assert.equal(await settledValue(page, "#encoded", "%e3%81%84"), "%e3%81%84");

  await page.fill("#encoded", "%41");
  await page.focus("#encoded");
  await page.keyboard.press("Control+Enter");
  assert.deepEqual(await boxes("A"), ["%41", "A"]);
  await page.focus("#plain");
  await page.keyboard.press("Control+Enter");
  assert.equal(await settledValue(page, "#encoded", "A"), "A");

  // Each letter belongs to its own box only.
  await page.fill("#encoded", "%42");
  await page.focus("#plain");
  await page.keyboard.press("Control+D");
  assert.equal(await settledValue(page, "#plain", "B", 500), "A", "Ctrl+D in the lower box");
  await page.focus("#encoded");
  await page.keyboard.press("Control+E");
  assert.equal(await settledValue(page, "#encoded", "A", 500), "%42", "Ctrl+E in the upper box");
});

test("Enter on an encoding or on Auto runs Decode", async () => {
  await page.fill("#encoded", "%A4%A2");
  await page.fill("#plain", "");
  await page.focus("#auto");
  await page.keyboard.press("Enter");
  const plain = "SJIS: ､｢\nEUC: あ\n";
  assert.equal(await settledValue(page, "#plain", plain), plain);
});

async function storedSettings() {
  return page.evaluate(() => ({ ...localStorage }));
}

async function controlStates() {
  return page.evaluate(() => {
    const pressed = (id) => document.getElementById(id).getAttribute("aria-pressed");
    const checked = ["sjis", "euc", "utf8", "utf16"].filter((id) => document.getElementById(id).checked);
    return {
      spc: pressed("spc"),
      ex1: pressed("ex1"),
      ex2: pressed("ex2"),
      upr: pressed("upr"),
      charset: checked.join(),
      auto: document.getElementById("auto").checked,
    };
  });
}

test("settings: the window's defaults, written only when the user changes one, kept across a reload", async () => {
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
  const defaults = { spc: "false", ex1: "true", ex2: "true", upr: "false", charset: "utf8", auto: true };
  assert.deepEqual(await controlStates(), defaults);
  await decode(page, "%41");
  assert.deepEqual(await storedSettings(), {}, "nothing is written before a change");

  await page.click("#spc");
  await page.click("#ex2");
  await page.check("#sjis");
  await page.uncheck("#auto");
  assert.deepEqual(await storedSettings(), { Space: "1", Ex2: "0", Code: "0", Auto: "0" });
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
  assert.deepEqual(await controlStates(), { ...defaults, spc: "true", ex2: "false", charset: "sjis", auto: false });

  // Values as varnoke.ini's are read: the first character of a toggle, Code
  // as a number from 0 to 3 (else UTF8), Auto on only for "1".
  const cases = [
    [{ Space: "yes", Ex1: "0x1", Upper: "1", Code: "0x1", Auto: "10" }, { spc: "false", ex1: "false", upr: "true", charset: "euc", auto: true }],
    [{ Code: "3", Auto: "no" }, { charset: "utf16", auto: false }],
    [{ Code: "7", Auto: "" }, { charset: "utf8", auto: false }],
    [{ Code: "-1" }, { charset: "utf8" }],
    [{ Code: "abc" }, { charset: "sjis" }],
  ];
  for (const [stored, expected] of cases) {
    await page.evaluate((stored) => {
      localStorage.clear();
      for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
    }, stored);
    await page.reload();
    await page.waitForSelector("html[data-ready=true]");
    assert.deepEqual(await controlStates(), { ...defaults, ...expected }, JSON.stringify(stored));
  }
  await page.evaluate(() => localStorage.clear());
});

test("a link with escaped text after # opens with it decoded, read as plain text only", async () => {
  await page.goto("about:blank");
  await session.open("#%E6%97%A5%E6%9C%AC");
  assert.deepEqual(await boxes("SJIS: 譌･譛ｬ\nUTF8: 日本\n"), ["%E6%97%A5%E6%9C%AC", "SJIS: 譌･譛ｬ\nUTF8: 日本\n"]);

  await page.goto("about:blank");
  await session.open("#<img src=x onerror=alert(1)>%3Cb%3E");
  const [encoded, plain] = await boxes("<img src=x onerror=alert(1)><b>");
  assert.equal(encoded, "%3Cimg%20src=x%20onerror=alert(1)%3E%3Cb%3E");
  assert.equal(plain, "<img src=x onerror=alert(1)><b>");
  assert.equal(await page.$$eval("img, b", (elements) => elements.length), 1, "only the About box's icon");
});

test("the page's policy refuses every connection a script might try", async () => {
  const guarded = await startBrowser({ windowRules: true });
  try {
    const page = await guarded.open();
    const blocked = [];
    page.on("requestfailed", (request) => {
      if (request.failure()?.errorText === "csp") blocked.push(request.url());
    });
    const refused = await page.evaluate(async () => {
      const violations = [];
      document.addEventListener("securitypolicyviolation", (event) => violations.push(event.effectiveDirective));
      const fetched = await fetch("http://127.0.0.1:9/").then(
        () => "fetched",
        () => "refused",
      );
      const image = new Image();
      image.src = "http://127.0.0.1:9/x.png";
      await new Promise((resolve) => {
        image.onerror = resolve;
        image.onload = resolve;
      });
      await new Promise((resolve) => setTimeout(resolve, 100));
      return { fetched, violations };
    });
    assert.equal(refused.fetched, "refused");
    assert.deepEqual(refused.violations.sort(), ["connect-src", "img-src"]);
    // What reached the console is the browser's report of the refusals, and
    // the image the browser began to ask for was stopped by the policy.
    const unexpected = guarded.problems.filter(
      (problem) => !problem.startsWith("console error: ") && !blocked.some((url) => problem.endsWith(` ${url}`)),
    );
    assert.deepEqual(unexpected, []);
  } finally {
    await guarded.close();
  }
});
