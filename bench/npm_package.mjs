// Figures of the npm package varnoke, installed where --package names it
// (bench/npm_package.sh installs it from its tarball):
//
//   node bench/npm_package.mjs --package DIR --cli varnoke-cli --native varnoke_web_exports_timing
//
// The import: `await import("varnoke")` timed in each of 30 fresh Node
// processes (compiling and instantiating the module included), and Node's
// start without it for scale. A 1 MiB decode: 1 MiB of UTF-8 escapes of
// Japanese decoded with Auto by the window's rules through decode() (the
// text's UTF-8 in, every reading out as a string), the best of 20 turns of 5
// runs after a warm-up, against varnoke-cli decoding the same line 20 times
// in one run (per line: the whole run's time over 20, its start, reading and
// writing included) and against the module's own functions built natively
// (varnoke_web_exports_timing, the best of 20 runs); decode() by the standard
// rules for comparison. Nothing here passes or fails on a time.
import { spawnSync } from "node:child_process";
import { mkdtempSync, openSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

const { values: args } = parseArgs({
  options: { package: { type: "string" }, cli: { type: "string" }, native: { type: "string" } },
});
const entry = pathToFileURL(join(resolve(args.package), "index.js")).href;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// ---- The import ----

function timeInFreshNode(script) {
  const run = spawnSync(process.execPath, ["--input-type=module", "-e", script], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(run.stderr);
  return Number(run.stdout);
}

const importTimes = [];
const emptyTimes = [];
for (let i = 0; i < 30; ++i) {
  importTimes.push(
    timeInFreshNode(`const t = performance.now(); await import(${JSON.stringify(entry)}); ` +
      "process.stdout.write(String(performance.now() - t));"),
  );
  emptyTimes.push(
    timeInFreshNode("const t = performance.now(); await import('node:os'); process.stdout.write(String(performance.now() - t));"),
  );
}
console.log(`import in a fresh Node ${process.version}, 30 runs:`);
console.log(`  import("varnoke")  best ${Math.min(...importTimes).toFixed(2)} ms, median ${median(importTimes).toFixed(2)} ms`);
console.log(`  import("node:os")  best ${Math.min(...emptyTimes).toFixed(2)} ms, median ${median(emptyTimes).toFixed(2)} ms (a built-in, for scale)`);

// ---- A 1 MiB decode ----

const { decode } = await import(entry);
const size = 1 << 20;
const sentence = encodeURIComponent("日本語のテキストを、パーセントエンコードして読みます。 path/to?q=1&lang=ja ");
const text = sentence.repeat(Math.ceil(size / sentence.length)).slice(0, size - (size % 9));

function bestOfModule(options) {
  let best = Infinity;
  let answer;
  for (let run = 0; run < 10; ++run) decode(text, options);
  for (let turn = 0; turn < 20; ++turn)
    for (let run = 0; run < 5; ++run) {
      const start = performance.now();
      answer = decode(text, options);
      best = Math.min(best, performance.now() - start);
    }
  return [best, answer];
}

const folder = mkdtempSync(join(tmpdir(), "varnoke-npm-bench-"));
try {
  const one = join(folder, "one");
  const many = join(folder, "many");
  writeFileSync(one, text);
  writeFileSync(many, `${text}\n`.repeat(20));
  const [windowMs, windowAnswer] = bestOfModule({ rules: "window" });
  const [standardMs] = bestOfModule({ rules: "standard" });

  const cliArgs = ["--encoding", "utf-8", "decode", "--auto"];
  const cliOutput = spawnSync(args.cli, cliArgs, { input: `${text}\n`, encoding: "utf8", maxBuffer: 1 << 30 }).stdout;
  // Timed with its output going nowhere, so that Node's reading of it is not counted.
  let cliMs = Infinity;
  for (let turn = 0; turn < 10; ++turn) {
    const start = performance.now();
    spawnSync(args.cli, cliArgs, { stdio: [openSync(many, "r"), "ignore", "inherit"] });
    cliMs = Math.min(cliMs, (performance.now() - start) / 20);
  }
  const labelled = windowAnswer.readings.map((r) => `${r.charset.toUpperCase()}: ${r.text}\n`).join("");
  const single = windowAnswer.readings.length === 1 ? `${windowAnswer.readings[0].text}\n` : labelled;
  if (cliOutput !== single) throw new Error("varnoke-cli and decode() answer differently");

  let nativeMs = Infinity;
  for (let turn = 0; turn < 20; ++turn) {
    const run = spawnSync(args.native, ["decode", one, "5"], { encoding: "utf8" });
    if (run.status !== 0) throw new Error(run.stderr);
    nativeMs = Math.min(nativeMs, Number(run.stdout.trim().split(" ")[0]));
  }

  console.log(`\n1 MiB of UTF-8 escapes decoded with Auto (${windowAnswer.readings.length} readings):`);
  console.log(`  decode(), the window's rules     ${windowMs.toFixed(2)} ms`);
  console.log(`  varnoke-cli, per line of 20      ${cliMs.toFixed(2)} ms   decode() at ${(cliMs / windowMs).toFixed(2)} of its speed`);
  console.log(`  the module's functions natively  ${nativeMs.toFixed(2)} ms   decode() at ${(nativeMs / windowMs).toFixed(2)} of their speed`);
  console.log(`  decode(), the standard rules     ${standardMs.toFixed(2)} ms`);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
