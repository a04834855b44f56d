#pragma once
// The texts of the Statistic Summary's grid: 36 rows of 7 cells, each cell a text of
// at most 31 characters (empty when unused).

#include <QString>

#include <array>

namespace zelvora {

inline constexpr int kStatisticRows = 36;
inline constexpr int kStatisticColumns = 7;
inline constexpr int kStatisticCellChars = 31;

// grid[row][column]
using StatisticGrid = std::array<std::array<QString, kStatisticColumns>, kStatisticRows>;

}  // namespace zelvora
