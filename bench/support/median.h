// The median of a benchmark's per-round times, so that one slow round does not move a ratio.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zembrix::bench {

// Reorders the values; 0 for none.
inline double Median(std::vector<double>& values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace zembrix::bench
