#include "fem/band_matrix.h"

#include <algorithm>
#include <cmath>

namespace veltrane::fem {

BandMatrix::BandMatrix(int size, int width)
    : size_(size), width_(width), values_(static_cast<std::size_t>(size) * static_cast<std::size_t>(width + 1), 0.0) {}

void BandMatrix::multiply(const std::vector<double>& x, std::vector<double>& product) const {
    product.assign(static_cast<std::size_t>(size_), 0.0);
    for (int c = 0; c < size_; ++c) {
        const double* column = &values_[index(c, c)];
        const int last = std::min(width_, size_ - 1 - c);
        const auto cc = static_cast<std::size_t>(c);
        product[cc] += column[0] * x[cc];
        for (int i = 1; i <= last; ++i) {
            const auto r = static_cast<std::size_t>(c + i);
            product[r] += column[i] * x[cc];
            product[cc] += column[i] * x[r];
        }
    }
}

// Two columns at a time, right-looking: the second column takes the first's part, then each
// column to their right takes both parts in one pass, the first's subtracted before the
// second's as one column at a time would. The same roundings in the same order, with half the
// passes over the band.
bool BandMatrix::factorize() {
    const std::size_t stride = static_cast<std::size_t>(width_) + 1;
    auto positive = [](double pivot) { return pivot > 0.0 && std::isfinite(pivot); };
    int k = 0;
    for (; k + 1 < size_; k += 2) {
        double* first = &values_[static_cast<std::size_t>(k) * stride];
        double* second = first + stride;
        const double d0 = first[0];
        if (!positive(d0)) return false;
        const int last0 = std::min(width_, size_ - 1 - k);  // the first column's rows below its diagonal
        const int last1 = std::min(width_, size_ - 2 - k);  // the second's
        if (first[1] != 0.0) {
            const double g = first[1] / d0;
            for (int i = 0; i < last0; ++i) second[i] -= g * first[1 + i];
        }
        const double d1 = second[0];
        if (!positive(d1)) return false;
        for (int j = 2; j <= last1 + 1; ++j) {
            double* target = first + static_cast<std::size_t>(j) * stride;
            const double t0 = j <= last0 ? first[j] : 0.0, t1 = second[j - 1];
            const double g0 = t0 / d0, g1 = t1 / d1;
            const double* s0 = first + j;
            const double* s1 = second + (j - 1);
            const int end0 = j <= last0 ? last0 - j + 1 : 0, end1 = last1 - j + 2;
            int i = 0;
            if (t0 != 0.0 && t1 != 0.0)
                for (; i < end0; ++i) target[i] = (target[i] - g0 * s0[i]) - g1 * s1[i];
            else if (t0 != 0.0)
                for (; i < end0; ++i) target[i] -= g0 * s0[i];
            if (t1 != 0.0)
                for (; i < end1; ++i) target[i] -= g1 * s1[i];
        }
        for (int j = 1; j <= last0; ++j) first[j] /= d0;
        for (int j = 1; j <= last1; ++j) second[j] /= d1;
    }
    return k == size_ || positive(values_[static_cast<std::size_t>(k) * stride]);
}

void BandMatrix::solve(std::vector<double>& x) const {
    const std::size_t stride = static_cast<std::size_t>(width_) + 1;
    for (int k = 0; k < size_; ++k) {
        const double* column = &values_[static_cast<std::size_t>(k) * stride];
        const int last = std::min(width_, size_ - 1 - k);
        const double xk = x[static_cast<std::size_t>(k)];
        for (int j = 1; j <= last; ++j) x[static_cast<std::size_t>(k + j)] -= column[j] * xk;
    }
    for (int k = 0; k < size_; ++k) x[static_cast<std::size_t>(k)] /= values_[static_cast<std::size_t>(k) * stride];
    for (int k = size_ - 1; k >= 0; --k) {
        const double* column = &values_[static_cast<std::size_t>(k) * stride];
        const int last = std::min(width_, size_ - 1 - k);
        double xk = x[static_cast<std::size_t>(k)];
        for (int j = 1; j <= last; ++j) xk -= column[j] * x[static_cast<std::size_t>(k + j)];
        x[static_cast<std::size_t>(k)] = xk;
    }
}

}  // namespace veltrane::fem
