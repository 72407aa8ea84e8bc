#include "tools/photo/surfaces.h"

namespace photo {

Material material_at(Surface surface, Vec3 point, Vec3 normal, double footprint) {
    switch (surface) {
    case Surface::Hillside:
        break;
    case Surface::RockFill:
        return rock_fill_material(point, normal, footprint);
    case Surface::Berm:
        return berm_material(point, normal, footprint);
    case Surface::Stairway:
        return stairway_material(point, normal, footprint);
    case Surface::Crest:
        return asphalt_material(point, normal, footprint);
    case Surface::Parapet:
        return concrete_material(point, normal, footprint, 1.15);
    case Surface::UpstreamSlab:
        return concrete_material(point, normal, footprint, 0.9);
    }
    return hillside_material(point, normal, footprint);
}

double id_fraction(std::uint32_t id, int which) { return ((id >> (which * 8)) & 0xFF) / 255.0; }

Material blend(const Material& a, const Material& b, double t) {
    return {mix(a.albedo, b.albedo, t), normalize(mix(a.normal, b.normal, t)), mix(a.occlusion, b.occlusion, t),
            mix(a.sun_share, b.sun_share, t)};
}

}  // namespace photo
