/*
 * Sets up the register of loyalty prizes and changes three of its actions. Altering and saving
 * still run the base code, with a focus move after the one and a check before the other, while
 * deletion goes to a loyalty routine instead of the base. The choices for the enabled column come
 * from a list filled in the constructor, not from a table opened later.
 */
#include "norvane/customers_products/UCadPremiacao.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadPremiacao);

TFrmCadPremiacao::TFrmCadPremiacao(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_premiacao(TbCadastro()),
      Tb_ListaHabilitado(NovoDataSet(QStringLiteral("Tb_ListaHabilitado"))),
      Dts_premiacao(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadPremiacao"));
  setCaption(QStringLiteral("Cadastro de Premiação"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("PONTPREMIACAO");
  c.ColunaOrdem = QStringLiteral("CDPONTPREMIACAO");
  c.ColunaChave = QStringLiteral("CDPONTPREMIACAO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_PONTPREMIACAO");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  Configura(c);
  PreencheListaHabilitado(Tb_ListaHabilitado);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO DA PREMIAÇÃO"),
                                QStringLiteral("DESCRICAO"), 60, true);
  Edit_Pontuacao = AdicionaEdit(QStringLiteral("Edit_Pontuacao"), QStringLiteral("PONTUAÇÃO"),
                                QStringLiteral("PONTUACAO"), 10, false);
  Edit_Validade = NovaDataDoCadastro(QStringLiteral("Edit_Validade"), DtsCadastro, QStringLiteral("VALIDADE"));
  AdicionaControle(QStringLiteral("VALIDADE"), Edit_Validade, false, 12);
  // The combo shows DESCRICAO of the list but stores its CODIGO in HABILITADO; the grid column
  // further down reads that stored value.
  Cbx_Habilitado = NovaListaDoCadastro(QStringLiteral("Cbx_Habilitado"), DtsCadastro, QStringLiteral("HABILITADO"),
                                       NovaFonte(Tb_ListaHabilitado), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  AdicionaControle(QStringLiteral("HABILITADO"), Cbx_Habilitado, false, 8);
  DefinePrimeiroCampo(Edit_Pontuacao);

  Grid->setColumns({{QStringLiteral("CDPONTPREMIACAO"), 8, QStringLiteral("CÓDIGO")},
                    {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO DA PREMIAÇÃO")},
                    {QStringLiteral("HABILITADO"), 10, QStringLiteral("HABILITADO")},
                    {QStringLiteral("VALIDADE"), 12, QStringLiteral("VALIDADE")},
                    {QStringLiteral("PONTUACAO"), 10, QStringLiteral("PONTUAÇÃO")}});
  FormCreate();
}

// Nothing to open: Tb_ListaHabilitado, the only extra dataset, is filled in the constructor.
void TFrmCadPremiacao::AbreTabelasAuxiliares() {}

void TFrmCadPremiacao::AlterarClick() {
  TFrmCadastroBase::AlterarClick();
  // The focus moves only when Editando confirms that the base call has left the record in edit.
  if (Editando()) Edit_Pontuacao->setFocus();
}

void TFrmCadPremiacao::DeletarClick() { DeletaRegistroFidelidade(Tb_premiacao); }

// The points warning is given only when the description is filled; with an empty one the call goes
// on to the base save. What is refused is a null cost.
void TFrmCadPremiacao::GravarClick() {
  if (!Editando()) return;
  // A prize without a cost would be given for nothing.
  if (!ControleVazio(Edit_Descricao) && Tb_premiacao.FieldByName(QStringLiteral("PONTUACAO")).IsNull()) {
    plat::ShowWarning(MensagemPontuacaoVazia);
    return;
  }
  TFrmCadastroBase::GravarClick();
}
