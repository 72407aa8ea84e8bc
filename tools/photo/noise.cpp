/*
 * Turns integer lattice points and a stream number into hashed values, then builds smooth value
 * noise, fractal sums and cellular feature points from them. All randomness passes through hash,
 * so changing mix32 or a stream constant changes every pattern built on it.
 */
#include "tools/photo/noise.h"

#include "tools/photo/vec3.h"

#include <cmath>

namespace photo {
namespace {

// Alternating xor-shifts and odd multiplies spread each input bit across the whole word.
std::uint32_t mix32(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// Quintic 6t^5-15t^4+10t^3 has zero slope and curvature at 0 and 1, so the noise shows no creases
// along lattice lines.
double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// Floor, not truncation: -0.5 maps to cell -1, keeping cells the same size on both sides of zero.
std::int32_t lattice(double v) { return static_cast<std::int32_t>(std::floor(v)); }

// Weight of an octave of the given wavelength seen through a pixel of the given footprint:
// one while the octave spans several pixels, zero once a pixel holds a whole wave.
double octave_visibility(double wavelength, double footprint) {
    // For example, a footprint/wavelength ratio of 0.5 or less gives 1, and 1.0 or more gives 0.
    return 1.0 - smoothstep(0.5, 1.0, footprint / wavelength);
}

template <typename Shape>
double fractal(double x, double z, double wavelength, int octaves, double footprint, std::uint32_t stream,
               Shape shape) {
    double sum = 0, amplitude = 1;
    for (int octave = 0; octave < octaves; ++octave) {
        double weight = octave_visibility(wavelength, footprint);
        // Wavelengths only shrink, so every later octave would be hidden too.
        if (weight <= 0) break;
        // A separate stream per octave keeps the octaves uncorrelated.
        auto octave_stream = stream + static_cast<std::uint32_t>(octave);
        sum += amplitude * weight * shape(value_noise(x / wavelength, z / wavelength, octave_stream));
        // A small rotation between octaves hides the lattice's grain.
        double rx = x * 0.8 - z * 0.6, rz = x * 0.6 + z * 0.8;
        x = rx;
        z = rz;
        amplitude *= 0.5;
        wavelength *= 0.5;
    }
    // Scaled by all octaves, seen or not, so that fading the fine ones keeps the coarse shape.
    double all_octaves = 2.0 - std::ldexp(1.0, 1 - octaves);
    return sum / all_octaves;
}

}  // namespace

std::uint32_t hash(std::int32_t ix, std::int32_t iz, std::uint32_t stream) {
    auto ux = static_cast<std::uint32_t>(ix), uz = static_cast<std::uint32_t>(iz);
    return mix32(ux * 0x8da6b343U ^ mix32(uz * 0xd8163841U ^ mix32(stream * 0xcb1ab31fU + 0x9e3779b9U)));
}

double unit_hash(std::int32_t ix, std::int32_t iz, std::uint32_t stream) {
    // The top 24 bits scaled by 2^-24, so the largest value is 1 - 2^-24.
    return (hash(ix, iz, stream) >> 8) * (1.0 / 16777216.0);
}

double value_noise(double x, double z, std::uint32_t stream) {
    std::int32_t ix = lattice(x), iz = lattice(z);
    double fx = fade(x - ix), fz = fade(z - iz);
    double v00 = unit_hash(ix, iz, stream), v10 = unit_hash(ix + 1, iz, stream);
    double v01 = unit_hash(ix, iz + 1, stream), v11 = unit_hash(ix + 1, iz + 1, stream);
    // Bilinear blend with faded weights, stretched from [0, 1) to [-1, 1).
    return 2.0 * mix(mix(v00, v10, fx), mix(v01, v11, fx), fz) - 1.0;
}

double fbm(double x, double z, double wavelength, int octaves, double footprint, std::uint32_t stream) {
    return fractal(x, z, wavelength, octaves, footprint, stream, [](double n) { return n; });
}

double ridged_fbm(double x, double z, double wavelength, int octaves, double footprint, std::uint32_t stream) {
    return fractal(x, z, wavelength, octaves, footprint, stream, [](double n) {
        double crest = 1.0 - std::abs(n);
        return crest * crest;
    });
}

Cell cellular(double x, double z, std::uint32_t stream) {
    std::int32_t ix = lattice(x), iz = lattice(z);
    Cell cell;
    // Large sentinels let the first candidate become nearest.
    cell.nearest = cell.second = 1e9;
    for (std::int32_t dz = -1; dz <= 1; ++dz) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            std::int32_t cx = ix + dx, cz = iz + dz;
            // Each cell's point sits 0.1 to 0.9 into its cell along each axis; the 3x3 cells
            // around (x, z) are scanned.
            double px = cx + 0.1 + 0.8 * unit_hash(cx, cz, stream);
            double pz = cz + 0.1 + 0.8 * unit_hash(cx, cz, stream + 101);
            double ox = x - px, oz = z - pz;
            double d = std::sqrt(ox * ox + oz * oz);
            // A new nearest demotes the old one to second.
            if (d < cell.nearest) {
                cell.second = cell.nearest;
                cell.nearest = d;
                cell.offset_x = ox;
                cell.offset_z = oz;
                // The id comes from a third stream, independent of the point's position.
                cell.id = hash(cx, cz, stream + 202);
            } else if (d < cell.second) {
                cell.second = d;
            }
        }
    }
    return cell;
}

}  // namespace photo
