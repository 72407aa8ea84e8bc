#include "sheet/project_groups.h"

#include <algorithm>
#include <cstdint>

#include "core/design_checks.h"

namespace veltrane::sheet {

ProjectGroups::ProjectGroups(std::string_view records) : records_(records) {
    std::vector<std::size_t> computedCount;
    std::vector<std::optional<std::int64_t>> largestQ;  // in ten-thousandths, as the window's currency
    RecordReader reader(records);
    CaseRecord record;
    for (std::size_t number = 1;; ++number) {
        const std::size_t offset = records.size() - reader.left();
        if (!reader.next(record)) break;
        offsets_.push_back(offset);
        const auto [at, added] = index_.try_emplace(record.project.text, groups_.size());
        if (added) {
            groups_.push_back({record.project, {}, std::nullopt, std::nullopt});
            computedCount.push_back(0);
            largestQ.emplace_back();
        }
        const std::size_t g = at->second;
        ProjectGroup& group = groups_[g];
        group.cases.push_back(number);
        if (!record.computed) continue;
        anyFemCheck_ = anyFemCheck_ || record.checkedWithFem;
        ++computedCount[g];
        // A drawdown is unsteady: its steady Q stands for no state of the dam, and governs nothing.
        const std::int64_t Q = record.result.fields.Q.tenThousandths;
        const bool drawdown = record.result.options.levelCase == core::LevelCase::RapidDrawdown;
        if (!drawdown && (!largestQ[g] || Q > *largestQ[g])) {
            largestQ[g] = Q;
            group.governing = number;
        }
        const double H2 = record.result.fields.H2.toDouble();
        group.highestTailwater = group.highestTailwater ? std::max(*group.highestTailwater, H2) : H2;
    }
    // One case alone, and the cases without a project, are judged on their own tailwater.
    for (std::size_t g = 0; g < groups_.size(); ++g)
        if (groups_[g].project.text.empty() || computedCount[g] < 2) groups_[g].highestTailwater.reset();
}

CaseRecord ProjectGroups::record(std::size_t number) const {
    CaseRecord record;
    RecordReader(records_.substr(offsets_[number - 1])).next(record);
    judgeWithinProject(record);
    return record;
}

void ProjectGroups::judgeWithinProject(CaseRecord& record) const {
    if (!record.computed) return;
    const auto found = index_.find(record.project.text);
    if (found == index_.end()) return;
    const std::optional<double>& highest = groups_[found->second].highestTailwater;
    if (!highest) return;
    record.review.designChecks[static_cast<std::size_t>(core::DesignCheck::DrainAboveTailwater)] =
        core::drainAboveTailwater(record.result.fields, record.result.options, highest);
}

}  // namespace veltrane::sheet
