/*
 * Checks rates and required fields in the order the caller lists them, stopping at the first
 * failure, so that order decides which control gets the focus.
 */
#include "norvane/invoicing/URotinasFiscais.h"

#include <QWidget>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Principal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"

const QString AvisoTaxaForaDoLimite = QStringLiteral("A alíquota deve estar entre 0 e 100!");

bool TaxasValidas(const plat::ClientDataSet& DataSet, std::initializer_list<std::pair<const char*, QWidget*>> Taxas) {
  for (const auto& [campo, controle] : Taxas) {
    const plat::Field& f = DataSet.FieldByName(QString::fromLatin1(campo));
    // An empty rate passes; a caller that requires it has to test that separately.
    if (f.IsNull()) continue;
    const plat::Decimal v = f.AsDecimal();
    // Both ends are accepted: 0 and 100 pass, -0.01 and 100.01 are refused.
    if (v.sign() < 0 || v > plat::Decimal(100)) {
      plat::ShowWarning(AvisoTaxaForaDoLimite);
      // A rate may be listed with a null control: the warning and the false result stay, only the
      // focus is skipped.
      if (controle) controle->setFocus();
      return false;
    }
  }
  return true;
}

bool ObrigatoriosPreenchidos(const QString& Texto, std::initializer_list<QWidget*> Controles) {
  for (QWidget* c : Controles)
    if (ControleVazio(c)) {
      // Without a main window the message is skipped, but the focus still moves and the result is
      // still false.
      if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(Texto);
      c->setFocus();
      return false;
    }
  return true;
}
