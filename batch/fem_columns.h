#pragma once
// The columns that --fem adds after Q: the finite-element check of each row the formula
// computes (fem/fem_check.h).

#include <array>
#include <string_view>

namespace veltrane::batch {

// q_FEM in 10^-8 m²/s, Q_FEM = L·q_FEM in 10^-8 m³/s (the unit of Q), and the formula's
// deviation (Q − Q_FEM) ÷ Q_FEM in %.
inline constexpr std::array<std::string_view, 3> kFemColumnNames{"qFEM", "QFEM", "偏差%"};

}  // namespace veltrane::batch
