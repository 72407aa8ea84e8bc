#include "tools/photo/noise.h"
#include "tools/photo/relief.h"
#include "tools/photo/surfaces.h"

#include <cmath>

namespace photo {
namespace {

constexpr std::uint32_t crown_stream = 149;
constexpr std::uint32_t stand_stream = 157;
constexpr std::uint32_t outcrop_stream = 163;
constexpr std::uint32_t soil_stream = 173;

// The forest roof: crowns a few metres across, packed close, each a dome of its own height.
struct Canopy {
    double height = 0;       // metres above the forest floor
    std::uint32_t tree = 0;  // the tree whose crown is on top here
    bool crown = false;      // false in the gaps, where the floor shows
};

constexpr double tree_spacing = 3.4;

Canopy canopy_at(double u, double v) {
    double cu = u / tree_spacing, cv = v / tree_spacing;
    auto iu = static_cast<std::int32_t>(std::floor(cu)), iv = static_cast<std::int32_t>(std::floor(cv));
    Canopy top;
    for (std::int32_t dv = -1; dv <= 1; ++dv) {
        for (std::int32_t du = -1; du <= 1; ++du) {
            std::int32_t tu = iu + du, tv = iv + dv;
            double ou = (cu - (tu + 0.15 + 0.7 * unit_hash(tu, tv, crown_stream))) * tree_spacing;
            double ov = (cv - (tv + 0.15 + 0.7 * unit_hash(tu, tv, crown_stream + 1))) * tree_spacing;
            double radius = tree_spacing * (0.45 + 0.35 * unit_hash(tu, tv, crown_stream + 2));
            double reach2 = radius * radius - ou * ou - ov * ov;
            if (reach2 <= 0) continue;
            double trunk = tree_spacing * (0.9 + 0.9 * unit_hash(tu, tv, crown_stream + 3));
            double h = trunk + 0.8 * std::sqrt(reach2);
            if (h > top.height) top = {h, hash(tu, tv, crown_stream + 4), true};
        }
    }
    return top;
}

// Forest: darker stands of conifers and lighter broadleaf patches; crowns lit on their sunny
// side and shading their neighbours, leafy clumps within each crown, dark floor in the gaps.
Material forest(Vec3 p, Vec3 n, double footprint) {
    Projection plane = project(p, n);
    double fine = detail(tree_spacing, footprint);
    double leafy = detail(1.2, footprint);
    auto leaves = [&](double u, double v) { return fbm(u, v, 1.2, 2, footprint, crown_stream + 7); };
    auto roof = [&](double u, double v) {
        Canopy c = canopy_at(u, v);
        return c.height + (c.crown ? 0.5 * leafy * leaves(u, v) : 0.0);
    };

    double stand = fbm(p.x, p.z, 260.0, 4, footprint, stand_stream);
    double conifer = smoothstep(-0.25, 0.3, stand);
    Vec3 mean_colour = mix(Vec3{0.050, 0.085, 0.027}, Vec3{0.031, 0.056, 0.029}, conifer);
    if (fine <= 0) return {mean_colour, n, 0.7, 0.55};

    Canopy here = canopy_at(plane.u, plane.v);
    double pick = id_fraction(here.tree, 0);
    Vec3 broadleaf = mix(Vec3{0.050, 0.090, 0.026}, Vec3{0.105, 0.150, 0.045}, pick);
    Vec3 fir = mix(Vec3{0.024, 0.048, 0.026}, Vec3{0.045, 0.078, 0.036}, pick);
    Vec3 colour = mix(broadleaf, fir, conifer * (0.5 + 0.5 * id_fraction(here.tree, 1)));
    if (id_fraction(here.tree, 2) > 0.97) colour = Vec3{0.12, 0.125, 0.06};  // the odd dry or flowering tree
    colour *= 1.0 + 0.3 * leafy * leaves(plane.u, plane.v);
    if (!here.crown) colour = Vec3{0.030, 0.040, 0.020};

    Relief relief = shade_relief(plane, n, roof, 0.25, 2.5 * tree_spacing);
    double open = here.crown ? 1.0 : 0.45;
    return {mix(mean_colour, colour, fine), normalize(mix(n, relief.normal, fine)), mix(0.7, open, fine),
            mix(0.55, relief.sun_share, fine)};
}

// Rock blasted back for the abutments: blocky, fresher and paler than the weathered outcrops.
Material cut_rock(Vec3 p, Vec3 n, double footprint) {
    Projection plane = project(p, n);
    Cell block = cellular(plane.u / 2.2, plane.v / 1.4, outcrop_stream + 3);
    double fine = detail(2.2, footprint);
    double gap = smoothstep(0.0, 0.15, block.second - block.nearest);
    double tone = id_fraction(block.id, 0);
    Vec3 albedo = mix(Vec3{0.19, 0.18, 0.16}, Vec3{0.15, 0.13, 0.10} * (0.7 + 0.6 * tone) * mix(0.35, 1.0, gap), fine);
    Vec3 normal = tilt(n, plane.along_u, plane.along_v, 0.8 * fine * block.offset_x, 0.8 * fine * block.offset_z);
    return {albedo * (0.85 + 0.3 * tone), normal, mix(0.85, mix(0.5, 1.0, gap), fine),
            mix(0.8, mix(0.3, 1.0, gap), fine)};
}

Material outcrop(Vec3 p, Vec3 n, double footprint) {
    Projection plane = project(p, n);
    double strata = fbm(plane.u * 0.4, plane.v * 2.5, 6.0, 5, footprint, outcrop_stream);
    Vec3 albedo = Vec3{0.20, 0.19, 0.175} * (0.8 + 0.35 * strata);
    double crack = ridged_fbm(plane.u, plane.v, 4.0, 3, footprint, outcrop_stream + 1);
    albedo *= 1.0 - 0.4 * smoothstep(0.7, 0.95, crack);
    return {albedo, tilt(n, plane.along_u, plane.along_v, 0.5 * strata, 0.3 * crack), 0.9};
}

// The bare band that the reservoir's rise and fall leave along its shore: wet-dark soil low
// down, paler and stonier above.
Material shore(Vec3 p, Vec3 n, double footprint, double above_water) {
    double soil = fbm(p.x, p.z, 3.0, 5, footprint, soil_stream);
    Vec3 dry{0.33, 0.28, 0.21};
    Vec3 wet{0.16, 0.13, 0.10};
    Vec3 albedo = mix(wet, dry, smoothstep(0.0, 2.5, above_water)) * (0.85 + 0.3 * soil);
    return {albedo, n, 0.95};
}

}  // namespace

Material hillside_material(Vec3 p, Vec3 n, double footprint) {
    double variation = fbm(p.x, p.z, 45.0, 4, footprint, outcrop_stream + 7);
    double above_water = p.y - water_level(p.z);
    double shore_top = (p.z > dam::crest_toe_z ? 6.0 : 2.5) + 2.0 * variation;
    if (above_water < shore_top) {
        Material bare = shore(p, n, footprint, above_water);
        if (above_water > shore_top - 1.5) {
            double trees = smoothstep(shore_top - 1.5, shore_top, above_water);
            bare.albedo = mix(bare.albedo, forest(p, n, footprint).albedo, trees);
        }
        return bare;
    }
    double rockiness = smoothstep(0.50, 0.36, n.y + 0.12 * variation);
    // The slopes cleared and blasted for the dam's abutments: scrub and bare rock.
    double above_dam = p.y - dam_height(p.x, std::min(p.z, dam::crest_toe_z - 0.1));
    bool beside_dam = p.z > -15 && p.z < dam::crest_toe_z + 20;
    double cleared = beside_dam ? smoothstep(10.0, 8.5, above_dam + 4.0 * variation) : 0.0;
    Material ground = forest(p, n, footprint);
    if (cleared > 0) {
        Material cut = cut_rock(p, n, footprint);
        cut.albedo = mix(cut.albedo, Vec3{0.09, 0.10, 0.045}, 0.5 * smoothstep(0.0, 0.5, variation));
        ground = blend(ground, cut, cleared);
    }
    if (rockiness > 0) ground = blend(ground, outcrop(p, n, footprint), rockiness);
    return ground;
}

}  // namespace photo
