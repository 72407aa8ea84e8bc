#pragma once

#include "tools/photo/vec3.h"

// The light of a clear late morning, in linear RGB.
namespace photo {

// The sun stands to the upper left, a little behind the viewer: it rakes across the dam's face
// so that every stone shows its relief.
inline const Vec3 toward_sun = normalize(Vec3{-0.78, 0.52, -0.22});
inline const Vec3 sun_light{2.9, 2.72, 2.45};
inline const Vec3 sky_light{0.50, 0.60, 0.78};

}  // namespace photo
