// The page's window: laid out from the window description the engine hands over, its 计算
// button running the engine's calculate command against the page's own boxes. Below it 计算书
// (the sheet of the case in the window, made in a worker and opened in a tab of its own) and
// 批量计算 (a whole table, run by the same engine in a worker).
"use strict";

const kindClasses = {
  pictureBox: "picture-box",
  textBox: "text-box",
  commandButton: "command-button",
  label: "label",
};

function cssFont(font, lineHeight) {
  const size = font.points + "pt";
  return `${font.style} ${font.weight} ${lineHeight ? size + "/" + lineHeight : size} "${font.face}", sans-serif`;
}

function createControl(control) {
  let element;
  switch (control.kind) {
    case "pictureBox":
      element = document.createElement("div");
      element.setAttribute("role", "group");
      break;
    case "textBox":
      element = document.createElement("input");
      element.type = "text";
      element.autocomplete = "off";
      element.spellcheck = false;
      element.setAttribute("autocapitalize", "off");
      element.setAttribute("aria-labelledby", control.labelledBy);
      break;
    case "commandButton":
      element = document.createElement("button");
      element.type = "button";
      element.textContent = control.caption;
      break;
    case "label":
      element = document.createElement("div");
      element.textContent = control.caption;
      break;
    default:
      throw new Error(`no element for a control of kind ${control.kind}`);
  }
  element.id = control.name;
  element.className = `control ${kindClasses[control.kind]}`;
  Object.assign(element.style, {
    left: control.left + "px",
    top: control.top + "px",
    width: control.width + "px",
    height: control.height + "px",
  });
  // The alignment is a label's setting; a button centres its caption.
  if (control.kind == "label") element.style.textAlign = control.align;
  if (control.font) element.style.font = cssFont(control.font);
  if (control.colour) element.style.color = control.colour;
  // Tab follows the order of the elements, which stand in the order of the tab indexes.
  // Labels take no focus.
  if (control.kind != "label") element.tabIndex = 0;
  return element;
}

// Draws the window into the client area; the element of each control by its name.
function buildWindow(description) {
  const root = document.documentElement.style;
  root.setProperty("--window-font", cssFont(description.font));
  root.setProperty("--line-limit", description.fontLineLimit + "px");

  const form = description.window;
  document.title = form.caption;
  document.getElementById("PageHeading").textContent = form.caption;
  document.getElementById("WindowCaption").textContent = form.caption;
  document.querySelector(".title-icon").src = document.querySelector("link[rel=icon]").href;
  const client = document.getElementById("ClientArea");
  client.id = form.name;
  client.style.width = form.width + "px";
  client.style.height = form.height + "px";
  client.style.font = cssFont(description.font, description.fontLineLimit + "px");
  client.setAttribute("aria-label", form.caption);
  client.setAttribute("role", "group");

  // Each control's element, put into its parent in the order of the tab indexes, which is
  // then the order of Tab and of a screen reader.
  const elements = new Map([[form.name, client]]);
  for (const control of description.controls) elements.set(control.name, createControl(control));
  const inTabOrder = [...description.controls].sort((a, b) => a.tabIndex - b.tabIndex);
  for (const control of inTabOrder) elements.get(control.parent).appendChild(elements.get(control.name));
  const picture = description.controls.find((control) => control.kind == "pictureBox");
  if (picture) elements.get(picture.name).setAttribute("aria-label", form.caption);
  return elements;
}

// After each 计算 that ends with Q in its box, a screen reader reads Q out; a fresh element
// each time, so that the same Q twice is read twice.
function announceDischarge(discharge) {
  const region = document.getElementById("Announcement");
  if (discharge === null) return region.replaceChildren();
  const line = document.createElement("span");
  line.textContent = `渗流量 Q = ${discharge} 10^-8 m^3/s`;
  region.replaceChildren(line);
}

// The case in the window, by the symbols of its ten quantities as the address carries it
// (H1=30&H2=5…), each box's text as typed.
function caseText(inputs) {
  return new URLSearchParams(inputs.map((input) => [input.quantity, input.box.value])).toString();
}

// Fills the boxes from such a text; false, leaving them, when it names none of the quantities.
function restoreCase(inputs, text) {
  const given = new URLSearchParams(text);
  if (!inputs.some((input) => given.has(input.quantity))) return false;
  for (const input of inputs) input.box.value = given.get(input.quantity) ?? "";
  return true;
}

