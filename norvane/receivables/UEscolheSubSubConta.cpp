/*
 * Fills the last of three account-choice levels. The query in the constructor takes the account
 * and sub-account numbers as parameters, and Escolhe then stores the numbers of all three levels,
 * reading the upper two from the forms of those levels.
 */
#include "norvane/receivables/UEscolheSubSubConta.h"

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UEscolheConta.h"
#include "norvane/receivables/UEscolheSubConta.h"

TFrmEscolheSubSubConta::TFrmEscolheSubSubConta(plat::Connection* Conexao, QWidget* parent)
    : TFrmEscolheContaBase(Conexao, QStringLiteral("TFrmEscolheSubSubConta"), QStringLiteral("SUBSUBNUMCONTA"), parent) {
  setObjectName(QStringLiteral("FrmEscolheSubSubConta"));
  setCaption(QStringLiteral("Escolha de Sub-Conta"));
  // Rows with DEBCRED 'A' are listed whatever :PDEBCRED holds.
  AbreLista(QStringLiteral("SELECT * FROM SUBSUBCONTA WHERE (NUMCONTA = :PNUMCONTA) AND (SUBNUMCONTA = :PSUBNUMCONTA) "
                           "AND (DEBCRED=:PDEBCRED OR DEBCRED='A') ORDER BY NOME"),
            QStringLiteral("Nº  SUB-CONTA"), QStringLiteral("Escolha a Sub-Conta"));
  PintaComCorDoTema({this}, QStringLiteral("LINHA_ALTERNADA_GRID"));
}

void TFrmEscolheSubSubConta::Escolhe() {
  // When Formulario gives no upper form, the number stored earlier for that level stays.
  if (auto* n1 = Formulario<TFrmEscolheConta>(QStringLiteral("TFrmEscolheConta"))) ContaEscolhida = n1->NumeroAtual();
  if (auto* n2 = Formulario<TFrmEscolheSubConta>(QStringLiteral("TFrmEscolheSubConta")))
    SubContaEscolhida = n2->NumeroAtual();
  SubSubContaEscolhida = NumeroAtual();
}

// Clears this level only; the two upper numbers remain chosen.
void TFrmEscolheSubSubConta::Remove() { SubSubContaEscolhida = 0; }
