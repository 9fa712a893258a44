// Makes the folder of the npm package `varnoke`: this folder's index.js,
// index.d.ts and README.md, the project's LICENSE, package.json with the
// version filled in, and engine_module.js, which holds the page's
// WebAssembly module as base64.
//
//   node build_package.mjs --source-dir DIR --module varnoke.wasm --version V
//        --license LICENSE --out DIR
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";

const names = ["source-dir", "module", "version", "license", "out"];
const { values: args } = parseArgs({
  options: Object.fromEntries(names.map((name) => [name, { type: "string" }])),
});
for (const name of names) if (!args[name]) fail(`--${name} is missing`);

function fail(message) {
  console.error(`build_package: ${message}`);
  process.exit(1);
}

const module = readFileSync(args.module);
if (!WebAssembly.validate(module)) fail(`${args.module} is no WebAssembly module`);
const imports = WebAssembly.Module.imports(new WebAssembly.Module(module));
if (imports.length > 0)
  fail(`the module imports ${imports.map((i) => `${i.module}.${i.name}`).join(", ")}; the package provides nothing`);
if (!/^\d+\.\d+\.\d+$/.test(args.version)) fail(`${args.version} is no version of npm's`);

mkdirSync(args.out, { recursive: true });
const manifest = JSON.parse(readFileSync(join(args["source-dir"], "package.json"), "utf8"));
manifest.version = args.version;
writeFileSync(join(args.out, "package.json"), `${JSON.stringify(manifest, null, 2)}\n`);
for (const file of ["index.js", "index.d.ts", "README.md"])
  copyFileSync(join(args["source-dir"], file), join(args.out, file));
copyFileSync(args.license, join(args.out, "LICENSE"));
writeFileSync(
  join(args.out, "engine_module.js"),
  "// Varnoke's engine, the WebAssembly module of its web page, as base64.\n" +
    `export const moduleBase64 =\n  "${module.toString("base64")}";\n`,
);
