/*
 * Common base of the commission entry windows: a searchable list of SERVICOSEFETUADOS rows of one
 * type, with the employees' shares of the current row below its fields. ExecutaBusca loads the
 * list, and each move in it reloads the shares through CarregaComissoes. In an edit, the row and
 * its shares change only in the two datasets, until GravaLinha stores both in one call or
 * CancelarClick drops both. The flag editando_ ties this together: it keeps typed shares from
 * being reloaded, blocks a second edit or a delete, and makes closing ask first.
 */
#include "norvane/staff/UEntradaComissao.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/staff/UComissoes.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabCaptions.h"

using plat::Decimal;

namespace {
const QString kCD = QStringLiteral("CDSERVICOEFETUADO");
const QString kVALOR = QStringLiteral("VALOR");
}  // namespace

QString FormataTotal(const Decimal& Valor) { return QString::fromStdString(Valor.toBr(2)); }

// Hands the label back through Rotulo because the colours are applied later, by
// PintaPainelTituloComissao.
plat::Panel* PainelTituloComissao(QWidget* Pai, const QString& Titulo, QLabel*& Rotulo) {
  auto* painel = new plat::Panel(Pai);
  painel->setObjectName(QStringLiteral("Painel_Titulo"));
  auto* linha = new QHBoxLayout(painel);
  Rotulo = new QLabel(Titulo, painel);
  Rotulo->setObjectName(QStringLiteral("lb_tit"));
  QFont fonte = Rotulo->font();
  fonte.setBold(true);
  fonte.setPointSize(fonte.pointSize() + 4);
  Rotulo->setFont(fonte);
  linha->addWidget(Rotulo, 0, Qt::AlignCenter);
  return painel;
}

void PintaPainelTituloComissao(plat::Panel* Painel, QLabel* Rotulo) {
  PintaComCorDoTema({Painel}, QStringLiteral("ESCURO"));
  // The theme may have no such colour; the label then keeps the one it has.
  if (const auto cor = CorDoTema(QStringLiteral("TITULOGRID"))) {
    QPalette p = Rotulo->palette();
    p.setColor(QPalette::WindowText, *cor);
    Rotulo->setPalette(p);
  }
}

