#pragma once
// A second, independent solution of the dam's unconfined seepage, written only to check the
// finite-element check against: finite volumes on a uniform square grid instead of triangles,
// conjugate gradients instead of a direct factorisation, and a free surface found by how much
// of each cell lies under it instead of a mesh of its own.
//
// The physics is the same. Steady flow by Darcy's law through the dam's body of one
// permeability k, on an impervious foundation. Head H1 on the upstream face below the reservoir;
// head H2 on the drain's face below the tailwater (the rock fill offers no resistance); above the
// tailwater the drain's face and the downstream slope are a seepage face, held at head =
// elevation where water leaves and closed where it would enter. Above the free surface the soil is
// dry: its permeability falls to a residual 10^-6 of k, so the free surface needs no tracking.
//
// The grid. Nodes sit at the centres of square cells of side d, (i + ½)·d from the upstream toe and
// (j + ½)·d above the foundation, so that the foundation is a cell face and no flux crosses it
// exactly. Where a link between two nodes leaves the dam, it ends on the boundary at θ·d from the
// node and the head there is the face's own: the symmetric discretisation of Gibou, Fedkiw, Cheng
// and Kang (J. Comput. Phys. 176, 2002), second order on a sloping face. A link that leaves by a
// face without flow is dropped. Above H1 every point is dry (no head exceeds H1): the grid stops
// there.
//
// The free surface. A link's conductance is the part of the cell face it crosses that lies under
// p = 0 (p = head − elevation), the pressure taken at the face's middle and falling by one cell
// height over the face as in still water: the free surface smeared over one cell. A link to a face
// that lets water out (the reservoir, the drain, the seepage face) counts as wet. For conductances
// from the last heads, the seepage face's open links are found by solving again until water leaves
// by each open link and would leave by no closed one; then the heads move a damped step towards
// that solution, from a dam full to H1, until q and the exit stand still (Picard's iteration).
//
// The discharge is what enters by the upstream face; conservation is exact in this scheme, so it
// is also what leaves. The exit point is the highest open link of the seepage face, the highest it
// reached over the last iterations.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/dam_section.h"
#include "tests/support/dam_inputs.h"

namespace veltrane::testing::reference {

enum class ExitFace { DrainFace, Slope };

struct ReferenceSeepage {
    bool converged = false;
    int iterations = 0;
    double q = 0;          // per metre of dam: k times metres
    double imbalance = 0;  // (out − in) ÷ in by the drain and the seepage face, in the last solution
    double yExit = 0;      // where the free surface meets the downstream boundary, m above the foundation
    ExitFace face = ExitFace::DrainFace;
    double cell = 0;  // the grid's spacing d, m
};

namespace detail {

constexpr double kResidual = 1e-6;      // the dry soil's permeability, in k
constexpr double kShortestLink = 1e-2;  // θ below this: the node counts as that close, not closer
constexpr int kMaxIterations = 400;
constexpr int kMaxSeepageRounds = 50;
constexpr double kDamping = 0.15;
constexpr double kSettled = 1e-4;
constexpr int kWindow = 20;

enum class Face { Upstream, Downstream, Closed };

struct Point {
    double x, y;
};

// The dam's body as a convex polygon, counter-clockwise, each corner with the face that leaves it,
// cut off at the height where the dry part begins.
struct Body {
    std::vector<Point> corner;
    std::vector<Face> face;
};

inline Body bodyOf(const DamInputs& in) {
    core::Form1Fields f;
    store(f, in);
    const core::DamSection s = core::damSection(f);
    const auto at = [](core::SectionPoint p) { return Point{p.x, p.y}; };
    const Body whole{
        {at(s.upstreamToe), at(s.drainUpstreamToe), at(s.drainTop), at(s.crestDownstream), at(s.crestUpstream)},
        {Face::Closed, Face::Downstream, Face::Downstream, Face::Closed, Face::Upstream}};
    const double top = std::min(in.Hd, in.H1);
    Body cut;
    const std::size_t n = whole.corner.size();
    for (std::size_t e = 0; e < n; ++e) {
        const Point a = whole.corner[e], b = whole.corner[(e + 1) % n];
        const auto crossing = [&] { return Point{a.x + (b.x - a.x) * (top - a.y) / (b.y - a.y), top}; };
        if (a.y <= top) {
            cut.corner.push_back(a);
            cut.face.push_back(whole.face[e]);
            if (b.y > top) {
                cut.corner.push_back(crossing());
                cut.face.push_back(Face::Closed);
            }
        } else if (b.y <= top) {
            cut.corner.push_back(crossing());
            cut.face.push_back(whole.face[e]);
        }
    }
    return cut;
}

inline bool inside(const Body& body, Point p) {
    const std::size_t n = body.corner.size();
    for (std::size_t e = 0; e < n; ++e) {
        const Point a = body.corner[e], b = body.corner[(e + 1) % n];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) <= 0) return false;
    }
    return true;
}

