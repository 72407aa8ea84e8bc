#pragma once
// The finite-element solution as a check of the formula's result, in the few numbers that a
// row of the batch's table or a page of the calculation sheet shows, and its flow net to draw:
// fixed in size and trivially copyable, so that it lives in each case's record beside the
// formula's values.

#include <string_view>
#include <type_traits>

#include "core/discharge.h"
#include "core/seepage_fem.h"
#include "core/seepage_flow_net.h"

namespace veltrane::core {

struct FemCheck {
    FemError error = FemError::None;
    double q = 0;          // per metre, 10^-8 m²/s
    double Q = 0;          // L·q, 10^-8 m³/s, the formula's Q's unit
    double deviation = 0;  // (Q − Q_FEM) ÷ Q_FEM, in %, Q as the window shows it
    double outflow = 0;    // what leaves by the drain and the seepage face, 10^-8 m²/s
    SectionPoint exitPoint{};
    int rows = 0, columns = 0;  // of the mesh's nodes
    int triangles = 0;
    int iterations = 0;
    double lastChange = 0;  // how far the free surface moved in the last iteration, m
    FlowNet net;            // the free surface, equipotentials and stream lines, for drawing
};
static_assert(std::is_trivially_copyable_v<FemCheck>);

// The check of a case the formula completed: its fields after CalculateDischarge.
FemCheck checkWithFem(const Form1Fields& completed, const FemOptions& options = {});
FemCheck summarize(const FemSeepage& solution, runtime::Currency formulaQ);

// Why the check was not made, as the batch's error column and the sheet say it; empty for
// FemError::None.
std::string_view femErrorText(FemError error);

}  // namespace veltrane::core
