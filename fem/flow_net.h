#pragma once
// The finite-element solution sampled for drawing: the free surface, a few equipotentials and
// a few stream lines (a flow net), in a fixed size that a case's record carries (some two
// kilobytes). Points are floats: a drawing to scale needs no more.

#include <array>
#include <type_traits>

#include "fem/seepage_solver.h"

namespace veltrane::fem {

struct NetPoint {
    float x;
    float y;
};

template <int Capacity>
struct NetLine {
    std::array<NetPoint, Capacity> points{};
    int count = 0;  // points in use, from the first
};

struct FlowNet {
    // Equipotentials at H2 + (H1 − H2)·i ÷ 10, i = 1 .. 9, from the foundation up to the free
    // surface or the seepage face; stream lines at q·i ÷ 5, i = 1 .. 4, from the upstream
    // face to the drain's face. The foundation and the free surface are the net's outer
    // stream lines.
    static constexpr int kHeadDrops = 10;
    static constexpr int kFlowChannels = 5;
    NetLine<32> freeSurface;  // from the upstream face to the exit point
    std::array<NetLine<17>, kHeadDrops - 1> equipotentials;
    std::array<NetLine<32>, kFlowChannels - 1> streamLines;
};
static_assert(std::is_trivially_copyable_v<FlowNet>);

// The net of a solution made without error, k its permeability; an empty one otherwise.
FlowNet flowNetOf(const FemSeepage& solution, double k);

}  // namespace veltrane::fem
