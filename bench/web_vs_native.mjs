// The web page's engine in WebAssembly against the same functions built
// natively, on the same 1 MiB texts in one run, and the page's longest task
// when it decodes 1 MiB in Chromium. Started by bench/web_vs_native.sh, which
// builds what it names:
//
//   node bench/web_vs_native.mjs --module varnoke.wasm
//        [--native varnoke_web_exports_timing] [--page varnoke.html --node-modules DIR]
//
// Each side copies the text into the engine's text buffer and runs one
// command, timed from the copy to the answer; the best of 20 turns of 5 runs
// counts (the module warmed up first), the turns taken alternately so that
// both sides meet the same moments of a busy machine. Nothing here passes or fails on a time.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

const { values: args } = parseArgs({
  options: {
    native: { type: "string" },
    module: { type: "string" },
    page: { type: "string" },
    "node-modules": { type: "string" },
  },
});
const size = 1 << 20;
const turns = 20;
const runsPerTurn = 5;

const { instance } = await WebAssembly.instantiate(readFileSync(args.module), {});
const engine = instance.exports;

function putBytes(bytes) {
  const at = engine.varnoke_text_buffer(bytes.length);
  new Uint8Array(engine.memory.buffer, at, bytes.length).set(bytes);
}

// One command on `bytes` in the module: [milliseconds, answer's length].
function runModule(command, bytes) {
  const start = performance.now();
  putBytes(bytes);
  let length;
  if (command === "decode") {
    const at = engine.varnoke_decode(bytes.length, 1, 2, 0, 0);
    // count, then reading[4] of six words each: the length is the third.
    const answer = new Uint32Array(engine.memory.buffer, at, 28);
    length = 0;
    for (let i = 0; i < answer[3]; ++i) length += answer[4 + 6 * i + 2];
  } else {
    const at = engine.varnoke_encode(bytes.length, 2, 0, 1, 1, 0);
    const answer = new Uint32Array(engine.memory.buffer, at, 6);
    length = answer[2];
  }
  return [performance.now() - start, length];
}

function runNative(command, file) {
  const run = spawnSync(args.native, [command, file, String(runsPerTurn)], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`${args.native} failed: ${run.stderr}`);
  const [ms, length] = run.stdout.trim().split(" ").map(Number);
  return [ms, length];
}

// 1 MiB of Japanese with a little ASCII, as plain UTF-8 text, as UTF-8
// escapes, and as Shift_JIS escapes (made by the engine's own Encode).
const sentence = "日本語のテキストを、パーセントエンコードして読みます。 path/to?q=1&lang=ja ";
const plain = Buffer.from(sentence.repeat(Math.ceil(size / Buffer.byteLength(sentence))), "utf8").subarray(0, size);
const utf8Escapes = Buffer.from(encodeURIComponent(sentence).repeat(Math.ceil(size / encodeURIComponent(sentence).length)).slice(0, size), "latin1");
putBytes(Buffer.from(sentence, "utf8"));
const sjisAt = engine.varnoke_encode(Buffer.byteLength(sentence), 0, 0, 1, 1, 1);
const sjisAnswer = new Uint32Array(engine.memory.buffer, sjisAt, 6);
const sjisSentence = Buffer.from(new Uint8Array(engine.memory.buffer, sjisAnswer[1], sjisAnswer[2])).toString("latin1");
const sjisEscapes = Buffer.from(sjisSentence.repeat(Math.ceil(size / sjisSentence.length)).slice(0, size), "latin1");

const cases = [
  ["decode", "UTF-8 escapes, Auto", utf8Escapes],
  ["decode", "Shift_JIS escapes, Auto", sjisEscapes],
  ["encode", "plain text to UTF-8 escapes", plain],
];

if (args.native) compareEngines();
if (args.page) await measurePage();

