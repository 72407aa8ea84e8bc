#include "fem/flow_net.h"

#include <cmath>
#include <vector>

namespace veltrane::fem {
namespace {

// count indices from 0 to last, evenly, both ends included; all of them when there are fewer.
std::vector<int> samples(int last, int count) {
    std::vector<int> picked;
    if (last + 1 <= count) {
        for (int i = 0; i <= last; ++i) picked.push_back(i);
        return picked;
    }
    for (int i = 0; i < count; ++i)
        picked.push_back(static_cast<int>(std::lround(static_cast<double>(last) * i / (count - 1))));
    return picked;
}

template <int Capacity>
void add(NetLine<Capacity>& line, SectionPoint p) {
    if (line.count < Capacity)
        line.points[static_cast<std::size_t>(line.count++)] = {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Where the field, linear between two nodes of a mesh line, takes the value; false when it
// does not between them.
bool crossing(const SeepageMesh& mesh, const std::vector<double>& field, int a, int b, double value, SectionPoint& at) {
    const double fa = field[static_cast<std::size_t>(a)], fb = field[static_cast<std::size_t>(b)];
    if (fa == fb || (fa - value) * (fb - value) > 0.0) return false;
    const double t = (value - fa) / (fb - fa);
    const SectionPoint& p = mesh.nodes[static_cast<std::size_t>(a)];
    const SectionPoint& q = mesh.nodes[static_cast<std::size_t>(b)];
    at = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    return true;
}

// Along a row line from upstream, or a column line from the foundation, the first place where
// the field takes the value.
bool firstCrossing(const SeepageMesh& mesh, const std::vector<double>& field, bool alongRow, int line, double value,
                   SectionPoint& at) {
    const int steps = alongRow ? mesh.columns - 1 : mesh.rows - 1;
    for (int s = 0; s < steps; ++s) {
        const int a = alongRow ? mesh.node(s, line) : mesh.node(line, s);
        const int b = alongRow ? mesh.node(s + 1, line) : mesh.node(line, s + 1);
        if (crossing(mesh, field, a, b, value, at)) return true;
    }
    return false;
}

// A stream line enters where the inflow through the upstream face below it reaches its value:
// between two columns' tops on the face. From there it crosses every column line downstream,
// of which a sample is kept.
void streamLine(const FemSeepage& s, double value, NetLine<32>& line) {
    const SeepageMesh& mesh = s.mesh;
    const int top = mesh.rows - 1;
    std::vector<bool> sampled(static_cast<std::size_t>(mesh.columns), false);
    for (int column : samples(mesh.columns - 1, 30)) sampled[static_cast<std::size_t>(column)] = true;
    bool entered = false;
    SectionPoint at{};
    for (int column = 0; column < mesh.columns; ++column) {
        const bool reached = s.stream[static_cast<std::size_t>(mesh.node(column, top))] >= value;
        if (!entered && reached && column > 0 &&
            crossing(mesh, s.stream, mesh.node(column - 1, top), mesh.node(column, top), value, at))
            add(line, at);
        entered = entered || reached;
        if (entered && (sampled[static_cast<std::size_t>(column)] || line.count == 1) &&
            firstCrossing(mesh, s.stream, false, column, value, at))
            add(line, at);
    }
}

}  // namespace

FlowNet flowNetOf(const FemSeepage& s) {
    FlowNet net;
    if (s.error != FemError::None || s.mesh.nodes.empty()) return net;
    const int surfaceLast = static_cast<int>(s.freeSurface.size()) - 1;
    for (int i : samples(surfaceLast, 32)) add(net.freeSurface, s.freeSurface[static_cast<std::size_t>(i)]);

    // Each equipotential crosses every row line once: the head falls along it from the
    // upstream face.
    // The upstream toe is held at H1, the downstream boundary's foot at H2.
    const double H1 = s.head.front();
    const double H2 = s.head[static_cast<std::size_t>(s.mesh.node(s.mesh.columns - 1, 0))];
    SectionPoint at{};
    for (int i = 1; i < FlowNet::kHeadDrops; ++i) {
        const double value = H2 + (H1 - H2) * i / FlowNet::kHeadDrops;
        for (int row : samples(s.mesh.rows - 1, 17))
            if (firstCrossing(s.mesh, s.head, true, row, value, at))
                add(net.equipotentials[static_cast<std::size_t>(i - 1)], at);
    }
    for (int i = 1; i < FlowNet::kFlowChannels; ++i)
        streamLine(s, s.q * i / FlowNet::kFlowChannels, net.streamLines[static_cast<std::size_t>(i - 1)]);
    return net;
}

}  // namespace veltrane::fem
