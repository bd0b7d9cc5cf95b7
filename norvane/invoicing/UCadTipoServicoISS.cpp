/*
 * Sets up the register of ISS service types, with a search box over the list and a check of the
 * rate before the shared save. The rate's column name is spelled PROCENTAGEMIISS in the edit, the
 * grid and the check, and the three must stay the same.
 */
#include "norvane/invoicing/UCadTipoServicoISS.h"

#include <QLabel>
#include <QLineEdit>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/invoicing/URotinasFiscais.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadTipoServicoISS);

TFrmCadTipoServicoISS::TFrmCadTipoServicoISS(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_CadTipoServicoISS(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadTipoServicoISS"));
  setCaption(QStringLiteral("Cadastro Tipo de Serviço"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("TIPO_SERVICOISS");
  // The list is ordered by name, while the key remains the numeric-style code column configured
  // next.
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDTIPOSERVICOISS");
  c.TextoObrigatorios = QStringLiteral("O nome não pode ser vazio!");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CODIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 50, true);
  Edit_Porcentagem = AdicionaEdit(QStringLiteral("Edit_Porcentagem"), QStringLiteral("PORCENTAGEM"),
                                  QStringLiteral("PROCENTAGEMIISS"), 8, false, QString(), false);
  Grid->setColumns({{QStringLiteral("CDTIPOSERVICOISS"), 8, QStringLiteral("CODIGO")},
                    {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRICAO")},
                    {QStringLiteral("PROCENTAGEMIISS"), 12, QStringLiteral("PROCENTAGEM")}});
  Edit_Busca = AdicionaBuscaPorNome(QStringLiteral("DESCRICAO"));
  FormCreate();
}

// Only puts the text in the box; it does no searching of its own and relies on what
// AdicionaBuscaPorNome set up.
void TFrmCadTipoServicoISS::Edit_BuscaChange(const QString& Texto) { Edit_Busca->setText(Texto); }

void TFrmCadTipoServicoISS::GravarClick() {
  // The rate is checked only while a row is being edited. When TaxasValidas refuses it, the save
  // stops here and the row stays in edit.
  if (Editando() && !TaxasValidas(Tb_CadTipoServicoISS, {{"PROCENTAGEMIISS", Edit_Porcentagem}})) return;
  TFrmCadastroBase::GravarClick();
}