TFrmEntradaComissao::TFrmEntradaComissao(plat::Connection* Conexao, QWidget* parent, TTipoServicoEfetuado Tipo,
                                         const TTextosEntradaComissao& Textos)
    : TFrmCadastroBase(Conexao, parent),
      Tb_servicosEfetuados(TbCadastro()),
      Tb_ComissaoServico(NovoDataSet(QStringLiteral("Tb_ComissaoServico"))),
      Tb_Funcionario(NovoDataSet(QStringLiteral("Tb_Funcionario"))),
      tipo_(Tipo),
      textos_(Textos) {
  setCaption(Textos.Caption);
  resize(900, 620);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("SERVICOSEFETUADOS");
  c.ColunaOrdem = QString();
  c.ColunaChave = kCD;
  Configura(c);
  Tb_servicosEfetuados.SetIndexFieldNames(QString());
  Tb_servicosEfetuados.SetUpdateTable(QStringLiteral("SERVICOSEFETUADOS"));
  Tb_servicosEfetuados.BeforePost = [](plat::ClientDataSet& ds) {
    plat::Field& d = ds.FieldByName(QStringLiteral("DESCRICAO"));
    // The description is stored in capitals. It is set only when it differs, so a row already in
    // capitals is not written to for nothing.
    if (d.AsString() != d.AsString().toUpper()) d.SetAsString(d.AsString().toUpper());
  };
  Tb_ComissaoServico.SetCommandText(SqlComissoesDoServico());
  Tb_ComissaoServico.SetUpdateTable(QStringLiteral("COMISSAOSERVICOEFETUADO"));
  Dts_ComissaoServico = NovaFonte(Tb_ComissaoServico);
  Dts_Funcionario = NovaFonte(Tb_Funcionario);

  // The title panel over the tabs, and the shortcut keys of the entry.
  Painel_Titulo = PainelTituloComissao(this, Textos.Titulo, lb_tit);
  // The cast is unchecked: it relies on the base form's outer layout being a QVBoxLayout. The same
  // holds for the layouts of the search panel, the list tab and the data panel below.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, Painel_Titulo);
  StatusBar1->setPanels({QStringLiteral("Utilize as seguintes Teclas de Atalho p/ as operações"),
                         QStringLiteral("<F4> Inserir"), QStringLiteral("<F5> Alterar"), QStringLiteral("<F6> Deletar"),
                         QStringLiteral("<F7> Gravar"), QStringLiteral("<F8> Cancelar")});

  // Consulta: the search line over the list, the totals under it.
  Adicionar->hide();
  // Starts with no inputs. A window that searches by period puts the two dates in with
  // AdicionaPeriodoNaBusca.
  Linha_Busca = new QHBoxLayout;
  Edit_DataInicial = new plat::DBDateEdit(TabSheet_Consulta);
  Edit_DataInicial->setObjectName(QStringLiteral("Edit_DataInicial"));
  Edit_DataFinal = new plat::DBDateEdit(TabSheet_Consulta);
  Edit_DataFinal->setObjectName(QStringLiteral("Edit_DataFinal"));
  Localizar = new QPushButton(QStringLiteral("&Localizar"), TabSheet_Consulta);
  Localizar->setObjectName(QStringLiteral("Localizar"));
  Imprimir = new QPushButton(QStringLiteral("&Imprimir"), TabSheet_Consulta);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  auto* triagem = static_cast<QHBoxLayout*>(Painel_Consulta1->layout());
  // Positions 0, 1 and 2 place the search line and its two buttons ahead of whatever the base form
  // already put in this panel.
  triagem->insertLayout(0, Linha_Busca);
  triagem->insertWidget(1, Localizar);
  triagem->insertWidget(2, Imprimir);
  auto* totais = new QHBoxLayout;
  lb_TotalServico = new QLabel(TabSheet_Consulta);
  lb_TotalServico->setObjectName(QStringLiteral("lb_TotalServico"));
  lb_TotalComissao = new QLabel(TabSheet_Consulta);
  lb_TotalComissao->setObjectName(QStringLiteral("lb_TotalComissao"));
  totais->addWidget(lb_TotalServico);
  totais->addStretch(1);
  totais->addWidget(lb_TotalComissao);
  static_cast<QVBoxLayout*>(TabSheet_Consulta->layout())->addLayout(totais);

  // Cadastro: the shares under the row's fields.
  Grid_Comissao = new plat::StandardDBGrid(Painel_Dados);
  Grid_Comissao->setObjectName(QStringLiteral("Grid_Comissao"));
  Grid_Comissao->setDataSource(Dts_ComissaoServico);
  plat::GridColumn pago{QStringLiteral("PAGO"), 5, QStringLiteral("PAGO")};
  pago.checkBox = true;
  Grid_Comissao->setColumns({{QStringLiteral("NOME"), 30, QStringLiteral("FUNCIONÁRIO")},
                             {QStringLiteral("FUNCAO"), 20, QStringLiteral("FUNÇÃO")},
                             {kVALOR, 12, QStringLiteral("VALOR")},
                             pago});
  static_cast<QVBoxLayout*>(Painel_Dados->layout())->insertWidget(1, Grid_Comissao, 1);
  PMenu_Comissao = new QMenu(Grid_Comissao);
  PMenu_Comissao->setObjectName(QStringLiteral("PMenu_Comissao"));
  RemoverFunc = PMenu_Comissao->addAction(QStringLiteral("Remover Funcionário"));
  RemoverFunc->setObjectName(QStringLiteral("RemoverFunc"));
  Grid_Comissao->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid_Comissao, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The menu item is enabled or disabled just before the menu shows, so it matches the share
    // that is current at that moment. The point comes in viewport coordinates, hence the mapping.
    PMenu_ComissaoPopup();
    PMenu_Comissao->popup(Grid_Comissao->viewport()->mapToGlobal(p));
  });

  connect(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
}

TFrmEntradaComissao::~TFrmEntradaComissao() = default;

void TFrmEntradaComissao::AbreTabelasAuxiliares() {
  // IncluiComissaoFuncionario looks up names and functions in this dataset, so it must be open
  // before a share is added.
  Tb_Funcionario.Open();
  // The search period ends today by default; the start date is left for the user.
  Edit_DataFinal->setDate(plat::Clock::Date());
  PintaPainelTituloComissao(Painel_Titulo, lb_tit);
}

void TFrmEntradaComissao::TbCadastroAfterScroll() {
  TFrmCadastroBase::TbCadastroAfterScroll();
  Tb_servicosEfetuadosAfterScroll();
}

