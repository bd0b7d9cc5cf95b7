/*
 * Builds the form that maintains the ESTADO table and guards its save. The constructor first hands
 * the base class the table, key and order columns, then adds the controls bound to single columns,
 * lays out the grid and calls FormCreate. Only after that does it read the settings to decide
 * whether the tax-substitution box is visible. On saving, GravarClick checks the required
 * controls, then the two rates, and passes control to the base class only when both checks
 * succeed.
 */
#include "norvane/invoicing/UCadEstado.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/invoicing/URotinasFiscais.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadEstado);

const QStringList& SiglasDosEstados() {
  // Built once, on the first call, and kept until the program ends, so callers may hold the
  // returned reference. The lookup rows are appended in this alphabetical order.
  static const QStringList siglas = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                     "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
  return siglas;
}

namespace {
// The unnamed namespace keeps this constant local to the file, so UCadMVA.cpp can define its own
// under the same name.
const QString kObrigatorios = QStringLiteral(" Campos marcados com [ * ] !");
}

// Tb_Estado is a reference bound to what TbCadastro() returns, which works because the base class
// is constructed before the members.
TFrmCadEstado::TFrmCadEstado(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Estado(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadEstado"));
  setCaption(QStringLiteral("Manutenção do Cadastro de Estados"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("ESTADO");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDESTADO");
  c.TextoObrigatorios = kObrigatorios;
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("ESTADO"), QStringLiteral("DESCRICAO"), 80, true);
  // The lookup rows live in an in-memory dataset filled from the fixed list, so no table of codes
  // is queried.
  plat::ClientDataSet& siglas = NovoDataSet(QStringLiteral("Tb_Siglas"));
  siglas.AddFieldDef(QStringLiteral("SIGLA"), plat::SqlType::VarChar, 2);
  siglas.CreateDataSet();
  for (const QString& s : SiglasDosEstados()) {
    siglas.Append();
    siglas.FieldByName(QStringLiteral("SIGLA")).SetAsString(s);
    siglas.Post();
  }
  // Folds the appended rows into the base data, so they don't remain as pending inserts.
  siglas.MergeChangeLog();
  Lkp_Sigla = new plat::DBLookupCombo(this);
  Lkp_Sigla->setObjectName(QStringLiteral("Lkp_Sigla"));
  Lkp_Sigla->setDataSource(DtsCadastro);
  Lkp_Sigla->setDataField(QStringLiteral("SIGLA"));
  // SIGLA serves as both lookup names, so the code picked is also the text shown.
  Lkp_Sigla->setLookup(NovaFonte(siglas), QStringLiteral("SIGLA"), QStringLiteral("SIGLA"));
  AdicionaControle(QStringLiteral("SIGLA"), Lkp_Sigla, true, 6);
  Edit_ICMS = AdicionaEdit(QStringLiteral("Edit_ICMS"), QStringLiteral("ICMS"), QStringLiteral("ICMS"), 8, true, QString(), false);
  Edit_ICMSInterno = AdicionaEdit(QStringLiteral("Edit_ICMSInterno"), QStringLiteral("ICMS INTERNO"),
                                  QStringLiteral("ICMSINTERNO"), 8, true, QString(), false);
  auto* caixa = new QGroupBox(QStringLiteral("EMISSÃO DE NOTA COM SUB.TRIB."), this);
  auto* v = new QVBoxLayout(caixa);
  v->addWidget(new QLabel(QStringLiteral("(ESTADO COMO DESTINO DA NOTA FISCAL DE SAÍDA)"), caixa));
  CK_SubstTrib = new plat::DBCheckBox(QStringLiteral("CALCULA SUBSTITUIÇÃO TRIBUTÁRIA OU DIFERENCÇA DE ALÍQUOTA"), caixa);
  CK_SubstTrib->setObjectName(QStringLiteral("CK_SubstTrib"));
  CK_SubstTrib->setDataSource(DtsCadastro);
  CK_SubstTrib->setDataField(QStringLiteral("USA_SUBSTTRIB_NOTASAIDA"));
  // The column holds "S" when checked and "N" when unchecked, the same "S" that the settings query
  // below is compared with.
  CK_SubstTrib->setValues(QStringLiteral("S"), QStringLiteral("N"));
  v->addWidget(CK_SubstTrib);
  Box_SubstTrib = caixa;
  // The column name is empty because this adds the group box; the check box inside already carries
  // its own binding.
  AdicionaControle(QString(), caixa, false);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("ESTADO *")},
                    {QStringLiteral("SIGLA"), 6, QStringLiteral("SIGLA *")},
                    {QStringLiteral("ICMS"), 10, QStringLiteral("ICMS *")},
                    {QStringLiteral("ICMSINTERNO"), 12, QStringLiteral("ICMS INTERNO *")},
                    {QStringLiteral("USA_SUBSTTRIB_NOTASAIDA"), 12, QStringLiteral("USA SUB. TTRIB.")}});
  FormCreate();
  // The box shows while the settings use tax substitution; hiding it leaves the stored flag as it is.
  plat::Connection* conexao = TFrmCadastroBase::Conexao();
  // Without a connection the query is skipped and the box is hidden; otherwise only an exact "S"
  // shows it.
  const bool usa = conexao && conexao->scalar("SELECT USA_SUBSTTRIB_NOTASAIDA FROM CONFIGURACAO").asString() == QLatin1String("S");
  Box_SubstTrib->setVisible(usa);
}

void TFrmCadEstado::GravarClick() {
  // The check box is left out of this list, so a save never depends on it being ticked.
  if (!ObrigatoriosPreenchidos(kObrigatorios, {Edit_Descricao, Lkp_Sigla, Edit_ICMS, Edit_ICMSInterno})) {
    Edit_Descricao->setFocus();
    return;
  }
  // Each pair ties a column to its edit; a false result ends the save before the base class is
  // reached.
  if (!TaxasValidas(Tb_Estado, {{"ICMS", Edit_ICMS}, {"ICMSINTERNO", Edit_ICMSInterno}})) return;
  TFrmCadastroBase::GravarClick();
}
