// The npm package answers as varnoke-cli in utf-8 mode: every case of the
// page's tables and of the table below goes through the installed module and
// through the program (its TSV rows, which hold each reading whole), with the
// same options. VARNOKE_CLI names the native program (scripts/test gives the
// gcc build's); without it the test is skipped.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { test } from "node:test";

import { decodeCases, encodeCases, encodeDefaults } from "./cases.mjs";
import { installPackage } from "./npm_install.mjs";

const cli = process.env.VARNOKE_CLI;
const skip = !(cli && existsSync(cli)) && "no varnoke-cli to compare with (VARNOKE_CLI)";

// More texts for all three commands: what the page's tables leave out,
// mixed addresses among them.
const moreTexts = [
  "%E6%97%A5%E6%9C%AC%82%A0",
  "q=%93%FA%96%7B+%8C%EA&x=1",
  "%41%00%42",
  "a%09b%0D%0Ac\\d",
  "%ff%fe%u00e9",
  "%uD83D%uDE00%E3%81",
  "日本%A4%A2",
  "a+b",
  "q=%E3%81%82&r=%82%A0",
  "/wiki/%E6%A4%9C%E7%B4%A2?q=%8C%9F%8D%F5",
  "日本%E8%AA%9E/%93%FA%96%7B+%A4%A2",
  "%2B",
  "%",
  "",
];
const moreEncodes = [
  ["x😀yé", "sjis", {}],
  ["髙橋", "euc", {}],
  ["a b/c?d=e,f&g:h", "utf8", { spc: true, ex1: false, ex2: false }],
  ["😀\n\n", "utf16", { upr: true }],
  ["①\tⅰ", "euc", {}],
];

const names = ["sjis", "euc", "utf8", "utf16"];

function runCli(args) {
  const run = spawnSync(cli, ["--encoding", "utf-8", ...args], { encoding: "utf8" });
  assert.notEqual(run.status, 2, `varnoke-cli ${args.join(" ")}: ${run.stderr}`);
  return run;
}

// The columns of the one TSV row a text gives.
function tsvRow(output) {
  assert.ok(output.endsWith("\n"));
  const escapes = { t: "\t", r: "\r", n: "\n", 0: "\0", "\\": "\\" };
  return output
    .slice(0, -1)
    .split("\t")
    .map((column) => column.replace(/\\(.)/g, (whole, c) => escapes[c] ?? whole));
}

// A reading's name as the program's TSV gives it: the charset, or for the
// reading part by part its parts' charsets, each once, joined by "+".
function readingName(reading, parts) {
  if (reading.charset !== "parts") return reading.charset.toUpperCase();
  return [...new Set(parts.map((part) => part.charset.toUpperCase()))].join("+");
}

// One text decoded both ways. The TSV row: the text, the readings' names
// (by standard rules best first), the SJIS, EUC, UTF8 and UTF16 readings;
// by standard rules then each part's charset and the reading part by part.
function compareDecode(decode, text, options) {
  const { rules, charset, keepPlus } = options;
  const args = ["decode", "--tsv", "--rules", rules, ...(keepPlus ? ["--keep-plus"] : [])];
  args.push(...(charset === "auto" ? ["--auto"] : ["-c", charset]), "--", text);
  const row = tsvRow(runCli(args).stdout);
  const { readings, parts } = decode(text, options);
  const what = `varnoke-cli ${args.join(" ")}`;
  const order = readings.map((reading) => readingName(reading, parts));
  if (rules === "standard") {
    assert.equal(order.join(" "), row[1], what);
    assert.equal(parts.map((part) => part.charset.toUpperCase()).join(" "), row[6], what);
    assert.ok(readings[0].best && readings.slice(1).every((reading) => !reading.best), what);
  } else {
    assert.deepEqual([...order].sort(), row[1].split(" ").filter(Boolean).sort(), what);
  }
  for (const reading of readings) {
    const column = reading.charset === "parts" ? 7 : 2 + names.indexOf(reading.charset);
    assert.equal(reading.text, row[column], `${what}: the ${reading.charset} reading`);
  }
  // Each part is a stretch of the text.
  for (const part of parts) assert.ok(part.start < part.end && part.end <= text.length, what);
}

test("the package and varnoke-cli give the same answers", { skip }, async () => {
  const installed = await installPackage();
  const { decode, encode, detect } = installed.varnoke;
  try {
    const decodes = [
      ...decodeCases.map(([text, auto, charset]) => [text, auto ? "auto" : charset]),
      ...moreTexts.flatMap((text) => [[text, "auto"], ...names.map((name) => [text, name])]),
    ];
    for (const [text, charset] of decodes)
      for (const options of [{ rules: "window" }, { rules: "standard" }, { rules: "standard", keepPlus: true }])
        compareDecode(decode, text, { ...options, charset });
    const encodes = [
      ...encodeCases.map(([text, charset, toggles]) => [text, charset, toggles]),
      ...moreEncodes,
      ...moreTexts.map((text) => [text, "sjis", {}]),
    ];
    for (const [text, charset, toggles] of encodes) {
      const states = { ...encodeDefaults, ...toggles };
      const args = ["encode", "--tsv", "-c", charset];
      if (states.spc) args.push("--no-plus");
      if (!states.ex1) args.push("--escape-slash-colon");
      if (!states.ex2) args.push("--escape-query");
      if (states.upr) args.push("--upper");
      args.push("--", text);
      const run = runCli(args);
      const options = { charset, space: states.spc, ex1: states.ex1, ex2: states.ex2, upper: states.upr };
      const encoded = encode(text, options);
      assert.equal(encoded.text, tsvRow(run.stdout)[2], `varnoke-cli ${args.join(" ")}`);
      // The program names each character it could not write, in order.
      const named = [...run.stderr.matchAll(/argument 1: U\+([0-9A-F]{4,6})/g)].map((m) => parseInt(m[1], 16));
      const lacked = encoded.lacked.map((lack) => lack.codePoint);
      assert.deepEqual(lacked, named, `varnoke-cli ${args.join(" ")}: ${run.stderr}`);
      for (const { index, codePoint } of encoded.lacked)
        assert.equal(text.codePointAt(index), codePoint, `the index of U+${codePoint.toString(16)} in ${text}`);
    }

    const shown = { "no-escape": "no escape", "ascii-only": "ASCII escapes only", none: "none" };
    for (const text of [...decodeCases.map(([text]) => text), ...moreTexts]) {
      const args = ["detect", "--tsv", "--", text];
      const { kind, charsets } = detect(text);
      const expected = kind === "found" ? charsets.map((name) => name.toUpperCase()).join(" ") : shown[kind];
      assert.equal(expected, tsvRow(runCli(args).stdout)[1], `varnoke-cli ${args.join(" ")}`);
    }
  } finally {
    installed.remove();
  }
});
