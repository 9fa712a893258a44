// The npm package as a user gets it: the tarball that `npm pack` made
// (VARNOKE_NPM_TARBALL) installed with npm, offline, into an empty folder
// of its own, and its module imported from there.
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

export const tarball = process.env.VARNOKE_NPM_TARBALL;

// { folder, varnoke (the module), remove() }.
export async function installPackage() {
  const folder = mkdtempSync(join(tmpdir(), "varnoke-npm-"));
  writeFileSync(join(folder, "package.json"), '{ "private": true, "type": "module" }\n');
  const npm = process.env.VARNOKE_NPM || "npm";
  const run = spawnSync(
    npm,
    ["install", "--offline", "--no-audit", "--no-fund", "--loglevel=error", tarball],
    { cwd: folder, encoding: "utf8" },
  );
  if (run.status !== 0) throw new Error(`npm install ${tarball} failed: ${run.stderr}`);
  const entry = join(folder, "node_modules", "varnoke", "index.js");
  const varnoke = await import(pathToFileURL(entry).href);
  return { folder, varnoke, remove: () => rmSync(folder, { recursive: true, force: true }) };
}
