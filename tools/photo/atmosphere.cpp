#include "tools/photo/atmosphere.h"

#include "tools/photo/daylight.h"
#include "tools/photo/noise.h"

#include <cmath>

namespace photo {
namespace {

constexpr std::uint32_t cloud_stream = 223;
const Vec3 haze_colour{0.60, 0.68, 0.78};

}  // namespace

Vec3 sky_colour(Vec3 direction) {
    double elevation = std::max(direction.y, 0.0);
    Vec3 horizon{0.82, 0.86, 0.90};
    Vec3 zenith{0.50, 0.64, 0.86};
    Vec3 colour = mix(horizon, zenith, std::pow(elevation, 0.6));
    if (direction.y > 0.01) {
        // Cloud drawn on a flat ceiling, stretched by the wind along the valley.
        double u = direction.x / direction.y, v = direction.z / direction.y;
        double cloud = fbm(u * 900.0, v * 350.0, 260.0, 6, 1.0, cloud_stream);
        double cover = 0.55 * smoothstep(0.0, 0.6, cloud) * smoothstep(0.01, 0.12, direction.y);
        colour = mix(colour, Vec3{0.93, 0.94, 0.95}, cover);
    }
    double toward = std::max(dot(direction, toward_sun), 0.0);
    return colour + Vec3{0.10, 0.08, 0.05} * std::pow(toward, 8.0);
}

Vec3 through_air(Vec3 colour, Vec3 origin, Vec3 direction, double distance) {
    double mean_height = origin.y + 0.5 * direction.y * distance;
    double density = 0.00018 * std::exp(-std::max(mean_height, 0.0) / 1400.0);
    double veil = 1.0 - std::exp(-distance * density);
    return mix(colour, haze_colour, veil);
}

}  // namespace photo
