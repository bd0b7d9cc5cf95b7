#pragma once
// The dialog service of the purchasing benchmarks: no box may wait for a click; every box is
// answered OK and every input box cancelled.
#include "platform/ui/Dialogs.h"

struct SemCaixasDeBench : plat::DialogService {
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons) override {
    return plat::DialogResult::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};
