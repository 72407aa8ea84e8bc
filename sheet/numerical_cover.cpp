#include "sheet/numerical_cover.h"

#include <algorithm>
#include <vector>

#include "core/dam_section.h"

namespace veltrane::sheet {

std::optional<double> numericalCoverUnderSlope(const core::Form1Fields& f, const fem::FemCheck& fem) {
    if (fem.error != fem::FemError::None) return std::nullopt;
    const core::DamSection section = core::damSection(f);
    const core::SectionPoint top = section.crestDownstream, foot = section.drainTop;
    if (!(foot.x > top.x)) return std::nullopt;
    const auto slopeHeight = [&](double x) { return top.y + (foot.y - top.y) * ((x - top.x) / (foot.x - top.x)); };

    std::vector<core::SectionPoint> surface;
    for (int i = 0; i < fem.net.freeSurface.count; ++i) {
        const fem::NetPoint& p = fem.net.freeSurface.points[static_cast<std::size_t>(i)];
        surface.push_back({p.x, p.y});
    }
    surface.push_back(fem.exitPoint);

    // Between the surface's points the distance to the straight slope changes linearly: its
    // smallest value lies at a point, or where the surface passes under an end of the slope.
    std::optional<double> cover;
    const auto consider = [&](core::SectionPoint p) {
        if (p.x < top.x || p.x > foot.x) return;
        const double distance = slopeHeight(p.x) - p.y;
        cover = cover ? std::min(*cover, distance) : distance;
    };
    for (std::size_t i = 0; i < surface.size(); ++i) {
        consider(surface[i]);
        if (i == 0) continue;
        const core::SectionPoint a = surface[i - 1], b = surface[i];
        for (double x : {top.x, foot.x})
            if ((a.x < x && x < b.x) || (b.x < x && x < a.x))
                consider({x, a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x))});
    }
    if (cover && fem.exitFace == fem::ExitFace::Slope) cover = std::min(*cover, 0.0);
    return cover;
}

}  // namespace veltrane::sheet
