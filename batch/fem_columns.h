#pragma once
// The columns that --fem adds after Q: the finite-element check of each row the formula
// computes (fem/fem_check.h), and why it was not done where it was not. The error column
// after them keeps meaning the formula's failure alone.

#include <array>
#include <string_view>

namespace veltrane::batch {

// q_FEM in 10^-8 m²/s, Q_FEM = L·q_FEM in 10^-8 m³/s (the unit of Q), the formula's
// deviation (Q − Q_FEM) ÷ Q_FEM in %, the exit point's height above the foundation in m, the
// largest gradient where the water leaves, and the reason the check was not done (empty when
// it was).
inline constexpr std::array<std::string_view, 6> kFemColumnNames{"qFEM",     "QFEM",     "偏差%",
                                                                 "yExitFEM", "JExitFEM", "femError"};

}  // namespace veltrane::batch
