/*
 * Maps points onto the axis plane that best faces the normal, fades patterns near pixel size, and
 * bends normals.
 */
#include "tools/photo/relief.h"

namespace photo {

Projection project(Vec3 p, Vec3 n) {
    double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    if (ay >= ax && ay >= az) return {p.x, p.z, {1, 0, 0}, {0, 0, 1}};
    if (ax >= az) return {p.z, p.y, {0, 0, 1}, {0, 1, 0}};
    return {p.x, p.y, {1, 0, 0}, {0, 1, 0}};
}

// Size 1: footprint 0.35 keeps everything, 1.1 nothing.
double detail(double size, double footprint) { return 1.0 - smoothstep(0.35, 1.1, footprint / size); }

Vec3 tilt(Vec3 normal, Vec3 along_u, Vec3 along_v, double du, double dv) {
    return normalize(normal + along_u * du + along_v * dv);
}

}  // namespace photo
