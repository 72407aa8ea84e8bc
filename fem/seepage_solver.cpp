#include "fem/seepage_solver.h"

#include "fem/band_matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltrane::fem {
namespace {

// The mean over a triangle of max(L, 0), L linear between its corners' values.
double positiveMean(double l0, double l1, double l2) {
    // A corner alone on its side of L = 0 cuts off a triangle similar to the whole, over
    // which L's mean is a third of its value at that corner.
    auto cutOff = [](double alone, double b, double c) {
        return alone / (alone - b) * (alone / (alone - c)) * alone / 3.0;
    };
    const int positive = (l0 > 0.0) + (l1 > 0.0) + (l2 > 0.0);
    if (positive == 0) return 0.0;
    if (positive == 3) return (l0 + l1 + l2) / 3.0;
    if (positive == 1) return l0 > 0.0 ? cutOff(l0, l1, l2) : l1 > 0.0 ? cutOff(l1, l0, l2) : cutOff(l2, l0, l1);
    return (l0 + l1 + l2) / 3.0 - (l0 <= 0.0   ? cutOff(l0, l1, l2)
                                   : l1 <= 0.0 ? cutOff(l1, l0, l2)
                                               : cutOff(l2, l0, l1));
}

// How saturated a triangle is: the mean over it of a ramp of the pressure from dry at −band/2
// to saturated at +band/2. Its integral is that of the sharp step at the free surface
// wherever the pressure is linear across the band, so q keeps its value, while the
// saturation follows the heads smoothly: a surface passing over a corner does not switch
// the triangle's permeability on and off from one iteration to the next.
double saturation(double p0, double p1, double p2, double band) {
    const double half = 0.5 * band;
    return (positiveMean(p0 + half, p1 + half, p2 + half) - positiveMean(p0 - half, p1 - half, p2 - half)) / band;
}

struct Gradient {
    double x, y;
};

// The head's gradient in a triangle (constant in a linear one).
Gradient gradientIn(const DamMesh& mesh, const std::vector<double>& head, const std::array<int, 3>& t) {
    double gx = 0, gy = 0, twiceArea = 0;
    for (int a = 0; a < 3; ++a) {
        const SectionPoint& p1 = mesh.nodes[static_cast<std::size_t>(t[(a + 1) % 3])];
        const SectionPoint& p2 = mesh.nodes[static_cast<std::size_t>(t[(a + 2) % 3])];
        const double h = head[static_cast<std::size_t>(t[a])];
        gx += (p1.y - p2.y) * h;
        gy += (p2.x - p1.x) * h;
        twiceArea += mesh.nodes[static_cast<std::size_t>(t[a])].x * (p1.y - p2.y);
    }
    return {gx / twiceArea, gy / twiceArea};
}

// A triangle's stiffness for k = 1: its lower-half entries (0,0), (1,0), (1,1), (2,0), (2,1),
// (2,2) between its corners. Computed where it is used, from the corners: cheaper than the
// memory to keep it.
std::array<double, 6> stiffnessOf(const DamMesh& mesh, const std::array<int, 3>& t) {
    std::array<double, 3> dx{}, dy{};
    for (int a = 0; a < 3; ++a) {
        const SectionPoint& p1 = mesh.nodes[static_cast<std::size_t>(t[(a + 1) % 3])];
        const SectionPoint& p2 = mesh.nodes[static_cast<std::size_t>(t[(a + 2) % 3])];
        dx[a] = p1.y - p2.y;
        dy[a] = p2.x - p1.x;
    }
    const double twiceArea = dx[0] * dy[1] - dx[1] * dy[0];
    std::array<double, 6> stiffness{};
    std::size_t at = 0;
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t b = 0; b <= a; ++b) stiffness[at++] = (dx[a] * dx[b] + dy[a] * dy[b]) / (2.0 * twiceArea);
    return stiffness;
}

// Assembly and the linear solve in the band of the mesh's node numbering, the matrix assembled
// afresh for each solve and factorized in place.
class HeadSolver {
public:
    explicit HeadSolver(const DamMesh& mesh) : mesh_(mesh), A_(static_cast<int>(mesh.nodes.size()), bandWidth(mesh)) {}

