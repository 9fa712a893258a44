#!/usr/bin/env node
// Writes jis0212_table_data.inc: the JIS X 0212 characters of the EUC-JP
// decoder (a 0x8F byte, then a row and a cell byte), as the browser's own
// TextDecoder("euc-jp") reads every such triple. It checks on the way that
// the browser reads every Shift_JIS pair, and every EUC-JP pair of JIS X 0208,
// as the code page 932 pairs of cp932_table_data.inc, so that the standard
// readings can take those pairs from that table.
//   VARNOKE_NODE_MODULES=build/web/tests/web/npm \
//     engine/make_jis0212_table.mjs > engine/jis0212_table_data.inc
// where the folder holds node_modules/playwright-core, as tests/web's npm
// install leaves it (or give the folder as the argument).
import { existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const modules = process.argv[2] ?? process.env.VARNOKE_NODE_MODULES;
if (!modules) {
  console.error("make_jis0212_table: give the folder where npm installed playwright-core");
  process.exit(2);
}
const { chromium } = createRequire(join(resolve(modules), "node_modules", "/"))("playwright-core");
const browserPath = existsSync("/usr/lib/chromium/chromium") ? "/usr/lib/chromium/chromium" : "/usr/bin/chromium";

// Every pair and triple as the browser reads it: arrays of code points.
async function browserReadings() {
  const browser = await chromium.launch({ executablePath: browserPath, headless: true });
  const page = await (await browser.newContext()).newPage();
  const readings = await page.evaluate(() => {
    const shiftJis = new TextDecoder("shift_jis");
    const eucJp = new TextDecoder("euc-jp");
    const read = (decoder, bytes) => Array.from(decoder.decode(new Uint8Array(bytes)), (c) => c.codePointAt(0));
    const result = { sjis: [], euc: [], jis0212: [] };
    for (let lead = 0x81; lead <= 0xfc; lead++)
      for (let trail = 0x40; trail <= 0xfc; trail++) result.sjis.push([lead, trail, read(shiftJis, [lead, trail])]);
    for (let row = 0xa1; row <= 0xfe; row++)
      for (let cell = 0xa1; cell <= 0xfe; cell++) {
        result.euc.push([row, cell, read(eucJp, [row, cell])]);
        result.jis0212.push([row, cell, read(eucJp, [0x8f, row, cell])]);
      }
    return result;
  });
  await browser.close();
  return readings;
}

// The one character that a pair or triple reads as, or 0.
const characterOf = (points) => (points.length === 1 && points[0] !== 0xfffd ? points[0] : 0);

function cp932Pairs() {
  const data = readFileSync(join(here, "cp932_table_data.inc"), "utf8");
  const start = data.indexOf("kCp932PairUnits[");
  const body = data.slice(data.indexOf("{", start) + 1, data.indexOf("};", start));
  return body.match(/0x[0-9A-Fa-f]+/g).map(Number);
}

function checkPairs(readings) {
  const pairs = cp932Pairs();
  const unitOf = (lead, trail) => pairs[(lead <= 0x9f ? lead - 0x81 : lead - 0xe0 + 31) * 189 + (trail - 0x40)];
  const faults = [];
  for (const [lead, trail, points] of readings.sjis) {
    if (lead >= 0xa0 && lead <= 0xdf) continue;  // no lead byte
    const expected = trail === 0x7f ? 0 : unitOf(lead, trail);
    if (characterOf(points) !== expected) faults.push(`Shift_JIS ${lead.toString(16)} ${trail.toString(16)}`);
  }
  for (const [row, cell, points] of readings.euc) {
    const pointer = (row - 0xa1) * 94 + (cell - 0xa1);
    const sjisRow = Math.floor(pointer / 188), column = pointer % 188;
    const lead = sjisRow + (sjisRow < 0x1f ? 0x81 : 0xc1);
    const trail = column + (column < 0x3f ? 0x40 : 0x41);
    if (characterOf(points) !== unitOf(lead, trail)) faults.push(`EUC-JP ${row.toString(16)} ${cell.toString(16)}`);
  }
  if (faults.length > 0) {
    console.error(`make_jis0212_table: the browser reads ${faults.length} pairs unlike code page 932, first ${faults.slice(0, 10)}`);
    process.exit(1);
  }
}

function hex(value) {
  return "0x" + value.toString(16).toUpperCase().padStart(4, "0");
}

function writeTable(readings) {
  const units = new Map();
  for (const [row, cell, points] of readings.jis0212) {
    const code = characterOf(points);
    if (code > 0xffff) throw new Error("a JIS X 0212 character beyond the BMP");
    if (code) units.set((row - 0xa1) * 94 + (cell - 0xa1), code);
  }
  const slots = new Array(94).fill(0xff);
  const rows = [];
  for (let row = 0; row < 94; row++) {
    let used = false;
    for (let cell = 0; cell < 94; cell++) used ||= units.has(row * 94 + cell);
    if (used) {
      slots[row] = rows.length;
      rows.push(row);
    }
  }
  const lines = [
    "// JIS X 0212 as the EUC-JP decoder reads it, written by make_jis0212_table.mjs",
    "// from the browser's TextDecoder(\"euc-jp\"). Do not edit: run the tool again.",
    "",
    `const uint8_t kJis0212RowSlots[94] = {`,
  ];
  for (let i = 0; i < 94; i += 16)
    lines.push("    " + slots.slice(i, i + 16).map((s) => String(s).padStart(3)).join(", ") + ",");
  lines.push("};", "", `const char16_t kJis0212Units[${rows.length} * 94] = {`);
  for (const row of rows) {
    lines.push(`    // row ${row + 1}`);
    for (let cell = 0; cell < 94; cell += 12) {
      const part = [];
      for (let c = cell; c < Math.min(cell + 12, 94); c++) part.push(hex(units.get(row * 94 + c) ?? 0));
      lines.push("    " + part.join(", ") + ",");
    }
  }
  lines.push("};");
  process.stdout.write(lines.join("\n") + "\n");
}

const readings = await browserReadings();
checkPairs(readings);
writeTable(readings);
