#include "fem/seepage_solver.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>

namespace veltrane::fem {
namespace {

using Matrix = Eigen::SparseMatrix<double>;

struct Dam {
    double H1, H2, Hd, m1, m2, h, m, b, k, L;
    double drainToe;  // x of the drain's face on the foundation
    double drainTop;  // x of the drain's top

    // x of the downstream boundary at height y: the drain's face, above its top the slope.
    double downstreamX(double y) const { return y <= h ? drainToe + m * y : drainTop - m2 * (y - h); }
};

Dam damOf(const Form1Fields& f) {
    const core::DamSection s = core::damSection(f);
    return {f.H1.toDouble(), f.H2.toDouble(), f.Hd.toDouble(), f.m1.toDouble(), f.m2.toDouble(),      f.h.toDouble(),
            f.m.toDouble(),  f.b.toDouble(),  f.k.toDouble(),  f.L.toDouble(),  s.drainUpstreamToe.x, s.drainTop.x};
}

FemError checkDam(const Dam& d) {
    for (double v : {d.H1, d.H2, d.Hd, d.m1, d.m2, d.h, d.m, d.b, d.k, d.L, d.drainToe, d.drainTop})
        if (!std::isfinite(v)) return FemError::SectionNotDrawable;
    if (!(d.H1 > 0.0 && d.H1 > d.H2)) return FemError::NoWater;
    const bool sizes = d.H2 >= 0.0 && d.h > 0.0 && d.h <= d.Hd && d.b >= 0.0 && d.k > 0.0 && d.L >= 0.0;
    const bool slopes = d.m1 >= 0.0 && d.m2 >= 0.0 && d.m >= 0.0;
    if (!sizes || !slopes) return FemError::SectionNotDrawable;
    if (d.H1 >= d.Hd) return FemError::ReservoirOverCrest;
    // The body's width is linear between these heights: positive at each, positive throughout.
    for (double y : {0.0, std::min(d.h, d.H1), d.H1})
        if (!(d.downstreamX(y) - d.m1 * y > 0.0)) return FemError::SectionNotDrawable;
    return FemError::None;
}

// The flow region's outline for a trial free surface: heights at equal steps of x from the
// reservoir's edge to the exit point, the exit point last.
struct TrialSurface {
    std::vector<double> height;
    SectionPoint exit;
};

// The mesh's columns stand on the foundation; their tops run along the upstream face from the
// upstream toe to the reservoir's edge (the wedge under a sloping face, fanned from the toe),
// then along the free surface to the exit point. Columns that lean like the upstream face
// would make cells with angles near 180° all through the dam, which spoil the gradients (and
// so q) by per cents on any mesh that is quick to solve; standing columns keep them near 90°.
struct Layout {
    int columns, rows;
    int wedgeColumns;  // the columns' tops on the upstream face: columns 0 .. wedgeColumns
    int tailwaterRow;  // the downstream boundary's last row at the tailwater's head

