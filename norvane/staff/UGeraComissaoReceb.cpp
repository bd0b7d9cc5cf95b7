/*
 * Handles the entry of commission on money received, where each employee of an active commission
 * group earns by that group's rate instead of sharing one sum equally. The user enters date and
 * amount; bt_salvarClick drops the unpaid shares and generates new ones from Tb_Funcionario.
 * VALCOMISSAO in the row is a running total, raised by GeraComissaoFuncionario and lowered by the
 * removals, so a change to the shares must adjust it too. Shares with PAGO equal to 'S' are not
 * removed here. GravarClick then saves the row through GravaLinha.
 */
#include "norvane/staff/UGeraComissaoReceb.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/staff/UImpComissaoRecebeDetalhe.h"
#include "norvane/staff/UImpComissaoRecebeTodos.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmGeraComissaoReceb);

using plat::Decimal;

namespace {

const QString kVALCOMISSAO = QStringLiteral("VALCOMISSAO");
const QString kVALSERVICO = QStringLiteral("VALSERVICO");
const QString kVALOR = QStringLiteral("VALOR");
const QString kPerguntaRemover = QStringLiteral("Deseja realmente remover este funcionário?");

TTextosEntradaComissao TextosDoRecebimento() {
  TTextosEntradaComissao t;
  t.Titulo = QStringLiteral("ENTRADA DE COMISSÃO POR RECEBIMENTO");
  t.Caption = QStringLiteral("Entrada de Comissão por Recebimento");
  t.RotuloTotalServico = QStringLiteral("TOTAL RECEBIMENTO: R$ ");
  // Replaces the base's wording for this window; texts not set here, such as EscolhaDatas, keep
  // the defaults of TTextosEntradaComissao.
  t.ComissaoPagaAlterar = QStringLiteral("Impossivel Altera! Esta Comissão já foi paga a um funcionário !!!");
  return t;
}

}  // namespace

