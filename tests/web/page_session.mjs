// Opens the built varnoke.html from file:// in Debian's Chromium, headless,
// through playwright-core, and records what a test must see never happens:
// a request of any kind, a console error, an uncaught exception. The build
// tells where things are (tests/web/CMakeLists.txt):
//   VARNOKE_PAGE          the built page
//   VARNOKE_NODE_MODULES  where npm installed playwright-core
//   VARNOKE_SHOTS         where screenshots go
//   VARNOKE_CHROMIUM      the browser (default: Debian's)
import assert from "node:assert/strict";
import { existsSync, mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

function setting(name) {
  const value = process.env[name];
  assert.ok(value, `${name} is not set: run the tests through ctest`);
  return value;
}

const { chromium } = createRequire(join(resolve(setting("VARNOKE_NODE_MODULES")), "node_modules", "/"))(
  "playwright-core",
);

export const pageUrl = pathToFileURL(resolve(setting("VARNOKE_PAGE"))).href;

export function shotPath(name) {
  const dir = setting("VARNOKE_SHOTS");
  mkdirSync(dir, { recursive: true });
  return join(dir, name);
}

function chromiumPath() {
  if (process.env.VARNOKE_CHROMIUM) return process.env.VARNOKE_CHROMIUM;
  // The program itself, not the package's shell wrapper around it.
  return existsSync("/usr/lib/chromium/chromium") ? "/usr/lib/chromium/chromium" : "/usr/bin/chromium";
}

// A browser with one context; `open` loads the page and waits until its
// engine is ready. `problems` gathers every request and console error.
// `windowRules`: the page reads as if the user had chosen the window's rules
// (its setting "Rules" reads "window" while none is stored), for the tests
// of the window's behaviour; nothing is stored by it. `locale` and
// `colorScheme` are the browser's.
export async function startBrowser({
  width = 1280,
  height = 800,
  permissions = [],
  windowRules = false,
  locale = "ja-JP",
  colorScheme = "light",
} = {}) {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true });
  const context = await browser.newContext({ viewport: { width, height }, locale, colorScheme });
  context.setDefaultTimeout(10000);
  if (permissions.length > 0) await context.grantPermissions(permissions);
  if (windowRules)
    await context.addInitScript(() => {
      const getItem = Storage.prototype.getItem;
      Storage.prototype.getItem = function (key) {
        const value = getItem.call(this, key);
        return key === "Rules" && value === null ? "window" : value;
      };
    });
  const problems = [];
  const session = {
    browser,
    context,
    problems,
    page: null,

    async open(suffix = "") {
      const page = session.page ?? (await context.newPage());
      if (!session.page) watch(page, problems);
      session.page = page;
      await page.goto(pageUrl + suffix);
      await page.waitForSelector("html[data-ready=true]");
      return page;
    },

    // Every request but the page's own file:// load, and the load of its engine's
// worker from the blob: address the page made of its own script, counts as
// one that left.
    assertNoProblems() {
      assert.deepEqual(problems, [], "the page made a request or reported an error");
    },

    async close() {
      await browser.close();
    },
  };
  return session;
}

function watch(page, problems) {
  page.on("request", (request) => {
    const url = request.url();
    const own = url === pageUrl || url.startsWith(pageUrl + "#");
    const ownWorker = url.startsWith("blob:null/") && request.method() === "GET";
    if (!own && !ownWorker)
      problems.push(`request: ${request.method()} ${request.url()}`);
  });
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning")
      problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
}

// Until the engine has answered every command given (html[data-busy]).
export async function answered(page) {
  await page.waitForFunction(() => !document.documentElement.dataset.busy);
}

// The page's own commands, as a user gives them.
export async function decode(page, encoded, { auto = true, charset = "utf8" } = {}) {
  await page.fill("#encoded", encoded);
  await setCharset(page, charset, auto);
  await page.click("#decode");
  await answered(page);
  return page.inputValue("#plain");
}

export async function encode(page, plain, { charset = "utf8" } = {}) {
  await page.fill("#plain", plain);
  await page.check(`#${charset}`);
  await page.click("#encode");
  await answered(page);
  return page.inputValue("#encoded");
}

export async function setCharset(page, charset, auto) {
  await page.check(`#${charset}`);
  if (auto) await page.check("#auto");
  else await page.uncheck("#auto");
}

// Sets a toolbar toggle to `pressed` by clicking it when it is not.
export async function setToggle(page, id, pressed) {
  const now = (await page.getAttribute(`#${id}`, "aria-pressed")) === "true";
  if (now !== pressed) await page.click(`#${id}`);
}

export async function detectedIds(page) {
  return page.$$eval("input.detected", (inputs) => inputs.map((input) => input.id));
}

// A box's value once it is `expected`, or after a few seconds whatever it is
// then: the commands that wait for the clipboard or a dropped file finish a
// moment after the click that starts them.
export async function settledValue(page, selector, expected, timeout = 3000) {
  try {
    await page.waitForFunction(
      ({ selector, expected }) => document.querySelector(selector).value === expected,
      { selector, expected },
      { timeout },
    );
  } catch {
    // The assertion that follows shows what the box holds.
  }
  return page.inputValue(selector);
}

// The same browser for a test that loads no page of its own (the npm package's).
export function launchChromium() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true });
}
