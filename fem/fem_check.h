#pragma once
// The finite-element solution as a check of the formula's result, in the few numbers that a
// row of the batch's table or a page of the calculation sheet shows, and its flow net to draw:
// fixed in size and trivially copyable, so that it lives in each case's record beside the
// formula's values.
//
// The check is solved twice, on the default mesh and on one twice as coarse; the difference
// is its stated accuracy. The coarse mesh is solved first, started from a mesh coarser still,
// and the default mesh from it (fem/seepage_solver.h). Whatever the section, it ends in
// bounded time and memory, with either finite numbers or the reason why it was not made:
// never NaN nor infinity.

#include <string_view>
#include <type_traits>

#include "core/discharge.h"
#include "fem/flow_net.h"
#include "fem/seepage_solver.h"

namespace veltrane::fem {

// Where the water leaves the body above the tailwater.
enum class ExitFace {
    DrainFace,  // on the drain's upstream face, between the tailwater and the drain's top
    Slope,      // on the downstream slope, above the drain's top
};

struct FemCheck {
    FemError error = FemError::None;
    double q = 0;          // per metre, 10^-8 m²/s, what enters through the upstream face
    double Q = 0;          // L·q, 10^-8 m³/s, the formula's Q's unit
    double deviation = 0;  // (Q − Q_FEM) ÷ Q_FEM, in %, Q as the window shows it
    double outflow = 0;    // what leaves by the drain and the seepage face, 10^-8 m²/s
    double qError = 0;     // estimated discretisation error of q: |q − q on the mesh twice as coarse|, 10^-8 m²/s
    core::SectionPoint exitPoint{};  // the highest point where the water leaves, from the upstream toe, m
    ExitFace exitFace = ExitFace::DrainFace;
    double exitError = 0;                 // estimated error of the exit point's height, m
    double exitGradient = 0;              // the largest hydraulic gradient in the elements where the water leaves
    core::SectionPoint exitGradientAt{};  // where that gradient was found (the element's centre)
    int nodes = 0, triangles = 0;
    double meshSize = 0;        // the elements' height along the faces, m
    int iterations = 0;         // on the default mesh, from the coarse mesh's solution
    FlowNet net;                // the free surface, equipotentials and stream lines, for drawing
    NetLine<32> coarseSurface;  // the free surface on the mesh twice as coarse: the line's accuracy
};
static_assert(std::is_trivially_copyable_v<FemCheck>);

// The check of a case the formula completed: its fields after CalculateDischarge.
FemCheck checkWithFem(const core::Form1Fields& completed, const FemOptions& options = {});

// Why the check was not made, as the batch's femError column and the sheet say it; empty for
// FemError::None.
std::string_view femErrorText(FemError error);
// The face the water leaves by, as the sheet names it.
std::string_view exitFaceText(ExitFace face);

}  // namespace veltrane::fem