    int surfaceNodes() const { return columns - wedgeColumns; }
};

Layout layoutOf(const Dam& d, const FemOptions& o) {
    const int rows = std::max(o.rows, 4);
    const double width = d.H1 / rows * o.columnAspect;
    const double edge = d.m1 * d.H1;
    const int wedge = edge > 0.0 ? std::max(2, static_cast<int>(std::ceil(edge / width))) : 0;
    const double reach = std::max(0.0, d.downstreamX(d.H2) - edge);
    const int surface = std::max(4, static_cast<int>(std::ceil(reach / width)));
    int tailwaterRow = 0;
    if (d.H2 > 0.0) tailwaterRow = std::clamp(static_cast<int>(std::lround(rows * d.H2 / d.H1)), 1, rows - 2);
    return {wedge + surface + 1, rows + 1, wedge, tailwaterRow};
}

// x of the free surface's node i (0 at the reservoir's edge).
double surfaceX(const Dam& d, const Layout& l, const SectionPoint& exit, int i) {
    const double start = d.m1 * d.H1;
    return start + (exit.x - start) * i / (l.surfaceNodes() - 1);
}

MeshSides sidesOf(const Dam& d, const Layout& l, const TrialSurface& s) {
    MeshSides sides;
    const int lastRow = l.rows - 1;
    for (int j = 0; j < l.rows; ++j) {
        // Under a sloping face the left side is the upstream toe alone.
        const double y = l.wedgeColumns > 0 ? 0.0 : d.H1 * j / lastRow;
        sides.left.push_back({0.0, y});
    }
    // Downstream: up to the tailwater in equal steps of height, then along the boundary in
    // equal steps of length to the exit point, over the drain's top if the exit lies above it.
    for (int j = 0; j <= l.tailwaterRow; ++j) {
        const double y = l.tailwaterRow == 0 ? 0.0 : d.H2 * j / l.tailwaterRow;
        sides.right.push_back({d.downstreamX(y), y});
    }
    std::vector<SectionPoint> path{sides.right.back()};
    if (s.exit.y > d.h && d.h > d.H2) path.push_back({d.drainTop, d.h});
    path.push_back(s.exit);
    std::vector<double> along{0.0};
    for (std::size_t p = 1; p < path.size(); ++p) along.push_back(along.back() + distanceBetween(path[p - 1], path[p]));
    const int steps = lastRow - l.tailwaterRow;
    std::size_t piece = 1;
    for (int j = 1; j < steps; ++j) {
        const double at = along.back() * j / steps;
        while (piece + 1 < path.size() && at > along[piece]) ++piece;
        const double t = (at - along[piece - 1]) / (along[piece] - along[piece - 1]);
        const SectionPoint& a = path[piece - 1];
        const SectionPoint& b = path[piece];
        sides.right.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    sides.right.push_back(s.exit);
    for (int i = 0; i < l.wedgeColumns; ++i) {
        const double y = d.H1 * i / l.wedgeColumns;
        sides.top.push_back({d.m1 * y, y});
    }
    for (int i = 0; i + 1 < l.surfaceNodes(); ++i)
        sides.top.push_back({surfaceX(d, l, s.exit, i), s.height[static_cast<std::size_t>(i)]});
    sides.top.push_back(s.exit);
    // The foundation's nodes below the tops, shifted alike towards the drain's toe: the columns
    // stand upright where the exit lies above the toe, and lean a little where the drain's face
    // leans over the drain.
    const double shift = d.drainToe / s.exit.x;
    for (const SectionPoint& p : sides.top) sides.bottom.push_back({p.x * shift, 0.0});
    sides.bottom.back().x = d.drainToe;
    return sides;
}

// The first trial: Dupuit's parabola from the reservoir's edge to a point a tenth of the way
// from the tailwater up to the reservoir's level on the downstream boundary. The exit point
// rises from below to where it belongs; started high on a slope it can creep further up.
TrialSurface firstTrial(const Dam& d, const Layout& l) {
    const double y = d.H2 + 0.1 * (d.H1 - d.H2);
    TrialSurface s{{}, {d.downstreamX(y), y}};
    const int nodes = l.surfaceNodes();
    for (int i = 0; i < nodes; ++i) {
        const double t = static_cast<double>(i) / (nodes - 1);
        s.height.push_back(std::sqrt(d.H1 * d.H1 - (d.H1 * d.H1 - y * y) * t));
    }
    s.height.back() = y;
    return s;
}

// Where the line through a and b meets the downstream boundary above the tailwater, or NaN.
double exitHeight(const Dam& d, SectionPoint a, SectionPoint b) {
    const double slope = (b.y - a.y) / (b.x - a.x);
    // On the drain's face x = drainToe + m·y, on the slope x = drainTop + m2·h − m2·y:
    // y = b.y + slope·(x − b.x) is linear in y on each.
    const double onFace = (b.y + slope * (d.drainToe - b.x)) / (1.0 - slope * d.m);
    if (std::isfinite(onFace) && onFace > d.H2 && onFace <= d.h) return onFace;
    const double onSlope = (b.y + slope * (d.drainTop + d.m2 * d.h - b.x)) / (1.0 + slope * d.m2);
    if (std::isfinite(onSlope) && onSlope > std::max(d.H2, d.h) && 1.0 + slope * d.m2 > 0.0) return onSlope;
    return std::nan("");
}

// The next trial: the surface's nodes at the heads found there, the exit point where the
// last stretch of that surface meets the downstream boundary, the nodes spaced anew in x.
TrialSurface nextTrial(const Dam& d, const Layout& l, const SeepageMesh& mesh, const std::vector<double>& head) {
    const int lastColumn = mesh.columns - 1, top = mesh.rows - 1;
    std::vector<SectionPoint> moved;
    for (int i = l.wedgeColumns; i < lastColumn; ++i)
        moved.push_back({mesh.at(i, top).x, std::min(d.H1, head[static_cast<std::size_t>(mesh.node(i, top))])});
    moved.front().y = d.H1;
    // The exit stays above the tailwater and below the last node of the surface before it
    // (the surface falls towards its exit). Where the extended stretch meets the boundary only
    // below the tailwater, as it does on a drain's face leaning over the drain, the exit comes
    // down to just above the tailwater.
    const double lowest = d.H2 + 1e-3 * (d.H1 - d.H2);
    double exitY = exitHeight(d, moved[moved.size() - 2], moved.back());
    if (!(exitY >= lowest)) exitY = lowest;
    exitY = std::min(exitY, moved.back().y);
    TrialSurface next{{}, {d.downstreamX(exitY), exitY}};
    moved.push_back(next.exit);
    std::size_t piece = 1;
    for (int i = 0; i + 1 < l.surfaceNodes(); ++i) {
        const double x = surfaceX(d, l, next.exit, i);
        while (piece + 1 < moved.size() && x > moved[piece].x) ++piece;
        const SectionPoint& a = moved[piece - 1];
        const SectionPoint& b = moved[piece];
        const double t = std::clamp((x - a.x) / (b.x - a.x), 0.0, 1.0);
        next.height.push_back(std::max(exitY, a.y + (b.y - a.y) * t));
    }
    next.height.push_back(exitY);
    return next;
}

// Assembly and the linear solve on one sparsity pattern, analysed once: every trial's mesh
// has the same nodes and triangles, only in other places.
class HeadSolver {
public:
    explicit HeadSolver(const SeepageMesh& topology) {
        const auto n = static_cast<Eigen::Index>(topology.nodes.size());
        std::vector<Eigen::Triplet<double>> pattern;
        for (const auto& t : topology.triangles)
            for (int a : t)
                for (int b : t) pattern.emplace_back(a, b, 1.0);
        K_.resize(n, n);
        K_.setFromTriplets(pattern.begin(), pattern.end());
        K_.makeCompressed();
        for (const auto& t : topology.triangles) {
            std::array<int, 9> entry{};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    entry[static_cast<std::size_t>(a * 3 + b)] =
                        static_cast<int>(&K_.coeffRef(t[a], t[b]) - K_.valuePtr());
            entries_.push_back(entry);
        }
        A_ = K_;
        solver_.analyzePattern(A_);
    }

    void assemble(const SeepageMesh& mesh, double k) {
        std::fill(K_.valuePtr(), K_.valuePtr() + K_.nonZeros(), 0.0);
        for (std::size_t e = 0; e < mesh.triangles.size(); ++e) {
            std::array<double, 3> dx{}, dy{};
            for (int a = 0; a < 3; ++a) {
                const SectionPoint& p1 = mesh.nodes[static_cast<std::size_t>(mesh.triangles[e][(a + 1) % 3])];
                const SectionPoint& p2 = mesh.nodes[static_cast<std::size_t>(mesh.triangles[e][(a + 2) % 3])];
                dx[a] = p1.y - p2.y;
                dy[a] = p2.x - p1.x;
            }
            const double twiceArea = dx[0] * dy[1] - dx[1] * dy[0];
            if (twiceArea == 0.0) continue;  // the fan's cells at the upstream toe: no area, no flow
            const double factor = k / (2.0 * twiceArea);
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    K_.valuePtr()[entries_[e][static_cast<std::size_t>(a * 3 + b)]] +=
                        factor * (dx[a] * dx[b] + dy[a] * dy[b]);
        }
    }

    // Solves for the free nodes, the held ones keeping the head they have. False when the
    // factorization fails.
    bool solve(const std::vector<char>& held, std::vector<double>& head) {
        const auto n = K_.rows();
        Eigen::VectorXd rhs(n);
        for (Eigen::Index i = 0; i < n; ++i)
            rhs[i] = held[static_cast<std::size_t>(i)] ? head[static_cast<std::size_t>(i)] : 0.0;
        std::copy(K_.valuePtr(), K_.valuePtr() + K_.nonZeros(), A_.valuePtr());
        // Held rows and columns leave the system symmetric: their known heads move to the right.
        for (Eigen::Index c = 0; c < n; ++c) {
            const bool heldColumn = held[static_cast<std::size_t>(c)];
            for (Matrix::InnerIterator it(A_, c); it; ++it) {
                const auto r = it.row();
                const bool heldRow = held[static_cast<std::size_t>(r)];
                if (heldColumn && !heldRow) rhs[r] -= it.value() * head[static_cast<std::size_t>(c)];
                if (heldColumn || heldRow) it.valueRef() = r == c ? 1.0 : 0.0;
            }
        }
        solver_.factorize(A_);
        if (solver_.info() != Eigen::Success) return false;
        const Eigen::VectorXd x = solver_.solve(rhs);
        for (Eigen::Index i = 0; i < n; ++i) head[static_cast<std::size_t>(i)] = x[i];
        return true;
    }

    // What enters the region at each node (negative: what leaves), per metre.
    std::vector<double> inflow(const std::vector<double>& head) const {
        const Eigen::Map<const Eigen::VectorXd> h(head.data(), static_cast<Eigen::Index>(head.size()));
        const Eigen::VectorXd r = K_ * h;
        return {r.data(), r.data() + r.size()};
    }

private:
    Matrix K_, A_;
    std::vector<std::array<int, 9>> entries_;
    Eigen::SimplicialLDLT<Matrix> solver_;
};

// Darcy's velocity −k·∇h in a triangle.
std::array<double, 2> velocity(const SeepageMesh& mesh, const std::vector<double>& head, double k, int e) {
    const auto& t = mesh.triangles[static_cast<std::size_t>(e)];
    double gx = 0, gy = 0, twiceArea = 0;
    for (int a = 0; a < 3; ++a) {
        const SectionPoint& p1 = mesh.nodes[static_cast<std::size_t>(t[(a + 1) % 3])];
        const SectionPoint& p2 = mesh.nodes[static_cast<std::size_t>(t[(a + 2) % 3])];
        const double h = head[static_cast<std::size_t>(t[a])];
        gx += (p1.y - p2.y) * h;
        gy += (p2.x - p1.x) * h;
        twiceArea += mesh.nodes[static_cast<std::size_t>(t[a])].x * (p1.y - p2.y);
    }
    return {-k * gx / twiceArea, -k * gy / twiceArea};
}

bool holds(const std::array<int, 3>& triangle, int a, int b) {
    return std::count(triangle.begin(), triangle.end(), a) + std::count(triangle.begin(), triangle.end(), b) == 2;
}

// The stream function along each column: the flow through the column line below each node,
// from the velocities of the triangles on both sides of it (one at the boundary columns).
std::vector<double> streamFunction(const SeepageMesh& mesh, const std::vector<double>& head, double k) {
    std::vector<double> stream(mesh.nodes.size(), 0.0);
    for (int i = 0; i < mesh.columns; ++i)
        for (int j = 0; j + 1 < mesh.rows; ++j) {
            // The segment is an edge of triangle 2·cell + 1 of the cell to its right and of
            // triangle 2·cell of the cell to its left.
            const int lo = mesh.node(i, j), hi = mesh.node(i, j + 1);
            const SectionPoint& p = mesh.at(i, j);
            const SectionPoint& q = mesh.at(i, j + 1);
            if (p.x == q.x && p.y == q.y) continue;  // the fan's corner at the upstream toe: nothing passes
            std::array<double, 2> v{0, 0};
            int sides = 0;
            for (int c : {i + 1 < mesh.columns ? mesh.cell(i, j) : -1, i > 0 ? mesh.cell(i - 1, j) : -1}) {
                if (c < 0) continue;
                const int e = holds(mesh.triangles[static_cast<std::size_t>(2 * c)], lo, hi) ? 2 * c : 2 * c + 1;
                const auto ve = velocity(mesh, head, k, e);
                v[0] += ve[0];
                v[1] += ve[1];
                ++sides;
            }
            // Through the segment towards downstream: v · (dy, −dx).
            const double flux = (v[0] * (q.y - p.y) - v[1] * (q.x - p.x)) / sides;
            stream[static_cast<std::size_t>(mesh.node(i, j + 1))] =
                stream[static_cast<std::size_t>(mesh.node(i, j))] + flux;
        }
    return stream;
}

}  // namespace

FemSeepage solveSeepageFem(const Form1Fields& f, const FemOptions& options) {
    FemSeepage result;
    const Dam d = damOf(f);
    result.error = checkDam(d);
    if (result.error != FemError::None) return result;

    const Layout layout = layoutOf(d, options);
    TrialSurface trial = firstTrial(d, layout);
    SeepageMesh& mesh = result.mesh;
    mesh = mappedMesh(sidesOf(d, layout, trial));
    const int lastColumn = layout.columns - 1, topRow = layout.rows - 1;

    // Held: the upstream face at H1 (the left side, and the tops of the columns under a sloping
    // face), the drain's face below the tailwater at H2, the seepage face at its elevation.
    std::vector<int> upstream, downstream;
    for (int j = 0; j < topRow; ++j) upstream.push_back(mesh.node(0, j));
    for (int i = 0; i <= layout.wedgeColumns; ++i) upstream.push_back(mesh.node(i, topRow));
    for (int j = 0; j < layout.rows; ++j) downstream.push_back(mesh.node(lastColumn, j));
    std::vector<char> held(mesh.nodes.size(), 0);
    for (int n : upstream) held[static_cast<std::size_t>(n)] = 1;
    for (int n : downstream) held[static_cast<std::size_t>(n)] = 1;
    HeadSolver solver(mesh);
    std::vector<double>& head = result.head;
    bool settled = false;
    while (!settled && result.iterations < options.maxIterations) {
        ++result.iterations;
        head.assign(mesh.nodes.size(), 0.0);
        for (int n : upstream) head[static_cast<std::size_t>(n)] = d.H1;
        for (int j = 0; j < layout.rows; ++j) {
            const auto down = static_cast<std::size_t>(downstream[static_cast<std::size_t>(j)]);
            head[down] = j <= layout.tailwaterRow ? d.H2 : mesh.nodes[down].y;
        }
        solver.assemble(mesh, d.k);
        if (!solver.solve(held, head)) break;
        const TrialSurface next = nextTrial(d, layout, mesh, head);
        double change = std::abs(next.exit.y - trial.exit.y);
        for (std::size_t i = 0; i < next.height.size(); ++i)
            change = std::max(change, std::abs(next.height[i] - trial.height[i]));
        result.lastChange = change;
        settled = change <= options.tolerance * d.H1;
        if (settled) break;
        trial = next;
        moveMesh(mesh, sidesOf(d, layout, trial));
    }
    if (!settled) {
        result.error = FemError::NoConvergence;
        return result;
    }

    const std::vector<double> inflow = solver.inflow(head);
    for (int n : upstream) result.q += inflow[static_cast<std::size_t>(n)];
    for (int n : downstream) result.outflow -= inflow[static_cast<std::size_t>(n)];
    result.Q = d.L * result.q;
    result.stream = streamFunction(mesh, head, d.k);
    const int middle = (layout.wedgeColumns + lastColumn) / 2;
    result.sectionFlux = result.stream[static_cast<std::size_t>(mesh.node(middle, topRow))];
    for (int i = layout.wedgeColumns; i < layout.columns; ++i) result.freeSurface.push_back(mesh.at(i, topRow));
    result.exitPoint = result.freeSurface.back();
    return result;
}

namespace {

double interpolate(const FemSeepage& s, const std::vector<double>& field, SectionPoint p) {
    if (field.size() != s.mesh.nodes.size()) return std::nan("");
    for (const auto& t : s.mesh.triangles) {
        const SectionPoint& a = s.mesh.nodes[static_cast<std::size_t>(t[0])];
        const SectionPoint& b = s.mesh.nodes[static_cast<std::size_t>(t[1])];
        const SectionPoint& c = s.mesh.nodes[static_cast<std::size_t>(t[2])];
        const double twiceArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (twiceArea == 0.0) continue;
        const double wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / twiceArea;
        const double wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / twiceArea;
        const double wa = 1.0 - wb - wc;
        constexpr double edge = -1e-12;  // a point on a shared edge belongs to either side
        if (wa >= edge && wb >= edge && wc >= edge)
            return wa * field[static_cast<std::size_t>(t[0])] + wb * field[static_cast<std::size_t>(t[1])] +
                   wc * field[static_cast<std::size_t>(t[2])];
    }
    return std::nan("");
}

}  // namespace

double headAt(const FemSeepage& s, SectionPoint p) { return interpolate(s, s.head, p); }

double streamAt(const FemSeepage& s, SectionPoint p) { return interpolate(s, s.stream, p); }

}  // namespace veltrane::fem
