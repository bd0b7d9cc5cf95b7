/*
 * Builds the form that maintains the MVA table, where each record ties an MVA percentage to an
 * interstate and an internal destination ICMS rate. The constructor configures the base class,
 * adds the three edits and the grid, then calls FormCreate. GravarClick runs its checks from the
 * cheapest to the one that queries the database, and the first failure stops the save.
 */
#include "norvane/invoicing/UCadMVA.h"

#include <QLabel>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/invoicing/URotinasFiscais.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadMVA);

const QString AvisoICMSJaCadastrado = QStringLiteral("Este ICMS já foi cadastrado para outro MVA!");

namespace {
const QString kObrigatorios = QStringLiteral(" Campos marcados com [ * ] !");
}

TFrmCadMVA::TFrmCadMVA(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroBase(Conexao, parent), Tb_MVA(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadMVA"));
  setCaption(QStringLiteral("Manutenção do Cadastro de MVA"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("MVA");
  c.ColunaOrdem = QStringLiteral("MVA");
  c.ColunaChave = QStringLiteral("CDMVA");
  c.TextoObrigatorios = kObrigatorios;
  // Unlike the state form, no key edit is added after this, so CDMVA is not among the controls set
  // up here.
  Configura(c);
  Edit_ICMSInterestadual = AdicionaEdit(QStringLiteral("Edit_ICMSInterestadual"), QStringLiteral("ICMS INTERESTADUAL"),
                                        QStringLiteral("ICMSINTERESTADUAL"), 8, true, QString(), false);
  Edit_ICMSInternoDestino = AdicionaEdit(QStringLiteral("Edit_ICMSInternoDestino"), QStringLiteral("ICMS INTERNO DESTINO"),
                                         QStringLiteral("ICMSINTERNO_DESTINO"), 8, true, QString(), false);
  // The label has no column and is not required; it only separates the two rates from the
  // percentage that applies to them.
  AdicionaControle(QString(), new QLabel(QStringLiteral("-------- MVA PARA CONFGURAÇÃO ACIMA --------"), this), false);
  Edit_MVA = AdicionaEdit(QStringLiteral("Edit_MVA"), QStringLiteral("PORCENTAGEM MVA"), QStringLiteral("MVA"), 8, true,
                          QString(), false);
  DefinePrimeiroCampo(Edit_ICMSInterestadual);
  Grid->setColumns({{QStringLiteral("MVA"), 10, QStringLiteral("MVA *")},
                    {QStringLiteral("ICMSINTERESTADUAL"), 18, QStringLiteral("ICMS INTERESTADUAL *")},
                    {QStringLiteral("ICMSINTERNO_DESTINO"), 18, QStringLiteral("ICMS INTERNO DESTINO *")}});
  FormCreate();
}

void TFrmCadMVA::GravarClick() {
  if (!ObrigatoriosPreenchidos(kObrigatorios, {Edit_ICMSInterestadual, Edit_ICMSInternoDestino, Edit_MVA})) {
    Edit_ICMSInterestadual->setFocus();
    return;
  }
  // The MVA percentage is left out here and gets its own test below.
  if (!TaxasValidas(Tb_MVA, {{"ICMSINTERESTADUAL", Edit_ICMSInterestadual}, {"ICMSINTERNO_DESTINO", Edit_ICMSInternoDestino}}))
    return;
  // Only the lower bound is tested: 0 and 150 pass, while -1 is refused.
  if (Tb_MVA.FieldByName(QStringLiteral("MVA")).AsDecimal().sign() < 0) {
    plat::ShowWarning(AvisoTaxaForaDoLimite);
    Edit_MVA->setFocus();
    return;
  }
  // Looks for another record with the same interstate rate; the internal rate plays no part in the
  // match. Excluding the current CDMVA lets a record be saved again with its own rate: if record 5
  // holds 12, saving 5 finds nothing, but saving record 6 with 12 finds 5. A null result means no
  // such row, and one row is enough to refuse.
  const bool outro = !Conexao()
                          ->scalar("SELECT FIRST 1 CDMVA FROM MVA WHERE ICMSINTERESTADUAL = :PICMS AND CDMVA <> :PCDMVA",
                                   {{"PICMS", Tb_MVA.FieldByName(QStringLiteral("ICMSINTERESTADUAL")).AsValue()},
                                    {"PCDMVA", Tb_MVA.FieldByName(QStringLiteral("CDMVA")).AsValue()}})
                          .isNull();
  if (outro) {
    plat::ShowInformation(AvisoICMSJaCadastrado);
    Edit_ICMSInterestadual->setFocus();
    return;
  }
  TFrmCadastroBase::GravarClick();
}