// The module against the native functions, case by case.
function compareEngines() {
  const dir = mkdtempSync(join(tmpdir(), "varnoke-web-bench-"));
  console.log("engine: the same functions natively and as WebAssembly in Node " + process.version);
  console.log("command  input                          MiB   native ms   wasm ms   wasm speed / native");
  try {
    for (const [command, name, bytes] of cases) {
      const file = join(dir, "input");
      writeFileSync(file, bytes);
      let native = Infinity;
      let wasm = Infinity;
      let nativeLength, wasmLength;
      // The module's code is first run by the engine's baseline compiler and
      // then replaced by its optimised form: time that one, as a page would run.
      for (let run = 0; run < 10; ++run) runModule(command, bytes);
      for (let turn = 0; turn < turns; ++turn) {
        const [nativeMs, nLength] = runNative(command, file);
        native = Math.min(native, nativeMs);
        nativeLength = nLength;
        for (let run = 0; run < runsPerTurn; ++run) {
          const [ms, length] = runModule(command, bytes);
          wasm = Math.min(wasm, ms);
          wasmLength = length;
        }
      }
      if (nativeLength !== wasmLength) throw new Error(`${command} ${name}: answers differ (${nativeLength} and ${wasmLength} bytes)`);
      console.log(
        `${command.padEnd(8)} ${name.padEnd(30)} ${(bytes.length / size).toFixed(2).padStart(4)} ` +
          `${native.toFixed(2).padStart(10)} ${wasm.toFixed(2).padStart(9)}   ${(native / wasm).toFixed(2).padStart(6)}`,
      );
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The page in headless Chromium: Decode of 10 MiB of UTF-8 escapes with
// Auto, Encode of 10 MiB of Japanese to UTF-8 escapes, three times each: the
// longest time the main thread was held at a stretch (what a user sees as
// the page not answering), the browser's report of tasks over 50 ms, and the
// time until the page has its answer; then an Encode of 40 MiB, whose result
// is longer than the browser can show: the message it ends with.
async function measurePage() {
  const require = createRequire(join(resolve(args["node-modules"]), "node_modules", "/"));
  const { chromium } = require("playwright-core");
  const browser = await chromium.launch({ executablePath: "/usr/lib/chromium/chromium", headless: true });
  const big = 10 * size;
  const runs = [
    ["decode", "10 MiB of UTF-8 escapes decoded with Auto", encodeURIComponent(sentence).repeat(Math.ceil(big / encodeURIComponent(sentence).length)).slice(0, big)],
    ["encode", "10 MiB of Japanese encoded to UTF-8 escapes", sentence.repeat(Math.ceil(big / Buffer.byteLength(sentence)))],
    ["encode", "40 MiB of Japanese encoded to UTF-8 escapes", sentence.repeat(Math.ceil((4 * big) / Buffer.byteLength(sentence)))],
  ];
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(pathToFileURL(resolve(args.page)).href);
    await page.waitForSelector("html[data-ready=true]");
    for (const [command, name, text] of runs) {
      console.log(`\npage: ${name} in Chromium`);
      const turns = text.length > big ? 1 : 3;
      for (let turn = 0; turn < turns; ++turn) {
        const figures = await page.evaluate(
          async ({ command, text }) => {
            const input = document.getElementById(command === "decode" ? "encoded" : "plain");
            document.getElementById("clear").click();
            input.value = text;
            await new Promise((r) => setTimeout(r, 200));
            // The main thread's longest stretch without turning to its next
            // task, seen by a ping that posts itself again at once, and the
            // browser's own report of tasks over 50 ms.
            const tasks = [];
            const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries()));
            observer.observe({ type: "longtask" });
            let last = performance.now();
            let longestGap = 0;
            let pinging = true;
            const channel = new MessageChannel();
            channel.port1.onmessage = () => {
              const now = performance.now();
              longestGap = Math.max(longestGap, now - last);
              last = now;
              if (pinging) channel.port2.postMessage(0);
            };
            channel.port2.postMessage(0);
            const start = performance.now();
            document.getElementById(command).click();
            while (document.documentElement.dataset.busy) await new Promise((r) => setTimeout(r, 5));
            const answered = performance.now() - start;
            await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
            await new Promise((r) => setTimeout(r, 100));
            pinging = false;
            observer.disconnect();
            const output = document.getElementById(command === "decode" ? "plain" : "encoded").value.length;
            const status = document.getElementById("status").textContent;
            return { answered, longestGap, output, status, longest: Math.max(0, ...tasks.map((task) => task.duration)) };
          },
          { command, text },
        );
        const reported = figures.longest > 0 ? `${figures.longest.toFixed(0)} ms` : "none";
        console.log(
          `turn ${turn + 1}: main thread held at most ${figures.longestGap.toFixed(0)} ms at a stretch ` +
            `(tasks over 50 ms: ${reported}), answered after ${figures.answered.toFixed(0)} ms, ` +
            `${figures.output} characters shown${figures.status ? `; status: ${figures.status}` : ""}`,
        );
      }
    }
    console.log(`the tab still answers: ${await page.evaluate(() => document.title)}`);
  } finally {
    await browser.close();
  }
}
