// The npm package varnoke as a user gets it: its tarball, installed offline
// into an empty folder; the README's examples run there print what the
// README shows; bad arguments and texts too long for the module's memory are
// errors that say so, never a cut answer; in Chromium it answers as in Node.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { installPackage, tarball } from "./npm_install.mjs";
import { launchChromium } from "./page_session.mjs";

let installed;
before(async () => {
  installed = await installPackage();
});
after(() => installed?.remove());

test("the tarball is under 200 KiB and holds the package's files alone", () => {
  assert.ok(statSync(tarball).size < 200 * 1024, `${tarball}: ${statSync(tarball).size} bytes`);
  const listing = spawnSync("tar", ["-tzf", tarball], { encoding: "utf8" }).stdout;
  assert.deepEqual(listing.trim().split("\n").sort(), [
    "package/LICENSE",
    "package/README.md",
    "package/engine_module.js",
    "package/index.d.ts",
    "package/index.js",
    "package/package.json",
  ]);
  const manifest = JSON.parse(readFileSync(join(installed.folder, "node_modules/varnoke/package.json")));
  assert.equal(manifest.type, "module");
  assert.equal(manifest.license, "MIT");
  assert.deepEqual(Object.keys(manifest.dependencies ?? {}), []);
});

// Each ```js block of the README and the ```text block behind it: what it prints.
function readmeExamples(readme) {
  const examples = [];
  const blocks = /```js\n([\s\S]*?)```\s*```text\n([\s\S]*?)```/g;
  for (const [, code, prints] of readme.matchAll(blocks)) examples.push({ code, prints });
  return examples;
}

test("the README's examples, run where the package is installed, print what it shows", () => {
  const readme = readFileSync(join(installed.folder, "node_modules/varnoke/README.md"), "utf8");
  const examples = readmeExamples(readme);
  assert.ok(examples.length >= 5, "the README has its examples");
  examples.forEach(({ code, prints }, i) => {
    const file = join(installed.folder, `example${i}.mjs`);
    writeFileSync(file, code);
    const run = spawnSync(process.execPath, [file], { cwd: installed.folder, encoding: "utf8" });
    assert.equal(run.status, 0, `example ${i + 1}: ${run.stderr}`);
    assert.equal(run.stdout, prints, `example ${i + 1}:\n${code}`);
  });
});

test("the declarations name every function the module exports", () => {
  const declarations = readFileSync(join(installed.folder, "node_modules/varnoke/index.d.ts"), "utf8");
  const declared = [...declarations.matchAll(/export function (\w+)/g)].map((m) => m[1]).sort();
  assert.deepEqual(declared, Object.keys(installed.varnoke).sort());
});

test("bad arguments throw a TypeError or RangeError that names what is wrong", () => {
  const { decode, encode, detect } = installed.varnoke;
  // call, the error's class, a text its message holds
  const cases = [
    [() => decode(42), TypeError, "the text must be a string, not number 42"],
    [() => decode(undefined), TypeError, "the text must be a string"],
    [() => encode(null), TypeError, "not null"],
    [() => detect(["%41"]), TypeError, "not an array"],
    [() => decode(new String("%41")), TypeError, "must be a string"],
    [() => decode("%41", "utf8"), TypeError, "the options must be an object"],
    [() => decode("%41", { charset: "latin1" }), RangeError, 'unknown charset "latin1"; it is one of auto, sjis, euc, utf8, utf16'],
    [() => decode("%41", { charset: "UTF-8" }), RangeError, 'unknown charset "UTF-8"'],
    [() => decode("%41", { rules: "browser" }), RangeError, 'unknown rules "browser"; it is one of window, standard'],
    [() => decode("%41", { auto: true }), TypeError, 'unknown option "auto"; the options are rules, charset, keepPlus'],
    [() => decode("%41", { keepPlus: 1 }), TypeError, "the option keepPlus must be a boolean, not number 1"],
    [() => encode("a", { charset: "auto" }), RangeError, 'unknown charset "auto"; it is one of sjis, euc, utf8, utf16'],
    [() => encode("a", { spc: true }), TypeError, 'unknown option "spc"; the options are charset, space, ex1, ex2, upper'],
    [() => encode("a", { upper: "yes" }), TypeError, 'the option upper must be a boolean, not "yes"'],
    [() => encode("a", { charset: 2 }), TypeError, "the option charset must be a string, not number 2"],
  ];
  cases.forEach(([call, kind, message], i) => {
    assert.throws(call, (error) => {
      assert.equal(error.constructor, kind, `case ${i + 1}: ${error}`);
      assert.ok(error.message.includes(message), `case ${i + 1}: "${error.message}" lacks "${message}"`);
      return true;
    });
  });
  // Options left undefined are the defaults.
  assert.equal(encode("a b", { charset: undefined, space: undefined }).text, "a+b");
});

test("a text too long for the module's memory is a RangeError, and the module answers after it", () => {
  const { decode, encode } = installed.varnoke;
  // The longest string V8 makes: its UTF-8 fits the module's 4 GiB, the room
  // each command needs beside it does not.
  const longest = "%".repeat(2 ** 29 - 24);
  for (const call of [decode, encode])
    assert.throws(() => call(longest), {
      name: "RangeError",
      message: `varnoke.${call.name}: the text (${longest.length} characters) is too long for the module's memory`,
    });
  assert.equal(decode("%E3%81%82").readings[0].text, "あ");
  assert.equal(encode("あ").text, "%e3%81%82");
});

// The same calls, in Node and in the browser (as a function's source).
function runCalls({ decode, encode, detect }) {
  const errorOf = (call) => {
    try {
      call();
      return "no error";
    } catch (error) {
      return `${error.constructor.name}: ${error.message}`;
    }
  };
  return {
    decoded: ["%E6%97%A5%E6%9C%AC", "/wiki/%E6%A4%9C%E7%B4%A2?q=%8C%9F%8D%F5", "%A4%A2", "a+b"].map((text) => [
      decode(text),
      decode(text, { rules: "window" }),
      decode(text, { charset: "sjis", keepPlus: true }),
    ]),
    encoded: [encode("あ い/😀", { charset: "sjis" }), encode("日本", { charset: "euc", upper: true })],
    detected: detect("%A4%A2"),
    errors: [errorOf(() => decode(1)), errorOf(() => encode("a", { charset: "latin1" }))],
  };
}

test("in Chromium, imported as a module with no await, it answers as in Node", async () => {
  const root = join(installed.folder, "node_modules/varnoke");
  const origin = "http://varnoke.test";
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    // The package's files served under a made-up origin, from the disk: no
    // request leaves the machine.
    await page.route(`${origin}/**`, (route) => {
      const path = new URL(route.request().url()).pathname;
      if (path === "/") return route.fulfill({ contentType: "text/html", body: "<!doctype html><title>varnoke</title>" });
      return route.fulfill({ contentType: "text/javascript", body: readFileSync(join(root, path.slice(1))) });
    });
    await page.goto(`${origin}/`);
    const inBrowser = await page.evaluate(
      `import("/index.js").then((varnoke) => (${runCalls.toString()})(varnoke))`,
    );
    assert.deepEqual(inBrowser, runCalls(installed.varnoke));
    assert.equal(inBrowser.decoded[1][0].parts.length, 2, "the mixed address is read part by part");
  } finally {
    await browser.close();
  }
});
