#pragma once
// Reference values for the finite-element check, from the independent solution in
// reference_seepage.h on cells of H1 ÷ 120, so that a test can compare with them without the
// minutes that grid takes. Each value carries its estimated error. For q: twice its change from
// cells twice as large (the change does not shrink by the same factor at each halving, as the
// free surface is smeared over one cell), and no less than 0.2 %. For the exit: its change from
// cells twice as large, and no less than one cell (it is the highest link of the grid where water
// leaves, and it comes out up to a cell high).
//
// q is per metre of dam, in the units of k times metres; the exit is the height above the
// foundation where the free surface meets the downstream boundary (at H2 when no seepage face
// opens above the tailwater).
//
//   case                        q          ±      exit (m)   ±      face     (q at H1 ÷ 60)
//   worked example              570.62     0.2 %   5.42      0.42   drain      570.13
//   breakout row                1329.18    0.32 %  8.40      0.14   slope     1331.29
//   75 m dam, H2 = 10.7         126.37     0.2 %  11.04      0.63   drain      126.26
//   75 m dam, H2 = 11.3         125.97     0.21 % 11.30      0.63   drain      125.83
//   75 m dam, H2 = 13.4         124.81     0.2 %  37.19      2.2    slope      124.86
//   20 m homogeneous dam        200.20     0.2 %   2.61      0.17   drain      200.00
//   low drain                    76.97     0.2 %  19.50      0.33   slope       77.00
//
// The 75 m dam lies at the edge of a breakout: its line runs close under a long stretch of the
// flat downstream slope, and between H2 = 11.3 and 13.4 the exit leaves the drain for the slope
// high up. The exact tailwater where it does was not looked for; the exit there is the least
// certain value of the table.

#include "tests/fem/reference_seepage.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::testing::reference {

struct ReferenceCase {
    const char* name;
    DamInputs in;
    double q;
    double qError;  // relative
    double yExit;
    double yExitError;  // m
    ExitFace face;
};

inline constexpr int kFineCellsOverH1 = 120;  // the grid of every value below
// A grid a test can afford, and how far its q may stand from the fine grid's: between H1 ÷ 30,
// ÷ 60 and ÷ 120 the differences seen were below 0.2 %.
inline constexpr int kCoarseCellsOverH1 = 30;
inline constexpr double kCoarseDischargeError = 0.003;

constexpr DamInputs seventyFiveMetreDam(double H2) {
    return {.H1 = 75, .H2 = H2, .Hd = 80, .m1 = 3.0, .m2 = 2.75, .h = 15, .m = 1.5, .b = 10, .k = 10, .L = 600};
}

// The dam where the formula's line reaches the downstream slope: the water leaves high on it.
inline constexpr DamInputs kBreakoutRow{.H1 = 16.66,
                                        .H2 = 0.85,
                                        .Hd = 18.22,
                                        .m1 = 2.51,
                                        .m2 = 3.37,
                                        .h = 2.27,
                                        .m = 1.95,
                                        .b = 4.8,
                                        .k = 612.723,
                                        .L = 521};

inline constexpr ReferenceCase kReferenceCases[] = {
    {"worked example", {}, 570.62, 0.002, 5.42, 0.42, ExitFace::DrainFace},
    {"breakout row", kBreakoutRow, 1329.18, 0.0032, 8.40, 0.14, ExitFace::Slope},
    {"75 m dam, H2 = 10.7", seventyFiveMetreDam(10.7), 126.37, 0.002, 11.04, 0.63, ExitFace::DrainFace},
    {"75 m dam, H2 = 11.3", seventyFiveMetreDam(11.3), 125.97, 0.0021, 11.30, 0.63, ExitFace::DrainFace},
    {"75 m dam, H2 = 13.4", seventyFiveMetreDam(13.4), 124.81, 0.002, 37.19, 2.2, ExitFace::Slope},
    {"20 m homogeneous dam",
     {.H1 = 20, .H2 = 2, .Hd = 22, .m1 = 2.5, .m2 = 2, .h = 4, .m = 1.5, .b = 5, .k = 50, .L = 100},
     200.20,
     0.002,
     2.61,
     0.17,
     ExitFace::DrainFace},
    {"low drain, water leaving on the slope",
     {.H1 = 40, .H2 = 2, .Hd = 44, .m1 = 2.5, .m2 = 2.0, .h = 3, .m = 1.5, .b = 6, .k = 10, .L = 100},
     76.97,
     0.002,
     19.50,
     0.33,
     ExitFace::Slope},
};

}  // namespace veltrane::testing::reference