// Where the segment from p (inside) to q (outside) leaves the body: the fraction of the way, and
// by which face.
struct Exit {
    double t = 1;
    Face face = Face::Closed;
};

inline Exit exitOf(const Body& body, Point p, Point q) {
    Exit best;
    const std::size_t n = body.corner.size();
    for (std::size_t e = 0; e < n; ++e) {
        const Point a = body.corner[e], b = body.corner[(e + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y, dx = q.x - p.x, dy = q.y - p.y;
        const double den = dx * ey - dy * ex;
        if (den == 0) continue;
        const double t = ((a.x - p.x) * ey - (a.y - p.y) * ex) / den;
        const double s = ((a.x - p.x) * dy - (a.y - p.y) * dx) / den;
        if (t >= 0 && t <= best.t && s >= -1e-12 && s <= 1 + 1e-12) best = {t, body.face[e]};
    }
    return best;
}

enum Direction { East, West, North, South };

// A node's link in one direction: to another node, or to the boundary θ·d away.
struct Link {
    int to = -1;
    double theta = 1;
    Face face = Face::Closed;
    double yBoundary = 0;
};

struct Grid {
    double d = 0;
    std::vector<Point> node;
    std::vector<std::array<Link, 4>> link;
};

inline Grid gridOf(const Body& body, double d) {
    double xMax = 0, yMax = 0;
    for (const Point& c : body.corner) xMax = std::max(xMax, c.x), yMax = std::max(yMax, c.y);
    const int columns = static_cast<int>(std::ceil(xMax / d)), rows = static_cast<int>(std::ceil(yMax / d));
    Grid g{.d = d, .node = {}, .link = {}};
    std::vector<int> index(static_cast<std::size_t>(columns) * rows, -1);
    const auto cellAt = [&](int i, int j) { return static_cast<std::size_t>(j) * columns + i; };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const Point p{(i + 0.5) * d, (j + 0.5) * d};
            if (!inside(body, p)) continue;
            index[cellAt(i, j)] = static_cast<int>(g.node.size());
            g.node.push_back(p);
        }
    g.link.resize(g.node.size());
    const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
    for (std::size_t n = 0; n < g.node.size(); ++n) {
        const Point p = g.node[n];
        const int i = static_cast<int>(std::floor(p.x / d)), j = static_cast<int>(std::floor(p.y / d));
        for (int dir = 0; dir < 4; ++dir) {
            const int ni = i + di[dir], nj = j + dj[dir];
            const bool onGrid = ni >= 0 && ni < columns && nj >= 0 && nj < rows;
            if (onGrid && index[cellAt(ni, nj)] >= 0) {
                g.link[n][dir].to = index[cellAt(ni, nj)];
                continue;
            }
            const Exit exit = exitOf(body, p, {p.x + di[dir] * d, p.y + dj[dir] * d});
            g.link[n][dir] = {.to = -1,
                              .theta = std::max(exit.t, kShortestLink),
                              .face = exit.face,
                              .yBoundary = p.y + dj[dir] * d * exit.t};
        }
    }
    return g;
}

// Preconditioned conjugate gradients on the five-point matrix: diagonal, and the conductances to
// the east and north neighbours (the west and south ones are theirs). The preconditioner is the
// incomplete Cholesky factor without fill; nodes are numbered row by row, so west and south come
// first.
struct FivePoint {
    std::vector<double> diagonal, east, north;
    std::vector<int> westOf, southOf, eastOf, northOf;
};

inline void multiply(const FivePoint& a, const std::vector<double>& x, std::vector<double>& y) {
    for (std::size_t n = 0; n < x.size(); ++n) {
        double s = a.diagonal[n] * x[n];
        if (a.eastOf[n] >= 0) s -= a.east[n] * x[a.eastOf[n]];
        if (a.northOf[n] >= 0) s -= a.north[n] * x[a.northOf[n]];
        if (a.westOf[n] >= 0) s -= a.east[a.westOf[n]] * x[a.westOf[n]];
        if (a.southOf[n] >= 0) s -= a.north[a.southOf[n]] * x[a.southOf[n]];
        y[n] = s;
    }
}

inline bool solveConjugateGradients(const FivePoint& a, const std::vector<double>& rhs, double tolerance,
                                    std::vector<double>& x) {
    const std::size_t size = x.size();
    std::vector<double> pivot(size);
    for (std::size_t n = 0; n < size; ++n) {
        double p = a.diagonal[n];
        if (const int w = a.westOf[n]; w >= 0) p -= a.east[w] * a.east[w] / pivot[w];
        if (const int s = a.southOf[n]; s >= 0) p -= a.north[s] * a.north[s] / pivot[s];
        pivot[n] = p;
    }
    const auto precondition = [&](const std::vector<double>& r, std::vector<double>& z) {
        for (std::size_t n = 0; n < size; ++n) {
            double s = r[n];
            if (const int w = a.westOf[n]; w >= 0) s += a.east[w] * z[w];
            if (const int so = a.southOf[n]; so >= 0) s += a.north[so] * z[so];
            z[n] = s / pivot[n];
        }
        for (std::size_t n = size; n-- > 0;) {
            double s = 0;
            if (const int e = a.eastOf[n]; e >= 0) s += a.east[n] * z[e];
            if (const int no = a.northOf[n]; no >= 0) s += a.north[n] * z[no];
            z[n] += s / pivot[n];
        }
    };
    std::vector<double> r(size), z(size), p(size), ap(size);
    multiply(a, x, ap);
    for (std::size_t n = 0; n < size; ++n) r[n] = rhs[n] - ap[n];
    precondition(r, z);
    p = z;
    double rz = 0;
    for (std::size_t n = 0; n < size; ++n) rz += r[n] * z[n];
    for (std::size_t step = 0; step < 20 * size + 100; ++step) {
        // Each residual over its diagonal: how far each head is off, about, down to the dry
        // nodes whose conductances are a millionth of the wet ones'.
        double worst = 0;
        for (std::size_t n = 0; n < size; ++n) worst = std::max(worst, std::abs(r[n]) / a.diagonal[n]);
        if (worst <= tolerance) return true;
        multiply(a, p, ap);
        double pap = 0;
        for (std::size_t n = 0; n < size; ++n) pap += p[n] * ap[n];
        const double alpha = rz / pap;
        for (std::size_t n = 0; n < size; ++n) x[n] += alpha * p[n], r[n] -= alpha * ap[n];
        precondition(r, z);
        double rzNext = 0;
        for (std::size_t n = 0; n < size; ++n) rzNext += r[n] * z[n];
        for (std::size_t n = 0; n < size; ++n) p[n] = z[n] + rzNext / rz * p[n];
        rz = rzNext;
    }
    return false;
}

}  // namespace detail

