#pragma once
// The clock and the median of the invoicing benchmarks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace medicao {

// No window is shown in a measurement: a Yes/No question is answered Yes while RespondeSim is set;
// any other box is printed and counted (the bench then stops its run).
class TDialogosDoBench : public plat::DialogService {
 public:
  plat::DialogResult message(plat::DialogKind, const QString& text, const QString&, plat::DialogButtons b) override {
    if (RespondeSim && b == plat::DialogButtons::YesNo) return plat::DialogResult::Yes;
    std::fprintf(stderr, "caixa: %s\n", text.toUtf8().constData());
    ++Inesperadas;
    return plat::DialogResult::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
  bool RespondeSim = true;
  int Inesperadas = 0;
};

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
