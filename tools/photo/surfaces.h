#pragma once

#include "tools/photo/landscape.h"
#include "tools/photo/vec3.h"

#include <cstdint>

// How each kind of ground looks up close: its colour and the small relief (stones, tree
// crowns, gravel) that the terrain's shape is too coarse to carry.
namespace photo {

struct Material {
    Vec3 albedo;           // linear RGB
    Vec3 normal;           // shading normal, relief included
    double occlusion = 1;  // how much of the sky the relief leaves open, 0..1
    double sun_share = 1;  // how much of the sunlight the relief lets through, 0..1
};

// point: where the view ray meets the ground; normal: the terrain's own normal there;
// footprint: metres of ground one pixel covers, which decides how much relief still shows.
Material material_at(Surface surface, Vec3 point, Vec3 normal, double footprint);

// The materials one by one, with the same arguments.
Material hillside_material(Vec3 point, Vec3 normal, double footprint);
Material rock_fill_material(Vec3 point, Vec3 normal, double footprint);
Material berm_material(Vec3 point, Vec3 normal, double footprint);
Material stairway_material(Vec3 point, Vec3 normal, double footprint);
Material asphalt_material(Vec3 point, Vec3 normal, double footprint);
// brightness: 1 for plain concrete, more for fresh walls, less for weathered slabs.
Material concrete_material(Vec3 point, Vec3 normal, double footprint, double brightness);

// Shared by both: one of the four bytes of a hash as a fraction, and a mix of two materials.
double id_fraction(std::uint32_t id, int which);
Material blend(const Material& a, const Material& b, double t);

}  // namespace photo
