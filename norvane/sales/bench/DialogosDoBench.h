#pragma once
// The dialog service of the sales benchmarks: no window is shown in a measurement. Information boxes
// ("Pontuação gerada com sucesso!", "Devolução realizada com sucesso!") are answered; any other box
// is printed and counted, and the benchmark that sees a count stops with an error.
#include <QString>
#include <cstdio>
#include <optional>

#include "platform/ui/Dialogs.h"

class TDialogosDoBench : public plat::DialogService {
 public:
  plat::DialogResult message(plat::DialogKind kind, const QString& text, const QString&, plat::DialogButtons) override {
    if (kind == plat::DialogKind::Information) return plat::DialogResult::Ok;
    std::fprintf(stderr, "caixa: %s\n", text.toUtf8().constData());
    ++Mostradas;
    return plat::DialogResult::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
  int Mostradas = 0;
};
