#pragma once
// The dialog service of the purchasing benchmarks: no box may wait for a click; every box is
// answered OK and every input box cancelled.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/ui/Dialogs.h"

struct SemCaixasDeBench : plat::DialogService {
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons) override {
    return plat::DialogResult::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};

// The answers above in force while it lives; the service before it put back after.
struct CaixasRespondidasNoBench {
  SemCaixasDeBench caixas;
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  CaixasRespondidasNoBench() = default;
  CaixasRespondidasNoBench(const CaixasRespondidasNoBench&) = delete;
  CaixasRespondidasNoBench& operator=(const CaixasRespondidasNoBench&) = delete;
  ~CaixasRespondidasNoBench() { plat::SetDialogService(anterior); }
};

// The benchmarks of the program run under an offscreen application.
inline int ExecutaBenchmarksComJanelas(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
