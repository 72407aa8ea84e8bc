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
  font-size: 9pt; line-height: 1.3; color: #111;
  -webkit-print-color-adjust: exact; print-color-adjust: exact;
}
body { margin: 0; background: #d9d9d9; }
.page {
  width: 210mm; height: 296mm; margin: 6mm auto; padding: 11mm 15mm 8mm;
  background: #fff; box-shadow: 0 0.5mm 2mm rgba(0, 0, 0, 0.35); overflow: hidden;
  display: flex; flex-direction: column;
}
.page > * { flex-shrink: 0; }
@media print {
  body { background: none; }
  .page { margin: 0; box-shadow: none; break-after: page; }
  .page:last-child { break-after: auto; }
}
.running-head {
  display: flex; justify-content: space-between; font-size: 8pt; color: #444;
  border-bottom: 0.3mm solid #111; padding-bottom: 1mm;
}
h1 {
  font-size: 15pt; margin: 2.5mm 0 0.5mm; font-weight: bold; overflow-wrap: anywhere;
  display: -webkit-box; -webkit-line-clamp: 2; -webkit-box-orient: vertical; overflow: hidden;
}
.case-note { margin: 0 0 2mm; color: #444; font-size: 8.5pt; }
.case-note .failed { color: #a00; font-weight: bold; }
h2 { font-size: 10pt; margin: 2.2mm 0 0.8mm; font-weight: bold; }
.columns { display: flex; gap: 7mm; }
.columns > div { flex: 1 1 0; min-width: 0; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 0.25mm 1.6mm; vertical-align: baseline; text-align: left; }
th { white-space: nowrap; }
thead th { font-weight: bold; font-size: 8pt; border-top: 0.3mm solid #111; border-bottom: 0.2mm solid #111; }
tbody tr:last-child td { border-bottom: 0.3mm solid #111; }
tbody tr + tr td { border-top: 0.1mm solid #d4d4d4; }
td.number, th.number { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
td.number { font-size: 8.5pt; }
td.typed { white-space: pre-wrap; overflow-wrap: anywhere; }
td.symbol, td.name { white-space: nowrap; }
td.formula { color: #222; }
td.unit { white-space: nowrap; color: #333; }
td.outcome { white-space: nowrap; font-weight: bold; }
.consequence { display: block; font-size: 8pt; color: #8a4b00; }
table.checks th:nth-child(1) { width: 30%; }
table.checks th:nth-child(3) { width: 44%; }
tr.warning td { background: #fdf1d8; }
tr.warning td.outcome { color: #8a4b00; }
tr.passed td.outcome { color: #1d5e20; }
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
svg .seepage-virtual { fill: none; stroke: #c2410c; stroke-width: 0.25; stroke-dasharray: 0.8 0.6; }
svg .exit { fill: #c2410c; stroke: #fff; stroke-width: 0.2; }
svg .virtual { fill: #fff; stroke: #c2410c; stroke-width: 0.25; }
svg .dim, svg .extension { stroke: #111; stroke-width: 0.15; }
svg .extension-light { stroke: #777; stroke-width: 0.12; stroke-dasharray: 0.6 0.6; }
svg .leader { stroke: #111; stroke-width: 0.15; }
svg .arrow { fill: #111; }
svg .bar-dark { fill: #111; stroke: #111; stroke-width: 0.15; }
svg .bar-light { fill: #fff; stroke: #111; stroke-width: 0.15; }
)";
}

}  // namespace veltrane::sheet
