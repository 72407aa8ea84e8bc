#include "tools/photo/tracing.h"

#include "tools/photo/daylight.h"
#include "tools/photo/landscape.h"

#include <cmath>

namespace photo {
namespace {

constexpr double far_limit = 9000.0;
constexpr double above_all_peaks = 1400.0;

double ground_or_water(double x, double z, double footprint) {
    return std::max(terrain_height(x, z, footprint), water_level(z));
}

}  // namespace

// Walks the ray over the height field in steps that the gap below it allows, then closes in on
// the crossing by halving.
Hit trace(Vec3 origin, Vec3 direction, double pixel_angle, double start) {
    double t = start, previous = start;
    for (int step = 0; step < 600 && t < far_limit; ++step) {
        Vec3 p = origin + direction * t;
        if (p.y > above_all_peaks && direction.y > 0) break;
        double footprint = std::max(t * pixel_angle, 0.5);
        double gap = p.y - ground_or_water(p.x, p.z, footprint);
        if (gap < 0) {
            double low = previous, high = t;
            for (int i = 0; i < 12; ++i) {
                double mid = 0.5 * (low + high);
                Vec3 q = origin + direction * mid;
                if (q.y - ground_or_water(q.x, q.z, std::max(mid * pixel_angle, 0.5)) < 0)
                    high = mid;
                else
                    low = mid;
            }
            Hit hit{true, false, high, origin + direction * high};
            double level = water_level(hit.point.z);
            hit.water = level >= terrain_height(hit.point.x, hit.point.z, footprint);
            if (hit.water) {
                // The water is flat: put the hit exactly on it.
                if (direction.y < 0) {
                    hit.distance = (level - origin.y) / direction.y;
                    hit.point = origin + direction * hit.distance;
                }
                hit.point.y = level;
            }
            return hit;
        }
        previous = t;
        t += std::max(gap * 0.4, 0.05 + t * 0.0015);
    }
    return {};
}

double sun_visibility(Vec3 point) {
    double visible = 1.0, t = 1.5;
    for (int step = 0; step < 90 && t < 4000.0; ++step) {
        Vec3 p = point + toward_sun * t;
        if (p.y > above_all_peaks) break;
        double gap = p.y - terrain_height(p.x, p.z, std::max(2.0, t * 0.01));
        // A ridge that nearly grazes the line to the sun hides part of its disc.
        visible = std::min(visible, 14.0 * gap / t);
        if (visible < 0) return 0.0;
        t += std::max(gap * 0.5, 0.6 + t * 0.03);
    }
    return smoothstep(0.0, 1.0, visible);
}

Vec3 terrain_normal(double x, double z, double footprint) {
    double e = std::max(0.25, footprint);
    double hx = terrain_height(x + e, z, footprint) - terrain_height(x - e, z, footprint);
    double hz = terrain_height(x, z + e, footprint) - terrain_height(x, z - e, footprint);
    return normalize({-hx, 2.0 * e, -hz});
}

double sky_openness(Vec3 p, double footprint) {
    double closed = 0;
    int samples = 0;
    for (double radius : {12.0, 45.0}) {
        for (int k = 0; k < 4; ++k, ++samples) {
            double angle = k * 1.5707963 + 0.4;
            double h = terrain_height(p.x + radius * std::cos(angle), p.z + radius * std::sin(angle),
                                      std::max(footprint, 2.0));
            closed += clamp01((h - p.y) / radius);
        }
    }
    return 1.0 - 0.55 * closed / samples;
}

}  // namespace photo
