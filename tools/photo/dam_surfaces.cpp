#include "tools/photo/noise.h"
#include "tools/photo/relief.h"
#include "tools/photo/surfaces.h"

#include <cmath>

namespace photo {
namespace {

constexpr std::uint32_t stone_stream = 101;
constexpr std::uint32_t boulder_stream = 107;
constexpr std::uint32_t stain_stream = 113;
constexpr std::uint32_t weed_stream = 127;
constexpr std::uint32_t gravel_stream = 131;

double gravel_grit(Vec3 p, double footprint) { return fbm(p.x, p.z, 1.5, 4, footprint, gravel_stream); }

// Blasted rock dumped and rolled in layers: angular stones of a metre or so standing proud of
// one another by different amounts, with the odd boulder among them.
struct Stones {
    double height = 0;        // metres above the face's mean plane
    std::uint32_t stone = 0;  // the stone on top here
    double crack = 1;         // 0 in the voids between stones
};

constexpr double stone_size = 1.3;
constexpr double boulder_size = 3.4;

Stones stones_at(double u, double v) {
    double warp = 0.3 * value_noise(u / 2.5, v / 2.5, stone_stream + 5);
    Cell stone = cellular(u / stone_size + warp, v / stone_size - warp, stone_stream);
    double edge = stone.second - stone.nearest;
    Stones top{stone_size * (0.22 * id_fraction(stone.id, 3) + 0.55 * std::sqrt(std::min(edge, 0.4))), stone.id,
               smoothstep(0.0, 0.12, edge)};
    Cell boulder = cellular(u / boulder_size, v / boulder_size, boulder_stream);
    if (boulder.nearest < 0.34 && id_fraction(boulder.id, 2) > 0.6) {
        double rise = boulder_size * (0.25 + 0.7 * std::sqrt(0.34 * 0.34 - boulder.nearest * boulder.nearest));
        if (rise > top.height) top = {rise, boulder.id, 1.0};
    }
    return top;
}

}  // namespace

// The face: stones as above, streaks that rain has washed down the slope, patches from
// different parts of the quarry and a few weeds rooted in the voids.
Material rock_fill_material(Vec3 p, Vec3 n, double footprint) {
    // Distances along the face, and the direction straight up it, for slopes of 1 : 1.6.
    double along_slope = p.z * 1.18;
    Projection plane{p.x, along_slope, {1, 0, 0}, normalize(Vec3{0, dam::face_rise, dam::face_run})};
    double fine = detail(stone_size, footprint);
    Vec3 mean_colour{0.145, 0.137, 0.122};

    Stones here = stones_at(plane.u, plane.v);
    double shade = id_fraction(here.stone, 0);
    Vec3 grey = mix(Vec3{0.085, 0.085, 0.080}, Vec3{0.30, 0.29, 0.27}, shade * shade);
    Vec3 brown = Vec3{0.21, 0.17, 0.12} * (0.6 + 0.6 * shade);
    Vec3 stone_colour = mix(grey, brown, 0.5 * id_fraction(here.stone, 1)) * mix(0.3, 1.0, here.crack);
    Vec3 albedo = mix(mean_colour, stone_colour, fine);
    Relief relief{n, 0.6};
    if (fine > 0) {
        Relief stones = shade_relief(
            plane, n, [](double u, double v) { return stones_at(u, v).height; }, 0.06, 1.2 * stone_size);
        relief = {normalize(mix(n, stones.normal, fine)), mix(0.6, stones.sun_share, fine)};
    }

    double streak = fbm(p.x, along_slope / 10.0, 5.0, 4, footprint, stain_stream);
    double patch = fbm(p.x, along_slope, 45.0, 4, footprint, stain_stream + 2);
    Cell load = cellular(p.x / 9.0, along_slope / 6.0, stone_stream + 9);
    // Each bay between two berms was built from its own lifts of rock.
    double bay_tone = unit_hash(static_cast<std::int32_t>(std::floor(p.z / dam::bay)), 0, stone_stream + 11);
    albedo *= (0.93 + 0.12 * streak) * (0.9 + 0.22 * patch) * (0.9 + 0.2 * id_fraction(load.id, 0)) *
              (0.94 + 0.12 * bay_tone);
    double weeds = smoothstep(0.45, 0.75, fbm(p.x, along_slope, 14.0, 5, footprint, weed_stream));
    albedo = mix(albedo, Vec3{0.09, 0.095, 0.045} * (0.7 + 0.6 * shade), weeds * 0.6);
    return {albedo, relief.normal, mix(0.8, mix(0.45, 1.0, here.crack), fine), relief.sun_share};
}

// A level access road along the face: packed gravel, a lighter kerb on the open edge and a
// dark drainage ditch against the slope above.
Material berm_material(Vec3 p, Vec3 n, double footprint) {
    // 0 at the open edge, the berm's width at the foot of the slope above
    double across = p.z - std::floor(p.z / dam::bay) * dam::bay - dam::face_run;
    Vec3 albedo = Vec3{0.25, 0.235, 0.21} * (0.9 + 0.2 * gravel_grit(p, footprint));
    double tracks = std::abs(std::abs(across - 2.6) - 0.9) < 0.25 ? 0.85 : 1.0;
    albedo *= mix(1.0, tracks, detail(0.5, footprint));
    if (across < 0.35) albedo = Vec3{0.30, 0.29, 0.27} * (0.85 + 0.3 * gravel_grit(p, footprint));
    if (across > dam::berm_width - 0.7) albedo = Vec3{0.07, 0.07, 0.065};
    return {albedo, n, 1.0};
}

Material concrete_material(Vec3 p, Vec3 n, double footprint, double brightness) {
    double stain = fbm(p.x, p.y + p.z, 6.0, 5, footprint, stain_stream + 1);
    return {Vec3{0.50, 0.49, 0.46} * (brightness * (0.88 + 0.14 * stain)), n, 1.0};
}

// Steps of 0.3 m: each tread lit from above, each riser in its shade, a low wall either side.
Material stairway_material(Vec3 p, Vec3 n, double footprint) {
    const double riser = 0.3;
    double in_step = p.y / riser - std::floor(p.y / riser);
    double steps = mix(0.8, in_step < 0.5 ? 1.0 : 0.6, detail(riser, footprint));
    bool wall = std::abs(p.x - dam::stairway_x) > dam::stairway_half_width - 0.25;
    return concrete_material(p, n, footprint, wall ? 0.6 : 0.5 * steps);
}

Material asphalt_material(Vec3 point, Vec3 normal, double footprint) {
    double wear = fbm(point.x, point.z, 2.0, 3, footprint, gravel_stream + 3);
    return {Vec3{0.085, 0.085, 0.082} * (0.9 + 0.2 * wear), normal, 1.0};
}

}  // namespace photo