void TFrmEntradaComissao::Tb_servicosEfetuadosAfterScroll() {
  // The grid is created late in the constructor, after the dataset has been configured; without it
  // there is nowhere to show shares.
  if (!Grid_Comissao) return;
  // The shares being typed for the row stay until Gravar or Cancelar.
  if (editando_ && Tb_ComissaoServico.Active() && Tb_ComissaoServico.UpdatesPending()) return;
  CarregaComissoes();
}

void TFrmEntradaComissao::CarregaComissoes() {
  // Closing the dataset throws away shares not yet stored, so callers must not come here while
  // typed shares are still wanted. With no current row the key is passed as null, so the shares of
  // the previous row do not stay on screen.
  Tb_ComissaoServico.Close();
  const bool temLinha = Tb_servicosEfetuados.Active() && !Tb_servicosEfetuados.IsEmpty();
  Tb_ComissaoServico.ParamByName(QStringLiteral("PCD")) =
      temLinha ? Tb_servicosEfetuados.FieldByName(kCD).AsValue() : plat::Value();
  Tb_ComissaoServico.Open();
  // The choice of employees depends on the shares present, so it is filtered again after each
  // load, inclusion or removal.
  FiltraEscolha();
}

void TFrmEntradaComissao::ExecutaBusca(TModoBuscaComissao Modo, const TParametrosBusca& Parametros, const QString& Ordem) {
  // The mode and parameters are remembered because AtualizaTotais uses them again after later
  // writes. The totals thus follow the last search that was run, even if the user has since typed
  // other dates.
  modo_ = Modo;
  parametros_ = Parametros;
  Tb_servicosEfetuados.Close();
  // The command text is set before its parameters, since they belong to the new statement.
  Tb_servicosEfetuados.SetCommandText(SqlBuscaServicosEfetuados(tipo_, Modo, Ordem));
  DefineParametrosBusca(Tb_servicosEfetuados, Modo, Parametros);
  Tb_servicosEfetuados.Open();
  AtualizaTotais();
  CarregaComissoes();
}

void TFrmEntradaComissao::AtualizaTotais() {
  // The totals are asked of the database and not added up from the list, so each path that writes
  // or reads rows again has to call this method.
  totais_ = TotaisServicosEfetuados(*Conexao(), tipo_, modo_, parametros_);
  lb_TotalServico->setText(textos_.RotuloTotalServico + FormataTotal(totais_.Servico));
  lb_TotalComissao->setText(QStringLiteral("TOTAL COMISSÃO: R$ ") + FormataTotal(totais_.Comissao));
}

void TFrmEntradaComissao::AdicionaPeriodoNaBusca() {
  Linha_Busca->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), TabSheet_Consulta));
  Linha_Busca->addWidget(Edit_DataInicial);
  Linha_Busca->addWidget(new QLabel(QStringLiteral("DATA FINAL"), TabSheet_Consulta));
  Linha_Busca->addWidget(Edit_DataFinal);
}

bool TFrmEntradaComissao::PeriodoInformado() {
  // A date that was typed but is not valid is refused just like a blank one.
  if (Edit_DataInicial->isBlank() || Edit_DataFinal->isBlank() || !Edit_DataInicial->date().isValid() ||
      !Edit_DataFinal->date().isValid()) {
    plat::ShowInformation(textos_.EscolhaDatas);
    return false;
  }
  return true;
}

TParametrosBusca TFrmEntradaComissao::ParametrosDoPeriodo() const {
  TParametrosBusca p;
  // Takes the dates as they are, without a check; PeriodoInformado has to be called first.
  p.Inicio = Edit_DataInicial->date();
  p.Fim = Edit_DataFinal->date();
  return p;
}

void TFrmEntradaComissao::RelerLista() {
  // The key is taken before the dataset closes, so that the user returns to the same row. If that
  // row no longer exists, the list stays where the reopening left it. The search itself is not
  // changed.
  const plat::Value chave =
      Tb_servicosEfetuados.Active() && !Tb_servicosEfetuados.IsEmpty() ? Tb_servicosEfetuados.FieldByName(kCD).AsValue()
                                                                       : plat::Value();
  Tb_servicosEfetuados.Close();
  Tb_servicosEfetuados.Open();
  if (!chave.isNull()) Tb_servicosEfetuados.Locate(kCD, chave);
  AtualizaTotais();
  CarregaComissoes();
}

