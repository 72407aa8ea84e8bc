#include "fem/surface_level.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltrane::fem {

double lineHeightAt(const NetLine<32>& line, double x) {
    for (int i = 1; i < line.count; ++i) {
        const NetPoint a = line.points[static_cast<std::size_t>(i - 1)];
        const NetPoint b = line.points[static_cast<std::size_t>(i)];
        if (x < a.x || x > b.x) continue;
        if (a.x == b.x) return std::max<double>(a.y, b.y);
        return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

SurfaceLevel surfaceLevelAt(const FemCheck& check, double H1, double x) {
    const NetLine<32>& fine = check.net.freeSurface;
    if (fine.count > 0 && x < fine.points[0].x) return {H1, 0.0};
    const double height = lineHeightAt(fine, x);
    // Where the coarse line ends short of x (its exit lower down), the difference is taken
    // from its exit point: the two lines part there at most by that much.
    const NetLine<32>& coarse = check.coarseSurface;
    double coarseHeight = lineHeightAt(coarse, x);
    if (std::isnan(coarseHeight) && coarse.count > 0)
        coarseHeight = coarse.points[static_cast<std::size_t>(coarse.count - 1)].y;
    const double difference = std::isnan(coarseHeight) ? 0.0 : std::abs(height - coarseHeight);
    return {height, std::max(difference, 0.5 * check.meshSize)};
}

}  // namespace veltrane::fem
