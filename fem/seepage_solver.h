#pragma once
// A finite-element solution of steady unconfined seepage through the dam's section, as a
// check of the formula. Homogeneous isotropic k on an impervious foundation.
//
// The water's region is not known beforehand: the free surface (head = elevation, no flow
// across it) and the seepage face (where the water leaves the body above the tailwater) are
// part of the answer. The body below the reservoir's level is meshed once (fem/dam_mesh.h),
// and the free surface is found on that fixed mesh:
//   - Saturated / residual permeability: each triangle conducts k times its saturation, and a
//     residual 10^-5·k where it is dry, so that the dry body above the free surface carries
//     (next to) no water. The saturation is the triangle's mean of a ramp of the pressure
//     (head − elevation) from dry at −band/2 to saturated at +band/2, exact for the linear
//     pressure: as much water passes as under the sharp surface, while a surface passing over
//     a corner of a triangle changes its permeability smoothly. The band starts at H1/2, where
//     the iteration settles from anywhere, and narrows by halves to half a row's height, each
//     width starting from the surface of the wider one; where a narrower band does not settle,
//     the surface is taken on the last band that did (the band is part of the result).
//   - Boundary: the upstream face at head H1 below the reservoir; the downstream boundary
//     below the tailwater at H2 (the drain is perfectly permeable, its water loses no head);
//     the rest of the downstream boundary (the drain's face above the tailwater and the
//     downstream slope) a potential seepage face: a node there is held at head = elevation
//     while water leaves through it, and released where it would take water in; a released
//     node is held again where its head rises above its elevation. The foundation and the
//     reservoir's level carry no flow.
//   - Picard's iteration: the heads solved, the seepage face reviewed, the triangles'
//     saturation taken towards the pressure found (part of the way in a triangle where it
//     swings to and fro), again, until at the narrowest band no head moves by more than
//     10^-4·H1 and the seepage face holds still; it ends with a reason where it does not
//     settle in the iterations allowed.
//   - Started from a solution on a coarser mesh of the same section (its heads interpolated,
//     its seepage face and its last band taken over), the iteration settles that band and the
//     narrower ones in a few iterations; where it does not, it starts again from scratch.
// The linear systems are solved by an LDLᵀ factorization in the band of the mesh's node
// numbering (fem/band_matrix.h).
//
// Units as the formula's: lengths in m, k in 10^-8 m/s, q in 10^-8 m²/s. Lengths are solved in
// units of H1 and k is applied at the end: the same shape gives the same solution at any
// scale, and no step underflows or overflows. The arithmetic is IEEE double, each step rounded,
// and lengths come from sqrt, not hypot: the Linux, 32-bit Windows and WebAssembly builds give
// the same bits.

#include <vector>

#include "core/discharge.h"
#include "fem/dam_mesh.h"

namespace veltrane::fem {

using core::Form1Fields;

enum class FemError {
    None,
    NoWater,             // H1 ≤ H2 or H1 ≤ 0: nothing flows downstream
    SectionNotDrawable,  // a number that is not finite, a negative size or slope, faces that cross
    ReservoirOverCrest,  // H1 ≥ Hd: the reservoir overtops the dam
    NoDamLength,         // L = 0: no discharge of the dam to set against the formula's
    HeadTooSmall,        // H1 − H2 a vanishing part of H1: the flow is lost in the rounding
    SectionTooLong,      // the section far longer than the water is deep: the flow is level, Dupuit's exactly
    NoConvergence,       // the free surface did not settle in the iterations allowed
    OutOfRange,          // a result beyond the range of a double, or no flow at all in it
};

// The residual permeability of the dry body, as a part of k.
inline constexpr double kResidualPermeability = 1e-5;
// The longest section, in depths of the reservoir, that the check takes.
inline constexpr double kLongestSection = 1e5;

struct FemOptions {
    MeshDensity mesh{};
    int maxIterations = 200;
    double tolerance = 1e-4;  // settled when no head moves by more than this × H1
};

struct FemSeepage {
    FemError error = FemError::None;
    double q = 0;                 // per metre, 10^-8 m²/s: what enters through the upstream face
    double outflow = 0;           // what leaves through the drain's face and the seepage face
    DamMesh mesh;                 // in metres
    std::vector<double> head;     // total head at each node, m
    std::vector<double> wetness;  // each triangle's saturated part, 0 .. 1
    std::vector<char> leaving;    // each node: held at head = elevation on the seepage face
    std::vector<double> release;  // each node: the water it lets out of the body, 10^-8 m²/s (held nodes)
    SectionPoint exitPoint{};     // the highest point where the water leaves
    double exitSpan = 0;          // the boundary's node spacing there, m: the exit point's resolution
    bool exitOnSlope = false;     // above the drain's top
    double exitGradient = 0;      // the largest gradient in the saturated triangles where the water leaves
    SectionPoint exitGradientAt{};
    std::vector<SectionPoint> freeSurface;  // from the upstream face to the exit point
    double band = 0;                        // the pressure band the saturation ramps over at the end, m
    int iterations = 0;
};

// Why the section is not taken, or FemError::None.
FemError acceptedSection(const Form1Fields& f);
// coarser: a solution of the same section on a coarser mesh to start from (none, or one that
// failed: from scratch).
FemSeepage solveSeepage(const Form1Fields& f, const FemOptions& options = {}, const FemSeepage* coarser = nullptr);

// The head at a point of the body below the reservoir, interpolated linearly in its triangle;
// NaN outside it.
double headAt(const FemSeepage& s, SectionPoint p);

}  // namespace veltrane::fem
