#include "fem/dam_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltrane::fem {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A face narrower than this (in units of H1) is vertical; breakpoints closer than this are one.
constexpr double kNegligible = 1e-9;
constexpr double kDrainFaceColumns = 8;

double slopeOrVertical(double slope, double height) { return slope * height < kNegligible ? 0.0 : slope; }

// Steps from a towards b: first step about `first`, growing by a constant ratio, at most
// `most` of them; b itself not included. Counted by adding the steps up, not by logarithms,
// which each C library rounds in its own way: the mesh is the same to the last bit on every
// target.
std::vector<double> graded(double a, double b, double first, int most) {
    const double length = std::abs(b - a);
    const double direction = b > a ? 1.0 : -1.0;
    auto steps = [&](double ratio) {
        int count = 0;
        for (double at = 0.0, step = first; at + step < length * (1.0 - 1e-9) && count <= most; step *= ratio) {
            at += step;
            ++count;
        }
        return count;
    };
    double ratio = 1.2;
    if (steps(ratio) > most) {
        // Longer strides in a long body: the ratio whose `most` steps reach b.
        double low = ratio, high = 2.0;
        while (steps(high) > most) high *= 2.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (low + high);
            (steps(mid) > most ? low : high) = mid;
        }
        ratio = high;
    }
    std::vector<double> xs;
    for (double at = 0.0, step = first; at + step < length * (1.0 - 1e-9) && static_cast<int>(xs.size()) < most;
         step *= ratio) {
        at += step;
        xs.push_back(a + direction * at);
    }
    return xs;
}

// The columns' x: every breakpoint, the faces' ranges at an even spacing, the body between
// them graded from both ends.
std::vector<double> columnsOf(const DamBody& d, const MeshDensity& density) {
    const double right = d.right();
    std::vector<double> breaks{0.0, d.m1, d.drainToe, d.downstreamX(1.0), right};
    if (d.H2 > 0.0) breaks.push_back(d.downstreamX(d.H2));
    if (d.h < 1.0) breaks.push_back(d.drainTop);
    std::erase_if(breaks, [&](double x) { return !(x >= 0.0 && x <= right); });
    std::sort(breaks.begin(), breaks.end());
    const double tolerance = kNegligible * right;
    breaks.erase(std::unique(breaks.begin(), breaks.end(), [&](double a, double b) { return b - a <= tolerance; }),
                 breaks.end());
    breaks.back() = right;

    const double upstreamEnd = d.m1;
    const double downstreamStart = std::min(d.drainToe, d.downstreamX(1.0));
    auto onFace = [&](double a, double b) {
        const double middle = 0.5 * (a + b);
        return middle <= upstreamEnd || middle >= downstreamStart;
    };
    double faceLength = 0.0;
    for (std::size_t s = 1; s < breaks.size(); ++s)
        if (onFace(breaks[s - 1], breaks[s])) faceLength += breaks[s] - breaks[s - 1];
    const double spacing = density.columnAspect / density.rows;
    const double faceSpacing = std::max(spacing, faceLength / (4.0 * density.rows));

    // The drain's face, where the water leaves unless it breaks out on the slope, in at least
    // kDrainFaceColumns columns however short it is. (Many more make the thin cells over a
    // face leaning over the drain swing between wet and dry from one iteration to the next.)
    const double drainEnd = std::min(d.drainTop, right);
    const double drainSpacing = (drainEnd - d.drainToe) / kDrainFaceColumns;
    auto onDrainFace = [&](double a, double b) { return a >= d.drainToe && b <= drainEnd; };

    std::vector<double> xs{breaks.front()};
    for (std::size_t s = 1; s < breaks.size(); ++s) {
        const double a = breaks[s - 1], b = breaks[s];
        if (onFace(a, b)) {
            const double step = onDrainFace(a, b) && drainSpacing > 0.0 ? drainSpacing : faceSpacing;
            const int n = std::max(1, static_cast<int>(std::lround((b - a) / step)));
            for (int i = 1; i < n; ++i) xs.push_back(a + (b - a) * i / n);
        } else {
            // At least a few columns across a narrow body between vertical faces.
            const double first = std::min(faceSpacing, (b - a) / 16.0);
            const std::vector<double> fromA = graded(a, 0.5 * (a + b), first, density.rows);
            const std::vector<double> fromB = graded(b, 0.5 * (a + b), first, density.rows);
            xs.insert(xs.end(), fromA.begin(), fromA.end());
            if (!fromA.empty() || !fromB.empty()) xs.push_back(0.5 * (a + b));
            xs.insert(xs.end(), fromB.rbegin(), fromB.rend());
        }
        xs.push_back(b);
    }
    return xs;
}