    // Each triangle conducting its own share of k (k = 1 here).
    void assemble(const std::vector<double>& conductivity) {
        conductivity_ = conductivity;
        std::vector<double>& a = A_.values();
        std::fill(a.begin(), a.end(), 0.0);
        for (std::size_t e = 0; e < mesh_.triangles.size(); ++e) {
            const auto& t = mesh_.triangles[e];
            const std::array<double, 6> stiffness = stiffnessOf(mesh_, t);
            std::size_t at = 0;
            for (std::size_t p = 0; p < 3; ++p)
                for (std::size_t q = 0; q <= p; ++q)
                    A_.at(std::max(t[p], t[q]), std::min(t[p], t[q])) += conductivity[e] * stiffness[at++];
        }
    }

    // Solves the system assembled last for the free nodes, the held ones keeping the head
    // they have. False when the factorization fails.
    bool solve(const std::vector<char>& held, std::vector<double>& head) {
        const int n = A_.size(), width = A_.width();
        auto isHeld = [&](int node) { return held[static_cast<std::size_t>(node)] != 0; };
        // The right-hand side in place of the heads: the held ones' known, the others' none.
        std::vector<double>& rhs = head;
        for (int r = 0; r < n; ++r)
            if (!isHeld(r)) rhs[static_cast<std::size_t>(r)] = 0.0;
        // Held rows and columns leave the system symmetric: their known heads move to the right.
        for (int c = 0; c < n; ++c) {
            if (!isHeld(c)) continue;
            const double known = head[static_cast<std::size_t>(c)];
            for (int r = std::max(0, c - width); r < c; ++r) {
                if (!isHeld(r)) rhs[static_cast<std::size_t>(r)] -= A_.at(c, r) * known;
                A_.at(c, r) = 0.0;
            }
            for (int r = c + 1; r <= std::min(n - 1, c + width); ++r) {
                if (!isHeld(r)) rhs[static_cast<std::size_t>(r)] -= A_.at(r, c) * known;
                A_.at(r, c) = 0.0;
            }
            A_.at(c, c) = 1.0;
        }
        if (!A_.factorize()) return false;
        A_.solve(rhs);
        return true;
    }

    // What enters the body at each node (negative: what leaves), per metre, k = 1, under the
    // conductivities assembled last.
    std::vector<double> inflow(const std::vector<double>& head) const {
        std::vector<double> r(head.size(), 0.0);
        for (std::size_t e = 0; e < mesh_.triangles.size(); ++e) {
            const auto& t = mesh_.triangles[e];
            const std::array<double, 6> stiffness = stiffnessOf(mesh_, t);
            std::size_t at = 0;
            for (std::size_t p = 0; p < 3; ++p)
                for (std::size_t q = 0; q <= p; ++q) {
                    const auto np = static_cast<std::size_t>(t[p]), nq = static_cast<std::size_t>(t[q]);
                    const double k = conductivity_[e] * stiffness[at++];
                    r[np] += k * head[nq];
                    if (p != q) r[nq] += k * head[np];
                }
        }
        return r;
    }

private:
    // The largest difference of two nodes' numbers in a triangle.
    static int bandWidth(const DamMesh& mesh) {
        int width = 0;
        for (const auto& t : mesh.triangles)
            width = std::max({width, std::abs(t[0] - t[1]), std::abs(t[1] - t[2]), std::abs(t[0] - t[2])});
        return width;
    }
    const DamMesh& mesh_;
    BandMatrix A_;
    std::vector<double> conductivity_;
};

double pressureAt(const DamMesh& mesh, const std::vector<double>& head, int n) {
    return head[static_cast<std::size_t>(n)] - mesh.nodes[static_cast<std::size_t>(n)].y;
}

