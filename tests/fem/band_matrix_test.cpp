// The band's LDLᵀ against Gaussian elimination on the full matrix, written here: the systems
// the heads are solved from (a grid's stiffness, nodes numbered column by column, some rows
// held at a known value) and the matrices it must refuse.
#include "fem/band_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veltrane::fem {
namespace {

using Dense = std::vector<std::vector<double>>;

// x = A⁻¹·b by Gaussian elimination with partial pivoting on the full matrix.
std::vector<double> denseSolve(Dense a, std::vector<double> b) {
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::abs(a[i][k]) > std::abs(a[pivot][k])) pivot = i;
        std::swap(a[k], a[pivot]);
        std::swap(b[k], b[pivot]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const double f = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    std::vector<double> x(n);
    for (std::size_t k = n; k-- > 0;) {
        double sum = b[k];
        for (std::size_t j = k + 1; j < n; ++j) sum -= a[k][j] * x[j];
        x[k] = sum / a[k][k];
    }
    return x;
}

// The five-point stiffness of a grid `columns` × `rows`, numbered column by column, each link
// conducting its own amount, plus `diagonal` on each node: band width `rows`.
Dense gridStiffness(int columns, int rows, double diagonal) {
    const int n = columns * rows;
    Dense a(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
    auto link = [&](int p, int q) {
        const double k = 1.0 + 0.1 * ((p * 7 + q * 3) % 11);
        a[static_cast<std::size_t>(p)][static_cast<std::size_t>(p)] += k;
        a[static_cast<std::size_t>(q)][static_cast<std::size_t>(q)] += k;
        a[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)] -= k;
        a[static_cast<std::size_t>(q)][static_cast<std::size_t>(p)] -= k;
    };
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            const int p = i * rows + j;
            if (j + 1 < rows) link(p, p + 1);
            if (i + 1 < columns) link(p, p + rows);
            a[static_cast<std::size_t>(p)][static_cast<std::size_t>(p)] += diagonal;
        }
    return a;
}

BandMatrix banded(const Dense& a, int width) {
    BandMatrix m(static_cast<int>(a.size()), width);
    for (int c = 0; c < m.size(); ++c)
        for (int r = c; r <= std::min(m.size() - 1, c + width); ++r)
            m.at(r, c) = a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    return m;
}

TEST(BandMatrix, SolvesAsEliminationOnTheFullMatrixDoes) {
    const struct {
        int columns, rows;
        double diagonal;  // 0: singular but for the rows held below
    } grids[] = {{1, 1, 2.0}, {1, 7, 0.5}, {9, 1, 0.5}, {12, 5, 1e-5}, {20, 9, 0.0}};
    for (const auto& g : grids) {
        Dense a = gridStiffness(g.columns, g.rows, g.diagonal);
        const std::size_t n = a.size();
        // The first column held at its value, as the reservoir's face is: row and column of the
        // identity (their known values moved to the right beforehand).
        for (std::size_t p = 0; p < static_cast<std::size_t>(g.rows); ++p)
            for (std::size_t q = 0; q < n; ++q) a[p][q] = a[q][p] = p == q ? 1.0 : 0.0;
        std::vector<double> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = std::sin(1.0 + static_cast<double>(i));
        const std::vector<double> expected = denseSolve(a, b);

        BandMatrix m = banded(a, g.rows);
        std::vector<double> product;
        m.multiply(expected, product);
        for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(product[i], b[i], 1e-9) << g.columns << "×" << g.rows;
        ASSERT_TRUE(m.factorize()) << g.columns << "×" << g.rows;
        std::vector<double> x = b;
        m.solve(x);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_NEAR(x[i], expected[i], 1e-9 * (1 + std::abs(expected[i])))
                << g.columns << "×" << g.rows << " " << i;
    }
}

// A matrix that is not positive definite, or holds a number beyond a double's range, is
// refused, not solved into NaN.
TEST(BandMatrix, RefusesWhatIsNotPositiveDefinite) {
    const Dense cases[] = {
        {{1, 2}, {2, 1}},                     // indefinite: the second pivot −3
        {{0, 0}, {0, 1}},                     // singular: a zero pivot
        {{1, 0}, {0, NAN}},                   // not a number
        {{1e308, 1e308}, {1e308, INFINITY}},  // beyond range
    };
    for (const Dense& a : cases) {
        BandMatrix m = banded(a, 1);
        EXPECT_FALSE(m.factorize()) << a[0][0] << " " << a[1][0] << " " << a[1][1];
    }
}

}  // namespace
}  // namespace veltrane::fem
