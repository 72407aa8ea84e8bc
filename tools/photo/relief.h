#pragma once

#include "tools/photo/daylight.h"
#include "tools/photo/vec3.h"

#include <algorithm>
#include <cmath>

// Small relief (stones, tree crowns) laid over the terrain's surface as a height field of its
// own, shaded with the normal and the self-shadow it implies.
namespace photo {

// A point of the terrain mapped onto the coordinate plane that best faces the surface, so
// that patterns on steep slopes are not smeared, with the two directions spanning it.
struct Projection {
    double u, v;
    Vec3 along_u, along_v;
};

Projection project(Vec3 point, Vec3 normal);

// How much of a pattern of the given size survives in one pixel: 1 when it spans several
// pixels, 0 once a pixel covers a whole element.
double detail(double size, double footprint);

Vec3 tilt(Vec3 normal, Vec3 along_u, Vec3 along_v, double du, double dv);

struct Relief {
    Vec3 normal;
    double sun_share = 1;  // 0 where a neighbouring bump hides the sun
};

// height(u, v): metres above the surface. step: distance for the slope estimate; reach: how
// far towards the sun a neighbour can cast its shadow.
template <typename Height>
Relief shade_relief(const Projection& plane, Vec3 normal, Height height, double step, double reach) {
    double here = height(plane.u, plane.v);
    double slope_u = (height(plane.u + step, plane.v) - here) / step;
    double slope_v = (height(plane.u, plane.v + step) - here) / step;
    Relief relief{normalize(normal - plane.along_u * slope_u - plane.along_v * slope_v), 1.0};

    double sun_u = dot(toward_sun, plane.along_u), sun_v = dot(toward_sun, plane.along_v);
    double sun_up = dot(toward_sun, normal);
    double across = std::sqrt(sun_u * sun_u + sun_v * sun_v);
    if (sun_up <= 0 || across < 1e-6) return relief;
    double climb = sun_up / across;
    double hidden = 0;
    for (double fraction : {0.2, 0.45, 0.7, 1.0}) {
        double t = fraction * reach;
        double neighbour = height(plane.u + sun_u / across * t, plane.v + sun_v / across * t);
        hidden = std::max(hidden, (neighbour - here - t * climb) / (0.15 * reach));
    }
    relief.sun_share = 1.0 - std::clamp(hidden, 0.0, 1.0);
    return relief;
}

}  // namespace photo