// The rows' share of each column's height: even, but for the heights where a vertical face
// at either end changes its boundary condition (the tailwater, the drain's top), which take
// the nearest row line.
std::vector<double> rowsOf(const DamBody& d, const std::vector<double>& xs, int rows) {
    std::vector<double> share;
    for (int j = 0; j <= rows; ++j) share.push_back(static_cast<double>(j) / rows);
    std::vector<bool> taken(share.size(), false);
    taken.front() = taken.back() = true;
    for (double x : {xs.front(), xs.back()}) {
        const double bottom = d.bottomAt(x), top = d.topAt(x);
        if (!(top - bottom > kNegligible)) continue;
        for (double y : {d.H2, d.h}) {
            const double s = (y - bottom) / (top - bottom);
            if (!(s > 0.0 && s < 1.0)) continue;
            int nearest = -1;
            for (int j = 1; j < rows; ++j)
                if (!taken[static_cast<std::size_t>(j)] &&
                    (nearest < 0 || std::abs(share[static_cast<std::size_t>(j)] - s) <
                                        std::abs(share[static_cast<std::size_t>(nearest)] - s)))
                    nearest = j;
            // Only between its neighbours, so that the rows keep their order.
            if (nearest < 0 ||
                !(s > share[static_cast<std::size_t>(nearest - 1)] && s < share[static_cast<std::size_t>(nearest + 1)]))
                continue;
            share[static_cast<std::size_t>(nearest)] = s;
            taken[static_cast<std::size_t>(nearest)] = true;
        }
    }
    return share;
}

NodeKind downstreamKind(const DamBody& d, double y) { return y <= d.H2 ? NodeKind::Tailwater : NodeKind::SeepageFace; }

}  // namespace

double DamBody::bottomAt(double x) const {
    if (x <= drainToe) return 0.0;
    return m > 0.0 ? std::min((x - drainToe) / m, 1.0) : kInfinity;
}

double DamBody::topAt(double x) const {
    double top = 1.0;
    if (m1 > 0.0) top = std::min(top, x / m1);
    if (h < 1.0 && m2 > 0.0) top = std::min(top, h + (drainTop - x) / m2);
    return top;
}

double DamBody::right() const { return h < 1.0 ? drainTop : drainToe + m; }

double DamBody::downstreamX(double y) const { return y <= h ? drainToe + m * y : drainTop - m2 * (y - h); }

DamBody damBody(const core::Form1Fields& f) {
    const double H1 = f.H1.toDouble();
    const core::DamSection s = core::damSection(f);
    DamBody d{f.H2.toDouble() / H1, f.h.toDouble() / H1,       f.m1.toDouble(),  f.m.toDouble(),
              f.m2.toDouble(),      s.drainUpstreamToe.x / H1, s.drainTop.x / H1};
    d.m1 = slopeOrVertical(d.m1, 1.0);
    d.m = slopeOrVertical(d.m, std::min(d.h, 1.0));
    if (d.m == 0.0) d.drainToe = d.drainTop;
    d.m2 = d.h < 1.0 ? slopeOrVertical(d.m2, 1.0 - d.h) : d.m2;
    return d;
}