TFrmGeraComissaoReceb::TFrmGeraComissaoReceb(plat::Connection* Conexao, QWidget* parent)
    : TFrmEntradaComissao(Conexao, parent, TTipoServicoEfetuado::Recebimento, TextosDoRecebimento()) {
  setObjectName(QStringLiteral("FrmGeraComissaoReceb"));
  // The commissioned employees with their group's rate.
  Tb_Funcionario.SetCommandText(QStringLiteral(
      "SELECT F.CDFUNC, F.NOME, FU.FUNCAO, CF.PORCENTAGEM FROM FUNCIONARIO F "
      "JOIN FUNCAO FU ON FU.CDFUNCAO = F.CDFUNCAO JOIN COMISSAOFUNCIONARIO CF ON CF.CDCOMISSAO = F.CDCOMISSAO "
      "WHERE F.DTDEMISSAO IS NULL AND CF.ATIVO = 'S' ORDER BY F.NOME"));
  TParametrosBusca p;
  // Sixty days back, not the start of the month: on 31 March of a common year the period begins on
  // 30 January. AbreTabelasAuxiliares puts the same start in the date edit, and the two should
  // change together.
  p.Inicio = plat::Clock::Date().addDays(-60);
  p.Fim = plat::Clock::Date();
  Tb_servicosEfetuados.SetCommandText(SqlBuscaServicosEfetuados(tipo_, TModoBuscaComissao::Data, QStringLiteral("S.DESCRICAO")));
  DefineParametrosBusca(Tb_servicosEfetuados, TModoBuscaComissao::Data, p);

  // ---- Consulta
  AdicionaPeriodoNaBusca();
  Imp_comissao = new QPushButton(QStringLiteral("I&mprimir Detalhes"), TabSheet_Consulta);
  Imp_comissao->setObjectName(QStringLiteral("Imp_comissao"));
  // The cast is unchecked, so Painel_Consulta1 must keep a QHBoxLayout. Index 3 counts the items
  // already in it, which makes the button's place depend on what was added before.
  static_cast<QHBoxLayout*>(Painel_Consulta1->layout())->insertWidget(3, Imp_comissao);
  Abandonar->setText(QStringLiteral("Sair"));
  Grid->setColumns({{QStringLiteral("DTSERVICO"), 10, QStringLiteral("DATA")},
                    {QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRICAO")},
                    {kVALSERVICO, 14, QStringLiteral("TOTAL RECEBTO")},
                    {kVALCOMISSAO, 14, QStringLiteral("TOTAL COMISSÃO")}});

  // ---- Cadastro
  edit_data = new plat::DBDateEdit;
  edit_data->setObjectName(QStringLiteral("edit_data"));
  edit_data->setDataSource(DtsCadastro);
  edit_data->setDataField(QStringLiteral("DTSERVICO"));
  AdicionaControle(QStringLiteral("DATA"), edit_data, false);
  connect(edit_data, &QLineEdit::editingFinished, this, &TFrmGeraComissaoReceb::edit_dataExit);
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 80, false);
  Edit_TotRecebimento = AdicionaValor(QStringLiteral("Edit_TotRecebimento"), QStringLiteral("TOTAL RECBTO"), kVALSERVICO, false);
  // In spite of its object name this button does not save: it generates the shares, and
  // GravarClick stores them with the row.
  bt_salvar = new QPushButton(QStringLiteral("Gerar Comissão"));
  bt_salvar->setObjectName(QStringLiteral("bt_salvar"));
  AdicionaControle(QString(), bt_salvar, false);
  Edit_TotComissao =
      AdicionaValor(QStringLiteral("Edit_TotComissao"), QStringLiteral("TOTAL COMISSÃO"), kVALCOMISSAO, true, false);
  RemoverFunc->setText(QStringLiteral("Remover este Funcionário"));
  RemoverTodosFuncionarios1 = PMenu_Comissao->addAction(QStringLiteral("Remover Todos os Funcionarios"));
  RemoverTodosFuncionarios1->setObjectName(QStringLiteral("RemoverTodosFuncionarios1"));
  DefinePrimeiroCampo(edit_data);

  connect(Imp_comissao, &QPushButton::clicked, this, &TFrmGeraComissaoReceb::Imp_comissaoClick);
  connect(bt_salvar, &QPushButton::clicked, this, &TFrmGeraComissaoReceb::bt_salvarClick);
  connect(RemoverFunc, &QAction::triggered, this, &TFrmGeraComissaoReceb::RemoverFuncClick);
  connect(RemoverTodosFuncionarios1, &QAction::triggered, this, &TFrmGeraComissaoReceb::RemoverTodosFuncionarios1Click);
  // aboutToShow comes just before the menu appears, so both removal actions show the state of the
  // current row.
  connect(PMenu_Comissao, &QMenu::aboutToShow, this, &TFrmGeraComissaoReceb::PMenu_ComissaoPopupReceb);
  // Called once the controls, actions and connections above are in place.
  FormCreate();
  PintaComCorDoTema({wwDBNavigator1}, QStringLiteral("CLARO"));
}

void TFrmGeraComissaoReceb::AbreTabelasAuxiliares() {
  TFrmEntradaComissao::AbreTabelasAuxiliares();
  Edit_DataInicial->setDate(plat::Clock::Date().addDays(-60));
  ExecutaBusca(TModoBuscaComissao::Data, ParametrosDoPeriodo(), QStringLiteral("S.DESCRICAO"));
}

void TFrmGeraComissaoReceb::LocalizarClick() {
  if (!PeriodoInformado()) return;
  ExecutaBusca(TModoBuscaComissao::Data, ParametrosDoPeriodo(), QStringLiteral("S.DESCRICAO"));
}

void TFrmGeraComissaoReceb::AdicionarClick() {
  if (Editando()) return;
  IniciaLinhaNova();
  // The zeros give the running total a start, since GeraComissaoFuncionario adds to VALCOMISSAO. A
  // received amount of 0 is refused by bt_salvarClick and GravarClick until the user types a
  // positive one.
  Tb_servicosEfetuados.FieldByName(kVALSERVICO).SetAsInteger(0);
  Tb_servicosEfetuados.FieldByName(kVALCOMISSAO).SetAsInteger(0);
  Tb_servicosEfetuados.FieldByName(QStringLiteral("DTSERVICO")).SetAsDate(plat::Clock::Date());
  edit_data->setFocus();
}

