/*
 * Maintains job functions together with the taxes tied to each, and lists the employees in the
 * current one. Scrolling reloads both detail sets through LeDetalhes, but while a function is
 * being edited its taxes stay in the cache untouched. The tax dialog works on that same cache, so
 * the choices made there are stored or dropped with the function. Saving writes the function
 * before its taxes, and deleting does the reverse.
 */
#include "norvane/staff/UCadFuncao.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/staff/UInsereImposto.h"
#include "norvane/staff/U_EntradaDecimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadFuncao);
// The taxes' dialog works on the open function register (none open: nothing to show).
static const TRegistroFormulario registroInsereImposto("TFrmInsereImposto", []() -> QWidget* {
  TFrmCadFuncao* f = Formulario<TFrmCadFuncao>(QStringLiteral("TFrmCadFuncao"));
  if (!f) return nullptr;
  // The dialog gets the register's own datasets, so it sees the taxes still pending there.
  return new TFrmInsereImposto(f->Tb_FuncaoXImposto, f->Tb_ImpostoFuncao,
                               f->Tb_Funcao.FieldByName(QStringLiteral("CDFUNCAO")).AsInteger());
});

TFrmCadFuncao::TFrmCadFuncao(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Funcao(TbCadastro()),
      Q_FuncionariosFuncao(NovoDataSet(QStringLiteral("Q_FuncionariosFuncao"))),
      Tb_FuncaoXImposto(NovoDataSet(QStringLiteral("Tb_FuncaoXImposto"))),
      Tb_ImpostoFuncao(NovoDataSet(QStringLiteral("Tb_ImpostoFuncao"))),
      Tb_ListaTipo(NovoDataSet(QStringLiteral("Tb_ListaTipo"))) {
  setObjectName(QStringLiteral("FrmCadFuncao"));
  setCaption(QStringLiteral("Manutenção de funções"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("FUNCAO");
  c.ColunaOrdem = QStringLiteral("FUNCAO");
  c.ColunaChave = QStringLiteral("CDFUNCAO");
  c.TextoObrigatorios = QStringLiteral("(Função, Valor)");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ?");
  c.CancelaAoNaoDeletar = true;
  Configura(c);

  // Dismissed employees are left out, both from the list and from the check in DeletarClick. A
  // function held only by dismissed employees passes that check and is left to the database to
  // refuse.
  Q_FuncionariosFuncao.SetCommandText(QStringLiteral(
      "SELECT NOME, DTADMISSAO FROM FUNCIONARIO WHERE CDFUNCAO = :PCDFUNCAO AND DTDEMISSAO IS NULL ORDER BY NOME"));
  Tb_FuncaoXImposto.SetCommandText(QStringLiteral("SELECT * FROM FUNCAOXIMPOSTO WHERE CDFUNCAO = :PCDFUNCAO"));
  Tb_FuncaoXImposto.SetUpdateTable(QStringLiteral("FUNCAOXIMPOSTO"));
  // A tax link is identified by function and tax together, so its updates need both columns.
  Tb_FuncaoXImposto.SetKeyFields(QStringLiteral("CDFUNCAO;CDIMPOSTOFUNC"));
  Tb_ImpostoFuncao.SetCommandText(QStringLiteral("SELECT * FROM IMPOSTOFUNCAO ORDER BY NOME"));
  // TIPO stores the two-letter code; the lookup shows the description beside it.
  PreencheListaFixa(Tb_ListaTipo, {{QStringLiteral("VE"), QStringLiteral("VENDEDOR")},
                                   {QStringLiteral("ME"), QStringLiteral("MECÃNICO")},
                                   {QStringLiteral("OU"), QStringLiteral("OUTROS")}});

  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Funcao = AdicionaEdit(QStringLiteral("Edit_Funcao"), QStringLiteral("FUNÇÃO"), QStringLiteral("FUNCAO"), 25, true);
  Edit_Salario = new plat::DBCurrencyEdit;
  Edit_Salario->setObjectName(QStringLiteral("Edit_Salario"));
  Edit_Salario->setDataSource(DtsCadastro);
  Edit_Salario->setDataField(QStringLiteral("SALARIO"));
  PontoViraVirgula(Edit_Salario);
  AdicionaControle(QStringLiteral("SALÁRIO"), Edit_Salario, true, 15);
  Lkp_Tipo = new plat::DBLookupCombo;
  Lkp_Tipo->setObjectName(QStringLiteral("Lkp_Tipo"));
  Lkp_Tipo->setDataSource(DtsCadastro);
  Lkp_Tipo->setDataField(QStringLiteral("TIPO"));
  Lkp_Tipo->setLookup(NovaFonte(Tb_ListaTipo), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  AdicionaControle(QStringLiteral("TIPO"), Lkp_Tipo, false, 15);
  Bt_InserirImpostos = new QPushButton(QStringLiteral("Inserir Impostos"), Painel_Dados);
  Bt_InserirImpostos->setObjectName(QStringLiteral("Bt_InserirImpostos"));
  Bt_InserirImpostos->setVisible(false);
  connect(Bt_InserirImpostos, &QPushButton::clicked, this, [this] { Bt_InserirImpostosClick(); });

  Grid->setColumns({{QStringLiteral("FUNCAO"), 25, QStringLiteral("FUNÇÃO *")},
                    {QStringLiteral("SALARIO"), 15, QStringLiteral("SALÁRIO *")}});
  auto* consulta = static_cast<QVBoxLayout*>(TabSheet_Consulta->layout());
  consulta->addWidget(new QLabel(QStringLiteral("Funcionários Pertencentes à Função"), TabSheet_Consulta));
  Grid_Funcionarios = new plat::DBGrid(TabSheet_Consulta);
  Grid_Funcionarios->setObjectName(QStringLiteral("Grid_Funcionarios"));
  Grid_Funcionarios->setDataSource(NovaFonte(Q_FuncionariosFuncao));
  Grid_Funcionarios->setColumns({{QStringLiteral("NOME"), 40, QStringLiteral("FUNCIONÁRIO *")},
                                 {QStringLiteral("DTADMISSAO"), 12, QStringLiteral("DT ADMISSÃO *")}});
  consulta->addWidget(Grid_Funcionarios);
  FormCreate();
  // Loads the details of the first function shown, once FormCreate has run.
  LeDetalhes();
}

// Only the tax list is opened here: the other two queries depend on the current function and are
// opened by LeDetalhes.
void TFrmCadFuncao::AbreTabelasAuxiliares() { Tb_ImpostoFuncao.Open(); }

void TFrmCadFuncao::LeDetalhes() {
  // With no function, key 0 is passed so that both queries can still be opened.
  const plat::Value chave = Tb_Funcao.IsEmpty() ? plat::Value(0) : Tb_Funcao.FieldByName(QStringLiteral("CDFUNCAO")).AsValue();
  Q_FuncionariosFuncao.Close();
  Q_FuncionariosFuncao.ParamByName(QStringLiteral("PCDFUNCAO")) = chave;
  Q_FuncionariosFuncao.Open();
  // Reopening the taxes would throw away choices not yet saved, so during an edit only the
  // employee list is refreshed.
  if (!EstaEditando(Tb_Funcao)) {
    Tb_FuncaoXImposto.Close();
    Tb_FuncaoXImposto.ParamByName(QStringLiteral("PCDFUNCAO")) = chave;
    Tb_FuncaoXImposto.Open();
  }
}

void TFrmCadFuncao::TbCadastroAfterScroll() {
  TFrmCadastroBase::TbCadastroAfterScroll();
  // Scroll events may come while the dataset is closed or a row is being edited; neither is a
  // moment to reload.
  if (Tb_Funcao.Active() && !EstaEditando(Tb_Funcao)) LeDetalhes();
}

// LeDetalhes skips the taxes during an insert, so they are reopened here for the new row's key.
// Without this the taxes of the function shown before would stay in the cache and be saved under
// the new one. The base call comes first because it creates the row that the key is read from.
void TFrmCadFuncao::AdicionarClick() {
  TFrmCadastroBase::AdicionarClick();
  Tb_FuncaoXImposto.Close();
  Tb_FuncaoXImposto.ParamByName(QStringLiteral("PCDFUNCAO")) = Tb_Funcao.FieldByName(QStringLiteral("CDFUNCAO")).AsValue();
  Tb_FuncaoXImposto.Open();
}

void TFrmCadFuncao::AlterarClick() {
  if (Tb_Funcao.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  TFrmCadastroBase::AlterarClick();
}

// Checks for employees, asks, then empties the taxes and deletes the function in the cache before
// writing both. The tax loop has no Next because each Delete brings the following row into place;
// it ends when the set is empty.
void TFrmCadFuncao::DeletarClick() {
  if (Tb_Funcao.IsEmpty()) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio!"));
    return;
  }
  // Reads the employees again, so the check does not rest on a list loaded when the row was first
  // shown.
  LeDetalhes();
  if (!Q_FuncionariosFuncao.IsEmpty()) {
    plat::ShowError(QStringLiteral("Impossível apagar! Existem funcionários nesta função!"));
    return;
  }
  if (!plat::AskYesNo(Configuracao().PerguntaDelecao)) {
    if (Editando()) CancelarClick();
    return;
  }
  // The function's taxes go with it; a function still named elsewhere is refused by the database.
  for (Tb_FuncaoXImposto.First(); !Tb_FuncaoXImposto.IsEmpty();) Tb_FuncaoXImposto.Delete();
  Tb_Funcao.Delete();
  // Taxes go first here, since they refer to the function's key; GravarClick uses the opposite
  // order for the same reason.
  GravaAlteracoes(*Conexao(), {&Tb_FuncaoXImposto, &Tb_Funcao});
  LeDetalhes();
}

void TFrmCadFuncao::GravarClick() {
  if (ControleVazio(Edit_Funcao) || ControleVazio(Edit_Salario)) {
    // Without a main window there is no warning, but the save is refused all the same.
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(Configuracao().TextoObrigatorios);
    Edit_Funcao->setFocus();
    return;
  }
  // Posts to the cache only; GravaAlteracoes below does the writing to the database.
  Tb_Funcao.Post();
  // The function first (its key taken in the unit), then its taxes, which follow that key.
  std::function<void()> chave = ChaveNaGravacao();
  // chave may be empty, and when present it must run first, as it can change CDFUNCAO. If the new
  // row had key -1 and received 12, cd is read as 12 and the taxes still holding -1 are changed to
  // 12.
  auto chaveEImpostos = [this, chave] {
    if (chave) chave();
    const plat::Value cd = Tb_Funcao.FieldByName(QStringLiteral("CDFUNCAO")).AsValue();
    for (Tb_FuncaoXImposto.First(); !Tb_FuncaoXImposto.Eof(); Tb_FuncaoXImposto.Next()) {
      // Rows already holding the key are skipped, so saving an existing function does not mark its
      // unchanged taxes as modified.
      if (Tb_FuncaoXImposto.FieldByName(QStringLiteral("CDFUNCAO")).AsValue() == cd) continue;
      Tb_FuncaoXImposto.Edit();
      Tb_FuncaoXImposto.FieldByName(QStringLiteral("CDFUNCAO")).SetValue(cd);
      Tb_FuncaoXImposto.Post();
    }
  };
  GravaAlteracoes(*Conexao(), {&Tb_Funcao, &Tb_FuncaoXImposto}, chaveEImpostos);
  EstadoNavegacao();
  // The function is no longer being edited, so this reloads the taxes under the final key.
  LeDetalhes();
}

// Cancel drops a tax row still being edited and CancelUpdates those already posted to the cache.
// LeDetalhes comes after the base call because it reloads the taxes only once the function has
// left editing.
void TFrmCadFuncao::CancelarClick() {
  Tb_FuncaoXImposto.Cancel();
  Tb_FuncaoXImposto.CancelUpdates();
  TFrmCadastroBase::CancelarClick();
  LeDetalhes();
}

void TFrmCadFuncao::Bt_InserirImpostosClick() {
  // A tax link needs the key of a stored function. Both a row still being typed and one posted but
  // not yet written count as new, and are saved first.
  if (Tb_Funcao.RecordUpdateStatus() == plat::UpdateStatus::Inserted || Tb_Funcao.State() == plat::DataSetState::Insert) {
    if (ControleVazio(Edit_Funcao) || ControleVazio(Edit_Salario)) {
      plat::ShowInformation(QStringLiteral("Digite o nome da função antes de selecionar os Imposto!"));
      return;
    }
    GravarClick();
    // GravarClick returns no result; a function still in editing means it was not saved, so the
    // dialog is not opened.
    if (Editando()) return;
  }
  // The function is put in editing so that the taxes chosen stay pending until it is saved or
  // cancelled. The base version is called directly, as a current row is already known to exist.
  if (!Editando()) TFrmCadastroBase::AlterarClick();
  QPointer<TFrmInsereImposto> d = new TFrmInsereImposto(Tb_FuncaoXImposto, Tb_ImpostoFuncao,
                                                        Tb_Funcao.FieldByName(QStringLiteral("CDFUNCAO")).AsInteger());
  plat::ShowModal(d);
  // The dialog may destroy itself on closing; the QPointer is then null and a second delete is
  // avoided.
  if (d) delete d.data();
  // If the edit ended while the dialog was open, it is begun again, so the user can still save or
  // cancel the choices.
  if (!Editando()) TFrmCadastroBase::AlterarClick();
}
