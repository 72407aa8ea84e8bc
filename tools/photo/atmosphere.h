#pragma once

#include "tools/photo/vec3.h"

namespace photo {

// The sky seen in this direction: pale towards the horizon, a thin veil of high cloud.
Vec3 sky_colour(Vec3 direction);

// A surface's colour as it arrives after distance metres of air: distant ridges fade into the
// colour of the sky near the horizon, less so up high where the air is thinner.
Vec3 through_air(Vec3 colour, Vec3 origin, Vec3 direction, double distance);

}  // namespace photo
