#pragma once
// The block at the head of every page that lets a sheet be signed: the project, the case, the
// date of the calculation, and lines for 计算, 校核 and 审查.

#include <string>
#include <string_view>

namespace veltrane::sheet {

// project and caseName as markup; an empty project shows as "—". date as the caller gave it.
void appendTitleBlock(std::string& out, std::string_view project, std::string_view caseName, std::string_view date);

}  // namespace veltrane::sheet