// The last case typed comes back after a reload; a case in the page's address (a link made by
// 复制链接) comes before it. Storage the browser refuses (a private window's, a full one) only
// means the case is not remembered.
const storedCase = "veltrane.case";

function rememberCase(inputs) {
  try {
    localStorage.setItem(storedCase, caseText(inputs));
  } catch {}
}

function storedCaseText() {
  try {
    return localStorage.getItem(storedCase) ?? "";
  } catch {
    return "";
  }
}

// 复制链接: the case into the page's address, and the address onto the clipboard where the
// browser allows it.
function copyLink(inputs) {
  const note = document.getElementById("LinkNote");
  history.replaceState(null, "", "#" + caseText(inputs));
  const inAddress = () => (note.textContent = "链接已写入地址栏，可从地址栏复制。");
  if (!navigator.clipboard) return inAddress();
  navigator.clipboard.writeText(location.href).then(() => (note.textContent = "链接已复制，地址栏中也是它。"), inAddress);
}

function startCaseMemory(description, elements) {
  const inputs = description.inputs.map((input) => ({ quantity: input.quantity, box: elements.get(input.box) }));
  if (!restoreCase(inputs, location.hash.slice(1))) restoreCase(inputs, storedCaseText());
  rememberCase(inputs);
  for (const input of inputs) input.box.addEventListener("input", () => rememberCase(inputs));
  window.addEventListener("hashchange", () => restoreCase(inputs, location.hash.slice(1)) && rememberCase(inputs));
  const linkButton = document.getElementById("LinkButton");
  linkButton.addEventListener("click", () => copyLink(inputs));
  linkButton.disabled = false;
  return inputs;
}

function engineText(pointer) {
  return JSON.parse(UTF8ToString(pointer));
}

// The error box: modal, 确定 closes it and gives the focus back.
function showErrorBox(text, title, number) {
  const box = document.getElementById("ErrorBox");
  const returnFocus = document.activeElement;
  box.querySelector(".title-text").textContent = title;
  document.getElementById("ErrorBoxMessage").textContent = text;
  box.dataset.number = number;
  box.addEventListener("close", () => returnFocus && returnFocus.focus(), { once: true });
  box.showModal();
  document.getElementById("ErrorBoxOk").focus();
}

function showRuntimeError(error, title) {
  showErrorBox(error.report, title, error.number);
}

// A worker made of the worker's script and the engine's, as the page holds them, given the
// engine's module compiled.
function startWorker() {
  const scripts = [document.getElementById("TableWorker").textContent, document.getElementById("Engine").textContent];
  const source = URL.createObjectURL(new Blob(scripts, { type: "text/javascript" }));
  const worker = new Worker(source);
  worker.addEventListener("message", () => URL.revokeObjectURL(source), { once: true });
  worker.addEventListener("error", () => URL.revokeObjectURL(source), { once: true });
  worker.postMessage({ kind: "engine", module: engine.module });
  return worker;
}

// 计算书: the sheet of the case in the boxes, the same HTML the desktop window saves, opened in
// a tab of its own where the browser prints it or saves it as PDF. The boxes are read here, as
// 计算 reads them (a box that cannot be read or a step that fails shows the error box); the
// sheet, with its finite-element check, is made in a worker of its own, so that the window
// keeps working meanwhile. Where the browser opens no tab, the sheet is offered as a file.
const sheetRun = { worker: null, title: "" };

function setSheetRunning(running) {
  document.getElementById("SheetButton").disabled = running;
  document.getElementById("SheetBusy").hidden = !running;
}

function endSheetRun() {
  if (sheetRun.worker) sheetRun.worker.terminate();
  sheetRun.worker = null;
  setSheetRunning(false);
}

function openSheet(bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: "text/html" }));
  const opened = window.open(url, "_blank");
  document.getElementById("SheetSave").href = url;
  document.getElementById("SheetNote").hidden = Boolean(opened);
}

function sheetFailed(reason) {
  endSheetRun();
  // Closed, the box gives the focus back to the button, enabled again.
  document.getElementById("SheetButton").focus();
  showErrorBox(reason, sheetRun.title, "");
}

// 计算书选项, asked before each 计算书 below the window: the fields the engine describes (the
// inputs the batch reads beyond the ten, and the project and the case's name), each text read
// by the batch's own reader; a value it refuses is said beside its field, and no sheet is made
// until it is mended or cleared. What was typed is kept in the browser's storage under each
// field's name; 清空 clears it.
const sheetOptions = { boxes: [], reasons: [] };
const storedSheetOptions = "veltrane.sheetOptions";