// The dam of these ten numbers on a grid of cellsOverH1 cells over the reservoir's depth.
inline ReferenceSeepage solveReferenceSeepage(const DamInputs& in, int cellsOverH1) {
    using namespace detail;
    const Grid g = gridOf(bodyOf(in), in.H1 / cellsOverH1);
    const std::size_t size = g.node.size();
    const double d = g.d;

    // The head the boundary holds at the end of a link: H1 on the upstream face, H2 on the
    // downstream boundary below the tailwater, the elevation above it.
    const auto boundaryHead = [&](const Link& l) {
        return l.face == Face::Upstream ? in.H1 : std::max(in.H2, l.yBoundary);
    };
    const auto onSeepageFace = [&](const Link& l) {
        return l.to < 0 && l.face == Face::Downstream && l.yBoundary > in.H2;
    };
    // Which links of the seepage face let water out: all at first, then those where it leaves.
    std::vector<std::array<bool, 4>> leaving(size, {true, true, true, true});
    const auto open = [&](std::size_t n, int dir) {
        const Link& l = g.link[n][dir];
        return l.to < 0 && (l.face == Face::Upstream || (l.face == Face::Downstream && leaving[n][dir]));
    };

    // How much of a cell face lies under the free surface, from the pressure at its middle: the
    // pressure falls with height as in still water, by d over the face.
    const auto wetPart = [&](double p) { return std::clamp(0.5 + p / d, kResidual, 1.0); };

    FivePoint a;
    a.diagonal.resize(size), a.east.resize(size), a.north.resize(size);
    a.westOf.resize(size), a.southOf.resize(size), a.eastOf.resize(size), a.northOf.resize(size);
    for (std::size_t n = 0; n < size; ++n) {
        a.eastOf[n] = g.link[n][East].to, a.westOf[n] = g.link[n][West].to;
        a.northOf[n] = g.link[n][North].to, a.southOf[n] = g.link[n][South].to;
    }

    std::vector<double> head(size, in.H1), next(size), rhs(size);
    const auto pressure = [&](std::size_t n) { return head[n] - g.node[n].y; };
    // A boundary link's conductance over its length. A horizontal link from the reservoir crosses
    // the node's cell face as far as the water reaches; any other reaches saturated soil at a face
    // that lets water out: all wet while the node's pressure stands above the cell's foot.
    const auto boundaryConductance = [&](std::size_t n, int dir) {
        const Link& l = g.link[n][dir];
        const bool horizontal = dir == East || dir == West;
        double c = 1;
        if (l.face == Face::Upstream && horizontal) c = wetPart(in.H1 - g.node[n].y);
        if (l.face == Face::Downstream) c = wetPart(pressure(n) + 0.5 * d);
        return c / l.theta;
    };
    const auto conductances = [&] {
        for (std::size_t n = 0; n < size; ++n) {
            const int e = a.eastOf[n], no = a.northOf[n];
            a.east[n] = e >= 0 ? wetPart(0.5 * (pressure(n) + pressure(e))) : 0;
            a.north[n] = no >= 0 ? wetPart(0.5 * (pressure(n) + pressure(no))) : 0;
        }
    };
    const auto assemble = [&] {
        for (std::size_t n = 0; n < size; ++n) {
            double diagonal = a.east[n] + a.north[n], b = 0;
            if (a.westOf[n] >= 0) diagonal += a.east[a.westOf[n]];
            if (a.southOf[n] >= 0) diagonal += a.north[a.southOf[n]];
            for (int dir = 0; dir < 4; ++dir)
                if (open(n, dir)) {
                    const double c = boundaryConductance(n, dir);
                    diagonal += c, b += c * boundaryHead(g.link[n][dir]);
                }
            a.diagonal[n] = diagonal, rhs[n] = b;
        }
    };
    // The seepage face for these conductances: solved again until water leaves by every open link
    // and would leave by no closed one.
    const auto solveWithSeepageFace = [&] {
        for (int round = 0; round < kMaxSeepageRounds; ++round) {
            assemble();
            if (!solveConjugateGradients(a, rhs, 1e-9 * in.H1, next)) return false;
            bool changed = false;
            for (std::size_t n = 0; n < size; ++n)
                for (int dir = 0; dir < 4; ++dir)
                    if (onSeepageFace(g.link[n][dir])) {
                        const bool leaves = next[n] >= g.link[n][dir].yBoundary;
                        changed = changed || leaves != leaving[n][dir];
                        leaving[n][dir] = leaves;
                    }
            if (!changed) return true;
        }
        return false;
    };

    ReferenceSeepage result;
    result.cell = d;
    next = head;
    std::array<double, kWindow> recentQ{}, recentExit{};
    for (result.iterations = 1; result.iterations <= kMaxIterations; ++result.iterations) {
        conductances();
        if (!solveWithSeepageFace()) return result;
        // The discharge and the exit from the heads just solved, with the conductances they were
        // solved with: what enters and what leaves then agree.
        double q = 0, outflow = 0, yExit = in.H2;
        for (std::size_t n = 0; n < size; ++n)
            for (int dir = 0; dir < 4; ++dir) {
                if (!open(n, dir)) continue;
                const Link& l = g.link[n][dir];
                const double flow = boundaryConductance(n, dir) * (next[n] - boundaryHead(l));
                if (l.face == Face::Upstream) q -= flow;
                if (l.face == Face::Downstream) outflow += flow;
                if (onSeepageFace(l)) yExit = std::max(yExit, l.yBoundary);
            }
        for (std::size_t n = 0; n < size; ++n) head[n] += kDamping * (next[n] - head[n]);
        // Settled when q and the exit have stood still over the last iterations. A few heads at
        // the free surface may go on trembling by a fraction of a cell, in a cycle that moves q by
        // less than 10^-4, a tenth of the grid's own error, and the exit by a link or two where
        // hardly any water leaves: q is then the mean over the cycle, the exit the highest it
        // reached.
        recentQ[result.iterations % kWindow] = q, recentExit[result.iterations % kWindow] = yExit;
        if (result.iterations < kWindow) continue;
        const auto [qLow, qHigh] = std::minmax_element(recentQ.begin(), recentQ.end());
        const auto [exitLow, exitHigh] = std::minmax_element(recentExit.begin(), recentExit.end());
        if (*qHigh - *qLow <= kSettled * q && *exitHigh - *exitLow <= 2 * d) {
            double sum = 0;
            for (double each : recentQ) sum += each;
            result.q = in.k * sum / kWindow, result.imbalance = (outflow - q) / q;
            result.yExit = *exitHigh;
            result.face = result.yExit > in.h ? ExitFace::Slope : ExitFace::DrainFace;
            result.converged = true;
            return result;
        }
    }
    result.iterations = kMaxIterations;
    return result;
}

}  // namespace veltrane::testing::reference
