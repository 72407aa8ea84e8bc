#pragma once
// The cases of a sheet by the project (工程) they belong to, known only once every case is in:
// the summary lists them project by project, each with its own governing case, never one
// across different dams; and a dam's drain is judged against the highest tailwater of its own
// cases. The cases without a project form one group of their own, which is no one dam: their
// drains are judged each against its own tailwater.

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "sheet/case_record.h"

namespace veltrane::sheet {

struct ProjectGroup {
    ShownText project;                       // empty for the cases without one
    std::vector<std::size_t> cases;          // numbers from 1, in the order of the sheet
    std::optional<std::size_t> governing;    // the computed case with the largest Q, drawdowns aside
    std::optional<double> highestTailwater;  // of a named project's computed cases, when it has several
};

class ProjectGroups {
public:
    // records: as recordComputedCase and recordFailedCase made them; they must outlive this.
    explicit ProjectGroups(std::string_view records);

    // In the order their first cases come.
    const std::vector<ProjectGroup>& groups() const { return groups_; }

    // Case number (from 1), read from the records, judged within its project.
    CaseRecord record(std::size_t number) const;

    // Whether any case was checked by finite elements.
    bool anyFemCheck() const { return anyFemCheck_; }

    // A computed case's drain judged against its project's highest tailwater, where it has one.
    void judgeWithinProject(CaseRecord& record) const;

private:
    std::string_view records_;
    std::vector<std::size_t> offsets_;  // where each case's record starts
    std::vector<ProjectGroup> groups_;
    std::map<std::string_view, std::size_t> index_;  // project → its group
    bool anyFemCheck_ = false;
};

}  // namespace veltrane::sheet
