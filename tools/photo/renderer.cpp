#include "tools/photo/renderer.h"

#include "tools/photo/atmosphere.h"
#include "tools/photo/daylight.h"
#include "tools/photo/landscape.h"
#include "tools/photo/noise.h"
#include "tools/photo/surfaces.h"
#include "tools/photo/tracing.h"

#include <cmath>
#include <thread>

namespace photo {
namespace {

constexpr std::uint32_t ripple_stream = 211;
constexpr std::uint32_t grain_stream = 227;

// High above the river downstream of the dam, level with the lower ridges, looking up the
// valley and down at the face: a 50 degree lens puts the crest across the middle of the frame
// and leaves a strip of sky above the ridges.
struct Camera {
    Vec3 position{-20.0, 178.0, -250.0};
    Vec3 forward, right, up;
    double half_height;  // tangent of half the vertical field of view

    Camera() {
        Vec3 target{-8.0, 100.0, 200.0};
        forward = normalize(target - position);
        right = normalize(cross({0, 1, 0}, forward));
        up = cross(forward, right);
        half_height = std::tan(0.5 * 50.0 * 3.14159265358979 / 180.0);
    }

    // sx, sy in [-1, 1] across and up the frame.
    Vec3 ray(double sx, double sy, double aspect) const {
        return normalize(forward + right * (sx * half_height * aspect) + up * (sy * half_height));
    }
};

Vec3 lit_surface(Vec3 point, double footprint) {
    Vec3 macro = terrain_normal(point.x, point.z, footprint);
    Material m = material_at(surface_at(point.x, point.z, footprint), point, macro, footprint);
    double direct = std::max(dot(m.normal, toward_sun), 0.0);
    double shadow = direct > 0 ? sun_visibility(point + macro * 0.6) : 0.0;
    double open = sky_openness(point, footprint) * m.occlusion;
    // Skylight comes from everywhere at once, so it follows the slope more than the small relief.
    double facing_sky = mix(macro.y, m.normal.y, 0.4);
    Vec3 ambient = sky_light * ((0.55 + 0.45 * facing_sky) * open);
    Vec3 bounce = Vec3{0.10, 0.10, 0.07} * ((0.5 - 0.5 * m.normal.y) * open);
    return m.albedo * (sun_light * (direct * shadow * m.sun_share) + ambient + bounce);
}

// The reservoir: wind ripples, the mountains mirrored in it, and where one looks steeply down,
// the dark green of deep water.
Vec3 water_surface(Vec3 point, Vec3 direction, double distance, double pixel_angle) {
    double footprint = distance * pixel_angle;
    auto ripple = [&](double x, double z) {
        // Longer across the valley than along it: the wind blows down the valley.
        return fbm(x * 0.6, z * 1.6, 3.0, 4, footprint, ripple_stream) +
               0.5 * fbm(x, z, 25.0, 3, footprint, ripple_stream + 9);
    };
    const double e = 0.3, strength = 0.05;
    double r0 = ripple(point.x, point.z);
    double dx = ripple(point.x + e, point.z) - r0, dz = ripple(point.x, point.z + e) - r0;
    Vec3 normal = normalize({-dx * strength / e, 1.0, -dz * strength / e});

    Vec3 reflected = direction - normal * (2.0 * dot(direction, normal));
    reflected.y = std::max(reflected.y, 0.02);
    reflected = normalize(reflected);
    Vec3 mirrored;
    Hit hit = trace(point, reflected, pixel_angle, 1.0);
    if (hit.found && !hit.water) {
        Vec3 surface = lit_surface(hit.point, (distance + hit.distance) * pixel_angle);
        mirrored = through_air(surface, point, reflected, hit.distance);
    } else {
        mirrored = sky_colour(reflected);
    }
    double facing = clamp01(-dot(direction, normal));
    double fresnel = 0.02 + 0.98 * std::pow(1.0 - facing, 5.0);
    Vec3 body = Vec3{0.022, 0.066, 0.066} + Vec3{0.008, 0.024, 0.020} * sun_visibility(point);
    return mix(body, mirrored, std::max(fresnel, 0.06));
}

Vec3 radiance(const Camera& camera, Vec3 direction, double pixel_angle) {
    Hit hit = trace(camera.position, direction, pixel_angle, 5.0);
    if (!hit.found) return sky_colour(direction);
    Vec3 colour = hit.water ? water_surface(hit.point, direction, hit.distance, pixel_angle)
                            : lit_surface(hit.point, hit.distance * pixel_angle);
    return through_air(colour, camera.position, direction, hit.distance);
}

// Filmic shoulder and toe, then the sRGB transfer curve.
double film_curve(double x) {
    double mapped = clamp01((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14));
    return mapped <= 0.0031308 ? 12.92 * mapped : 1.055 * std::pow(mapped, 1.0 / 2.4) - 0.055;
}

}  // namespace

Image render_dam_photograph(int width, int height, int samples_per_side) {
    const Camera camera;
    const double aspect = static_cast<double>(width) / height;
    const double pixel_angle = 2.0 * camera.half_height / (height * samples_per_side);
    const double exposure = 0.7;

    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3))};
    auto develop = [&](int x, int y) {
        Vec3 sum;
        for (int sy = 0; sy < samples_per_side; ++sy) {
            for (int sx = 0; sx < samples_per_side; ++sx) {
                double fx = (x + (sx + 0.5) / samples_per_side) / width * 2.0 - 1.0;
                double fy = 1.0 - (y + (sy + 0.5) / samples_per_side) / height * 2.0;
                sum += radiance(camera, camera.ray(fx, fy, aspect), pixel_angle);
            }
        }
        Vec3 colour = sum * (exposure / (samples_per_side * samples_per_side));
        // The lens darkens the corners a little; the sensor adds a faint grain.
        double cx = (x + 0.5) / width - 0.5, cy = (y + 0.5) / height - 0.5;
        colour *= 1.0 - 0.35 * (cx * cx + cy * cy);
        double grain = (unit_hash(x, y, grain_stream) - 0.5) * 0.012;
        std::size_t at = static_cast<std::size_t>((y * width + x) * 3);
        const double channels[] = {colour.x, colour.y, colour.z};
        for (std::size_t c = 0; c < 3; ++c) {
            double value = clamp01(film_curve(channels[c]) + grain);
            image.rgb[at + c] = static_cast<std::uint8_t>(std::lround(value * 255.0));
        }
    };

    // Every pixel depends on nothing but its position, so the rows can be shared out freely.
    const int workers = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (int first = 0; first < workers; ++first) {
        threads.emplace_back([&, first] {
            for (int y = first; y < height; y += workers)
                for (int x = 0; x < width; ++x) develop(x, y);
        });
    }
    for (std::thread& thread : threads) thread.join();
    return image;
}

}  // namespace photo