function buildSheetOptions() {
  const description = engineText(Module._veltrane_sheet_options());
  document.getElementById("SheetOptionsTitle").textContent = description.title;
  document.getElementById("SheetOptionsIntro").textContent = description.intro;
  document.getElementById("SheetOptionsOk").textContent = description.ok;
  document.getElementById("SheetOptionsCancel").textContent = description.cancel;
  document.getElementById("SheetOptionsClear").textContent = description.clear;
  const place = document.getElementById("SheetOptionFields");
  for (const field of description.fields) {
    const id = "SheetOption-" + field.remembered;
    const label = document.createElement("label");
    label.htmlFor = id;
    label.textContent = field.caption;
    const box = document.createElement("input");
    Object.assign(box, { type: "text", id, name: field.remembered, autocomplete: "off", spellcheck: false });
    box.setAttribute("aria-describedby", `${id}-reason ${id}-hint`);
    const unit = document.createElement("span");
    unit.className = "unit";
    unit.textContent = field.unit;
    const hint = document.createElement("p");
    hint.className = "option-hint";
    hint.id = id + "-hint";
    hint.textContent = field.hint;
    const reason = document.createElement("p");
    reason.className = "option-reason";
    reason.id = id + "-reason";
    reason.hidden = true;
    place.append(label, box, unit, reason, hint);
    sheetOptions.boxes.push(box);
    sheetOptions.reasons.push(reason);
  }
}

function storedOptions() {
  try {
    return JSON.parse(localStorage.getItem(storedSheetOptions) ?? "{}");
  } catch {
    return {};
  }
}

function rememberOptions(values) {
  try {
    if (values) localStorage.setItem(storedSheetOptions, JSON.stringify(values));
    else localStorage.removeItem(storedSheetOptions);
  } catch {}
}

// The fields read by the engine, each refusal said beside its field: the texts when every one
// is taken, else null.
function readSheetOptions() {
  const texts = sheetOptions.boxes.map((box) => box.value);
  texts.forEach((text, field) => Module.ccall("veltrane_set_sheet_option", null, ["number", "string"], [field, text]));
  const reasons = engineText(Module._veltrane_sheet_option_reasons());
  reasons.forEach((reason, field) => {
    sheetOptions.reasons[field].textContent = reason;
    sheetOptions.reasons[field].hidden = !reason;
    sheetOptions.boxes[field].setAttribute("aria-invalid", String(Boolean(reason)));
  });
  return reasons.every((reason) => !reason) ? texts : null;
}

function openSheetOptions() {
  const dialog = document.getElementById("SheetOptions");
  if (!dialog.open) {
    const remembered = storedOptions();
    for (const box of sheetOptions.boxes) {
      box.value = remembered[box.name] ?? "";
      box.removeAttribute("aria-invalid");
    }
    for (const reason of sheetOptions.reasons) reason.hidden = true;
    dialog.show();
  }
  sheetOptions.boxes[0].focus();
}

function closeSheetOptions() {
  document.getElementById("SheetOptions").close();
  document.getElementById("SheetButton").focus();
}

function acceptSheetOptions(event) {
  event.preventDefault();
  const texts = readSheetOptions();
  if (!texts) return sheetOptions.boxes.find((box) => box.getAttribute("aria-invalid") == "true").focus();
  rememberOptions(Object.fromEntries(sheetOptions.boxes.map((box) => [box.name, box.value])));
  closeSheetOptions();
  startSheet(texts);
}

function startSheetOptions() {
  buildSheetOptions();
  const dialog = document.getElementById("SheetOptions");
  dialog.querySelector("form").addEventListener("submit", acceptSheetOptions);
  document.getElementById("SheetOptionsCancel").addEventListener("click", closeSheetOptions);
  document.getElementById("SheetOptionsClear").addEventListener("click", () => {
    for (const box of sheetOptions.boxes) box.value = "";
    readSheetOptions();
    rememberOptions(null);
    sheetOptions.boxes[0].focus();
  });
  dialog.addEventListener("keydown", (event) => {
    if (event.key == "Escape") closeSheetOptions();
  });
}

