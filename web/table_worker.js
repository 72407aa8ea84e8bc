// The page's worker: the work that may take seconds off the page's thread, so that the window
// stays responsive meanwhile. 批量计算 sends a table (its file's name and bytes), and gets its
// progress and outcome back; 计算书 sends the ten numbers of the case in the window and the
// texts of 计算书选项, and gets its sheet back, or why there is none. The page makes the worker
// of this script followed by the engine's, one for each run, and hands it the engine's module
// compiled.
"use strict";

let engineReady = false;
let waiting = null;

// Without room for the table the run reports that memory ran out.
function runTable(table) {
  const bytes = new Uint8Array(table.bytes);
  const room = Module._veltrane_table_room(bytes.length);
  if (room) HEAPU8.set(bytes, room);
  Module.ccall("veltrane_run_table", null, ["string"], [table.name]);
}

// The sheet as bytes, handed on as they are; the reason, when there is none, as text. The
// texts of 计算书选项 come as the page took them.
function sendSheet(inputs, options) {
  options.forEach((text, field) => Module.ccall("veltrane_set_sheet_option", null, ["number", "string"], [field, text]));
  const made = Module._veltrane_sheet_of_inputs(...inputs) != 0;
  const pointer = Module._veltrane_answer();
  if (!made) {
    postMessage({ kind: "sheet", made, failure: UTF8ToString(pointer) });
    return;
  }
  const sheet = HEAPU8.slice(pointer, pointer + Module._veltrane_answer_size());
  postMessage({ kind: "sheet", made, sheet }, [sheet.buffer]);
}

function doWork(work) {
  if (work.kind == "sheet") sendSheet(work.inputs, work.options);
  else runTable(work);
}

// The engine's module comes compiled from the page, in its first message.
let startEngine = null;

var Module = {
  instantiateWasm(imports, receive) {
    startEngine = (module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
    return {};
  },
  onRuntimeInitialized() {
    engineReady = true;
    // Outside the engine's start-up, whose promise would swallow a failure: one that nothing
    // catches reaches the page as the worker's error.
    if (waiting) setTimeout(() => doWork(waiting));
  },
  tableProgress(share) {
    postMessage({ kind: "progress", share });
  },
  tableOutcome(outcome) {
    const handedOver = [outcome.result, outcome.sheet].filter(Boolean).map((bytes) => bytes.buffer);
    postMessage({ kind: "outcome", ...outcome }, handedOver);
  },
};

onmessage = (event) => {
  if (event.data.kind == "engine") startEngine(event.data.module);
  else if (engineReady) doWork(event.data);
  else waiting = event.data;
};
