/*
 * Builds the municipality window on the shared register form: the constructor describes the table,
 * adds the fields and the state picker, and finishes with FormCreate. A row holds its state twice,
 * as CODUF through the picker's binding and as NOMEUF copied by LKP_ESTADOCloseUp. That copy runs
 * after a pick and again on saving. Tb_Estado feeds both the picker's list and the name lookup, so
 * both depend on AbreTabelasAuxiliares having opened it.
 */
#include "norvane/invoicing/UCadMunicipio.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/URotinasFiscais.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadMunicipio);

namespace {
const QString kObrigatorios = QStringLiteral("Campos marcados com *");
}

TFrmCadMunicipio::TFrmCadMunicipio(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Municipio(TbCadastro()), Tb_Estado(NovoDataSet(QStringLiteral("Tb_Estado"))) {
  setObjectName(QStringLiteral("FrmCadMunicipio"));
  setCaption(QStringLiteral("Manutenção de Município"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("MUNICIPIO");
  c.ColunaOrdem = QStringLiteral("CDMUNIC");
  c.ColunaChave = QStringLiteral("CDMUNIC");
  c.TextoObrigatorios = kObrigatorios;
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Nome = AdicionaEdit(QStringLiteral("Edit_Nome"), QStringLiteral("MUNICÍPIO"), QStringLiteral("NOMEMUNICIPIO"), 100, true);
  Tb_Estado.SetCommandText(QStringLiteral("SELECT DESCRICAO, CODUF FROM ESTADO ORDER BY DESCRICAO"));
  LKP_ESTADO = new plat::DBLookupCombo(this);
  LKP_ESTADO->setObjectName(QStringLiteral("LKP_ESTADO"));
  LKP_ESTADO->setToolTip(QStringLiteral("Escolha o Estado"));
  LKP_ESTADO->setDataSource(DtsCadastro);
  LKP_ESTADO->setDataField(QStringLiteral("CODUF"));
  // The picker shows DESCRICAO but stores CODUF, so the row keeps the code and needs the separate
  // copy of the name.
  LKP_ESTADO->setLookup(NovaFonte(Tb_Estado), QStringLiteral("CODUF"), QStringLiteral("DESCRICAO"));
  AdicionaControle(QStringLiteral("ESTADO"), LKP_ESTADO, true, 30);
  Edit_CodMunicipio = AdicionaEdit(QStringLiteral("Edit_CodMunicipio"), QStringLiteral("CÓDIGO MUN."),
                                   QStringLiteral("CODMUNICIPIO"), 12, false);
  Grid->setColumns({{QStringLiteral("CDMUNIC"), 8, QStringLiteral("CODIGO *")},
                    {QStringLiteral("CODMUNICIPIO"), 12, QStringLiteral("CODIGO MUN. *")},
                    {QStringLiteral("NOMEMUNICIPIO"), 40, QStringLiteral("MUNICIPIO *")},
                    {QStringLiteral("NOMEUF"), 30, QStringLiteral("NOME UF *")}});
  connect(LKP_ESTADO, QOverload<int>::of(&QComboBox::activated), this, [this](int) { LKP_ESTADOCloseUp(); });
  FormCreate();
}

void TFrmCadMunicipio::AbreTabelasAuxiliares() { Tb_Estado.Open(); }

void TFrmCadMunicipio::LKP_ESTADOCloseUp() {
  // A pick can arrive while the row is only being browsed, and writing NOMEUF needs it in edit.
  if (!EstaEditando(Tb_Municipio)) Tb_Municipio.Edit();
  // The code is read from the row, not from the picker, so the name matches the CODUF that will be
  // saved.
  const plat::Value uf = Tb_Municipio.FieldByName(QStringLiteral("CODUF")).AsValue();
  Tb_Municipio.FieldByName(QStringLiteral("NOMEUF"))
      .SetValue(Tb_Estado.Lookup(QStringLiteral("CODUF"), {uf}, QStringLiteral("DESCRICAO")));
}

void TFrmCadMunicipio::GravarClick() {
  if (!ObrigatoriosPreenchidos(kObrigatorios, {Edit_Nome, LKP_ESTADO})) return;
  // Repeats the copy in case CODUF changed without a pick. The check matters because
  // LKP_ESTADOCloseUp would otherwise put a browsed row into edit by itself.
  if (EstaEditando(Tb_Municipio)) LKP_ESTADOCloseUp();
  TFrmCadastroBase::GravarClick();
}
