// The table worker: 批量计算 off the page's thread, so that the window stays responsive while a
// long table runs. The page makes the worker of this script followed by the engine's; the
// table comes as its file's name and bytes, progress and the outcome go back as messages.
"use strict";

let engineReady = false;
let waitingTable = null;

// Without room for the table the run reports that memory ran out.
function runTable(table) {
  const bytes = new Uint8Array(table.bytes);
  const room = Module._veltrane_table_room(bytes.length);
  if (room) HEAPU8.set(bytes, room);
  Module.ccall("veltrane_run_table", null, ["string"], [table.name]);
}

var Module = {
  onRuntimeInitialized() {
    engineReady = true;
    if (waitingTable) runTable(waitingTable);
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
  if (engineReady) runTable(event.data);
  else waitingTable = event.data;
};
