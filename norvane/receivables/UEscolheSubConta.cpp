/*
 * Offers the sub-accounts of one account that accept the wanted kind of entry. The account comes
 * from the level-1 window when there is one, otherwise from the shared number stored on the way
 * down. Choosing and descending both write the account again along with the sub-account, so the
 * two belong together.
 */
#include "norvane/receivables/UEscolheSubConta.h"

#include <QLabel>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UEscolheConta.h"
#include "norvane/receivables/UEscolheSubSubConta.h"
#include "platform/ui/Panel.h"

namespace {
// The account of the level-1 window open beneath, or the one chosen on the way down.
int ContaDoNivel1() {
  // The row now current in that window wins over the stored number.
  if (auto* n1 = Formulario<TFrmEscolheConta>(QStringLiteral("TFrmEscolheConta"))) return n1->NumeroAtual();
  return ContaEscolhida;
}
}  // namespace

TFrmEscolheSubConta::TFrmEscolheSubConta(plat::Connection* Conexao, QWidget* parent)
    : TFrmEscolheContaBase(Conexao, QStringLiteral("TFrmEscolheSubConta"), QStringLiteral("SUBNUMCONTA"), parent) {
  setObjectName(QStringLiteral("FrmEscolheSubConta"));
  setCaption(QStringLiteral("Escolha de Sub-Conta"));
  AbreLista(QStringLiteral("SELECT * FROM SUBCONTA WHERE (NUMCONTA = :PNUMCONTA) AND (DEBCRED=:PDEBCRED OR "
                           "DEBCRED='A') ORDER BY NOME"),
            QStringLiteral("Nº  SUB-CONTA"), QStringLiteral("Escolha a Sub-Conta"));
  PintaComCorDoTema({this}, QStringLiteral("MEDIO"));
}

void TFrmEscolheSubConta::Escolhe() {
  ContaEscolhida = ContaDoNivel1();
  SubContaEscolhida = NumeroAtual();
  SubSubContaEscolhida = 0;
}

// Unlike the level above, removing here keeps the chosen account and clears only what lies below
// it.
void TFrmEscolheSubConta::Remove() {
  SubContaEscolhida = 0;
  SubSubContaEscolhida = 0;
}

void TFrmEscolheSubConta::PreparaDescida() {
  ContaEscolhida = ContaDoNivel1();
  SubContaEscolhida = NumeroAtual();
  NomeSubContaEscolha = Tb_Conta.FieldByName(QStringLiteral("NOME")).AsString().left(15);
}

TFrmEscolheContaBase* TFrmEscolheSubConta::CriaNivelAbaixo() {
  auto* abaixo = new TFrmEscolheSubSubConta(Conexao());
  DefineFormulario(QStringLiteral("TFrmEscolheSubSubConta"), abaixo);
  if (abaixo->Tb_Conta.IsEmpty()) return abaixo;
  // Both names were cut to 15 characters on the way down, so the heading has at most 15 + 5 + 15 =
  // 35.
  abaixo->Lb_Cabecalho->setText(NomeContaEscolha + QStringLiteral(" --> ") + NomeSubContaEscolha);
  abaixo->Pn_Cabecalho->show();
  return abaixo;
}
