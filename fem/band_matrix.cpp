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

bool BandMatrix::factorize() {
    const std::size_t stride = static_cast<std::size_t>(width_) + 1;
    for (int k = 0; k < size_; ++k) {
        double* column = &values_[static_cast<std::size_t>(k) * stride];
        const double pivot = column[0];
        if (!(pivot > 0.0 && std::isfinite(pivot))) return false;
        const int last = std::min(width_, size_ - 1 - k);
        // Column k's part taken from the columns to its right: a(k+j+i, k+j) −= a(k+j+i, k)·a(k+j, k) ÷ d.
        for (int j = 1; j <= last; ++j) {
            const double t = column[j];
            if (t == 0.0) continue;
            const double lt = t / pivot;
            double* target = column + static_cast<std::size_t>(j) * stride;
            const double* source = column + j;
            const int count = last - j;
            for (int i = 0; i <= count; ++i) target[i] -= lt * source[i];
        }
        for (int j = 1; j <= last; ++j) column[j] /= pivot;
    }
    return true;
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
