#pragma once
// The page's side of inflating: what its browser made of each deflated part of a workbook,
// handed over before the run and forgotten after it.

#include <string>

namespace veltrane::workbook {

enum class InflateOutcome { inflated, tooLarge, damaged };

void handOver(std::string name, std::string bytes, InflateOutcome outcome);
void forgetHandedOver();

}  // namespace veltrane::workbook
