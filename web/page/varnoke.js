// Varnoke's page: the window's two boxes, buttons and toolbar over the
// engine's WebAssembly module, which this page carries inline. Nothing here
// converts text: every Encode and Decode is the engine's, through the
// functions that web/engine_exports.cpp exports, run in a worker made from
// this script so that a long text never holds the page.
"use strict";

// ---- The engine's side, run in the worker ----

// The worker's whole program: made into a worker from its own source text
// (the page's policy allows workers from blob: addresses only), given the
// module's bytes, it answers one command per message.
function engineWorker() {
  const utf8Encoder = new TextEncoder();
  const utf8Decoder = new TextDecoder();
  let engine = null;
  let showableLength = 0;

  // Puts a text's UTF-8 bytes into the module's text buffer; returns their
  // count, or -1 when the module has no room for them.
  function putText(text) {
    // No UTF-16 unit takes more than three bytes of UTF-8.
    const room = text.length * 3;
    const at = engine.varnoke_text_buffer(room);
    if (!at) return -1;
    const view = new Uint8Array(engine.memory.buffer, at, room);
    return utf8Encoder.encodeInto(text, view).written;
  }

  function wordsAt(address, count) {
    return new Uint32Array(engine.memory.buffer, address, count);
  }

  function textAt(address, length) {
    return utf8Decoder.decode(new Uint8Array(engine.memory.buffer, address, length));
  }

  // Decode: { shown, readings: [{ charset, text, replacements, zeros, best }],
  // detected, parts: [{ start, end, charset }] } or { failed }. The readings
  // come in the order shown (best first by standard rules), a charset of 4
  // being the reading part by part, and `shown` is the text of the box as the
  // engine composes it. The answer's words (DecodeAnswer): done, candidates,
  // detected, count, four readings of six words (charset, text, length,
  // replacements, zeros, best), byParts, partCount, partList, shown,
  // shownLength.
  function decode({ text, autoDetect, selected, rules, keepPlus }) {
    const length = putText(text);
    if (length < 0) return { failed: "workArea" };
    const at = engine.varnoke_decode(length, autoDetect ? 1 : 0, selected, rules, keepPlus ? 1 : 0);
    const answer = wordsAt(at, 33);
    if (!answer[0]) return { failed: "workArea" };
    if (answer[32] > showableLength * 3) return { failed: "tooLong", length: answer[32] };
    const shown = textAt(answer[31], answer[32]);
    if (shown.length > showableLength) return { failed: "tooLong", length: shown.length };
    const readings = [];
    for (let i = 0; i < answer[3]; ++i) {
      const word = 4 + 6 * i;
      readings.push({
        charset: answer[word],
        text: textAt(answer[word + 1], answer[word + 2]),
        replacements: answer[word + 3],
        zeros: answer[word + 4],
        best: answer[word + 5] !== 0,
      });
    }
    const parts = [];
    const list = answer[29] ? wordsAt(answer[30], 3 * answer[29]) : [];
    for (let i = 0; i < list.length; i += 3) parts.push({ start: list[i], end: list[i + 1], charset: list[i + 2] });
    return { shown, readings, detected: answer[2] !== 0, parts };
  }

  // A lone surrogate becomes U+FFFD on its way to UTF-8, and a zero
  // character ends the text the engine reads: both are told, not hidden.
  const loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

  function unwritten(text) {
    const zeroAt = text.indexOf("\0");
    const before = zeroAt < 0 ? text : text.slice(0, zeroAt);
    const lone = before.match(loneSurrogate) ?? [];
    return {
      surrogates: lone.map((unit) => unit.charCodeAt(0)),
      dropped: zeroAt < 0 ? -1 : [...text.slice(zeroAt + 1)].length,
    };
  }

  // Encode: { text, lacks: [{ offset, code, kind }], lackCount, surrogates,
  // dropped } or { failed }.
  function encode({ text, charset, toggles }) {
    const length = putText(text);
    if (length < 0) return { failed: "workArea" };
    const answer = wordsAt(
      engine.varnoke_encode(length, charset, toggles.spc, toggles.ex1, toggles.ex2, toggles.upr),
      6,
    );
    if (!answer[0]) return { failed: "workArea" };
    if (answer[2] > showableLength) return { failed: "tooLong", length: answer[2] };
    const lacks = [];
    const list = answer[5] ? wordsAt(answer[4], 3 * answer[5]) : [];
    for (let i = 0; i < list.length; i += 3) lacks.push({ offset: list[i], code: list[i + 1], kind: list[i + 2] });
    return { text: textAt(answer[1], answer[2]), lacks, lackCount: answer[3], ...unwritten(text) };
  }

  // What a stored key sets, read by the engine as the window reads
  // varnoke.ini; null when it leaves the built-in state.
  function setting({ key, text }) {
    const length = text === null ? 0 : putText(text);
    if (length < 0) return null;
    const at = engine.varnoke_setting(key, text === null ? 1 : 0, length);
    const answer = new Int32Array(engine.memory.buffer, at, 2);
    return answer[0] ? answer[1] : null;
  }

  // An address taken apart: { scheme, host, hostUnicode, rows: [{ part,
  // n, raw, text, charset, parts }] } with each part decoded on its own (a
  // charset of -1 for a part with no byte beyond ASCII), or null when the
  // text is no address of the form scheme://host/path?query#fragment.
  const addressForm = /^([A-Za-z][A-Za-z0-9+.-]*):\/\/([^/?#\s]*)([^?#\s]*)(?:\?([^#\s]*))?(?:#(\S*))?$/;

  function address({ text, selected, rules, keepPlus }) {
    const form = addressForm.exec(text);
    if (!form) return null;
    const [, scheme, authority, path, query, fragment] = form;
    const rows = [];
    const add = (part, n, raw, plusKept) => {
      const decoded = decode({ text: raw, autoDetect: true, selected, rules, keepPlus: plusKept });
      const best = decoded.failed ? null : (decoded.readings.find((reading) => reading.best) ?? decoded.readings[0]);
      if (!best) return null;
      const escaped = /%[89A-Fa-f][0-9A-Fa-f]|%[uU][0-9A-Fa-f]{4}/.test(raw);
      rows.push({ part, n, raw, text: best.text, charset: escaped ? best.charset : -1, parts: decoded.parts });
      return best.text;
    };
    rows.push({ part: "scheme", raw: scheme, text: scheme.toLowerCase(), charset: -1, parts: [] });
    const host = authority.replace(/^.*@/, "").replace(/:[0-9]*$/, "");
    const hostText = add("host", 0, host, true);
    if (hostText !== null && /(^|\.)xn--/i.test(hostText)) {
      const length = putText(hostText);
      const answer = length < 0 ? [0] : wordsAt(engine.varnoke_host_to_unicode(length), 3);
      if (answer[0]) rows.push({ part: "hostUnicode", raw: hostText, text: textAt(answer[1], answer[2]), charset: -1, parts: [] });
    }
    path
      .split("/")
      .slice(1)
      .forEach((segment, index) => segment && add("pathSegment", index + 1, segment, true));
    if (query !== undefined)
      query.split("&").forEach((parameter, index) => {
        const equals = parameter.indexOf("=");
        add("queryName", index + 1, equals < 0 ? parameter : parameter.slice(0, equals), keepPlus);
        if (equals >= 0) add("queryValue", index + 1, parameter.slice(equals + 1), keepPlus);
      });
    if (fragment !== undefined) add("fragment", 0, fragment, true);
    return rows;
  }

  const commands = { decode, encode, setting, address };

  self.onmessage = async ({ data }) => {
    if (data.module) {
      try {
        engine = (await WebAssembly.instantiate(data.module, {})).instance.exports;
        showableLength = data.showableLength;
        self.postMessage({ ready: true });
      } catch {
        self.postMessage({ ready: false });
      }
      return;
    }
    self.postMessage({ id: data.id, answer: commands[data.command](data.input) });
  };
}

// ---- The page ----

(() => {
  const $ = (id) => document.getElementById(id);
  const root = document.documentElement;
  const encodedBox = $("encoded");
  const plainBox = $("plain");
  const statusLine = $("status");
  const readingList = $("readings");
  const progress = $("progress");
  const charsetButtons = [$("sjis"), $("euc"), $("utf8"), $("utf16")];
  const autoBox = $("auto");
  const aboutBox = $("about-box");

  const charsetNames = ["SJIS", "EUC", "UTF8", "UTF16"];
  const codePageNames = ["Shift_JIS", "EUC-JP"];

  // Chromium cannot hold a box of about 94 million characters: a longer
  // result is refused before it is set, with a message.
  const showableLength = 1 << 26;

  // A box lays its whole text out in one task of the main thread (here about
  // 1 ms for a thousand Japanese characters, a third of that for escapes): a
  // longer result shows its start, read-only, and the whole is kept for Copy,
  // the next Encode or Decode, and Paste.
  const boxLimit = 3 << 16;

  // ---- Texts: Japanese where the browser asks for it, else English ----

  const language = /^ja\b/i.test(navigator.languages?.[0] ?? navigator.language ?? "ja") ? "ja" : "en";
  const texts = {
    ja: {
      tagline: "URL のパーセントエンコードを読み書きします",
      how: "アドレスを上の欄に貼り付けて「↓Decode」を押すか、文字を下の欄に入力して「↑Encode」を押します。",
      toolbar: "ツールバー",
      spc: "空白を %20 に",
      ex1: "/ : を残す",
      ex2: "? & = , を残す",
      upr: "16 進を大文字に",
      plus: "+ を残す（読み）",
      rules: "読み方",
      rulesStandard: "ブラウザと同じ",
      rulesWindow: "Windows 版と同じ",
      encodedLabel: "エンコード文字列",
      encodedExample: "例：https://ja.example.org/wiki/%E6%97%A5%E6%9C%AC",
      plainLabel: "デコード文字列",
      plainExample: "例：日本語のテキスト",
      charsets: "文字コード",
      detected: "（検出）",
      readings: "読み",
      best: "最良",
      copyReading: (name) => `${name} の読みをコピー`,
      replacementCount: (count) => `U+FFFD ${count} 個`,
      addressTitle: "アドレスの内訳",
      addressPart: "部分",
      addressRaw: "書かれたまま",
      addressDecoded: "読み",
      addressCharset: "文字コード",
      scheme: "スキーム",
      host: "ホスト",
      hostUnicode: "ホスト（Unicode）",
      pathSegment: (n) => `パス ${n}`,
      queryName: (n) => `クエリ ${n} の名前`,
      queryValue: (n) => `クエリ ${n} の値`,
      fragment: "フラグメント",
      workArea: "作業領域が確保できませんでした。　　",
      saveEncoded: "エンコード文字列の全体を .txt に保存",
      savePlain: "デコード文字列の全体を .txt に保存",
      boxStart: (label, shown, length) =>
        `${label}の欄には全 ${length.toLocaleString("ja")} 字のうち先頭の ${shown.toLocaleString("ja")} 字だけを表示しています。Copy・Save・Encode・Decode は全体を使います`,
      tooLong: (length) => `結果が ${length.toLocaleString("ja")} 字になり、ブラウザの欄に収まらないため表示しません。`,
      decoding: "デコードしています…",
      encoding: "エンコードしています…",
      copiedEncoded: "エンコード文字列をコピーしました。",
      copiedReading: (name) => `${name} の読みをコピーしました。`,
      clipboardWrite: "クリップボードに書き込めませんでした。",
      clipboardRead: "クリップボードを読めませんでした。ブラウザに許可してください。",
      webOnly: "http:// か https:// で始まるアドレスだけを開きます。",
      noWasm: "このブラウザでは WebAssembly が動かないため、変換できません。",
      more: (count) => ` ほか ${count} 種`,
      listSeparator: "、",
      sentenceSeparator: "。",
      notInCodePage: (charset, count) => `${charset} にない ${count} 字を「?」にしました：`,
      userDefined: (count) => `EUC-JP にない外字 ${count} 字を Shift_JIS のバイトのまま書きました：`,
      unrecorded: (count) => `ほかに ${count} 字`,
      surrogates: (count) => `対になっていないサロゲート ${count} 字を U+FFFD にしました：`,
      zero: (count) => `値 0 の文字 U+0000 で終わりとし、その後の ${count} 字は書いていません`,
      replaced: "文字にならないバイト列を「\uFFFD」にしました：",
      replacedIn: (name, count) => `${name} ${count} か所`,
      cut: "読みは値 0 のバイトの手前までです",
      zeroShown: (mark) => `値 0 のバイトを「${mark}」で示しました`,
      bestReading: (name) => `最も確からしい読み（先頭）：${name}`,
      byParts: (names) => `どの文字コードでも全体は読めないため、部分ごとに読みました：${names}`,
      noneFits: (name, count) => `どの文字コードでも全体は読めないため、${name} で読みました。${count} か所は文字になりません`,
    },
    en: {
      tagline: "reads and writes the percent-encoding of web addresses",
      how: "Paste an address into the upper box and press “↓Decode”, or type text into the lower box and press “↑Encode”.",
      toolbar: "Toolbar",
      spc: "Space as %20",
      ex1: "Keep / :",
      ex2: "Keep ? & = ,",
      upr: "Upper-case hex",
      plus: "Keep + in Decode",
      rules: "Read as",
      rulesStandard: "browsers do",
      rulesWindow: "the Windows program does",
      encodedLabel: "Encoded text",
      encodedExample: "e.g. https://en.example.org/wiki/%E6%97%A5%E6%9C%AC",
      plainLabel: "Decoded text",
      plainExample: "e.g. 日本語 text",
      charsets: "Character encoding",
      detected: " (detected)",
      readings: "Readings",
      best: "best",
      copyReading: (name) => `Copy the ${name} reading`,
      replacementCount: (count) => `U+FFFD × ${count}`,
      addressTitle: "The address taken apart",
      addressPart: "Part",
      addressRaw: "As written",
      addressDecoded: "Reading",
      addressCharset: "Encoding",
      scheme: "Scheme",
      host: "Host",
      hostUnicode: "Host (Unicode)",
      pathSegment: (n) => `Path ${n}`,
      queryName: (n) => `Query ${n} name`,
      queryValue: (n) => `Query ${n} value`,
      fragment: "Fragment",
      workArea: "No work area could be had for this text.",
      saveEncoded: "Save the whole encoded text as a .txt file",
      savePlain: "Save the whole decoded text as a .txt file",
      boxStart: (label, shown, length) =>
        `The ${label.toLowerCase()} box shows the first ${shown.toLocaleString("en")} of its ${length.toLocaleString("en")} characters; Copy, Save, Encode and Decode take the whole`,
      tooLong: (length) => `The result has ${length.toLocaleString("en")} characters, more than the browser's box can hold: it is not shown.`,
      decoding: "Decoding…",
      encoding: "Encoding…",
      copiedEncoded: "The encoded text is on the clipboard.",
      copiedReading: (name) => `The ${name} reading is on the clipboard.`,
      clipboardWrite: "The clipboard could not be written.",
      clipboardRead: "The clipboard could not be read. Allow the browser to read it.",
      webOnly: "Only an address that begins with http:// or https:// is opened.",
      noWasm: "This browser cannot run WebAssembly: nothing can be converted.",
      more: (count) => ` and ${count} more`,
      listSeparator: ", ",
      sentenceSeparator: ". ",
      notInCodePage: (charset, count) => `${count} characters that ${charset} lacks became “?”: `,
      userDefined: (count) => `${count} user-defined characters that EUC-JP lacks were written as their Shift_JIS bytes: `,
      unrecorded: (count) => `${count} more`,
      surrogates: (count) => `${count} lone surrogates became U+FFFD: `,
      zero: (count) => `the text ends at the zero character U+0000; the ${count} characters after it were not written`,
      replaced: "Bytes that form no character became “\uFFFD”: ",
      replacedIn: (name, count) => `${name} ${count} ${count === 1 ? "time" : "times"}`,
      cut: "the readings end before a byte of value 0",
      zeroShown: (mark) => `bytes of value 0 are shown as “${mark}”`,
      bestReading: (name) => `The likeliest reading (first): ${name}`,
      byParts: (names) => `No encoding reads the whole text, so it was read part by part: ${names}`,
      noneFits: (name, count) =>
        `No encoding reads the whole text, so it was read as ${name}, with ${count} ${count === 1 ? "place that forms" : "places that form"} no character`,
    },
  }[language];

  function translatePage() {
    root.lang = language;
    for (const element of document.querySelectorAll("[data-text]")) element.textContent = texts[element.dataset.text];
    for (const element of document.querySelectorAll("[data-placeholder]"))
      element.placeholder = texts[element.dataset.placeholder];
    for (const element of document.querySelectorAll("[data-title]")) element.title = texts[element.dataset.title];
    for (const element of document.querySelectorAll("[data-label]"))
      element.setAttribute("aria-label", texts[element.dataset.label]);
  }
  translatePage();

  // ---- The engine, in its worker ----

  let worker = null;
  let nextCall = 0;
  const calls = new Map();

  // Whether the engine runs: the page waits for it before its first command
  // (compiling takes a few milliseconds).
  const engineReady = new Promise((resolve) => {
    try {
      const source = `(${engineWorker.toString()})();`;
      const address = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
      worker = new Worker(address);
      URL.revokeObjectURL(address);
      const bytes = Uint8Array.from(atob($("engine-module").textContent.trim()), (c) => c.charCodeAt(0));
      worker.onmessage = ({ data }) => {
        if ("ready" in data) {
          resolve(data.ready);
          return;
        }
        calls.get(data.id)(data.answer);
        calls.delete(data.id);
      };
      worker.onerror = () => resolve(false);
      worker.postMessage({ module: bytes, showableLength }, [bytes.buffer]);
    } catch {
      resolve(false);
    }
  });

  function ask(command, input) {
    const id = ++nextCall;
    return new Promise((resolve) => {
      calls.set(id, resolve);
      worker.postMessage({ id, command, input });
    });
  }

  // Commands run one after another. While one works the page answers as
  // ever; after a moment it says what it is doing, and html[data-busy]
  // tells a test that an answer is still to come.
  let queue = Promise.resolve();
  let pending = 0;

  function runInTurn(progressText, work) {
    ++pending;
    root.dataset.busy = "true";
    const run = async () => {
      if (!(await engineReady)) return;
      const shown = setTimeout(() => {
        $("progress-text").textContent = progressText;
        progress.hidden = false;
      }, 150);
      try {
        await work();
      } finally {
        clearTimeout(shown);
        progress.hidden = true;
      }
    };
    queue = queue.then(run).finally(() => {
      if (--pending === 0) delete root.dataset.busy;
    });
    return queue;
  }

  // ---- The boxes: the whole text, of which a long one shows its start ----

  const wholeTexts = new Map();
  const boxNotes = new Map([
    [encodedBox, { note: $("encoded-note"), label: "encodedLabel", file: "encoded.txt" }],
    [plainBox, { note: $("plain-note"), label: "plainLabel", file: "decoded.txt" }],
  ]);

  function boxStartNote(box) {
    const whole = heldText(box);
    if (whole === undefined) return "";
    return texts.boxStart(texts[boxNotes.get(box).label], box.value.length, whole.length);
  }

  function setBox(box, text) {
    let shown = text;
    if (text.length > boxLimit) {
      // Never half a surrogate pair at the cut.
      const end = /[\uD800-\uDBFF]/.test(text[boxLimit - 1]) ? boxLimit - 1 : boxLimit;
      shown = text.slice(0, end);
      wholeTexts.set(box, { whole: text, shown });
    } else wholeTexts.delete(box);
    box.value = shown;
    box.readOnly = shown !== text;
    const { note } = boxNotes.get(box);
    note.firstElementChild.textContent = boxStartNote(box);
    note.hidden = shown === text;
  }

  // The whole text while the box still shows its start, else undefined.
  function heldText(box) {
    const held = wholeTexts.get(box);
    return held && held.shown === box.value ? held.whole : undefined;
  }

  function boxText(box) {
    return heldText(box) ?? box.value;
  }

  // The whole text as a file the browser downloads: a blob: address of the
  // page's own, so nothing leaves it.
  function saveBox(box) {
    const address = URL.createObjectURL(new Blob([boxText(box)], { type: "text/plain;charset=utf-8" }));
    const link = document.createElement("a");
    link.href = address;
    link.download = boxNotes.get(box).file;
    link.click();
    setTimeout(() => URL.revokeObjectURL(address), 60000);
  }

  // ---- The status line ----

  function showStatus(text, problem = false) {
    const notes = [text, boxStartNote(encodedBox), boxStartNote(plainBox)].filter((part) => part);
    statusLine.textContent = notes.join(texts.sentenceSeparator);
    statusLine.classList.toggle("problem", problem);
  }

  function showFailure(answer) {
    showStatus(answer.failed === "tooLong" ? texts.tooLong(answer.length) : texts.workArea, true);
  }

  function codePoint(code) {
    return `U+${code.toString(16).toUpperCase().padStart(4, "0")}`;
  }

  // "😀 U+1F600、é U+00E9" for the first few different characters.
  function nameCharacters(codes) {
    const distinct = [...new Set(codes)];
    const shown = distinct.slice(0, 8).map((code) => {
      const visible = code >= 0x20 && code !== 0x7f && !(code >= 0xd800 && code <= 0xdfff);
      return visible ? `${String.fromCodePoint(code)} ${codePoint(code)}` : codePoint(code);
    });
    const more = distinct.length - shown.length;
    return shown.join(texts.listSeparator) + (more > 0 ? texts.more(more) : "");
  }

  // What an Encode run could not write as the text has it.
  function lackReport(charset, encoded) {
    const notInCodePage = encoded.lacks.filter((lack) => lack.kind === 0);
    const userDefined = encoded.lacks.filter((lack) => lack.kind === 1);
    const unrecorded = encoded.lackCount - encoded.lacks.length;
    const parts = [];
    if (encoded.surrogates.length > 0)
      parts.push(texts.surrogates(encoded.surrogates.length) + nameCharacters(encoded.surrogates));
    if (notInCodePage.length > 0)
      parts.push(
        texts.notInCodePage(codePageNames[charset], notInCodePage.length) +
          nameCharacters(notInCodePage.map((lack) => lack.code)),
      );
    if (userDefined.length > 0)
      parts.push(texts.userDefined(userDefined.length) + nameCharacters(userDefined.map((lack) => lack.code)));
    if (unrecorded > 0) parts.push(texts.unrecorded(unrecorded));
    if (encoded.dropped >= 0) parts.push(texts.zero(encoded.dropped));
    return parts.join(texts.sentenceSeparator);
  }

  // A decoded zero is U+0000 by standard rules: shown as a visible mark.
  const zeroMark = "\u2400";

  function readingName(reading, parts) {
    if (reading.charset < 4) return charsetNames[reading.charset];
    return [...new Set(parts.map((part) => charsetNames[part.charset]))].join("+");
  }

  // Which reading is the best, whether any charset reads the whole text and
  // how it was read if none does, and what the readings could not show as
  // the bytes have it.
  function readingReport(decoded, { autoDetect, standard }) {
    const { readings, parts: textParts } = decoded;
    const parts = [];
    const best = readings.find((reading) => reading.best);
    const partNames = textParts.map((part) => charsetNames[part.charset]);
    const noneFits = autoDetect && best && !readings.some((r) => r.charset < 4 && r.replacements === 0);
    if (noneFits && best.charset === 4 && new Set(partNames).size > 1)
      parts.push(texts.byParts(partNames.join(texts.listSeparator)));
    else if (noneFits && best.replacements > 0)
      parts.push(texts.noneFits(readingName(best, textParts), best.replacements));
    else if (standard && best && readings.length > 1) parts.push(texts.bestReading(readingName(best, textParts)));
    const replaced = readings.filter((reading) => reading.replacements > 0);
    if (replaced.length > 0)
      parts.push(
        texts.replaced +
          replaced.map((r) => texts.replacedIn(readingName(r, textParts), r.replacements)).join(texts.listSeparator),
      );
    if (readings.some((reading) => reading.zeros > 0)) parts.push(standard ? texts.zeroShown(zeroMark) : texts.cut);
    return parts.join(texts.sentenceSeparator);
  }

  // ---- Settings, kept as varnoke.ini's keys in the browser's storage ----

  const toggles = {
    spc: { button: $("spc"), key: "Space", initial: false },
    ex1: { button: $("ex1"), key: "Ex1", initial: true },
    ex2: { button: $("ex2"), key: "Ex2", initial: true },
    upr: { button: $("upr"), key: "Upper", initial: false },
  };

  // Storage can be switched off; the page then works with the defaults.
  function readSetting(key) {
    try {
      return localStorage.getItem(key);
    } catch {
      return null;
    }
  }

  function writeSetting(key, value) {
    try {
      localStorage.setItem(key, value);
    } catch {
      // Kept for this visit only.
    }
  }

  // The rules and the "+" toggle, which the window has not: kept under keys
  // of the page's own.
  const rulesSelect = $("rules");
  const plusButton = $("plus");

  function isPlusKept() {
    return plusButton.getAttribute("aria-pressed") === "true";
  }

  function applyPageSettings() {
    rulesSelect.value = readSetting("Rules") === "window" ? "window" : "standard";
    plusButton.setAttribute("aria-pressed", readSetting("Plus") === "1" ? "true" : "false");
  }

  function isPressed(name) {
    return toggles[name].button.getAttribute("aria-pressed") === "true";
  }

  function setPressed(name, pressed) {
    toggles[name].button.setAttribute("aria-pressed", pressed ? "true" : "false");
  }

  function toggleStates() {
    const states = {};
    for (const name of Object.keys(toggles)) states[name] = isPressed(name) ? 1 : 0;
    return states;
  }

  function selectedCharset() {
    const index = charsetButtons.findIndex((button) => button.checked);
    return index < 0 ? 0 : index;
  }

  // The keys in the engine's order (its SettingKey).
  const settingKeys = ["Top", "Space", "Ex1", "Ex2", "Upper", "X", "Y", "Code", "Auto"];

  function storedSetting(key) {
    return ask("setting", { key: settingKeys.indexOf(key), text: readSetting(key) });
  }

  async function applySettings() {
    for (const [name, toggle] of Object.entries(toggles)) {
      const value = await storedSetting(toggle.key);
      setPressed(name, value === null ? toggle.initial : value === 1);
    }
    charsetButtons[(await storedSetting("Code")) ?? 2].checked = true;
    autoBox.checked = (await storedSetting("Auto")) === 1;
    applyPageSettings();
  }

  // ---- The readings at hand ----

  function clearHighlight() {
    for (const button of charsetButtons) button.classList.remove("detected");
  }

  function element(tag, className, text) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // Beside the lower box, a line per reading: its encoding, its count of
  // U+FFFD, the mark of the best one, and a Copy of that reading alone.
  function showReadings(readings, parts) {
    readingList.replaceChildren();
    readingList.hidden = readings.length === 0;
    for (const reading of readings) {
      const name = readingName(reading, parts);
      const line = element("li", reading.best ? "reading best" : "reading");
      line.append(element("span", "reading-charset", name));
      line.append(element("span", "reading-replacements", texts.replacementCount(reading.replacements)));
      if (reading.best) line.append(element("span", "reading-best", `★ ${texts.best}`));
      const copy = element("button", "reading-copy", "Copy");
      copy.type = "button";
      copy.dataset.charset = name;
      copy.setAttribute("aria-label", `Copy ${name}`);
      copy.title = texts.copyReading(name);
      copy.addEventListener("click", () => copyText(reading.text, texts.copiedReading(name)));
      line.append(copy);
      readingList.append(line);
    }
  }

  // ---- An address taken apart ----

  const addressSection = $("address");

  function showAddress(rows) {
    const body = addressSection.querySelector("tbody");
    body.replaceChildren();
    addressSection.hidden = !rows;
    for (const row of rows ?? []) {
      const line = document.createElement("tr");
      const name = typeof texts[row.part] === "function" ? texts[row.part](row.n) : texts[row.part];
      const heading = element("th", "", name);
      heading.scope = "row";
      const charset = row.charset < 0 ? "ASCII" : readingName(row, row.parts);
      line.append(heading, element("td", "address-raw", row.raw), element("td", "address-text", row.text));
      line.append(element("td", "address-charset", charset));
      body.append(line);
    }
  }

  // What the highlight and the address's parts say holds for the upper box's
  // text as it was decoded only.
  function forgetDetection() {
    clearHighlight();
    showAddress(null);
  }

  // ---- The commands ----

  function runDecode() {
    const input = {
      text: boxText(encodedBox),
      autoDetect: autoBox.checked,
      selected: selectedCharset(),
      rules: rulesSelect.value === "standard" ? 1 : 0,
      keepPlus: isPlusKept(),
    };
    forgetDetection();
    return runInTurn(texts.decoding, async () => {
      setBox(plainBox, "");
      showReadings([], []);
      const decoded = await ask("decode", input);
      if (decoded.failed) {
        showFailure(decoded);
        return;
      }
      clearHighlight();
      if (decoded.detected)
        for (const { charset } of decoded.readings)
          if (charset < 4) charsetButtons[charset].classList.add("detected");
      const standard = input.rules === 1;
      setBox(plainBox, standard ? decoded.shown.replaceAll("\0", zeroMark) : decoded.shown);
      for (const reading of decoded.readings) {
        if (standard) reading.text = reading.text.replaceAll("\0", zeroMark);
        // The window's rules rank nothing: only a reading alone is the best.
        reading.best &&= standard || decoded.readings.length === 1;
      }
      showReadings(decoded.readings, decoded.parts);
      showStatus(readingReport(decoded, { autoDetect: input.autoDetect, standard }));
      showAddress(await ask("address", input));
    });
  }

  function runEncode() {
    const charset = selectedCharset();
    const input = { text: boxText(plainBox), charset, toggles: toggleStates() };
    forgetDetection();
    return runInTurn(texts.encoding, async () => {
      setBox(encodedBox, "");
      const encoded = await ask("encode", input);
      if (encoded.failed) {
        showFailure(encoded);
        return;
      }
      setBox(encodedBox, encoded.text);
      showStatus(lackReport(charset, encoded), encoded.lackCount > 0 || encoded.surrogates.length > 0 || encoded.dropped >= 0);
    });
  }

  async function copyText(text, done) {
    try {
      await navigator.clipboard.writeText(text);
      showStatus(done);
    } catch {
      showStatus(texts.clipboardWrite, true);
    }
  }

  // The clipboard's text goes in at the caret, over the selection, and the
  // whole upper box is decoded.
  // Busy from the click on: the clipboard is read before the decode is
  // given, and an answer is to come all the while.
  async function pasteAndDecode() {
    ++pending;
    root.dataset.busy = "true";
    try {
      let text;
      try {
        text = await navigator.clipboard.readText();
      } catch {
        showStatus(texts.clipboardRead, true);
        return;
      }
      const { selectionStart, selectionEnd } = encodedBox;
      // The box's start is the whole text's: the caret stands as well in both.
      const whole = heldText(encodedBox);
      if (whole !== undefined) setBox(encodedBox, whole.slice(0, selectionStart) + text + whole.slice(selectionEnd));
      else encodedBox.setRangeText(text, selectionStart, selectionEnd, "end");
      await runDecode();
    } finally {
      if (--pending === 0) delete root.dataset.busy;
    }
  }

  function clearBoxes() {
    setBox(encodedBox, "");
    setBox(plainBox, "");
    forgetDetection();
    showReadings([], []);
    showStatus("");
  }

  // Only a web address leaves the page, in a new tab that cannot reach back.
  function openAddress(address) {
    if (!/^https?:\/\//.test(address)) {
      showStatus(texts.webOnly, true);
      return;
    }
    window.open(address, "_blank", "noopener");
  }

  function showAbout() {
    aboutBox.showModal();
  }
  // ---- Drops: text, an Internet Shortcut's address, or a file's name ----

  // The address of an Internet Shortcut ([InternetShortcut] URL=, else
  // [DEFAULT] BASEURL=), read as the platform reads a profile: names in any
  // case, blanks around names and values dropped, one pair of quotes taken off.
  function shortcutAddress(text) {
    const values = new Map();
    let section = "";
    for (const line of text.replace(/^\uFEFF/, "").split(/\r\n|\r|\n/)) {
      const heading = /^\s*\[([^\]]*)\]/.exec(line);
      if (heading) {
        section = heading[1].trim().toLowerCase();
        continue;
      }
      const equals = line.indexOf("=");
      if (equals < 0) continue;
      const key = `${section}\n${line.slice(0, equals).trim().toLowerCase()}`;
      if (values.has(key)) continue;
      let value = line.slice(equals + 1).trim();
      if (value.length >= 2 && /^(["']).*\1$/.test(value)) value = value.slice(1, -1);
      values.set(key, value);
    }
    return values.get("internetshortcut\nurl") || values.get("default\nbaseurl") || "";
  }

  // A profile is small: the start of a large file is enough to tell.
  const shortcutReadLimit = 64 * 1024;

  async function droppedFileText(file) {
    try {
      const address = shortcutAddress(await file.slice(0, shortcutReadLimit).text());
      if (address) return address;
    } catch {
      // A folder, or a file that cannot be read: its name it is.
    }
    return file.name;
  }

  function acceptsDrop(dataTransfer) {
    const types = Array.from(dataTransfer.types);
    return types.includes("text/plain") || types.includes("Files");
  }

  async function takeDrop(dataTransfer) {
    const types = Array.from(dataTransfer.types);
    if (types.includes("text/plain")) return dataTransfer.getData("text/plain");
    if (dataTransfer.files.length > 0) return droppedFileText(dataTransfer.files[0]);
    return null;
  }

  let dragDepth = 0;
  document.addEventListener("dragenter", (event) => {
    if (!acceptsDrop(event.dataTransfer)) return;
    event.preventDefault();
    ++dragDepth;
    document.body.classList.add("drop-over");
  });
  document.addEventListener("dragleave", () => {
    if (dragDepth > 0 && --dragDepth === 0) document.body.classList.remove("drop-over");
  });
  document.addEventListener("dragover", (event) => {
    if (!acceptsDrop(event.dataTransfer)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
  });
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    dragDepth = 0;
    document.body.classList.remove("drop-over");
    const text = await takeDrop(event.dataTransfer);
    if (text === null) return;
    setBox(encodedBox, text);
    await runDecode();
  });

  // ---- Wiring ----

  for (const [name, toggle] of Object.entries(toggles)) {
    toggle.button.addEventListener("click", () => {
      setPressed(name, !isPressed(name));
      writeSetting(toggle.key, isPressed(name) ? "1" : "0");
    });
  }
  charsetButtons.forEach((button, index) =>
    button.addEventListener("change", () => writeSetting("Code", String(index))),
  );
  autoBox.addEventListener("change", () => writeSetting("Auto", autoBox.checked ? "1" : "0"));
  rulesSelect.addEventListener("change", () => writeSetting("Rules", rulesSelect.value));
  plusButton.addEventListener("click", () => {
    const kept = !isPlusKept();
    plusButton.setAttribute("aria-pressed", kept ? "true" : "false");
    writeSetting("Plus", kept ? "1" : "0");
  });

  encodedBox.addEventListener("input", forgetDetection);
  $("encode").addEventListener("click", runEncode);
  $("decode").addEventListener("click", runDecode);
  for (const box of boxNotes.keys()) boxNotes.get(box).note.querySelector("button").addEventListener("click", () => saveBox(box));
  $("copy").addEventListener("click", () => copyText(boxText(encodedBox), texts.copiedEncoded));
  $("paste").addEventListener("click", pasteAndDecode);
  $("clear").addEventListener("click", clearBoxes);
  $("web").addEventListener("click", () => openAddress(boxText(encodedBox)));
  $("about").addEventListener("click", showAbout);
  $("about-ok").addEventListener("click", () => aboutBox.close());
  $("about-link").addEventListener("click", (event) => {
    event.preventDefault();
    openAddress(event.currentTarget.getAttribute("href"));
  });

  // Ctrl+D decodes in the upper box, Ctrl+E encodes in the lower one, and
  // Ctrl+Enter runs the box's own command in either.
  function onBoxKey(event, letter, command) {
    if (!event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key === "Enter" || event.key.toLowerCase() === letter) {
      event.preventDefault();
      command();
    }
  }
  encodedBox.addEventListener("keydown", (event) => onBoxKey(event, "d", runDecode));
  plainBox.addEventListener("keydown", (event) => onBoxKey(event, "e", runEncode));
  // Enter on an encoding or on Auto runs Decode, the window's default button.
  for (const control of [...charsetButtons, autoBox]) {
    control.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        runDecode();
      }
    });
  }

  // A link to the page with escaped text after "#" opens with that text in
  // the upper box, as it stands, and decoded.
  function decodeFragment() {
    const fragment = location.hash.slice(1);
    if (!fragment) return;
    setBox(encodedBox, fragment);
    runDecode();
  }
  window.addEventListener("hashchange", decodeFragment);

  engineReady.then(async (ready) => {
    if (!ready) {
      showStatus(texts.noWasm, true);
      return;
    }
    await applySettings();
    decodeFragment();
    root.dataset.ready = "true";
  });
})();