// Along each column, from the top down, where the pressure turns positive: the free surface,
// where it runs inside the body (not on a face held at the reservoir's head or on the seepage
// face itself).
std::vector<SectionPoint> surfaceCrossings(const DamMesh& mesh, const std::vector<double>& head) {
    std::vector<SectionPoint> surface;
    const int top = mesh.rows - 1;
    for (int i = 0; i < mesh.columns; ++i) {
        int j = top;
        while (j >= 0 && !(pressureAt(mesh, head, mesh.node(i, j)) >= 0.0)) --j;
        if (j < 0 || j == top) continue;
        const double below = pressureAt(mesh, head, mesh.node(i, j));
        // A node of the seepage face or of the tailwater's level is where the surface meets
        // the boundary, not where it runs inside.
        if (j == 0 && mesh.kinds[static_cast<std::size_t>(mesh.node(i, 0))] != NodeKind::Inside && below <= 1e-9)
            continue;
        const double above = pressureAt(mesh, head, mesh.node(i, j + 1));
        const SectionPoint& a = mesh.at(i, j);
        const SectionPoint& b = mesh.at(i, j + 1);
        const double t = below / (below - above);
        surface.push_back({a.x, a.y + t * (b.y - a.y)});
    }
    return surface;
}

// The downstream boundary's nodes from the foundation up.
std::vector<int> downstreamBoundary(const DamMesh& mesh) {
    std::vector<int> nodes;
    for (std::size_t n = 0; n < mesh.nodes.size(); ++n)
        if (mesh.kinds[n] == NodeKind::Tailwater || mesh.kinds[n] == NodeKind::SeepageFace)
            nodes.push_back(static_cast<int>(n));
    std::stable_sort(nodes.begin(), nodes.end(), [&](int a, int b) {
        return mesh.nodes[static_cast<std::size_t>(a)].y < mesh.nodes[static_cast<std::size_t>(b)].y;
    });
    return nodes;
}

// Where the free surface meets the downstream boundary: between the highest node that lets
// water out and the boundary's next node, where the surface's last stretch, extended, meets
// that piece of the boundary (at the node when it does not).
void findExit(FemSeepage& s, const std::vector<int>& boundary) {
    const DamMesh& mesh = s.mesh;
    std::size_t highest = 0;
    for (std::size_t b = 0; b < boundary.size(); ++b)
        if (s.release[static_cast<std::size_t>(boundary[b])] > 1e-5 * s.q ||
            mesh.kinds[static_cast<std::size_t>(boundary[b])] == NodeKind::Tailwater)
            highest = b;
    const SectionPoint a = mesh.nodes[static_cast<std::size_t>(boundary[highest])];
    s.exitPoint = a;
    // Downstream of it the surface is the seepage face itself: what the columns show there
    // is the pressure's rounding under the face.
    std::vector<SectionPoint>& surface = s.freeSurface;
    std::erase_if(surface, [&](const SectionPoint& p) { return p.x > a.x; });
    if (highest + 1 >= boundary.size()) return;
    const SectionPoint b = mesh.nodes[static_cast<std::size_t>(boundary[highest + 1])];
    s.exitSpan = b.y - a.y;
    if (surface.size() < 2) return;
    const SectionPoint p = surface[surface.size() - 2], q = surface.back();
    // p + u·(q − p) = a + t·(b − a)
    const double ex = q.x - p.x, ey = q.y - p.y, fx = b.x - a.x, fy = b.y - a.y;
    const double det = ex * (-fy) + fx * ey;
    if (det == 0.0) return;
    const double t = std::clamp((ex * (a.y - p.y) - ey * (a.x - p.x)) / det, 0.0, 1.0);
    if (std::isfinite(t)) s.exitPoint = {a.x + t * fx, a.y + t * fy};
}

