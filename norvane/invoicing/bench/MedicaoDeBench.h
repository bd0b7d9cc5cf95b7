#pragma once
// The clock and the median of the invoicing benchmarks.
#include <algorithm>
#include <chrono>
#include <vector>

namespace medicao {

using Relogio = std::chrono::steady_clock;

inline double Ms(Relogio::time_point a, Relogio::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace medicao
