#pragma once

// The shape of the scene: a narrow mountain valley closed by a rock-fill dam, the reservoir
// behind it and the river below. Metres: x across the valley, z up it from the dam's toe,
// heights above the river bed there.
namespace photo {

enum class Surface {
    Hillside,      // forest, rock and bare ground of the valley's sides
    RockFill,      // the sloping parts of the dam's downstream face
    Berm,          // the level access roads that cross the downstream face
    Stairway,      // concrete steps straight up the face from berm to berm
    Crest,         // the road along the top of the dam
    Parapet,       // the low walls on either side of the crest road
    UpstreamSlab,  // the concrete facing above the reservoir
};

namespace dam {
// The downstream face: slopes of 1 : 1.6, broken every 20 m of height by a 5 m wide berm.
constexpr double face_rise = 20.0;
constexpr double face_run = 32.0;
constexpr double berm_width = 5.0;
constexpr double bay = face_run + berm_width;
constexpr double crest_height = 100.0;
constexpr double crest_toe_z = 5 * face_run + 4 * berm_width;  // where the face meets the crest
constexpr double crest_width = 10.0;
constexpr double reservoir_level = 94.0;
constexpr double river_level = -1.0;
constexpr double stairway_x = 38.0;
constexpr double stairway_half_width = 1.1;

static_assert(5 * face_rise == crest_height);
}  // namespace dam

// Height of the ground and the dam, whichever is higher. Detail finer than footprint (metres)
// is left out.
double terrain_height(double x, double z, double footprint);

double dam_height(double x, double z);

// Height of the open water at this distance up the valley: the reservoir behind the dam,
// the river below it.
double water_level(double z);

// What covers the ground at a point of the terrain.
Surface surface_at(double x, double z, double footprint);

}  // namespace photo
