#include "sheet/style_sheet.h"

namespace veltrane::sheet {

// Song faces first, as Chinese design reports are set; then the common sans faces of Linux
// and Windows; the generic family last. Each page is exactly one A4 sheet: its own margins,
// a page break after it, and on screen a sheet on a grey desk.
std::string_view styleSheet() {
    return R"(@page { size: A4 portrait; margin: 0; }
* { box-sizing: border-box; }
html {
  font-family: "SimSun", "宋体", "NSimSun", "Songti SC", "Noto Serif CJK SC", "Source Han Serif SC",
    "AR PL UMing CN", "Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
    "Microsoft YaHei", "微软雅黑", "PingFang SC", sans-serif;
  font-size: 8pt; line-height: 1.25; color: #111;
  -webkit-print-color-adjust: exact; print-color-adjust: exact;
}
body { margin: 0; background: #d9d9d9; }
.page {
  width: 210mm; height: 296mm; margin: 6mm auto; padding: 7mm 14mm 5mm;
  background: #fff; box-shadow: 0 0.5mm 2mm rgba(0, 0, 0, 0.35); overflow: hidden;
  display: flex; flex-direction: column;
}
.page > * { flex-shrink: 0; }
/* The summary of many cases runs on over as many sheets as its rows need. */
.page.summary { height: auto; min-height: 296mm; overflow: visible; display: block; }
@media print {
  body { background: none; }
  .page { margin: 0; box-shadow: none; break-after: page; }
  .page:last-child { break-after: auto; }
}
.running-head { margin-bottom: 1.2mm;
  display: flex; justify-content: space-between; font-size: 8pt; color: #444;
  border-bottom: 0.3mm solid #111; padding-bottom: 1mm;
}
table.title-block h1 { font-size: 10pt; margin: 0; }
h1 {
  font-size: 12pt; margin: 1mm 0 0.6mm; font-weight: bold; overflow-wrap: anywhere;
  display: -webkit-box; -webkit-line-clamp: 2; -webkit-box-orient: vertical; overflow: hidden;
}
.case-note { margin: 0.3mm 0 0.4mm; color: #444; font-size: 7pt; line-height: 1.2; }
.case-note .failed, .running-head .failed { color: #a00; font-weight: bold; }
h2 { font-size: 8.5pt; margin: 1.3mm 0 0.4mm; font-weight: bold; }
h2.appendix { font-size: 8pt; margin-top: 1.2mm; }
.basis { margin: 1mm 0 0; font-size: 7pt; line-height: 1.2; text-align: justify; }
table { border-collapse: collapse; width: 100%; font-size: 7pt; line-height: 1.2; }
th, td { padding: 0.05mm 1.2mm; vertical-align: baseline; text-align: left; }
table.title-block { table-layout: fixed; font-size: 8pt; border: 0.3mm solid #111; margin-bottom: 0.5mm; }
table.title-block th { width: 9%; border: 0.15mm solid #111; padding: 0.4mm 1.2mm; background: #f2f2f2; }
table.title-block td { width: 24.3%; border: 0.15mm solid #111; padding: 0.4mm 1.2mm; overflow-wrap: anywhere; }
table.title-block tr:last-child td { height: 5mm; }
th { white-space: nowrap; }
thead th { font-weight: bold; font-size: 7pt; border-top: 0.3mm solid #111; border-bottom: 0.2mm solid #111; }
tbody tr:last-child td { border-bottom: 0.3mm solid #111; }
tbody tr + tr td { border-top: 0.1mm solid #d4d4d4; }
td.number, th.number { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
td.typed { white-space: pre-wrap; overflow-wrap: anywhere; }
td.missing { color: #777; }
td.symbol, td.name { white-space: nowrap; }
td.formula { color: #222; }
td.unit { white-space: nowrap; color: #333; }
td.outcome { white-space: nowrap; font-weight: bold; }
.consequence { display: block; font-size: 7pt; color: #8a4b00; }
table.checks { table-layout: fixed; }
table.checks th:nth-child(1) { width: 17%; }
table.checks th:nth-child(2) { width: 29%; }
table.checks th:nth-child(3) { width: 26%; }
table.checks th:nth-child(4) { width: 19%; }
table.checks th:nth-child(5) { width: 9%; }
td.clause { font-size: 7pt; color: #333; }
tr.warning td { background: #fdf1d8; }
tr.warning td.outcome { color: #8a4b00; }
tr.passed td.outcome { color: #1d5e20; }
tr.not-checked td.outcome { color: #666; }
table.seepage { font-size: 7pt; }
table.seepage th:first-child { text-align: left; }
table.seepage td.face, table.seepage th:last-child { border-left: 0.1mm solid #999; }
table.summary { font-size: 7.5pt; line-height: 1.4; margin-top: 1mm; table-layout: fixed; }
table.summary th { white-space: normal; }
table.summary td.name { white-space: normal; overflow-wrap: anywhere; }
table.summary td.warnings { font-size: 6.5pt; line-height: 1.2; }
h2.project { font-size: 9pt; margin: 3mm 0 0; overflow-wrap: anywhere; }
.conclusion { margin: 0.3mm 0 0; font-size: 7pt; line-height: 1.25; }
.conclusion p { margin: 0 0 0.3mm; text-align: justify; }
td.outcome .every-grade { display: block; font-size: 6pt; font-weight: normal; white-space: normal; }
tr.governing td { background: #eef5e9; }
td.failed { color: #a00; }
ul.full-precision { margin: 0; padding: 0; list-style: none; font-size: 6pt; line-height: 1.25; color: #222; }
ul.full-precision li { display: inline; }
ul.full-precision li + li::before { content: "；"; }
ul.full-precision .full { font-variant-numeric: tabular-nums; }
i { font-family: "Times New Roman", "Liberation Serif", "DejaVu Serif", serif; }
sub, sup { font-size: 72%; line-height: 0; }
.error-box, .no-drawing {
  border: 0.3mm solid #a00; background: #fbeaea; padding: 2.5mm 3mm; margin: 2mm 0;
}
.error-box strong { color: #a00; }
.no-drawing { border-color: #8a4b00; background: #fdf1d8; }
/* The drawing keeps its scale; only a page overfull with long numbers and warnings makes it
   give way rather than lose its scale bar. */
.page > figure { margin: 0.5mm 0 0; flex: 0 1 auto; min-height: 0; display: flex; }
figure svg { display: block; max-width: 100%; max-height: 100%; height: auto; }
svg text { font-size: 2.5px; fill: #111; }
svg .symbol { font-style: italic; font-family: "Times New Roman", "Liberation Serif", "DejaVu Serif", serif; }
svg .index { font-size: 1.9px; }
svg .note { font-size: 2.2px; fill: #333; }
svg .dam { fill: #eadfc8; stroke: #111; stroke-width: 0.35; stroke-linejoin: round; }
svg .drain { fill: #c9c6bf; stroke: none; }
svg .outline { stroke: #111; stroke-width: 0.35; }
svg .sketch { fill: none; stroke: #111; stroke-width: 0.25; stroke-dasharray: 1.2 0.8; }
svg .water { fill: #d5e8f6; stroke: none; }
svg .water-line { stroke: #2867a8; stroke-width: 0.25; }
svg .level { fill: #fff; stroke: #2867a8; stroke-width: 0.25; }
svg .ground { stroke: #111; stroke-width: 0.4; }
svg .hatch { stroke: #111; stroke-width: 0.15; }
svg .seepage { fill: none; stroke: #c2410c; stroke-width: 0.45; }
svg .seepage-sketch { fill: none; stroke: #c2410c; stroke-width: 0.35; stroke-dasharray: 1.4 0.7; }
svg .seepage-note { fill: #c2410c; }
svg .seepage-virtual { fill: none; stroke: #c2410c; stroke-width: 0.25; stroke-dasharray: 0.8 0.6; }
svg .exit { fill: #c2410c; stroke: #fff; stroke-width: 0.2; }
svg .virtual { fill: #fff; stroke: #c2410c; stroke-width: 0.25; }
svg .dim, svg .extension { stroke: #111; stroke-width: 0.15; }
svg .extension-light { stroke: #777; stroke-width: 0.12; stroke-dasharray: 0.6 0.6; }
svg .leader { stroke: #111; stroke-width: 0.15; }
svg .arrow { fill: #111; }
svg .bar-dark { fill: #111; stroke: #111; stroke-width: 0.15; }
svg .bar-light { fill: #fff; stroke: #111; stroke-width: 0.15; }
svg .observed { fill: #15803d; stroke: none; }
svg .observed-level { stroke: #15803d; stroke-width: 0.25; }
svg .observed-name { font-size: 2.2px; fill: #15803d; stroke: #fff; stroke-width: 0.5px; paint-order: stroke; }
table.observed td.note { font-size: 7.5pt; }
)";
}

std::string_view femStyleSheet() {
    return R"(table.fem { table-layout: fixed; }
table.fem th:nth-child(1) { width: 30%; }
table.fem th:nth-child(2) { width: 10%; }
.fem-method { margin: 1mm 0; }
svg .fem-surface { fill: none; stroke: #1d4ed8; stroke-width: 0.45; }
svg .equipotential { fill: none; stroke: #1d4ed8; stroke-width: 0.18; stroke-dasharray: 0.9 0.5; }
svg .stream-line { fill: none; stroke: #0f766e; stroke-width: 0.22; }
svg .fem-exit { fill: #1d4ed8; stroke: #fff; stroke-width: 0.2; }
svg .fem-exit-leader { stroke: #1d4ed8; stroke-width: 0.15; }
)";
}

}  // namespace veltrane::sheet
