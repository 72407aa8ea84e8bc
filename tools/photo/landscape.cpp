#include "tools/photo/landscape.h"

#include "tools/photo/noise.h"
#include "tools/photo/vec3.h"

#include <cmath>

namespace photo {
namespace {

constexpr std::uint32_t ridge_stream = 11;
constexpr std::uint32_t rough_stream = 23;
constexpr std::uint32_t spur_stream = 37;
constexpr std::uint32_t face_stream = 41;

// The valley winds gently upstream of the dam, so the reservoir soon vanishes behind a spur.
double river_line(double z) {
    double upstream = std::max(z - 250.0, 0.0);
    return 170.0 * std::sin(upstream / 1300.0) * smoothstep(0.0, 900.0, upstream) - 8.0;
}

// The river bed climbs slowly up the valley until it rises out of the reservoir.
double bed_height(double z) { return -3.0 + 0.019 * z; }

constexpr double upstream_slope = 1.4;

// The undisturbed valley, without the dam.
double hillside_height(double x, double z, double footprint) {
    double across = std::abs(x - river_line(z));
    // The valley opens a little where the dam stands, on a shelf of harder rock.
    double floor_half_width = 75.0 + 50.0 * (1.0 - smoothstep(200.0, 700.0, z));
    double climb = std::max(across - floor_half_width, 0.0);

    double height = bed_height(z) + 3.0 * smoothstep(12.0, 45.0, across);
    // Steep sides that flatten towards the ridges, with spurs and ravines running down them.
    // The ridges grow higher up the valley.
    double ridge_height = 260.0 + 260.0 * smoothstep(0.0, 3500.0, z);
    height += ridge_height * (1.0 - std::exp(-climb / 190.0));
    double slope_weight = smoothstep(0.0, 120.0, climb);
    double spur_x = x * 0.9, spur_z = z * 0.55;  // ravines run down the slope, across the valley
    height += slope_weight * 95.0 * fbm(spur_x, spur_z, 300.0, 5, footprint, spur_stream);
    height += slope_weight * 110.0 * (ridged_fbm(x, z, 900.0, 3, footprint, ridge_stream) - 0.45);
    height += smoothstep(0.0, 40.0, climb) * 12.0 * fbm(x, z, 70.0, 5, footprint, rough_stream);
    // Higher ranges close off the view far up the valley.
    height += 380.0 * smoothstep(2500.0, 7000.0, z);
    return height;
}

// The dam's cross-section at z: its height there and what its surface is made of.
struct Section {
    double height;
    Surface surface;
};

Section dam_section(double x, double z) {
    using namespace dam;
    if (z < 0.0) return {-1e9, Surface::RockFill};  // downstream of the toe the dam is nowhere
    if (z < crest_toe_z) {
        double bays = std::floor(z / bay);
        double along = z - bays * bay;
        if (along >= face_run) return {(bays + 1) * face_rise, Surface::Berm};
        // Rolled rock fill is never quite plane: it sags and bulges by a few decimetres.
        double bulge = 0.35 * fbm(x, z, 22.0, 3, 1.0, face_stream) * smoothstep(0.0, 3.0, face_run - along);
        bool steps = std::abs(x - stairway_x) < stairway_half_width;
        return {bays * face_rise + along * (face_rise / face_run) + bulge,
                steps ? Surface::Stairway : Surface::RockFill};
    }
    double on_crest = z - crest_toe_z;
    if (on_crest < 0.5) return {crest_height + 0.9, Surface::Parapet};
    if (on_crest < crest_width - 0.8) return {crest_height, Surface::Crest};
    if (on_crest < crest_width) return {crest_height + 1.2, Surface::Parapet};  // wave wall on the reservoir side
    return {crest_height - (on_crest - crest_width) / upstream_slope, Surface::UpstreamSlab};
}

}  // namespace

double dam_height(double x, double z) { return dam_section(x, z).height; }

double terrain_height(double x, double z, double footprint) {
    return std::max(hillside_height(x, z, footprint), dam_height(x, z));
}

double water_level(double z) { return z > dam::crest_toe_z ? dam::reservoir_level : dam::river_level; }

Surface surface_at(double x, double z, double footprint) {
    Section section = dam_section(x, z);
    return hillside_height(x, z, footprint) >= section.height ? Surface::Hillside : section.surface;
}

}  // namespace photo
