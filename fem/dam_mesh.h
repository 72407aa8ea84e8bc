#pragma once
// The dam's body below the reservoir's level, meshed once for the whole solution: the free
// surface moves through a fixed mesh, so that the water may leave anywhere on the downstream
// boundary, on the drain's face or high on the slope.
//
// Lengths are in units of H1 (the mesh of a 3 m dam and of a 300 m dam of the same shape is
// one mesh): no product of two lengths then underflows or overflows, whatever the inputs.
//
// The mesh stands on columns: vertical lines at graded x, each from the body's bottom (the
// foundation, or the drain's face where it leans over the drain) to its top (the upstream face,
// the reservoir's level, or the downstream slope), cut into the same number of rows. The
// body below the reservoir's level is convex, so every vertical line meets it once. Columns
// stand close along the faces and spread out in a long body, in a bounded number whatever its
// proportions. Each cell is cut into two triangles along its shorter diagonal; their largest
// angle stays under 90° plus the steepest row line's angle, and a column of no height (the
// upstream toe under a sloping face, a corner of the downstream boundary) is one node, a fan.
//
// The x of each column and the rows of a vertical face include where the boundary conditions
// change: the reservoir's edge, the tailwater on the drain's face, the drain's top.

#include <array>
#include <vector>

#include "core/dam_section.h"

namespace veltrane::fem {

using core::SectionPoint;

// The body's outline below the reservoir, in units of H1 (so H1 = 1). A slope whose face spans
// less than a billionth of the section is taken as vertical: the shapes differ by less than
// any survey could tell, and a face of no width would take no water in.
struct DamBody {
    double H2;         // tailwater, 0 ≤ H2 < 1
    double h;          // the drain's top
    double m1, m, m2;  // upstream face, drain's face, downstream slope (x per y)
    double drainToe;   // x of the drain's face on the foundation
    double drainTop;   // x of the drain's top

    double bottomAt(double x) const;  // the body's bottom under x: foundation or drain's face
    double topAt(double x) const;     // its top: upstream face, reservoir's level or slope
    double right() const;             // the body's largest x below the reservoir
    double downstreamX(double y) const;
};

// What a node's boundary holds.
enum class NodeKind : char {
    Inside,      // no condition (also the foundation and the reservoir's level: no flow)
    Upstream,    // the upstream face below the reservoir: head H1
    Tailwater,   // the downstream boundary below the tailwater: head H2
    SeepageFace  // the downstream boundary above the tailwater: head = elevation where water leaves
};

struct DamMesh {
    int columns = 0;  // column lines 0 .. columns − 1, from upstream
    int rows = 0;     // row lines 0 .. rows − 1, from the bottom
    std::vector<SectionPoint> nodes;
    std::vector<NodeKind> kinds;
    std::vector<std::array<int, 3>> triangles;      // counter-clockwise, none of no area
    std::vector<int> nodeAt;                        // (column, row) → node; a column of no height is one node
    std::vector<std::array<int, 2>> cellTriangles;  // (column, row) of the cell → its triangles, −1 where none

    int node(int column, int row) const { return nodeAt[static_cast<std::size_t>(column * rows + row)]; }
    const SectionPoint& at(int column, int row) const { return nodes[static_cast<std::size_t>(node(column, row))]; }
    const std::array<int, 2>& cell(int column, int row) const {
        return cellTriangles[static_cast<std::size_t>(column * (rows - 1) + row)];
    }
};

struct MeshDensity {
    int rows = 32;              // cells from a column's bottom to its top
    double columnAspect = 1.5;  // cells along the faces about this many times as wide as 1 ÷ rows
};

// The body of a section the solver accepts: finite, H1 > 0, H1 > H2 ≥ 0, the body's width
// positive at every height.
DamBody damBody(const core::Form1Fields& f);
DamMesh damMesh(const DamBody& body, const MeshDensity& density);

// The distance from p to q as the square root of the sum of squares, each step rounded:
// correctly rounded on every target, where each C library's hypot rounds in its own way and
// the mesh, so the solution, would differ in the last bits between the builds.
double distanceBetween(SectionPoint p, SectionPoint q);

}  // namespace veltrane::fem