function startSheet(options) {
  if (sheetRun.worker) return;
  const pointer = Module._veltrane_read_case();
  if (!pointer) return;
  const inputs = Array.from(HEAPF64.subarray(pointer / 8, pointer / 8 + 10));
  const worker = startWorker();
  sheetRun.worker = worker;
  setSheetRunning(true);
  document.getElementById("SheetNote").hidden = true;
  worker.onmessage = (event) => {
    if (event.data.kind != "sheet") return;
    if (!event.data.made) return sheetFailed(event.data.failure);
    endSheetRun();
    openSheet(event.data.sheet);
  };
  // The engine stopped where nothing caught it (the browser gave it no more memory, or worse).
  worker.onerror = (event) => {
    event.preventDefault();
    sheetFailed(`计算书未能生成：有限元校核在浏览器中意外中止（浏览器的报告：${event.message || "无"}）。\n\n窗口中输入的数值未受影响。`);
  };
  worker.postMessage({ kind: "sheet", inputs, options });
}

// 批量计算: one table at a time, in a worker made of the worker's script and the engine's. The
// piezometers' readings chosen with 测点读数表… go with each table until they are let go.
const tableRun = { worker: null, urls: [], readings: null };

function tableElement(name) {
  return document.getElementById(name);
}

function setTableRunning(running) {
  for (const name of ["TableButton", "ReadingsButton", "ReadingsClear"]) tableElement(name).disabled = running;
  tableElement("TableStop").hidden = !running;
  tableElement("TableProgress").hidden = !running;
  tableElement("TablePanel").setAttribute("aria-busy", String(running));
}

function endTableRun(status, failed) {
  if (tableRun.worker) tableRun.worker.terminate();
  tableRun.worker = null;
  setTableRunning(false);
  const line = tableElement("TableStatus");
  line.textContent = status;
  line.classList.toggle("failed", failed);
}

function offerDownload(name, bytes, type, fileName) {
  const link = tableElement(name);
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  tableRun.urls.push(url);
  link.href = url;
  link.download = fileName;
  link.textContent = "下载 " + fileName;
  link.hidden = false;
}

function showTableProgress(share) {
  tableElement("TableProgress").value = share;
  tableElement("TableStatus").textContent = `已读入 ${Math.floor(100 * share)}%，正在计算…`;
}

// What the windows say after a run (batch/table_beside.h), and the files to download.
function showTableOutcome(outcome) {
  if (outcome.written) {
    offerDownload("ResultDownload", outcome.result, "text/csv", outcome.resultName);
    if (outcome.sheet) offerDownload("SheetDownload", outcome.sheet, "text/html", outcome.sheetName);
  }
  endTableRun(outcome.text, !outcome.written);
}

function chooseReadings(file) {
  tableRun.readings = file;
  tableElement("ReadingsName").textContent = file ? file.name : "";
  tableElement("ReadingsLine").hidden = !file;
}

// The panel of a new run, named so, the last run's files let go.
function showTablePanel(name) {
  for (const url of tableRun.urls) URL.revokeObjectURL(url);
  tableRun.urls = [];
  for (const link of ["ResultDownload", "SheetDownload"]) tableElement(link).hidden = true;
  tableElement("TablePanel").hidden = false;
  tableElement("TableName").textContent = name;
}

function startTable(file) {
  if (tableRun.worker) return;
  const readings = tableRun.readings;
  showTablePanel(readings ? `${file.name}（测点读数表：${readings.name}）` : file.name);
  tableElement("TableProgress").value = 0;
  setTableRunning(true);
  tableElement("TableStatus").textContent = "正在读入…";
  tableElement("TableStatus").classList.remove("failed");

  const worker = startWorker();
  tableRun.worker = worker;
  worker.onmessage = (event) => {
    if (event.data.kind == "progress") showTableProgress(event.data.share);
    else showTableOutcome(event.data);
  };
  worker.onerror = (event) => endTableRun("批量计算出错：" + event.message, true);
  // The readings are read afresh for each run, so that a reading mended since counts. A file
  // changed or moved since it was chosen the browser no longer reads: choosing it again does.
  const read = (chosen, again) => chosen.arrayBuffer().catch(() => Promise.reject(`读不出 ${chosen.name}。${again}`));
  Promise.all([
    read(file, ""),
    readings && read(readings, "它在选定之后改动过或移走了，请用“测点读数表…”重新选定。"),
  ]).then(
    ([bytes, readingsBytes]) => {
      const work = { kind: "table", name: file.name, bytes, readings: null };
      if (readings) work.readings = { name: readings.name, bytes: readingsBytes };
      worker.postMessage(work, [bytes, readingsBytes].filter(Boolean));
    },
    (reason) => endTableRun(reason, true),
  );
}

