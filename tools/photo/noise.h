#pragma once

#include <cstdint>

// Deterministic lattice noise: the same numbers on every machine and library version, so the
// photograph comes out byte for byte the same wherever it is generated.
namespace photo {

// A well-mixed 32-bit hash of a lattice point and a stream number.
std::uint32_t hash(std::int32_t ix, std::int32_t iz, std::uint32_t stream);

// The hash as a number in [0, 1).
double unit_hash(std::int32_t ix, std::int32_t iz, std::uint32_t stream);

// Smooth value noise in [-1, 1] with unit lattice spacing.
double value_noise(double x, double z, std::uint32_t stream);

// Fractal sum of value noise, starting at the given wavelength and halving it each octave.
// Octaves finer than the ground one pixel covers (footprint, same unit as x and z) fade
// out instead of shimmering. The result stays within about [-1, 1].
double fbm(double x, double z, double wavelength, int octaves, double footprint, std::uint32_t stream);

// Ridged variant: sharp crests where plain noise crosses zero, in [0, 1].
double ridged_fbm(double x, double z, double wavelength, int octaves, double footprint, std::uint32_t stream);

// Nearest and second-nearest jittered feature points around (x, z), unit cells: the pattern of
// stones in rock fill and of tree crowns in a forest.
struct Cell {
    double nearest = 0;   // distance to the nearest feature point
    double second = 0;    // distance to the second nearest
    double offset_x = 0;  // from the nearest feature point to (x, z)
    double offset_z = 0;
    std::uint32_t id = 0;  // identity of the nearest point's cell
};

Cell cellular(double x, double z, std::uint32_t stream);

}  // namespace photo
