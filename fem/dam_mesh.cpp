#include "fem/dam_mesh.h"

#include <cmath>

namespace veltrane::fem {
namespace {

double distance(const SeepageMesh& mesh, int a, int b) {
    return distanceBetween(mesh.nodes[static_cast<std::size_t>(a)], mesh.nodes[static_cast<std::size_t>(b)]);
}

}  // namespace

double distanceBetween(SectionPoint p, SectionPoint q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

void moveMesh(SeepageMesh& mesh, const MeshSides& s) {
    mesh.columns = static_cast<int>(s.bottom.size());
    mesh.rows = static_cast<int>(s.left.size());
    const int lastColumn = mesh.columns - 1, lastRow = mesh.rows - 1;
    const SectionPoint& lowerLeft = s.bottom.front();
    const SectionPoint& lowerRight = s.bottom.back();
    const SectionPoint& upperLeft = s.top.front();
    const SectionPoint& upperRight = s.top.back();
    mesh.nodes.resize(static_cast<std::size_t>(mesh.columns * mesh.rows));
    for (int i = 0; i < mesh.columns; ++i)
        for (int j = 0; j < mesh.rows; ++j) {
            const auto ui = static_cast<std::size_t>(i), vj = static_cast<std::size_t>(j);
            // u follows the nodes' spacing along the (straight) bottom side; v counts the rows,
            // as the left side may be a single point.
            const double u = (s.bottom[ui].x - lowerLeft.x) / (lowerRight.x - lowerLeft.x);
            const double v = static_cast<double>(j) / lastRow;
            auto blend = [&](auto coordinate) {
                const double sides = (1 - u) * coordinate(s.left[vj]) + u * coordinate(s.right[vj]) +
                                     (1 - v) * coordinate(s.bottom[ui]) + v * coordinate(s.top[ui]);
                const double corners = (1 - u) * (1 - v) * coordinate(lowerLeft) +
                                       u * (1 - v) * coordinate(lowerRight) + (1 - u) * v * coordinate(upperLeft) +
                                       u * v * coordinate(upperRight);
                return sides - corners;
            };
            SectionPoint p{blend([](const SectionPoint& q) { return q.x; }),
                           blend([](const SectionPoint& q) { return q.y; })};
            // On the sides, the side's own node, not the blend's rounding of it.
            if (i == 0) p = s.left[vj];
            if (i == lastColumn) p = s.right[vj];
            if (j == 0) p = s.bottom[ui];
            if (j == lastRow) p = s.top[ui];
            mesh.nodes[static_cast<std::size_t>(mesh.node(i, j))] = p;
        }
}

SeepageMesh mappedMesh(const MeshSides& sides) {
    SeepageMesh mesh;
    moveMesh(mesh, sides);
    const int lastColumn = mesh.columns - 1, lastRow = mesh.rows - 1;
    mesh.triangles.reserve(static_cast<std::size_t>(2 * lastColumn * lastRow));
    for (int i = 0; i < lastColumn; ++i)
        for (int j = 0; j < lastRow; ++j) {
            const int a = mesh.node(i, j), b = mesh.node(i + 1, j);
            const int c = mesh.node(i + 1, j + 1), e = mesh.node(i, j + 1);
            // Along the shorter diagonal: under a sloping face the cells lean far over, and the
            // longer diagonal would make triangles with nearly flat angles, which spoil the
            // gradients (and so q) by several per cent on the meshes used here.
            if (distance(mesh, a, c) <= distance(mesh, b, e)) {
                mesh.triangles.push_back({a, b, c});
                mesh.triangles.push_back({a, c, e});
            } else {
                mesh.triangles.push_back({a, b, e});
                mesh.triangles.push_back({b, c, e});
            }
        }
    return mesh;
}

}  // namespace veltrane::fem
