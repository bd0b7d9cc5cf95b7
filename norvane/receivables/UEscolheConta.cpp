/*
 * Offers the CONTA rows that accept the wanted kind of entry and leaves the pick in three shared
 * numbers, for account, sub-account and sub-sub-account. Choosing or removing here clears the two
 * lower numbers, so no sub-account of an earlier pick survives. On the way down, PreparaDescida
 * stores the number and a shortened name, and CriaNivelAbaixo puts that name in the heading of the
 * next window.
 */
#include "norvane/receivables/UEscolheConta.h"

#include <QLabel>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UEscolheSubConta.h"
#include "platform/ui/Panel.h"

namespace {
REGISTRA_FORMULARIO(TFrmEscolheConta);
}

TFrmEscolheConta::TFrmEscolheConta(plat::Connection* Conexao, QWidget* parent)
    : TFrmEscolheContaBase(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr),
                           QStringLiteral("TFrmEscolheConta"), QStringLiteral("NUMCONTA"), parent) {
  setObjectName(QStringLiteral("FrmEscolheConta"));
  setCaption(QStringLiteral("Escolha de Conta"));
  // Rows whose DEBCRED is 'A' are listed for either kind of entry.
  AbreLista(QStringLiteral("SELECT * FROM CONTA WHERE DEBCRED=:PDEBCRED OR DEBCRED='A' ORDER BY NOME"),
            QStringLiteral("Nº CONTA"), QStringLiteral("Escolha a Conta"));
}

void TFrmEscolheConta::Escolhe() {
  ContaEscolhida = NumeroAtual();
  SubContaEscolhida = 0;
  SubSubContaEscolhida = 0;
}

void TFrmEscolheConta::Remove() {
  ContaEscolhida = 0;
  SubContaEscolhida = 0;
  SubSubContaEscolhida = 0;
}

void TFrmEscolheConta::PreparaDescida() {
  ContaEscolhida = NumeroAtual();
  NomeContaEscolha = Tb_Conta.FieldByName(QStringLiteral("NOME")).AsString().left(15);
}

TFrmEscolheContaBase* TFrmEscolheConta::CriaNivelAbaixo() {
  auto* abaixo = new TFrmEscolheSubConta(Conexao());
  DefineFormulario(QStringLiteral("TFrmEscolheSubConta"), abaixo);
  if (abaixo->Tb_Conta.IsEmpty()) return abaixo;
  // Zero means there is no earlier sub-account to go back to.
  if (SubContaAtualEscolha > 0)
    abaixo->Tb_Conta.Locate(QStringLiteral("SUBNUMCONTA"), plat::Value(SubContaAtualEscolha));
  abaixo->Lb_Cabecalho->setText(NomeContaEscolha);
  abaixo->Pn_Cabecalho->show();
  return abaixo;
}
