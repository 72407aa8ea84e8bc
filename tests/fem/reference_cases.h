#pragma once
// Reference values for the finite-element check, from the independent solution in
// reference_seepage.h on a fine grid, so that a test can compare with them without the minutes
// that grid takes. Each value carries its estimated error: the change from the grid twice as
// coarse (for the exit at least the fine grid's cell, as the free surface is smeared over one
// cell and the exit comes out up to a cell high).
//
// q is per metre of dam, in the units of k times metres; the exit is the height above the
// foundation where the free surface meets the downstream boundary.

#include "tests/fem/reference_seepage.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::testing::reference {

struct ReferenceCase {
    const char* name;
    DamInputs in;
    int cellsOverH1;  // the grid: H1 ÷ this is the cell's side
    double q;
    double qError;  // relative
    double yExit;
    double yExitError;  // m
    ExitFace face;
};

inline constexpr int kFineCellsOverH1 = 120;
// A grid a test can afford, and how far its q may stand from the fine grid's: the differences seen
// were below 0.1 %.
inline constexpr int kCoarseCellsOverH1 = 30;
inline constexpr double kCoarseDischargeError = 0.003;

inline constexpr DamInputs kSeventyFiveMetreDam{
    .H1 = 75, .H2 = 0, .Hd = 80, .m1 = 3.0, .m2 = 2.75, .h = 15, .m = 1.5, .b = 10, .k = 10, .L = 600};

inline constexpr ReferenceCase kReferenceCases[] = {
    {"worked example", {}, kFineCellsOverH1, 570.63, 0.0009, 5.42, 0.42, ExitFace::DrainFace},
    {"breakout on the slope",
     {.H1 = 16.66,
      .H2 = 0.85,
      .Hd = 18.22,
      .m1 = 2.51,
      .m2 = 3.37,
      .h = 2.27,
      .m = 1.95,
      .b = 4.8,
      .k = 612.723,
      .L = 521},
     kFineCellsOverH1,
     1329.17,
     0.0016,
     8.40,
     0.14,
     ExitFace::Slope},
};

}  // namespace veltrane::testing::reference