// ---- Shares

void TFrmEntradaComissao::IncluiComissaoFuncionario(int CdServicoEfetuado, int CdFunc, const Decimal& Valor) {
  // The key is drawn when the share is added and not when it is saved, so a share that is later
  // cancelled has already drawn one.
  const int chave = ChaveDoProcedimento(*Conexao(), QStringLiteral("INCREMENTA_CD_COMSERVEFETUADO"));
  Tb_ComissaoServico.Append();
  Tb_ComissaoServico.FieldByName(QStringLiteral("CDCOMISSAOSERVICO")).SetAsInteger(chave);
  Tb_ComissaoServico.FieldByName(kCD).SetAsInteger(CdServicoEfetuado);
  Tb_ComissaoServico.FieldByName(QStringLiteral("CDFUNC")).SetAsInteger(CdFunc);
  Tb_ComissaoServico.FieldByName(kVALOR).SetAsDecimal(Valor);
  Tb_ComissaoServico.FieldByName(QStringLiteral("PAGO")).SetAsString(QStringLiteral("N"));
  const std::vector<plat::Value> cd{plat::Value(CdFunc)};
  // Name and function belong to the employee and would normally come with the query. A row added
  // here has not been through it, so both are looked up for the grid.
  Tb_ComissaoServico.FieldByName(QStringLiteral("NOME"))
      .SetValue(Tb_Funcionario.Lookup(QStringLiteral("CDFUNC"), cd, QStringLiteral("NOME")));
  Tb_ComissaoServico.FieldByName(QStringLiteral("FUNCAO"))
      .SetValue(Tb_Funcionario.Lookup(QStringLiteral("CDFUNC"), cd, QStringLiteral("FUNCAO")));
  Tb_ComissaoServico.Post();
  FiltraEscolha();
}

// Gives every share the same value. The bookmark and the disabled controls keep the grid from
// moving while the loop walks the rows.
void TFrmEntradaComissao::RedistribuiComissao(const Decimal& Valor) {
  if (!Tb_ComissaoServico.Active()) return;
  const auto marca = Tb_ComissaoServico.GetBookmark();
  Tb_ComissaoServico.DisableControls();
  for (Tb_ComissaoServico.First(); !Tb_ComissaoServico.Eof(); Tb_ComissaoServico.Next()) {
    // Shares that already have the value are skipped, so they do not become pending updates.
    if (Tb_ComissaoServico.FieldByName(kVALOR).AsDecimal() == Valor) continue;
    Tb_ComissaoServico.Edit();
    Tb_ComissaoServico.FieldByName(kVALOR).SetAsDecimal(Valor);
    Tb_ComissaoServico.Post();
  }
  Tb_ComissaoServico.GotoBookmark(marca);
  Tb_ComissaoServico.EnableControls();
}

void TFrmEntradaComissao::RedistribuiComissao(const std::vector<Decimal>& Valores) {
  if (!Tb_ComissaoServico.Active()) return;
  const auto marca = Tb_ComissaoServico.GetBookmark();
  Tb_ComissaoServico.DisableControls();
  std::size_t i = 0;
  // Value i goes to the i-th share in the dataset's order, and the loop ends with the shorter of
  // the two. With three shares and two values, the third share keeps what it had. A skipped share
  // still advances i, because the increment is in the loop header.
  for (Tb_ComissaoServico.First(); !Tb_ComissaoServico.Eof() && i < Valores.size(); Tb_ComissaoServico.Next(), ++i) {
    if (Tb_ComissaoServico.FieldByName(kVALOR).AsDecimal() == Valores[i]) continue;
    Tb_ComissaoServico.Edit();
    Tb_ComissaoServico.FieldByName(kVALOR).SetAsDecimal(Valores[i]);
    Tb_ComissaoServico.Post();
  }
  Tb_ComissaoServico.GotoBookmark(marca);
  Tb_ComissaoServico.EnableControls();
}

