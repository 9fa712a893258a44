// Varnoke's page: the window's two boxes, buttons and toolbar over the
// engine's WebAssembly module, which this page carries inline. Nothing here
// converts text: every Encode and Decode is the engine's, through the
// functions that web/engine_exports.cpp exports.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  const encodedBox = $("encoded");
  const plainBox = $("plain");
  const statusLine = $("status");
  const charsetButtons = [$("sjis"), $("euc"), $("utf8"), $("utf16")];
  const autoBox = $("auto");
  const rulesSelect = $("rules");
  const plusButton = $("plus");
  const aboutBox = $("about-box");

  const charsetNames = ["SJIS", "EUC", "UTF8", "UTF16"];
  const codePageNames = ["Shift_JIS", "EUC-JP"];
  const workAreaMessage = "作業領域が確保できませんでした。　　";

  // ---- The engine ----

  const utf8Encoder = new TextEncoder();
  const utf8Decoder = new TextDecoder();

  // The module's exports once it is instantiated, or null where the browser
  // cannot run it: the page waits for it before its first command
  // (compiling takes a few milliseconds).
  const engineReady = (async () => {
    try {
      const base64 = $("engine-module").textContent.trim();
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const { instance } = await WebAssembly.instantiate(bytes, {});
      return instance.exports;
    } catch {
      return null;
    }
  })();

  // Puts a text's UTF-8 bytes into the module's text buffer; returns their
  // count, or -1 when the module has no room for them.
  function putText(engine, text) {
    // No UTF-16 unit takes more than three bytes of UTF-8.
    const room = text.length * 3;
    const at = engine.varnoke_text_buffer(room);
    if (!at) return -1;
    const view = new Uint8Array(engine.memory.buffer, at, room);
    return utf8Encoder.encodeInto(text, view).written;
  }

  function wordsAt(engine, address, count) {
    return new Uint32Array(engine.memory.buffer, address, count);
  }

  function textAt(engine, address, length) {
    return utf8Decoder.decode(new Uint8Array(engine.memory.buffer, address, length));
  }

  // Decode: { shown, readings: [{ charset, replacements, zeros, best }],
  // candidates, detected, parts: [{ start, end, charset }] } or null; the
  // readings come in the order shown (best first by standard rules), a
  // charset of 4 being the reading part by part, and `shown` is the text of
  // the box as the engine composes it. The answer's words (DecodeAnswer):
  // done, candidates, detected, count, four readings of six words (charset,
  // text, length, replacements, zeros, best), byParts, partCount, partList,
  // shown, shownLength.
  function decodeText(engine, text, autoDetect, selected, rules, keepPlus) {
    const length = putText(engine, text);
    if (length < 0) return null;
    const at = engine.varnoke_decode(length, autoDetect ? 1 : 0, selected, rules, keepPlus ? 1 : 0);
    const answer = wordsAt(engine, at, 33);
    if (!answer[0]) return null;
    const readings = [];
    for (let i = 0; i < answer[3]; ++i) {
      const word = 4 + 6 * i;
      readings.push({
        charset: answer[word],
        replacements: answer[word + 3],
        zeros: answer[word + 4],
        best: answer[word + 5] !== 0,
      });
    }
    const parts = [];
    const list = answer[29] ? wordsAt(engine, answer[30], 3 * answer[29]) : [];
    for (let i = 0; i < list.length; i += 3)
      parts.push({ start: list[i], end: list[i + 1], charset: list[i + 2] });
    return {
      shown: textAt(engine, answer[31], answer[32]),
      readings,
      candidates: answer[1],
      detected: answer[2] !== 0,
      parts,
    };
  }

  // Encode: { text, lacks: [{ offset, code, kind }], lackCount } or null.
  function encodeText(engine, text, charset, toggles) {
    const length = putText(engine, text);
    if (length < 0) return null;
    const answer = wordsAt(
      engine,
      engine.varnoke_encode(length, charset, toggles.spc, toggles.ex1, toggles.ex2, toggles.upr),
      6,
    );
    if (!answer[0]) return null;
    const lacks = [];
    const list = answer[5] ? wordsAt(engine, answer[4], 3 * answer[5]) : [];
    for (let i = 0; i < list.length; i += 3)
      lacks.push({ offset: list[i], code: list[i + 1], kind: list[i + 2] });
    return { text: textAt(engine, answer[1], answer[2]), lacks, lackCount: answer[3] };
  }

  // ---- The status line ----

  function showStatus(text, problem = false) {
    statusLine.textContent = text;
    statusLine.classList.toggle("problem", problem);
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
    return shown.join("、") + (more > 0 ? ` ほか ${more} 種` : "");
  }

  // What an Encode run could not write as the text has it.
  function lackReport(charset, encoded) {
    const notInCodePage = encoded.lacks.filter((lack) => lack.kind === 0);
    const userDefined = encoded.lacks.filter((lack) => lack.kind === 1);
    const unrecorded = encoded.lackCount - encoded.lacks.length;
    const parts = [];
    if (notInCodePage.length > 0)
      parts.push(
        `${codePageNames[charset]} にない ${notInCodePage.length} 字を「?」にしました：` +
          nameCharacters(notInCodePage.map((lack) => lack.code)),
      );
    if (userDefined.length > 0)
      parts.push(
        `EUC-JP にない外字 ${userDefined.length} 字を Shift_JIS のバイトのまま書きました：` +
          nameCharacters(userDefined.map((lack) => lack.code)),
      );
    if (unrecorded > 0) parts.push(`ほかに ${unrecorded} 字`);
    return parts.join("。");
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

  // What a stored key sets, read by the engine as the window reads
  // varnoke.ini; null when it leaves the built-in state.
  function storedSetting(engine, key) {
    const text = readSetting(key);
    const length = text === null ? 0 : putText(engine, text);
    if (length < 0) return null;
    const at = engine.varnoke_setting(settingKeys.indexOf(key), text === null ? 1 : 0, length);
    const answer = new Int32Array(engine.memory.buffer, at, 2);
    return answer[0] ? answer[1] : null;
  }

  function applySettings(engine) {
    for (const [name, toggle] of Object.entries(toggles)) {
      const value = storedSetting(engine, toggle.key);
      setPressed(name, value === null ? toggle.initial : value === 1);
    }
    charsetButtons[storedSetting(engine, "Code") ?? 2].checked = true;
    autoBox.checked = storedSetting(engine, "Auto") === 1;
    applyPageSettings();
  }

  // ---- The commands ----

  function clearHighlight() {
    for (const button of charsetButtons) button.classList.remove("detected");
  }

  async function runDecode() {
    const engine = await engineReady;
    if (!engine) return;
    plainBox.value = "";
    const standard = rulesSelect.value === "standard";
    const decoded = decodeText(
      engine,
      encodedBox.value,
      autoBox.checked,
      selectedCharset(),
      standard ? 1 : 0,
      isPlusKept(),
    );
    if (!decoded) {
      showStatus(workAreaMessage, true);
      return;
    }
    clearHighlight();
    if (decoded.detected)
      for (const { charset } of decoded.readings)
        if (charset < 4) charsetButtons[charset].classList.add("detected");
    // A decoded zero is U+0000 by standard rules: shown as a visible mark.
    plainBox.value = standard ? decoded.shown.replaceAll("\0", zeroMark) : decoded.shown;
    showStatus(readingReport(decoded, standard));
  }

  const zeroMark = "\u2400";

  function readingName(reading, parts) {
    if (reading.charset < 4) return charsetNames[reading.charset];
    return [...new Set(parts.map((part) => charsetNames[part.charset]))].join("+");
  }

  // Which reading is the best, how the parts were read, and what the
  // readings could not show as the bytes have it.
  function readingReport(decoded, standard) {
    const { readings, parts: textParts } = decoded;
    const parts = [];
    const best = readings.find((reading) => reading.best);
    if (standard && best && readings.length > 1)
      parts.push(`最も確からしい読み（先頭）：${readingName(best, textParts)}`);
    if (textParts.length > 0)
      parts.push(
        "部分ごとに読みました：" +
          textParts.map((part) => charsetNames[part.charset]).join("、"),
      );
    const replaced = readings.filter((reading) => reading.replacements > 0);
    if (replaced.length > 0)
      parts.push(
        "文字にならないバイト列を「\uFFFD」にしました：" +
          replaced
            .map((r) => `${readingName(r, textParts)} ${r.replacements} か所`)
            .join("、"),
      );
    if (readings.some((reading) => reading.zeros > 0))
      parts.push(
        standard
          ? `値 0 のバイトを「${zeroMark}」で示しました`
          : "読みは値 0 のバイトの手前までです",
      );
    return parts.join("。");
  }

  async function runEncode() {
    const engine = await engineReady;
    if (!engine) return;
    encodedBox.value = "";
    const charset = selectedCharset();
    const encoded = encodeText(engine, plainBox.value, charset, toggleStates());
    if (!encoded) {
      showStatus(workAreaMessage, true);
      return;
    }
    encodedBox.value = encoded.text;
    showStatus(lackReport(charset, encoded), encoded.lackCount > 0);
  }

  async function copyEncoded() {
    try {
      await navigator.clipboard.writeText(encodedBox.value);
      showStatus("エンコード文字列をコピーしました。");
    } catch {
      showStatus("クリップボードに書き込めませんでした。", true);
    }
  }

  // The clipboard's text goes in at the caret, over the selection, and the
  // whole upper box is decoded.
  async function pasteAndDecode() {
    let text;
    try {
      text = await navigator.clipboard.readText();
    } catch {
      showStatus("クリップボードを読めませんでした。ブラウザに許可してください。", true);
      return;
    }
    const { selectionStart, selectionEnd } = encodedBox;
    encodedBox.setRangeText(text, selectionStart, selectionEnd, "end");
    await runDecode();
  }

  function clearBoxes() {
    encodedBox.value = "";
    plainBox.value = "";
    showStatus("");
  }

  // Only a web address leaves the page, in a new tab that cannot reach back.
  function openAddress(address) {
    if (!/^https?:\/\//.test(address)) {
      showStatus("http:// か https:// で始まるアドレスだけを開きます。", true);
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
    encodedBox.value = text;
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

  $("encode").addEventListener("click", runEncode);
  $("decode").addEventListener("click", runDecode);
  $("copy").addEventListener("click", copyEncoded);
  $("paste").addEventListener("click", pasteAndDecode);
  $("clear").addEventListener("click", clearBoxes);
  $("web").addEventListener("click", () => openAddress(encodedBox.value));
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
    encodedBox.value = fragment;
    runDecode();
  }
  window.addEventListener("hashchange", decodeFragment);

  engineReady.then((engine) => {
    if (!engine) {
      showStatus("このブラウザでは WebAssembly が動かないため、変換できません。", true);
      return;
    }
    applySettings(engine);
    decodeFragment();
    document.documentElement.dataset.ready = "true";
  });
})();