void TFrmGeraComissaoReceb::edit_dataExit() {
  if (!Editando()) return;
  const QDate d = Tb_servicosEfetuados.FieldByName(QStringLiteral("DTSERVICO")).AsDate();
  if (!d.isValid()) return;
  // The description is derived from the date each time this handler runs, replacing what the field
  // held. An empty or invalid date leaves it untouched.
  CampoDaLinha(QStringLiteral("DESCRICAO")).SetAsString(DescricaoComissaoRecebimento(d));
  Edit_TotRecebimento->setFocus();
}

void TFrmGeraComissaoReceb::RemoveComissoesNaoPagas() {
  if (!Tb_ComissaoServico.Active()) return;
  Decimal comissao = Tb_servicosEfetuados.FieldByName(kVALCOMISSAO).AsDecimal();
  // The rows are marked first and deleted in a second pass: a deletion during the walk would move
  // the cursor to the following row, and Next would then skip it.
  std::vector<plat::ClientDataSet::Bookmark> naoPagas;
  Tb_ComissaoServico.DisableControls();
  for (Tb_ComissaoServico.First(); !Tb_ComissaoServico.Eof(); Tb_ComissaoServico.Next())
    if (Tb_ComissaoServico.FieldByName(QStringLiteral("PAGO")).AsString() != QLatin1String("S"))
      naoPagas.push_back(Tb_ComissaoServico.GetBookmark());
  for (const auto marca : naoPagas) {
    if (!Tb_ComissaoServico.GotoBookmark(marca)) continue;
    // The value has to be read before Delete, after which the cursor stands on another row.
    comissao -= Tb_ComissaoServico.FieldByName(kVALOR).AsDecimal();
    Tb_ComissaoServico.Delete();
  }
  Tb_ComissaoServico.First();
  Tb_ComissaoServico.EnableControls();
  CampoDaLinha(kVALCOMISSAO).SetAsDecimal(comissao);
  FiltraEscolha();
}

// Inserts one share and adds it to the row's commission in the same step, so that VALCOMISSAO
// follows the shares as they are created.
void TFrmGeraComissaoReceb::GeraComissaoFuncionario(int CdFunc, const Decimal& Valor) {
  IncluiComissaoFuncionario(Tb_servicosEfetuados.FieldByName(QStringLiteral("CDSERVICOEFETUADO")).AsInteger(), CdFunc, Valor);
  CampoDaLinha(kVALCOMISSAO).SetAsDecimal(Tb_servicosEfetuados.FieldByName(kVALCOMISSAO).AsDecimal() + Valor);
}

void TFrmGeraComissaoReceb::bt_salvarClick() {
  if (!Editando()) return;
  plat::ClientDataSet& t = Tb_servicosEfetuados;
  if (!t.FieldByName(QStringLiteral("DTSERVICO")).AsDate().isValid() || t.FieldByName(QStringLiteral("DESCRICAO")).AsString().isEmpty() ||
      t.FieldByName(kVALSERVICO).AsDecimal() <= Decimal(0)) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(QStringLiteral("( Data, Descrição, Valor recebimento)"));
    return;
  }
  // Removing the unpaid shares first lets the button be pressed again after a change of amount
  // without adding a second set on top of the first.
  RemoveComissoesNaoPagas();
  const Decimal recebido = t.FieldByName(kVALSERVICO).AsDecimal();
  // A filter left by the employee chooser would hide people from the loop, and they would get no
  // share.
  Tb_Funcionario.SetFiltered(false);
  std::vector<std::pair<int, Decimal>> partes;
  // The employee query joins COMISSAOFUNCIONARIO and asks for ATIVO = 'S', so people without a
  // group or in an inactive one get nothing. Each part is computed on the whole amount received,
  // not on what earlier employees left.
  for (Tb_Funcionario.First(); !Tb_Funcionario.Eof(); Tb_Funcionario.Next())
    partes.push_back({Tb_Funcionario.FieldByName(QStringLiteral("CDFUNC")).AsInteger(),
                      ParteDoGrupo(Tb_Funcionario.FieldByName(QStringLiteral("PORCENTAGEM")).AsDecimal(), recebido)});
  // Inserting only after the walk has ended keeps the loop independent of what an insertion does
  // to the cursor or filter of Tb_Funcionario.
  for (const auto& [cd, valor] : partes) GeraComissaoFuncionario(cd, valor);
}

