#pragma once
// A mapped mesh of linear triangles over a region bounded by four sides, each given by its
// nodes: the interior follows by transfinite (Coons) interpolation of the sides. Columns run
// from the bottom side to the top side, rows from the left side to the right side; column 0
// is the left side, row 0 the bottom side. Each cell is cut into two triangles along its
// shorter diagonal. The left side may be a single point, the mesh then a fan from that corner:
// each cell at it has one triangle of no area, which takes no part in the solution.

#include <array>
#include <vector>

#include "core/dam_section.h"

namespace veltrane::fem {

using core::SectionPoint;

struct SeepageMesh {
    int columns = 0;                            // column lines 0 .. columns − 1
    int rows = 0;                               // row lines 0 .. rows − 1
    std::vector<SectionPoint> nodes;            // node(column, row) = column·rows + row
    std::vector<std::array<int, 3>> triangles;  // counter-clockwise; cell c is cut into 2·c and 2·c + 1

    int node(int column, int row) const { return column * rows + row; }
    // The cell between columns i, i + 1 and rows j, j + 1.
    int cell(int column, int row) const { return column * (rows - 1) + row; }
    const SectionPoint& at(int column, int row) const { return nodes[static_cast<std::size_t>(node(column, row))]; }
};

struct MeshSides {
    std::vector<SectionPoint> left, right;  // bottom to top, as many as the rows
    std::vector<SectionPoint> bottom, top;  // left to right, as many as the columns
};

// The sides must meet at the four corners; the mesh's boundary nodes are theirs exactly.
SeepageMesh mappedMesh(const MeshSides& sides);

// The distance from p to q as the square root of the sum of squares, each step rounded:
// correctly rounded on every target, where each C library's hypot rounds in its own way and
// the mesh, so the solution, would differ in the last bits between the builds.
double distanceBetween(SectionPoint p, SectionPoint q);
// The same mesh laid over new sides of as many nodes: the nodes move, the triangles stay.
void moveMesh(SeepageMesh& mesh, const MeshSides& sides);

}  // namespace veltrane::fem
