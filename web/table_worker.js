// The page's worker: the work that may take seconds off the page's thread, so that the window
// stays responsive meanwhile. 批量计算 sends a table (its file's name and bytes, and those of
// the piezometers' readings beside it, if any), and gets its progress and outcome back; 计算书
// sends the ten numbers of the case in the window and the texts of 计算书选项, and gets its
// sheet back, or why there is none. The page makes the worker
// of this script followed by the engine's, one for each run, and hands it the engine's module
// compiled.
"use strict";

let engineReady = false;
let waiting = null;

// A workbook's part inflated by the browser, stopping once it comes to more than most bytes:
// the bytes, or why there are none (1 too large, 2 damaged).
async function inflatePart(packed, most) {
  const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
  const pieces = [];
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > most) {
        reader.cancel();
        return { failure: 1 };
      }
      pieces.push(value);
    }
  } catch {
    return { failure: 2 };
  }
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return { bytes };
}

// The engine has no zlib: each deflated part of a workbook in the room is inflated here and
// handed over before the run. A text table has no parts.
async function inflateWorkbook(bytes) {
  const listing = UTF8ToString(Module._veltrane_workbook_parts());
  for (const line of listing.split("\n").filter(Boolean)) {
    const [name, offset, size, most] = line.split("\t");
    const start = Number(offset);
    const part = await inflatePart(bytes.subarray(start, start + Number(size)), Number(most));
    let outcome = part.failure ?? 0;
    if (part.bytes) {
      const room = Module._veltrane_part_room(part.bytes.length);
      if (room) HEAPU8.set(part.bytes, room);
      else outcome = 2;
    }
    Module.ccall("veltrane_hand_over_part", null, ["string", "number"], [name, outcome]);
  }
}

// The table, and the piezometers' readings when the engineer gave a table of them; without
// room for either the run reports that memory ran out.
async function runTable(table) {
  if (table.readings) {
    const readings = new Uint8Array(table.readings.bytes);
    const room = Module._veltrane_readings_room(readings.length);
    if (room) HEAPU8.set(readings, room);
  }
  const bytes = new Uint8Array(table.bytes);
  const room = Module._veltrane_table_room(bytes.length);
  if (room) {
    HEAPU8.set(bytes, room);
    await inflateWorkbook(bytes);
  }
  Module.ccall("veltrane_run_table", null, ["string", "string"], [table.name, table.readings?.name ?? ""]);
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
  // A failure reaches the page as the worker's error, not as a promise nobody awaits.
  else
    runTable(work).catch((error) =>
      setTimeout(() => {
        throw error;
      }),
    );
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
