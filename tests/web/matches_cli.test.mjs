// The page answers as varnoke-cli does in utf-8 mode: every case of the
// tables goes through both, the page by its controls, the program with the
// same text as an argument and the same options. VARNOKE_CLI names the
// native program (scripts/test gives the gcc build's); without it, or with a
// program that has no utf-8 mode, the test is skipped.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { test } from "node:test";

import { decodeCases, encodeCases, encodeDefaults } from "./cases.mjs";
import { decode, encode, setToggle, startBrowser } from "./page_session.mjs";

const cli = process.env.VARNOKE_CLI;

function hasUtf8Mode() {
  if (!cli || !existsSync(cli)) return false;
  return spawnSync(cli, ["--help"], { encoding: "utf8" }).stdout.includes("--encoding");
}

function runCli(args) {
  const run = spawnSync(cli, ["--encoding", "utf-8", ...args], { encoding: "utf8" });
  assert.notEqual(run.status, 2, `varnoke-cli ${args.join(" ")}: ${run.stderr}`);
  return run.stdout;
}

const charsetNames = { sjis: "sjis", euc: "euc", utf8: "utf8", utf16: "utf16" };

const skip = !hasUtf8Mode() && "no varnoke-cli with --encoding utf-8 (VARNOKE_CLI)";

test("the page and varnoke-cli in utf-8 mode give the same answers", { skip }, async () => {
  const session = await startBrowser({ windowRules: true });
  try {
    const page = await session.open();
    for (const [text, auto, charset, , highlighted] of decodeCases) {
      const shown = await decode(page, text, { auto, charset });
      const args = ["decode", "--rules", "window", ...(auto ? ["--auto"] : []), "-c", charsetNames[charset], "--", text];
      // The program ends a single reading with a line break, as every labelled line.
      const answer = runCli(args);
      const several = highlighted.length > 1;
      assert.equal(several ? shown : `${shown}\n`, answer, `varnoke-cli ${args.join(" ")}`);
    }
    for (const [text, charset, toggles] of encodeCases) {
      const states = { ...encodeDefaults, ...toggles };
      for (const [id, pressed] of Object.entries(states)) await setToggle(page, id, pressed);
      const shown = await encode(page, text, { charset });
      const args = ["encode", "-c", charsetNames[charset]];
      if (states.spc) args.push("--no-plus");
      if (!states.ex1) args.push("--escape-slash-colon");
      if (!states.ex2) args.push("--escape-query");
      if (states.upr) args.push("--upper");
      args.push("--", text);
      assert.equal(`${shown}\n`, runCli(args), `varnoke-cli ${args.join(" ")}`);
    }
    session.assertNoProblems();
  } finally {
    await session.close();
  }
});

// By standard rules, the defaults of both: the page shows a decoded zero as
// U+2400 where the program writes U+0000.
test("the page and varnoke-cli give the same answers by standard rules", { skip }, async () => {
  const session = await startBrowser();
  try {
    const page = await session.open();
    const texts = [
      ...decodeCases.map(([text, auto, charset]) => [text, auto, charset]),
      ["x=%E3%81%82&y=%82%A0", true, "utf8"],
      ["%8F%B0%A1", true, "utf8"],
      ["+0900 %G1 %4", true, "utf8"],
      ["a%00b", true, "utf8"],
    ];
    for (const [text, auto, charset] of texts) {
      const shown = await decode(page, text, { auto, charset });
      const args = ["decode", ...(auto ? ["--auto"] : []), "-c", charsetNames[charset], "--", text];
      const answer = runCli(args).replaceAll("\0", "\u2400");
      assert.ok(answer === shown || answer === `${shown}\n`, `varnoke-cli ${args.join(" ")}: ${JSON.stringify(answer)}, page ${JSON.stringify(shown)}`);
    }
    session.assertNoProblems();
  } finally {
    await session.close();
  }
});