DamMesh damMesh(const DamBody& d, const MeshDensity& density) {
    const std::vector<double> xs = columnsOf(d, density);
    const std::vector<double> share = rowsOf(d, xs, density.rows);
    DamMesh mesh;
    mesh.columns = static_cast<int>(xs.size());
    mesh.rows = density.rows + 1;
    const int lastColumn = mesh.columns - 1, lastRow = mesh.rows - 1;
    mesh.nodeAt.resize(static_cast<std::size_t>(mesh.columns * mesh.rows));
    for (int i = 0; i < mesh.columns; ++i) {
        const double x = xs[static_cast<std::size_t>(i)];
        const double bottom = d.bottomAt(x), top = std::max(d.topAt(x), bottom);
        const bool point = top - bottom <= kNegligible;
        const bool upstreamTop = d.m1 > 0.0 ? x <= d.m1 && x / d.m1 <= d.topAt(x) : i == 0;
        const bool downstreamTop = x >= d.downstreamX(1.0) || (d.h < 1.0 && top < 1.0 && !upstreamTop);
        const bool downstreamBottom = x >= d.drainToe;
        const bool upstreamFace = i == 0 && d.m1 == 0.0;
        const bool downstreamFace = i == lastColumn && !point;
        for (int j = 0; j < mesh.rows; ++j) {
            if (point && j > 0) {
                mesh.nodeAt[static_cast<std::size_t>(i * mesh.rows + j)] = mesh.node(i, 0);
                continue;
            }
            const double y = j == lastRow ? top : bottom + (top - bottom) * share[static_cast<std::size_t>(j)];
            NodeKind kind = NodeKind::Inside;
            if (upstreamFace || ((j == lastRow || point) && upstreamTop))
                kind = NodeKind::Upstream;
            else if (downstreamFace || (j == 0 && downstreamBottom) || ((j == lastRow || point) && downstreamTop))
                kind = downstreamKind(d, point ? bottom : y);
            mesh.nodeAt[static_cast<std::size_t>(i * mesh.rows + j)] = static_cast<int>(mesh.nodes.size());
            mesh.nodes.push_back({x, point ? bottom : y});
            mesh.kinds.push_back(kind);
        }
    }
    for (int i = 0; i < lastColumn; ++i)
        for (int j = 0; j < lastRow; ++j) {
            const int a = mesh.node(i, j), b = mesh.node(i + 1, j);
            const int c = mesh.node(i + 1, j + 1), e = mesh.node(i, j + 1);
            auto distance = [&](int p, int q) {
                return distanceBetween(mesh.nodes[static_cast<std::size_t>(p)],
                                       mesh.nodes[static_cast<std::size_t>(q)]);
            };
            const bool acDiagonal = distance(a, c) <= distance(b, e);
            const std::array<std::array<int, 3>, 2> cut =
                acDiagonal ? std::array<std::array<int, 3>, 2>{{{a, b, c}, {a, c, e}}}
                           : std::array<std::array<int, 3>, 2>{{{a, b, e}, {b, c, e}}};
            std::array<int, 2> made{-1, -1};
            for (std::size_t t = 0; t < 2; ++t) {
                const auto& tri = cut[t];
                if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
                const SectionPoint& p = mesh.nodes[static_cast<std::size_t>(tri[0])];
                const SectionPoint& q = mesh.nodes[static_cast<std::size_t>(tri[1])];
                const SectionPoint& r = mesh.nodes[static_cast<std::size_t>(tri[2])];
                if (!((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y) > 0.0)) continue;
                made[t] = static_cast<int>(mesh.triangles.size());
                mesh.triangles.push_back(tri);
            }
            mesh.cellTriangles.push_back(made);
        }
    return mesh;
}

double distanceBetween(SectionPoint p, SectionPoint q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace veltrane::fem