void TFrmGeraComissaoReceb::PMenu_ComissaoPopupReceb() {
  PMenu_ComissaoPopup();
  // The base handler sees to the action it knows; this one belongs to this window and needs a row
  // in edit with at least one share.
  RemoverTodosFuncionarios1->setEnabled(Editando() && Tb_ComissaoServico.Active() && !Tb_ComissaoServico.IsEmpty());
}

void TFrmGeraComissaoReceb::RemoverFuncClick() {
  if (!Editando() || Tb_ComissaoServico.IsEmpty()) return;
  if (!plat::AskYesNo(kPerguntaRemover)) return;
  // Tested after the confirmation, on the share under the cursor; a paid one stays, and so does
  // the total.
  if (Tb_ComissaoServico.FieldByName(QStringLiteral("PAGO")).AsString() == QLatin1String("S")) {
    plat::ShowError(QStringLiteral("Impossivel pagar! Esta Comissao ja foi paga ao funcionário!"));
    return;
  }
  // The share's value is subtracted while it is still the current record, before RemoveParteAtual
  // takes it away. The other shares are not split again, because each depends on its own
  // employee's rate.
  CampoDaLinha(kVALCOMISSAO)
      .SetAsDecimal(Tb_servicosEfetuados.FieldByName(kVALCOMISSAO).AsDecimal() - Tb_ComissaoServico.FieldByName(kVALOR).AsDecimal());
  RemoveParteAtual();
}

void TFrmGeraComissaoReceb::RemoverTodosFuncionarios1Click() {
  if (!Editando() || Tb_ComissaoServico.IsEmpty()) return;
  if (!plat::AskYesNo(kPerguntaRemover)) return;
  // Paid shares survive this too, so the list may not be empty afterwards and VALCOMISSAO then
  // keeps their sum.
  RemoveComissoesNaoPagas();
}

void TFrmGeraComissaoReceb::GravarClick() {
  if (!Editando()) return;
  plat::ClientDataSet& t = Tb_servicosEfetuados;
  if (!t.FieldByName(QStringLiteral("DTSERVICO")).AsDate().isValid() || t.FieldByName(QStringLiteral("DESCRICAO")).AsString().isEmpty() ||
      t.FieldByName(kVALSERVICO).AsDecimal() <= Decimal(0) || Tb_ComissaoServico.IsEmpty()) {
    if (FrmPrincipal)
      FrmPrincipal->AvisoCamposObrigatorios(QStringLiteral("( Data, Descrição, Valor recebimento ou Funcionarios)"));
    return;
  }
  GravaLinha();
}

void TFrmGeraComissaoReceb::ImprimirClick() {
  if (!Tb_servicosEfetuados.Active() || Tb_servicosEfetuados.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão !!!"));
    return;
  }
  // Prints every row of the search, with the period it was run for and the totals of the list.
  MostraImpressao(RelatorioImpComissaoRecebeTodos,
                  MontaImpComissaoRecebeTodos(NomeEmpresa(), ParametrosBusca().Inicio, ParametrosBusca().Fim,
                                              FormataTotal(Totais().Servico), FormataTotal(Totais().Comissao),
                                              Tb_servicosEfetuados, plat::Clock::Now()));
}

void TFrmGeraComissaoReceb::Imp_comissaoClick() {
  // The detail printout is about the shares, so it tests their dataset and not the list: a row
  // without shares has nothing to print.
  if (!Tb_ComissaoServico.Active() || Tb_ComissaoServico.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão !!!"));
    return;
  }
  MostraImpressao(RelatorioImpComissaoRecebeDetalhe,
                  MontaImpComissaoRecebeDetalhe(NomeEmpresa(), Tb_servicosEfetuados, Tb_ComissaoServico, plat::Clock::Now()));
}