function stopTable() {
  if (tableRun.worker) endTableRun("已停止，没有结果。", false);
}

// A table dropped anywhere on the page runs as one picked with 批量计算….
function acceptDroppedTables() {
  const cover = document.getElementById("DropCover");
  const carriesFiles = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files");
  const usable = () => !tableRun.worker && !document.getElementById("ErrorBox").open;
  document.addEventListener("dragover", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = usable() ? "copy" : "none";
    cover.hidden = !usable();
  });
  document.addEventListener("dragleave", (event) => {
    if (!event.relatedTarget) cover.hidden = true;
  });
  document.addEventListener("drop", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    cover.hidden = true;
    const files = event.dataTransfer.files;
    if (!usable() || !files.length) return;
    // Which of two tables holds the cases is the engineer's to say, not the page's to guess.
    if (files.length == 1) return startTable(files[0]);
    showTablePanel(Array.from(files, (file) => file.name).join("、"));
    endTableRun("一次只能拖入一张工况表，没有计算。测点读数表请用“测点读数表…”选定，再拖入工况表。", true);
  });
}

function startTools() {
  const sheetButton = document.getElementById("SheetButton");
  const tableButton = document.getElementById("TableButton");
  const picker = document.getElementById("TablePicker");
  startSheetOptions();
  sheetButton.addEventListener("click", openSheetOptions);
  tableButton.addEventListener("click", () => picker.click());
  picker.addEventListener("change", () => {
    if (picker.files.length) startTable(picker.files[0]);
    picker.value = "";
  });
  const readingsPicker = document.getElementById("ReadingsPicker");
  const readingsButton = document.getElementById("ReadingsButton");
  readingsButton.addEventListener("click", () => readingsPicker.click());
  readingsPicker.addEventListener("change", () => {
    if (readingsPicker.files.length) chooseReadings(readingsPicker.files[0]);
    readingsPicker.value = "";
  });
  document.getElementById("ReadingsClear").addEventListener("click", () => {
    chooseReadings(null);
    readingsButton.focus();
  });
  document.getElementById("TableStop").addEventListener("click", stopTable);
  acceptDroppedTables();
  sheetButton.disabled = false;
  tableButton.disabled = false;
  readingsButton.disabled = false;
}

function startWindow() {
  const description = engineText(Module._veltrane_window_description());
  const elements = buildWindow(description);
  document.getElementById("ErrorBoxOk").addEventListener("click", () => document.getElementById("ErrorBox").close());
  const button = description.controls.find((control) => control.kind == "commandButton");
  Module.showRuntimeError = (error) => showRuntimeError(error, description.applicationTitle);
  sheetRun.title = description.applicationTitle;
  const inputs = startCaseMemory(description, elements);
  const discharge = elements.get(description.dischargeBox);
  elements.get(button.name).addEventListener("click", () => {
    const ended = Module._veltrane_calculate();
    rememberCase(inputs);
    announceDischarge(ended ? discharge.value : null);
  });
  startTools();
  // The window opens with the focus on its first control, so no box shows a caret; the page
  // stays where it opens, its top in sight, however far the browser is zoomed.
  const first = description.controls.reduce((a, b) => (b.tabIndex < a.tabIndex ? b : a));
  elements.get(first.name).focus({ preventScroll: true });
  document.getElementById("Loading").remove();
  document.body.dataset.ready = "true";
  document.body.dataset.readyAt = performance.now().toFixed(1);  // milliseconds since opening
}

// The engine's module, compiled from the bytes the page carries (the page's policy refuses the
// fetch() emscripten's loader would try first), for the page and for each worker it starts.
const engine = { module: null };

function compileEngine() {
  const bytes = atob(document.getElementById("EngineModule").textContent.trim());
  return WebAssembly.compile(Uint8Array.from(bytes, (c) => c.charCodeAt(0)));
}

var Module = {
  onRuntimeInitialized: startWindow,
  instantiateWasm(imports, receive) {
    compileEngine()
      .then((module) => {
        engine.module = module;
        return WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      })
      .catch((error) => (document.getElementById("Loading").textContent = `本页的计算程序未能载入：${error}`));
    return {};
  },
};
