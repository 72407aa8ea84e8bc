#pragma once
// The first page of a sheet of several cases: the cases project by project (工程; those without
// one form one group), one row a case with its label, H1, H2, q, Q, the finite-element q and the
// formula's deviation where the check was made, the exit gradient the check judged and the
// warnings. Within each project the case with the largest Q is marked 控制工况, the governing
// case, and a 计算结论 says what the project's cases show. The page runs on over as many sheets
// as its rows need and is not counted among the cases' numbered pages.

#include <cstddef>
#include <string>
#include <string_view>

#include "sheet/project_groups.h"

namespace veltrane::sheet {

void appendSummaryPage(std::string& out, const ProjectGroups& groups, std::size_t caseCount, std::string_view date);

}  // namespace veltrane::sheet
