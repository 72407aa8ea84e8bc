#include "fem/flow_net.h"

#include <algorithm>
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

template <int Capacity>
bool scaleInto(NetLine<Capacity>& line, double scale) {
    bool finite = true;
    for (int i = 0; i < line.count; ++i) {
        NetPoint& p = line.points[static_cast<std::size_t>(i)];
        p = {static_cast<float>(p.x * scale), static_cast<float>(p.y * scale)};
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    }
    return finite;
}

bool saturated(const FemSeepage& s, int n) {
    return s.head[static_cast<std::size_t>(n)] >= s.mesh.nodes[static_cast<std::size_t>(n)].y;
}

// Where the field, linear between two nodes, takes the value; false when it does not between
// them, or does so in the dry body above the free surface.
bool crossing(const FemSeepage& s, const std::vector<double>& field, int a, int b, double value, SectionPoint& at) {
    const double fa = field[static_cast<std::size_t>(a)], fb = field[static_cast<std::size_t>(b)];
    if (fa == fb || (fa - value) * (fb - value) > 0.0) return false;
    if (!saturated(s, a) || !saturated(s, b)) return false;
    const double t = (value - fa) / (fb - fa);
    const SectionPoint& p = s.mesh.nodes[static_cast<std::size_t>(a)];
    const SectionPoint& q = s.mesh.nodes[static_cast<std::size_t>(b)];
    at = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    return true;
}

// The stream function: the flow below each node through its column line, from the
// foundation (none) or from the drain's face (what has left through it lower down), each
// segment's flow from the velocities of the triangles beside it.
std::vector<double> streamFunction(const FemSeepage& s, double k) {
    const DamMesh& mesh = s.mesh;
    std::vector<double> stream(mesh.nodes.size(), 0.0);
    std::vector<int> boundary;
    for (std::size_t n = 0; n < mesh.nodes.size(); ++n)
        if (s.release[n] != 0.0) boundary.push_back(static_cast<int>(n));
    auto releasedBelow = [&](const SectionPoint& p) {
        double below = 0.0;
        for (int n : boundary) {
            const double y = mesh.nodes[static_cast<std::size_t>(n)].y;
            const double part = y < p.y ? 1.0 : y == p.y ? 0.5 : 0.0;
            below += part * s.release[static_cast<std::size_t>(n)];
        }
        return below;
    };
    auto velocity = [&](int e) {
        const auto& t = mesh.triangles[static_cast<std::size_t>(e)];
        double gx = 0, gy = 0, twiceArea = 0;
        for (int a = 0; a < 3; ++a) {
            const SectionPoint& p1 = mesh.nodes[static_cast<std::size_t>(t[(a + 1) % 3])];
            const SectionPoint& p2 = mesh.nodes[static_cast<std::size_t>(t[(a + 2) % 3])];
            const double h = s.head[static_cast<std::size_t>(t[a])];
            gx += (p1.y - p2.y) * h;
            gy += (p2.x - p1.x) * h;
            twiceArea += mesh.nodes[static_cast<std::size_t>(t[a])].x * (p1.y - p2.y);
        }
        const double w = s.wetness[static_cast<std::size_t>(e)];
        const double conductivity = k * (kResidualPermeability + (1.0 - kResidualPermeability) * w);
        return std::array<double, 2>{-conductivity * gx / twiceArea, -conductivity * gy / twiceArea};
    };
    for (int i = 0; i < mesh.columns; ++i) {
        const int bottom = mesh.node(i, 0);
        const bool onDrain = mesh.kinds[static_cast<std::size_t>(bottom)] != NodeKind::Inside &&
                             mesh.kinds[static_cast<std::size_t>(bottom)] != NodeKind::Upstream;
        stream[static_cast<std::size_t>(bottom)] = onDrain ? releasedBelow(mesh.at(i, 0)) : 0.0;
        for (int j = 0; j + 1 < mesh.rows; ++j) {
            const int lo = mesh.node(i, j), hi = mesh.node(i, j + 1);
            if (lo == hi) continue;
            std::array<double, 2> v{0, 0};
            int sides = 0;
            for (int c : {i, i - 1}) {
                if (c < 0 || c + 1 >= mesh.columns) continue;
                for (int e : mesh.cell(c, j)) {
                    if (e < 0) continue;
                    const auto& t = mesh.triangles[static_cast<std::size_t>(e)];
                    if (std::count(t.begin(), t.end(), lo) + std::count(t.begin(), t.end(), hi) != 2) continue;
                    const auto ve = velocity(e);
                    v[0] += ve[0];
                    v[1] += ve[1];
                    ++sides;
                }
            }
            const SectionPoint& p = mesh.nodes[static_cast<std::size_t>(lo)];
            const SectionPoint& q = mesh.nodes[static_cast<std::size_t>(hi)];
            const double flux = sides == 0 ? 0.0 : (v[0] * (q.y - p.y) - v[1] * (q.x - p.x)) / sides;
            stream[static_cast<std::size_t>(hi)] = stream[static_cast<std::size_t>(lo)] + flux;
        }
    }
    return stream;
}

}  // namespace

