// Makes the one self-contained varnoke.html: the page's template with its
// styles, its script, the engine's WebAssembly module (base64) and the icon
// inlined, the identity texts filled in, and a Content-Security-Policy that
// lets exactly this script and these styles run, and a worker made from
// that script, and allows no connection.
//
//   node build_page.mjs --page-dir DIR --module varnoke.wasm --icon varnoke.ico
//        --name N --version V --copyright C --homepage URL --out varnoke.html
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";

const { values: args } = parseArgs({
  options: Object.fromEntries(
    ["page-dir", "module", "icon", "name", "version", "copyright", "homepage", "out"].map(
      (name) => [name, { type: "string" }],
    ),
  ),
});
for (const name of ["page-dir", "module", "icon", "name", "version", "copyright", "homepage", "out"])
  if (args[name] === undefined || (args[name] === "" && name !== "homepage")) fail(`--${name} is missing`);

function fail(message) {
  console.error(`build_page: ${message}`);
  process.exit(1);
}

function escapeHtml(text) {
  return text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

function sha256(text) {
  return `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
}

const read = (file) => readFileSync(join(args["page-dir"], file), "utf8");
const template = read("varnoke.html");
const style = read("varnoke.css");
const script = read("varnoke.js");
// An element's text ends at the first "</" of its own tag name.
if (/<\/script/i.test(script)) fail("varnoke.js must not hold the text </script");
if (/<\/style/i.test(style)) fail("varnoke.css must not hold the text </style");

const module = readFileSync(args.module);
if (!WebAssembly.validate(module)) fail(`${args.module} is no WebAssembly module`);
const imports = WebAssembly.Module.imports(new WebAssembly.Module(module));
if (imports.length > 0)
  fail(`the module imports ${imports.map((i) => `${i.module}.${i.name}`).join(", ")}; the page provides nothing`);

// An empty home page is none: the About box then shows no link.
if (args.homepage !== "" && !/^https?:\/\//.test(args.homepage))
  fail("the home page must be an http:// or https:// address, or empty");

const policy = [
  "default-src 'none'",
  `script-src ${sha256(script)} 'wasm-unsafe-eval'`,
  `style-src ${sha256(style)}`,
  "img-src data:",
  // The engine's worker is made from the page's own script, as a blob: address.
  "worker-src blob:",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");

const fills = {
  CSP: policy,
  NAME: escapeHtml(args.name),
  VERSION: escapeHtml(args.version),
  COPYRIGHT: escapeHtml(args.copyright),
  HOMEPAGE: escapeHtml(args.homepage),
  LINKHIDDEN: args.homepage ? "" : " hidden",
  ICON: `data:image/x-icon;base64,${readFileSync(args.icon).toString("base64")}`,
  MODULE: module.toString("base64"),
  STYLE: style,
  SCRIPT: script,
};
// One pass, so that nothing filled in is read as a placeholder again.
const page = template.replace(/\{\{([A-Z]+)\}\}/g, (whole, name) => {
  if (!(name in fills)) fail(`the template names an unknown field ${whole}`);
  return fills[name];
});
writeFileSync(args.out, page);
