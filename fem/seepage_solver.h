#pragma once
// A finite-element check of the formula: steady unconfined seepage through the same section,
// solved numerically. Homogeneous isotropic k on an impervious foundation.
//
// The flow region is bounded by the upstream face below the reservoir, the foundation, the
// downstream boundary up to the exit point and the free surface.
//   - Upstream face below the reservoir: total head H1.
//   - Downstream boundary below the tailwater: total head H2. The drain is taken as perfectly
//     permeable: its face is a boundary at the tailwater's head; the water in the rock-fill
//     loses no head.
//   - Downstream boundary between the tailwater and the exit point (the drain's face, and the
//     downstream slope above the drain's top when the water leaves that high): seepage face,
//     head = elevation. Above the exit point the body is dry and outside the flow region.
//   - Foundation: no flow.
//   - Free surface: no flow across it, head = elevation on it.
// Method: an adaptive mesh moved to the free surface (the trial free surface method). A mapped
// mesh of linear triangles covers the region under a trial surface (no flow across it): its
// columns stand upright on the foundation, under a sloping upstream face fanned from the
// upstream toe, so that no triangle has an angle near 180° (columns leaning like the face
// would spoil q by per cents on a mesh quick to solve). The default mesh is fine enough that
// halving its cells twice moves q by less than 0.5 %. After
// each solve the surface's nodes move vertically to the head found there, the exit point moves
// along the downstream boundary to where the surface's last stretch, extended, meets it (to just
// above the tailwater where it meets the boundary only below it, as on a drain's face that leans
// over the drain), and the mesh's nodes are laid anew over the region, until the surface stops
// moving by more than the tolerance. The linear systems are solved by a sparse LDLᵀ
// factorization (Eigen), the pattern analysed once.
//
// Units as the formula's: lengths in m, k in 10^-8 m/s, q in 10^-8 m²/s, Q in 10^-8 m³/s. The
// arithmetic is IEEE double, each step rounded, and lengths come from sqrt, not hypot: the
// Linux, 32-bit Windows and WebAssembly builds give the same bits (the digits comparison holds
// them to it). A sparse factorization and an iteration are not promised so by every compiler
// and library, though, so the tests that check the solver itself allow a tolerance.

#include <vector>

#include "core/discharge.h"
#include "fem/dam_mesh.h"

namespace veltrane::fem {

using core::Form1Fields;
using core::SectionPoint;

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

struct FemOptions {
    int rows = 32;              // cells from the foundation to the free surface
    double columnAspect = 1.5;  // cells at the foundation about this many times as wide as H1 ÷ rows
    int maxIterations = 200;
    double tolerance = 1e-6;  // converged when no node of the free surface moves by more than this × H1
};

struct FemSeepage {
    FemError error = FemError::None;
    double q = 0;                           // per metre, 10^-8 m²/s: what enters through the upstream face
    double Q = 0;                           // L·q, 10^-8 m³/s
    double outflow = 0;                     // what leaves through the drain's face and the seepage face
    double sectionFlux = 0;                 // through the middle column, from the triangles' velocities
    std::vector<SectionPoint> freeSurface;  // from the upstream face to the exit point: the mesh's top row
    SectionPoint exitPoint{};               // where the free surface meets the downstream boundary
    SeepageMesh mesh;
    std::vector<double> head;    // total head at each node, m
    std::vector<double> stream;  // stream function at each node: flow below it through its column, 10^-8 m²/s
    int iterations = 0;
    double lastChange = 0;  // how far the free surface moved in the last iteration, at most, m
};

FemSeepage solveSeepageFem(const Form1Fields& f, const FemOptions& options = {});

// The head and the stream function at a point of the flow region, interpolated linearly in its
// triangle; NaN outside it (above the free surface, outside the dam).
double headAt(const FemSeepage& s, SectionPoint p);
double streamAt(const FemSeepage& s, SectionPoint p);

}  // namespace veltrane::fem
