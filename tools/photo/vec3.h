#pragma once

#include <algorithm>
#include <cmath>

// Points, directions and linear RGB colours of the scene. Metres for lengths: x across the
// valley to the right, y up, z up the valley, away from the viewer.
namespace photo {

struct Vec3 {
    double x = 0, y = 0, z = 0;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator*=(double s) { return *this = *this * s; }
};

constexpr double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline double length(Vec3 v) { return std::sqrt(dot(v, v)); }

inline Vec3 normalize(Vec3 v) { return v * (1.0 / length(v)); }

constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

constexpr Vec3 mix(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }

constexpr double mix(double a, double b, double t) { return a + (b - a) * t; }

inline double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

inline double smoothstep(double edge0, double edge1, double t) {
    double u = clamp01((t - edge0) / (edge1 - edge0));
    return u * u * (3.0 - 2.0 * u);
}

}  // namespace photo