// The heads of a solution on another mesh of the same body (in metres) at each node of this
// one (in units of H1), interpolated linearly in the triangle of the other mesh that holds
// the node. The meshes stand on columns: the node's column strip is found by its x, its cell
// by the row lines' heights at that x.
std::vector<double> headsFrom(const FemSeepage& other, const DamMesh& mesh, double H1) {
    const DamMesh& from = other.mesh;
    auto point = [&](int n) {
        const SectionPoint& p = from.nodes[static_cast<std::size_t>(n)];
        return SectionPoint{p.x / H1, p.y / H1};
    };
    auto head = [&](int n) { return other.head[static_cast<std::size_t>(n)] / H1; };
    std::vector<double> xs;
    for (int i = 0; i < from.columns; ++i) xs.push_back(point(from.node(i, 0)).x);
    std::vector<double> heads(mesh.nodes.size());
    for (std::size_t n = 0; n < mesh.nodes.size(); ++n) {
        const SectionPoint p = mesh.nodes[n];
        const int i = std::clamp(static_cast<int>(std::upper_bound(xs.begin(), xs.end(), p.x) - xs.begin()) - 1, 0,
                                 from.columns - 2);
        const double a = xs[static_cast<std::size_t>(i)], b = xs[static_cast<std::size_t>(i) + 1];
        const double t = std::clamp((p.x - a) / (b - a), 0.0, 1.0);
        auto rowLine = [&](int j) {
            const double ya = point(from.node(i, j)).y, yb = point(from.node(i + 1, j)).y;
            return ya + t * (yb - ya);
        };
        int j = 0;
        while (j + 2 < from.rows && rowLine(j + 1) <= p.y) ++j;
        // Of the cell's triangles, the one the node lies in (the least outside it, at a face).
        double best = -std::numeric_limits<double>::infinity(), value = 0.0;
        for (int e : from.cell(i, j)) {
            if (e < 0) continue;
            const auto& tri = from.triangles[static_cast<std::size_t>(e)];
            const SectionPoint q0 = point(tri[0]), q1 = point(tri[1]), q2 = point(tri[2]);
            const double twiceArea = (q1.x - q0.x) * (q2.y - q0.y) - (q2.x - q0.x) * (q1.y - q0.y);
            const double w1 = ((p.x - q0.x) * (q2.y - q0.y) - (q2.x - q0.x) * (p.y - q0.y)) / twiceArea;
            const double w2 = ((q1.x - q0.x) * (p.y - q0.y) - (p.x - q0.x) * (q1.y - q0.y)) / twiceArea;
            const double w0 = 1.0 - w1 - w2;
            const double inside = std::min({w0, w1, w2});
            if (inside > best) {
                best = inside;
                value = w0 * head(tri[0]) + w1 * head(tri[1]) + w2 * head(tri[2]);
            }
        }
        heads[n] = value;
    }
    return heads;
}

}  // namespace

FemError acceptedSection(const Form1Fields& f) {
    const double H1 = f.H1.toDouble(), H2 = f.H2.toDouble(), Hd = f.Hd.toDouble(), m1 = f.m1.toDouble(),
                 m2 = f.m2.toDouble(), h = f.h.toDouble(), m = f.m.toDouble(), b = f.b.toDouble(), k = f.k.toDouble(),
                 L = f.L.toDouble();
    for (double v : {H1, H2, Hd, m1, m2, h, m, b, k, L})
        if (!std::isfinite(v)) return FemError::SectionNotDrawable;
    if (!(H1 > 0.0 && H1 > H2)) return FemError::NoWater;
    const bool sizes = H2 >= 0.0 && h > 0.0 && h <= Hd && b >= 0.0 && k > 0.0 && L >= 0.0;
    if (!sizes || !(m1 >= 0.0 && m2 >= 0.0 && m >= 0.0)) return FemError::SectionNotDrawable;
    if (H1 >= Hd) return FemError::ReservoirOverCrest;
    const DamBody d = damBody(f);
    for (double v : {d.H2, d.h, d.drainToe, d.drainTop})
        if (!std::isfinite(v)) return FemError::SectionNotDrawable;
    // The body's width is linear between these heights: positive at each, positive throughout.
    for (double y : {0.0, std::min(d.h, 1.0), 1.0})
        if (!(d.downstreamX(y) - d.m1 * y > 0.0)) return FemError::SectionNotDrawable;
    if (L == 0.0) return FemError::NoDamLength;
    if (!(1.0 - d.H2 >= 1e-6)) return FemError::HeadTooSmall;
    if (!(d.right() <= kLongestSection)) return FemError::SectionTooLong;
    return FemError::None;
}

