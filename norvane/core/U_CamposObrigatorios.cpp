/*
 * Emptiness is tested once, when CampoObrigatorio builds each entry; the later steps read only
 * that stored flag, so the same list yields first the captions of the warning and then the control
 * to focus.
 */
#include "norvane/core/U_CamposObrigatorios.h"

#include <QWidget>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Principal.h"

TCampoObrigatorio CampoObrigatorio(const QString& Rotulo, QWidget* Controle) {
  return {Rotulo, Controle, ControleVazio(Controle)};
}

QString CamposVazios(std::initializer_list<TCampoObrigatorio> Campos) {
  QString nomes;
  for (const TCampoObrigatorio& c : Campos) {
    if (!c.Vazio) continue;
    if (!nomes.isEmpty()) nomes += QStringLiteral(", ");
    nomes += c.Rotulo;
  }
  return nomes;
}

bool CamposObrigatoriosPreenchidos(std::initializer_list<TCampoObrigatorio> Campos) {
  const QString nomes = CamposVazios(Campos);
  if (nomes.isEmpty()) return true;
  if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(nomes);
  for (const TCampoObrigatorio& c : Campos)
    if (c.Vazio) {
      // An entry without a control still ends the search, leaving the focus unmoved.
      if (c.Controle) c.Controle->setFocus();
      break;
    }
  return false;
}