Decimal TFrmEntradaComissao::SomaComissoes() {
  // Stays at its initial value when the dataset is closed or holds no share.
  Decimal soma;
  if (!Tb_ComissaoServico.Active()) return soma;
  const auto marca = Tb_ComissaoServico.GetBookmark();
  Tb_ComissaoServico.DisableControls();
  for (Tb_ComissaoServico.First(); !Tb_ComissaoServico.Eof(); Tb_ComissaoServico.Next())
    soma += Tb_ComissaoServico.FieldByName(kVALOR).AsDecimal();
  Tb_ComissaoServico.GotoBookmark(marca);
  Tb_ComissaoServico.EnableControls();
  return soma;
}

bool TFrmEntradaComissao::ConfereTotalComissao() {
  // The comparison is exact, with no tolerance for a cent: 33.33 three times gives 99.99 and fails
  // against 100.00, while 33.33, 33.33 and 33.34 pass.
  return SomaComissoes() == Tb_servicosEfetuados.FieldByName(QStringLiteral("VALCOMISSAO")).AsDecimal();
}

void TFrmEntradaComissao::PMenu_ComissaoPopup() {
  const bool temLinha = Tb_ComissaoServico.Active() && !Tb_ComissaoServico.IsEmpty();
  // A share can be removed only during an edit and only while it is unpaid.
  RemoverFunc->setEnabled(editando_ && temLinha &&
                          Tb_ComissaoServico.FieldByName(QStringLiteral("PAGO")).AsString() != QLatin1String("S"));
}

void TFrmEntradaComissao::RemoveParteAtual() {
  // Removes the share from the dataset only. The database changes with GravaLinha, and
  // CancelarClick brings the share back.
  Tb_ComissaoServico.Delete();
  FiltraEscolha();
}

plat::Field& TFrmEntradaComissao::CampoDaLinha(const QString& Campo) {
  // A field can be written only while its record is in edit, so the row is put in that state
  // before the field is handed out.
  if (!EstaEditando(Tb_servicosEfetuados)) Tb_servicosEfetuados.Edit();
  return Tb_servicosEfetuados.FieldByName(Campo);
}

// ---- The row

void TFrmEntradaComissao::EntraEdicao() {
  // From here on AlterarClick and DeletarClick do nothing, and closing the window asks for
  // confirmation.
  editando_ = true;
  Painel_Dados->setEnabled(true);
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  EstadoEdicao();
}

void TFrmEntradaComissao::SaiDaEdicao() {
  // Cleared before anything else, so that a later move in the list may load shares again. Callers
  // reload the shares or the list after this call.
  editando_ = false;
  alterando_ = false;
  EstadoNavegacao();
  NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Scroll"), Tb_servicosEfetuados);
}

void TFrmEntradaComissao::IniciaLinhaNova() {
  TFrmCadastroBase::AdicionarClick();
  // Replaces the shares of the row shown before with those of the new one, before the edit begins.
  CarregaComissoes();
  editando_ = true;
  alterando_ = false;
  EntraEdicao();
}

