#pragma once
// What the tests of the payroll and voucher windows share: the register fixture with the clock set
// to the test's day, the printouts kept for the test instead of previewed, and the voucher printer
// and viewer put back after each test.
#include <QString>
#include <optional>
#include <string>

#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/purchasing/tests/CadastroDeCompras.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "norvane/staff/UValesFuncionario.h"
#include "platform/data/Decimal.h"
#include "platform/sys/Clock.h"

inline plat::Decimal Dec(const char* t) { return plat::Decimal::fromString(t); }

template <class T>
class TTesteDePessoal : public TTesteDeCompras<T> {
 protected:
  using TTesteDeCompras<T>::db;
  std::optional<plat::LayoutDocument> visto;  // the last printout previewed
  QString relatorio;                          // and its report's name

  void IniciaEm(const QDate& Dia) {
    TTesteDeCompras<T>::SetUp();
    plat::Clock::set(Dia, QTime(9, 0));
    DefineVisualizadorFinanceiro([this](const QString& r, const plat::LayoutDocument& d) {
      relatorio = r;
      visto = d;
    });
  }
  void TearDown() override {
    DefineImpressoraDeVales({});
    DefineVisualizadorFinanceiro({});
    plat::Clock::reset();
    TTesteDeCompras<T>::TearDown();
  }
  QString textoVisto() { return visto ? impressao_teste::TextoDoPdf(*visto).simplified() : QString(); }
  long long quantos(const std::string& Sql) { return db->scalar(Sql).asInt(); }
};
