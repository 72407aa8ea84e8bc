#pragma once
// A symmetric matrix whose entries lie within a band about its diagonal, factorized as LDLᵀ
// in place, without pivoting (the head's systems are positive definite: every triangle
// conducts at least the residual permeability, and a node of every connected part of the body
// is held).
//
// The dam's mesh numbers its nodes column by column, so that a triangle's nodes lie within a
// column's height and one of each other: the band is some 35 entries wide, and the factor
// fills nothing outside it. A general sparse factorization orders the nodes for less fill but
// spends more than it saves in following its pattern and in ordering the nodes; the band's
// loops run over contiguous memory, the update of each column a plain a − l·t the compiler
// vectorizes without changing a rounding. The order of every operation is fixed: each target
// gives the same bits.

#include <cstddef>
#include <vector>

namespace veltrane::fem {

class BandMatrix {
public:
    BandMatrix(int size, int width);  // width: the largest |row − column| of an entry

    int size() const { return size_; }
    int width() const { return width_; }
    // The entry at (row, column), row ≥ column ≥ row − width: the lower half is the matrix.
    double& at(int row, int column) { return values_[index(row, column)]; }
    double at(int row, int column) const { return values_[index(row, column)]; }
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(width_ + 1) +
               static_cast<std::size_t>(row - column);
    }
    std::vector<double>& values() { return values_; }
    const std::vector<double>& values() const { return values_; }

    // The matrix times x.
    void multiply(const std::vector<double>& x, std::vector<double>& product) const;
    // Overwrites the matrix with its LDLᵀ factors (D on the diagonal, L's unit diagonal
    // implied). False where a pivot is not positive and finite: the matrix is not positive
    // definite, or not in the range of a double.
    bool factorize();
    // With the factors in place: x ← A⁻¹·x.
    void solve(std::vector<double>& x) const;

private:
    int size_, width_;
    std::vector<double> values_;  // column by column, each from its diagonal down: width + 1 entries
};

}  // namespace veltrane::fem
