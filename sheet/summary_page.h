#pragma once
// The first page of a sheet of several cases: one row a case with its label, H1, H2, q, Q and
// how many of its checks warn; the case with the largest Q is marked 控制工况, the governing
// case. The page runs on over as many sheets as its rows need and is not counted among the
// cases' numbered pages.

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane::sheet {

// records: as recordComputedCase and recordFailedCase made them.
void appendSummaryPage(std::string& out, std::string_view records, std::size_t caseCount, std::string_view date);

}  // namespace veltrane::sheet