void TFrmEntradaComissao::AlterarClick() {
  // Going on during an edit would reach CarregaComissoes and lose the shares being typed.
  if (editando_) return;
  if (Tb_servicosEfetuados.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  // Asks the database and not the grid, because another workstation may have paid a share since
  // the list was loaded.
  if (TemComissaoPaga(*Conexao(), Tb_servicosEfetuados.FieldByName(kCD).AsInteger())) {
    plat::ShowError(textos_.ComissaoPagaAlterar);
    CarregaComissoes();  // the shares as they stand now
    return;
  }
  // Loaded again right before the edit, so that the user starts from the shares as they are stored
  // now.
  CarregaComissoes();
  Tb_servicosEfetuados.Edit();
  alterando_ = true;
  EntraEdicao();
  if (PrimeiroCampo()) PrimeiroCampo()->setFocus();
}

void TFrmEntradaComissao::DeletarClick() {
  if (editando_) return;
  if (Tb_servicosEfetuados.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  // This first check spares the user a pointless question. A share paid while the question is open
  // still comes back below as ComissaoPaga.
  if (TemComissaoPaga(*Conexao(), Tb_servicosEfetuados.FieldByName(kCD).AsInteger())) {
    plat::ShowError(textos_.ComissaoPagaApagar);
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistro)) return;
  const TResultadoComissao r = ApagaServicoComPartes(*Conexao(), Tb_servicosEfetuados);
  switch (r.Fim) {
    // After a successful delete only the totals and shares need renewing. The refusals break out
    // of the switch and have the whole list read again.
    case TFimGravacaoComissao::Gravado:
      AtualizaTotais();
      CarregaComissoes();
      return;
    case TFimGravacaoComissao::ComissaoPaga:
      plat::ShowError(textos_.ComissaoPagaApagar);
      break;
    case TFimGravacaoComissao::AlteradoPorOutro:
    case TFimGravacaoComissao::Recusado:
      plat::ShowWarning(TextoFalhaGravacao(r.Gravacao.Resultado));
      break;
  }
  RelerLista();
}

void TFrmEntradaComissao::FormCreate() {
  // The base form goes first, and the tab captions are styled on what it leaves.
  TFrmCadastroBase::FormCreate();
  plat::BoldWhiteTabCaptions(PageControl);
}

// Creates an amount input bound to a column of the current row and hands it to AdicionaControle
// for its place and label. With SoLeitura the user can see the value but not type it.
plat::DBCurrencyEdit* TFrmEntradaComissao::AdicionaValor(const QString& Nome, const QString& Rotulo,
                                                        const QString& Campo, bool SoLeitura, bool ComPrefixo) {
  auto* e = new plat::DBCurrencyEdit;
  e->setObjectName(Nome);
  e->setDataSource(DtsCadastro);
  e->setDataField(Campo);
  if (ComPrefixo) e->setPrefix(QStringLiteral("R$ "));
  e->setReadOnly(SoLeitura);
  AdicionaControle(Rotulo, e, false);
  return e;
}

bool TFrmEntradaComissao::GravaLinha() {
  // The row and its shares go in one call with one result, so both are dealt with together in each
  // case. True is returned only when they were stored.
  const TResultadoComissao r = GravaServicoComPartes(*Conexao(), Tb_servicosEfetuados, Tb_ComissaoServico);
  switch (r.Fim) {
    case TFimGravacaoComissao::Gravado:
      // The edit ends before the totals and shares are read again, so the reload finds the flags
      // already cleared.
      SaiDaEdicao();
      AtualizaTotais();
      CarregaComissoes();
      return true;
    case TFimGravacaoComissao::ComissaoPaga:
      // A payroll closed on another workstation paid a share meanwhile: nothing stored, read again.
      Tb_ComissaoServico.CancelUpdates();
      Tb_servicosEfetuados.CancelUpdates();
      plat::ShowError(textos_.ComissaoPagaAlterar);
      SaiDaEdicao();
      RelerLista();
      return false;
    case TFimGravacaoComissao::AlteradoPorOutro:
      // The warning comes before the list is read again: someone else's change has won, and
      // RelerLista then shows it in place of what was typed.
      AvisaFalhaGravacao(r.Gravacao.Resultado, {&Tb_servicosEfetuados, &Tb_ComissaoServico}, nullptr);
      SaiDaEdicao();
      RelerLista();
      return false;
    case TFimGravacaoComissao::Recusado:
      break;
  }
  // Nothing stored: the row and its shares stay as typed, in edit, for another Gravar.
  plat::ShowWarning(TextoFalhaGravacao(r.Gravacao.Resultado));
  Tb_servicosEfetuados.Edit();
  return false;
}

void TFrmEntradaComissao::CancelarClick() {
  // For each dataset, Cancel drops the record in edit and CancelUpdates the posted changes still
  // waiting. The shares are loaded again only at the end, when the row is back to its stored
  // state.
  Tb_ComissaoServico.Cancel();
  Tb_ComissaoServico.CancelUpdates();
  Tb_servicosEfetuados.Cancel();
  Tb_servicosEfetuados.CancelUpdates();
  SaiDaEdicao();
  CarregaComissoes();
}

void TFrmEntradaComissao::formClose(plat::CloseAction& Action) {
  if (editando_) {
    if (!ConfirmaCancelamento()) {
      // A user who declines keeps the window and the edit: the action becomes None and the base
      // form's closing is not run.
      Action = plat::CloseAction::None;
      return;
    }
    // The edit is dropped before the base form closes, while the datasets are still in use.
    CancelarClick();
  }
  TFrmCadastroBase::formClose(Action);
}

QString TFrmEntradaComissao::NomeEmpresa() {
  // Takes a single row, so the query yields one name even if EMPRESA holds several.
  return Conexao()->scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
}

void TFrmEntradaComissao::MostraImpressao(const QString& Relatorio, const plat::LayoutDocument& Documento) {
  MostraRelatorioFinanceiro(Relatorio, Documento, this);
}