namespace {

// The net of a solution in units of its reservoir's depth.
FlowNet netOf(const FemSeepage& s, double k) {
    FlowNet net;
    const DamMesh& mesh = s.mesh;
    const int surfaceLast = static_cast<int>(s.freeSurface.size()) - 1;
    for (int i : samples(surfaceLast, 32)) add(net.freeSurface, s.freeSurface[static_cast<std::size_t>(i)]);

    // Each equipotential crosses every row line once, in the saturated body: the head falls
    // along it from the upstream face.
    double H1 = 0, H2 = 0;
    for (std::size_t n = 0; n < mesh.nodes.size(); ++n) {
        if (mesh.kinds[n] == NodeKind::Upstream) H1 = s.head[n];
        if (mesh.kinds[n] == NodeKind::Tailwater) H2 = s.head[n];
    }
    if (std::none_of(mesh.kinds.begin(), mesh.kinds.end(), [](NodeKind kind) { return kind == NodeKind::Tailwater; }))
        H2 = 0.0;
    SectionPoint at{};
    for (int i = 1; i < FlowNet::kHeadDrops; ++i) {
        const double value = H2 + (H1 - H2) * i / FlowNet::kHeadDrops;
        for (int row : samples(mesh.rows - 1, 17))
            for (int c = 0; c + 1 < mesh.columns; ++c)
                if (crossing(s, s.head, mesh.node(c, row), mesh.node(c + 1, row), value, at)) {
                    add(net.equipotentials[static_cast<std::size_t>(i - 1)], at);
                    break;
                }
    }
    const std::vector<double> stream = streamFunction(s, k);
    const std::vector<int> columns = samples(mesh.columns - 1, 32);
    for (int i = 1; i < FlowNet::kFlowChannels; ++i) {
        const double value = s.q * i / FlowNet::kFlowChannels;
        for (int c : columns)
            for (int j = 0; j + 1 < mesh.rows; ++j)
                if (crossing(s, stream, mesh.node(c, j), mesh.node(c, j + 1), value, at)) {
                    add(net.streamLines[static_cast<std::size_t>(i - 1)], at);
                    break;
                }
    }
    return net;
}

}  // namespace

FlowNet flowNetOf(const FemSeepage& solution, double k) {
    if (solution.error != FemError::None || solution.mesh.nodes.empty()) return {};
    // Drawn in units of the reservoir's depth, where no product of two lengths (a triangle's
    // area, a segment's flow) underflows or overflows whatever the dam's size; a net whose
    // points a float cannot hold in metres is left out.
    double H1 = 0;
    for (std::size_t n = 0; n < solution.mesh.nodes.size(); ++n)
        if (solution.mesh.kinds[n] == NodeKind::Upstream) H1 = std::max(H1, solution.head[n]);
    if (!(H1 > 0.0)) return {};
    FemSeepage s = solution;
    for (SectionPoint& p : s.mesh.nodes) p = {p.x / H1, p.y / H1};
    for (SectionPoint& p : s.freeSurface) p = {p.x / H1, p.y / H1};
    for (double& h : s.head) h /= H1;
    // And the flows with k = 1, so that no velocity underflows either.
    const double flowScale = H1 * k;
    if (!(flowScale > 0.0 && std::isfinite(flowScale))) return {};
    for (double& r : s.release) r /= flowScale;
    s.q /= flowScale;
    FlowNet net = netOf(s, 1.0);
    bool finite = scaleInto(net.freeSurface, H1);
    for (auto& line : net.equipotentials) finite = scaleInto(line, H1) && finite;
    for (auto& line : net.streamLines) finite = scaleInto(line, H1) && finite;
    return finite ? net : FlowNet{};
}

}  // namespace veltrane::fem