namespace {

// The iteration on the mesh of the options, from scratch or from a solution on a coarser mesh.
// From the latter it gives up (NoConvergence) where a band does not settle and no wider one
// that did is left to end on, for the caller to start again from scratch.
FemSeepage solveFrom(const Form1Fields& f, const FemOptions& options, const FemSeepage* coarser) {
    FemSeepage s;
    s.error = acceptedSection(f);
    if (s.error != FemError::None) return s;
    const DamBody d = damBody(f);
    s.mesh = damMesh(d, options.mesh);
    DamMesh& mesh = s.mesh;
    const std::size_t nodes = mesh.nodes.size(), triangles = mesh.triangles.size();

    // Held from the start: the faces under water; the seepage face held wholly, to be reviewed.
    std::vector<double>& head = s.head;
    head.assign(nodes, 1.0);
    s.leaving.assign(nodes, 0);
    std::vector<char> held(nodes, 0);
    for (std::size_t n = 0; n < nodes; ++n) {
        held[n] = mesh.kinds[n] != NodeKind::Inside;
        s.leaving[n] = mesh.kinds[n] == NodeKind::SeepageFace;
    }
    s.wetness.assign(triangles, 1.0);
    std::vector<double> conductivity(triangles), share(triangles, 1.0), lastStep(triangles, 0.0);
    std::vector<int> swings(nodes, 0);
    // The band starts wide, where the saturation is smooth in the heads and the iteration
    // settles from anywhere, and narrows by halves to half a row as each width settles: each
    // narrower band starts from the surface of the wider one, close to its own. Where a
    // narrower band does not settle in kStageIterations (the surface grazing a face leaning
    // over the drain can swing to and fro), the solution is the last band's that did.
    constexpr int kStageIterations = 40;
    // Settled also means no triangle's saturation stands further than this from what its
    // heads give: a triangle held back where it swung moves the heads little each time.
    // A wider band only leads the way to a narrower one, and settles less strictly.
    constexpr double kSaturationTolerance = 0.01, kLeadingTolerance = 10.0;
    double band = 0.5, narrowest = 0.5 / options.mesh.rows;
    // The saturation of the triangles from the heads, across the band.
    auto saturate = [&] {
        for (std::size_t e = 0; e < triangles; ++e) {
            const auto& t = mesh.triangles[e];
            s.wetness[e] = saturation(pressureAt(mesh, head, t[0]), pressureAt(mesh, head, t[1]),
                                      pressureAt(mesh, head, t[2]), band);
        }
    };
    if (coarser) {
        // The coarser mesh's band already settled: the heads, the seepage face's nodes where
        // the water leaves (head = elevation there) and the saturation all start from it.
        const double H1 = f.H1.toDouble();
        head = headsFrom(*coarser, mesh, H1);
        band = std::max(coarser->band / H1, narrowest);
        for (std::size_t n = 0; n < nodes; ++n)
            if (mesh.kinds[n] == NodeKind::SeepageFace) s.leaving[n] = head[n] >= mesh.nodes[n].y - 1e-9;
        saturate();
    }
    int stageStart = 0;
    struct Settled {
        std::vector<double> head, wetness;
        std::vector<char> leaving;
        double band;
    };
    std::vector<Settled> wider;  // each band that settled on the way, the narrowest last
    auto startStage = [&] {
        std::fill(share.begin(), share.end(), 1.0);
        std::fill(lastStep.begin(), lastStep.end(), 0.0);
        std::fill(swings.begin(), swings.end(), 0);
        stageStart = s.iterations;
    };
    HeadSolver solver(mesh);
    bool settled = false;
    while (!settled && s.iterations < options.maxIterations) {
        ++s.iterations;
        for (std::size_t e = 0; e < triangles; ++e)
            conductivity[e] = kResidualPermeability + (1.0 - kResidualPermeability) * s.wetness[e];
        solver.assemble(conductivity);
        std::vector<double> next = head;
        for (std::size_t n = 0; n < nodes; ++n) {
            if (mesh.kinds[n] == NodeKind::Upstream) next[n] = 1.0;
            if (mesh.kinds[n] == NodeKind::Tailwater) next[n] = d.H2;
            if (mesh.kinds[n] == NodeKind::SeepageFace) held[n] = s.leaving[n];
            if (held[n] && mesh.kinds[n] == NodeKind::SeepageFace) next[n] = mesh.nodes[n].y;
        }
        if (!solver.solve(held, next)) break;
        double move = 0.0;
        for (std::size_t n = 0; n < nodes; ++n) move = std::max(move, std::abs(next[n] - head[n]));
        head = std::move(next);

        // The seepage face reviewed: water may leave, never enter. A node at the exit point
        // can swing between the two for ever, water entering while it is held and its head
        // rising above its elevation while it is released: after two swings it stays held at
        // head = elevation, where what it takes in is next to nothing (the dry body around it
        // conducts the residual permeability).
        const std::vector<double> inflow = solver.inflow(head);
        bool faceChanged = false;
        for (std::size_t n = 0; n < nodes; ++n) {
            if (mesh.kinds[n] != NodeKind::SeepageFace || swings[n] >= 2) continue;
            const bool leaves = s.leaving[n] ? !(inflow[n] > 1e-12) : head[n] > mesh.nodes[n].y + 1e-9;
            if (leaves == static_cast<bool>(s.leaving[n])) continue;
            faceChanged = true;
            s.leaving[n] = leaves;
            if (leaves) ++swings[n];
        }
        const std::vector<double> applied = s.wetness;
        double residual = 0.0;
        // The permeability follows the pressure found: all the way where it moves one way,
        // part of the way in a triangle where it swings (the surface passing to and fro over
        // a corner of it), less each time it swings.
        for (std::size_t e = 0; e < triangles; ++e) {
            const auto& t = mesh.triangles[e];
            const double step = saturation(pressureAt(mesh, head, t[0]), pressureAt(mesh, head, t[1]),
                                           pressureAt(mesh, head, t[2]), band) -
                                s.wetness[e];
            residual = std::max(residual, std::abs(step));
            if (step * lastStep[e] < 0.0)
                share[e] = std::max(share[e] * 0.5, 1e-3);
            else
                share[e] = std::min(share[e] * 1.5, 1.0);
            lastStep[e] = step;
            s.wetness[e] += share[e] * step;
        }
        const bool still = s.iterations > 1 && !faceChanged;
        const double strictness = band > narrowest ? kLeadingTolerance : 1.0;
        if (still && move <= strictness * options.tolerance && residual <= strictness * kSaturationTolerance) {
            settled = band <= narrowest;
            if (settled) {
                // The solution: the heads and the saturation they were solved with.
                s.wetness = applied;
                break;
            }
            wider.push_back({head, applied, s.leaving, band});
            band = std::max(0.5 * band, narrowest);
            startStage();
            // The narrower band's saturation at once, from the heads that settled.
            saturate();
        } else if (s.iterations - stageStart >= kStageIterations && !wider.empty()) {
            // This band does not settle: the surface ends on the last that did, settled strictly.
            head = wider.back().head;
            s.wetness = wider.back().wetness;
            s.leaving = wider.back().leaving;
            band = narrowest = wider.back().band;
            wider.pop_back();
            startStage();
        } else if (s.iterations - stageStart >= kStageIterations && coarser) {
            break;
        }
    }
    // The flows come from the system the heads solved: assembled again from the saturation it had.
    for (std::size_t e = 0; e < triangles; ++e)
        conductivity[e] = kResidualPermeability + (1.0 - kResidualPermeability) * s.wetness[e];
    solver.assemble(conductivity);
    s.band = band;
    if (!settled) {
        s.error = FemError::NoConvergence;
        return s;
    }

    // The flows, from the last system: what the held nodes take in or let out.
    const std::vector<double> inflow = solver.inflow(head);
    s.release.assign(nodes, 0.0);
    for (std::size_t n = 0; n < nodes; ++n) {
        if (mesh.kinds[n] == NodeKind::Upstream) s.q += inflow[n];
        if (mesh.kinds[n] == NodeKind::Tailwater || (mesh.kinds[n] == NodeKind::SeepageFace && s.leaving[n])) {
            s.outflow -= inflow[n];
            s.release[n] = -inflow[n];
        }
    }
    // The exit gradient: the steepest of the saturated triangles along the faces the water
    // leaves by (an edge on them). Not at the drain's toe, where the drain's face meets the
    // impervious foundation at an obtuse angle: there the gradient grows without bound as the
    // mesh is refined, a corner of the idealised section rather than a number to check. Only
    // where the water leaves by the toe alone (a seepage face lower than one row) are the
    // triangles at the toe, those with a corner on the face, all there is to go by.
    for (const bool byTheToeAlone : {false, true}) {
        double steepest = -1.0;
        for (std::size_t e = 0; e < triangles; ++e) {
            const auto& t = mesh.triangles[e];
            int onFace = 0;
            bool atToe = false;
            for (int n : t) {
                const auto i = static_cast<std::size_t>(n);
                const bool leaves =
                    mesh.kinds[i] == NodeKind::Tailwater || (mesh.kinds[i] == NodeKind::SeepageFace && s.leaving[i]);
                onFace += leaves;
                atToe = atToe || (leaves && mesh.nodes[i].y == 0.0);
            }
            if (onFace < (byTheToeAlone ? 1 : 2) || (atToe && !byTheToeAlone) || s.wetness[e] < 0.5) continue;
            const Gradient g = gradientIn(mesh, head, t);
            const double size = std::sqrt(g.x * g.x + g.y * g.y);
            if (size > steepest) {
                steepest = size;
                s.exitGradient = size;
                const SectionPoint& a = mesh.nodes[static_cast<std::size_t>(t[0])];
                const SectionPoint& b = mesh.nodes[static_cast<std::size_t>(t[1])];
                const SectionPoint& c = mesh.nodes[static_cast<std::size_t>(t[2])];
                s.exitGradientAt = {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
            }
        }
        if (steepest >= 0.0) break;
    }
    s.freeSurface = surfaceCrossings(mesh, head);
    s.freeSurface.insert(s.freeSurface.begin(), {d.m1, 1.0});
    findExit(s, downstreamBoundary(mesh));
    s.exitOnSlope = s.exitPoint.y > d.h;
    s.freeSurface.push_back(s.exitPoint);

    // Back to metres and to the given k.
    const double H1 = f.H1.toDouble(), k = f.k.toDouble();
    auto toMetres = [H1](SectionPoint& p) { p = {p.x * H1, p.y * H1}; };
    for (SectionPoint& p : mesh.nodes) toMetres(p);
    for (SectionPoint& p : s.freeSurface) toMetres(p);
    toMetres(s.exitPoint);
    toMetres(s.exitGradientAt);
    s.band *= H1;
    s.exitSpan *= H1;
    for (double& v : head) v *= H1;
    s.q *= k * H1;
    s.outflow *= k * H1;
    for (double& v : s.release) v *= k * H1;
    return s;
}

}  // namespace

FemSeepage solveSeepage(const Form1Fields& f, const FemOptions& options, const FemSeepage* coarser) {
    if (coarser && coarser->error == FemError::None) {
        FemSeepage s = solveFrom(f, options, coarser);
        if (s.error != FemError::NoConvergence) return s;
        FemSeepage again = solveFrom(f, options, nullptr);
        again.iterations += s.iterations;
        return again;
    }
    return solveFrom(f, options, nullptr);
}

double headAt(const FemSeepage& s, SectionPoint p) {
    if (s.head.size() != s.mesh.nodes.size()) return std::nan("");
    for (const auto& t : s.mesh.triangles) {
        const SectionPoint& a = s.mesh.nodes[static_cast<std::size_t>(t[0])];
        const SectionPoint& b = s.mesh.nodes[static_cast<std::size_t>(t[1])];
        const SectionPoint& c = s.mesh.nodes[static_cast<std::size_t>(t[2])];
        const double twiceArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        const double wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / twiceArea;
        const double wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / twiceArea;
        const double wa = 1.0 - wb - wc;
        constexpr double edge = -1e-12;  // a point on a shared edge belongs to either side
        if (wa >= edge && wb >= edge && wc >= edge)
            return wa * s.head[static_cast<std::size_t>(t[0])] + wb * s.head[static_cast<std::size_t>(t[1])] +
                   wc * s.head[static_cast<std::size_t>(t[2])];
    }
    return std::nan("");
}

}  // namespace veltrane::fem
