#pragma once

#include "tools/photo/vec3.h"

// Rays against the terrain, the dam and the water, all one height field.
namespace photo {

struct Hit {
    bool found = false;  // false when the ray leaves for the sky
    bool water = false;
    double distance = 0;
    Vec3 point;
};

// pixel_angle: the angle one sample spans, which sets how much terrain detail the ray sees.
// start: distance from the origin at which to begin, to step off the surface a ray leaves.
Hit trace(Vec3 origin, Vec3 direction, double pixel_angle, double start);

// Soft shadow: how much of the sun's disc the terrain leaves visible from this point, 0..1.
double sun_visibility(Vec3 point);

Vec3 terrain_normal(double x, double z, double footprint);

// How much of the sky the surrounding terrain leaves open, 0..1: valley floors and ravines get
// less light from it than ridges.
double sky_openness(Vec3 point, double footprint);

}  // namespace photo
