// The table worker: 批量计算 off the page's thread, so that the window stays responsive while a
// long table runs. The page makes the worker of this script followed by the engine's; the
// table comes as bytes, progress and the outcome go back as messages.
"use strict";

let engineReady = false;
let waitingTable = null;

// Without room for the table the run reports that memory ran out.
function runTable(bytes) {
  const room = Module._veltrane_table_room(bytes.length);
  if (room) HEAPU8.set(bytes, room);
  Module._veltrane_run_table();
}

var Module = {
  onRuntimeInitialized() {
    engineReady = true;
    if (waitingTable) runTable(waitingTable);
  },
  tableProgress(rows, bytesRead) {
    postMessage({ kind: "progress", rows, bytesRead });
  },
  tableOutcome(outcome) {
    const handedOver = [outcome.result.buffer];
    if (outcome.sheet) handedOver.push(outcome.sheet.buffer);
    postMessage({ kind: "outcome", ...outcome }, handedOver);
  },
};

onmessage = (event) => {
  const bytes = new Uint8Array(event.data);
  if (engineReady) runTable(bytes);
  else waitingTable = bytes;
};
