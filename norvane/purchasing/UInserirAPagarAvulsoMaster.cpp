/*
 * Edits a payable with its instalments and the apportionment lines of each one. The changes gather
 * in Documento and reach the database only through GravarClick. Lido is the payable as last read,
 * empty for a new one, and goes along on saving as the earlier state. LeCabecalho carries the
 * header widgets into Documento; MostraCabecalho, MostraDuplicatas and MostraRateios carry
 * Documento back to the screen, each calling the next. parcelaAtual_ selects the instalment whose
 * lines the lower grid shows, -1 for none, and editando_ tells whether instalments and lines may
 * be changed.
 */
#include "norvane/purchasing/UInserirAPagarAvulsoMaster.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UCadDuplicatasAPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "norvane/purchasing/URateioDuplicatasApagar.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

// Each query passed here must select an integer code first and its text second. The rows keep the
// order of the query, which is the order the combos show.
TFrmInserirAPagarAvulsoMaster::TLista Lista(plat::Connection& c, const char* Sql) {
  TFrmInserirAPagarAvulsoMaster::TLista l;
  for (const auto& r : c.query(Sql)) l.emplace_back(int(r[0].asInt()), r[1].asString());
  return l;
}

QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The row must already exist, so callers set the row count first. The table takes ownership of the
// items and deletes those they replace.
void Linha(QTableWidget* Grade, int i, const QStringList& Textos) {
  for (int c = 0; c < Textos.size(); ++c) Grade->setItem(i, c, new QTableWidgetItem(Textos[c]));
}

}  // namespace

// Gives an empty text both for no code and for a code that is not in the list. Recursos holds only
// active accounts, so an instalment on an inactive one shows a blank RECURSO while its code stays
// in Documento.
QString TFrmInserirAPagarAvulsoMaster::NomeNaLista(const TLista& Lista, std::optional<int> Codigo) {
  if (!Codigo) return {};
  for (const auto& [c, n] : Lista)
    if (c == *Codigo) return n;
  return {};
}

// An empty QComboBox selects the first item added to it; going back to -1 keeps that item from
// passing for the user's choice.
void TFrmInserirAPagarAvulsoMaster::PreencheCombo(QComboBox* Combo, const TLista& Lista) {
  Combo->clear();
  for (const auto& [c, n] : Lista) Combo->addItem(n, c);
  Combo->setCurrentIndex(-1);
}

TFrmInserirAPagarAvulsoMaster::TFrmInserirAPagarAvulsoMaster(plat::Connection& Conexao, bool Inserindo, QWidget* parent)
    : plat::Form(parent), InserindoAPagarMaster(Inserindo), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmInserirAPagarAvulsoMaster"));
  setCaption(QStringLiteral("Inserir Contas a Pagar"));
  // The lists stay in members because they serve twice: some fill the combos below, others turn
  // the codes in the grids into names each time a grid is drawn.
  Empresas = Lista(Conexao, "SELECT CDEMPRESA, DESCRICAO FROM EMPRESA_CONTASAPAGAR ORDER BY DESCRICAO");
  Fornecedores = Lista(Conexao, "SELECT CDFORNECEDOR, NOME FROM FORNECEDOR ORDER BY NOME");
  // In SQL a null joined to a text gives null, so without COALESCE a supplier lacking either the
  // number or the name would have an empty label. The codes are the same as in Fornecedores, which
  // lets the two combos follow each other.
  CpfCnpj = Lista(Conexao, "SELECT CDFORNECEDOR, COALESCE(CPF_CNPJ, '') || ' - ' || COALESCE(NOME, '') FROM FORNECEDOR"
                           " ORDER BY CPF_CNPJ");
  TiposIss = Lista(Conexao, "SELECT CDTIPOSERVICOISS, DESCRICAO FROM TIPO_SERVICOISS ORDER BY DESCRICAO");
  Recursos = Lista(Conexao, "SELECT NUMCONTACRED, NOME FROM CONTA_CREDITO WHERE ATIVO = 'S' ORDER BY NUMCONTACRED");
  Contas = Lista(Conexao, "SELECT NUMCONTA, NOME FROM CONTA ORDER BY NOME");
  SubContas = Lista(Conexao, "SELECT SUBNUMCONTA, NOME FROM SUBCONTA ORDER BY NOME");
  SubSubContas = Lista(Conexao, "SELECT SUBSUBNUMCONTA, NOME FROM SUBSUBCONTA ORDER BY NOME");
  Centros = Lista(Conexao, "SELECT CDCENTRODECUSTO, DESCRICAO FROM CENTRODECUSTO ORDER BY DESCRICAO");

  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  Bt_Novo = new QPushButton(QStringLiteral("Novo"), this);
  Bt_Alterar = new QPushButton(QStringLiteral("Alterar"), this);
  Bt_Deletar = new QPushButton(QStringLiteral("Deletar"), this);
  Bt_Gravar = new QPushButton(QStringLiteral("Gravar"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Bt_Sair = new QPushButton(QStringLiteral("Sair"), this);
  for (QPushButton* b : {Bt_Novo, Bt_Alterar, Bt_Deletar, Bt_Gravar, Bt_Cancelar, Bt_Sair}) barra->addWidget(b);
  raiz->addLayout(barra);
  raiz->addWidget(new QLabel(QStringLiteral("Contas a Pagar"), this));

  auto* cab = new QFormLayout;
  Lb_Codigo = new QLabel(this);
  Lkp_Empresa = new QComboBox(this);
  PreencheCombo(Lkp_Empresa, Empresas);
  Edit_ValorProdutos = new QLineEdit(this);
  Edit_ValorServicos = new QLineEdit(this);
  Lb_Total = new QLabel(this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  Edit_NumDocumento = new QLineEdit(this);
  Edit_NumDocumento->setMaxLength(TamanhoNumDocumento);
  Edit_Historico = new QLineEdit(this);
  Edit_Historico->setMaxLength(60);
  Lkp_Fornecedor = new QComboBox(this);
  PreencheCombo(Lkp_Fornecedor, Fornecedores);
  Lkp_CpfCnpj = new QComboBox(this);
  PreencheCombo(Lkp_CpfCnpj, CpfCnpj);
  Lkp_TipoServicoIss = new QComboBox(this);
  PreencheCombo(Lkp_TipoServicoIss, TiposIss);
  cab->addRow(QStringLiteral("CÓDIGO:"), Lb_Codigo);
  cab->addRow(QStringLiteral("EMPRESA: *"), Lkp_Empresa);
  cab->addRow(QStringLiteral("VALOR PRODUTOS"), Edit_ValorProdutos);
  cab->addRow(QStringLiteral("VALOR SERVIÇOS"), Edit_ValorServicos);
  cab->addRow(QStringLiteral("TOTAL *"), Lb_Total);
  cab->addRow(QStringLiteral("Nº DOCUMENTO"), Edit_NumDocumento);
  cab->addRow(QStringLiteral("HISTÓRICO"), Edit_Historico);
  cab->addRow(QStringLiteral("FORNECEDOR *"), Lkp_Fornecedor);
  cab->addRow(QStringLiteral("CPF/CNPJ"), Lkp_CpfCnpj);
  cab->addRow(QStringLiteral("TIPO SERVIÇO (ISS)"), Lkp_TipoServicoIss);
  raiz->addLayout(cab);
  Bt_InserirDuplicatas = new QPushButton(QStringLiteral("Inserir Duplicatas"), this);
  raiz->addWidget(Bt_InserirDuplicatas);

  raiz->addWidget(new QLabel(QStringLiteral("Duplicatas a Pagar"), this));
  Grid_Duplicatas = new QTableWidget(0, 4, this);
  Grid_Duplicatas->setHorizontalHeaderLabels(
      {QStringLiteral("Nº DPL *"), QStringLiteral("DT VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("RECURSO")});
  Grid_Rateio = new QTableWidget(0, 7, this);
  Grid_Rateio->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("CUSTO ESPECIFICO"),
                                          QStringLiteral("DEPARTAMENTO"), QStringLiteral("EMP DEBITADA"),
                                          QStringLiteral("NATUREZA"), QStringLiteral("VALOR LANCAMENTO"),
                                          QStringLiteral("OBS")});
  // Takes the label pointer by reference, so the call itself fills the member that SomaDuplicatas
  // or SomaRateios writes to later. The row lands at the current end of the layout, so each call
  // must follow the adding of its grid.
  const auto total = [&](QLabel*& l, const char* nome) {
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(nome));
    h->addWidget(l);
    raiz->addLayout(h);
  };
  // Cells cannot be typed into: changes go through the dialogs into Documento, and the grids are
  // redrawn from it.
  for (QTableWidget* g : {Grid_Duplicatas, Grid_Rateio}) {
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
  }
  raiz->addWidget(Grid_Duplicatas, 1);
  total(Lb_TotalItens, "Lb_TotalItens");
  raiz->addWidget(new QLabel(QStringLiteral("Rateio de Duplicatas"), this));
  raiz->addWidget(Grid_Rateio, 1);
  total(Lb_TotalRateio, "Lb_TotalRateio");

  Menu_Duplicatas = new QMenu(this);
  ApagarDuplicata = Menu_Duplicatas->addAction(QStringLiteral("Apagar Este Registro"));
  AlterarDuplicata = Menu_Duplicatas->addAction(QStringLiteral("Alterar este Registro"));
  InserirRateio = Menu_Duplicatas->addAction(QStringLiteral("Inserir Rateio"));
  Menu_Rateio = new QMenu(this);
  ApagarRateio = Menu_Rateio->addAction(QStringLiteral("Apagar Este Registro"));
  AlterarRateio = Menu_Rateio->addAction(QStringLiteral("Alterar Este Registro"));
  // The actions are enabled afresh each time the menu opens. "Inserir Rateio" does not depend on
  // there being an instalment, because InserirRateioClick explains that one is needed first.
  connect(Grid_Duplicatas, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const bool linhas = !Documento.Parcelas.empty();
    ApagarDuplicata->setEnabled(linhas && editando_);
    AlterarDuplicata->setEnabled(linhas && editando_);
    InserirRateio->setEnabled(editando_);
    Menu_Duplicatas->popup(Grid_Duplicatas->mapToGlobal(p));
  });
  connect(Grid_Rateio, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const bool linhas = parcelaAtual_ >= 0 && !Documento.Parcelas[size_t(parcelaAtual_)].Rateios.empty();
    ApagarRateio->setEnabled(linhas && editando_);
    AlterarRateio->setEnabled(linhas && editando_);
    Menu_Rateio->popup(Grid_Rateio->mapToGlobal(p));
  });
  connect(ApagarDuplicata, &QAction::triggered, this, [this] { ApagarDuplicataClick(); });
  connect(AlterarDuplicata, &QAction::triggered, this, [this] { AlterarDuplicataClick(); });
  connect(InserirRateio, &QAction::triggered, this, [this] { InserirRateioClick(); });
  connect(ApagarRateio, &QAction::triggered, this, [this] { ApagarRateioClick(); });
  connect(AlterarRateio, &QAction::triggered, this, [this] { AlterarRateioClick(); });
  // The signal also comes when only the column changes; comparing with parcelaAtual_ drops those
  // moves. A row of -1, sent when the grid loses its current cell, is ignored too.
  connect(Grid_Duplicatas, &QTableWidget::currentCellChanged, this, [this](int linha) {
    if (linha >= 0 && linha != parcelaAtual_) EscolheParcela(linha);
  });
  connect(Bt_Novo, &QPushButton::clicked, this, [this] { InserirClick(); });
  connect(Bt_Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
  connect(Bt_Deletar, &QPushButton::clicked, this, [this] { DeletarClick(); });
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Bt_InserirDuplicatas, &QPushButton::clicked, this, [this] { InserirDuplicatasClick(); });
  // editingFinished comes on Enter or when the field loses focus, so a half-typed amount is not
  // calculated.
  for (QLineEdit* e : {Edit_ValorProdutos, Edit_ValorServicos})
    connect(e, &QLineEdit::editingFinished, this, [this] { CalculaTotal(); });
  // The two supplier lookups show one supplier.
  connect(Lkp_Fornecedor, qOverload<int>(&QComboBox::activated), this,
          [this](int) { EscolheNaLista(Lkp_CpfCnpj, EscolhaDaLista(Lkp_Fornecedor)); });
  // activated comes only from the user's choice, so setting the other combo from code does not
  // bounce back here.
  connect(Lkp_CpfCnpj, qOverload<int>(&QComboBox::activated), this,
          [this](int) { EscolheNaLista(Lkp_Fornecedor, EscolhaDaLista(Lkp_CpfCnpj)); });
  // Opens idle with an empty payable. This comes last because both calls touch widgets and menus'
  // grids built above.
  Habilita(false);
  MostraCabecalho();
  AplicaSkin(this);
  resize(900, 640);
}

TFrmInserirAPagarAvulsoMaster::~TFrmInserirAPagarAvulsoMaster() = default;

// Keeps editando_ and the widgets in step, so the state should be changed only through here. The
// grids stay enabled, so instalments can be browsed while idle; that is why the grid handlers test
// editando_ themselves.
void TFrmInserirAPagarAvulsoMaster::Habilita(bool Editando) {
  editando_ = Editando;
  for (QWidget* w : std::initializer_list<QWidget*>{Lkp_Empresa, Edit_ValorProdutos, Edit_ValorServicos,
                                                     Edit_NumDocumento, Edit_Historico, Lkp_Fornecedor, Lkp_CpfCnpj,
                                                     Lkp_TipoServicoIss, Bt_InserirDuplicatas})
    w->setEnabled(Editando);
  Bt_Gravar->setEnabled(Editando);
  Bt_Cancelar->setEnabled(Editando);
  Bt_Novo->setEnabled(!Editando);
  Bt_Alterar->setEnabled(!Editando);
  Bt_Deletar->setEnabled(!Editando);
}

// Overwrites the header widgets with Documento, so typed text not yet taken in by LeCabecalho is
// lost. A code of 0 is shown as blank.
void TFrmInserirAPagarAvulsoMaster::MostraCabecalho() {
  Lb_Codigo->setText(Documento.CdAPagarMaster ? QString::number(Documento.CdAPagarMaster) : QString());
  EscolheNaLista(Lkp_Empresa, Documento.CdEmpresa);
  EscolheNaLista(Lkp_Fornecedor, Documento.CdFornecedor);
  EscolheNaLista(Lkp_CpfCnpj, Documento.CdFornecedor);
  EscolheNaLista(Lkp_TipoServicoIss, Documento.CdTipoServicoIss);
  Edit_ValorProdutos->setText(FormataValor(Documento.ValorProdutos, 2));
  Edit_ValorServicos->setText(FormataValor(Documento.ValorServicos, 2));
  Edit_NumDocumento->setText(Documento.NumDocumento);
  Edit_Historico->setText(Documento.Descricao);
  Lb_Total->setText(FormataValor(Documento.Total(), 2));
  // Brings the selection back into range after Documento was replaced. With index 2 and only two
  // instalments left it becomes 1; with none left it becomes -1. The next line then picks the
  // first instalment if nothing was selected.
  if (parcelaAtual_ >= int(Documento.Parcelas.size())) parcelaAtual_ = int(Documento.Parcelas.size()) - 1;
  if (parcelaAtual_ < 0 && !Documento.Parcelas.empty()) parcelaAtual_ = 0;
  MostraDuplicatas();
}

void TFrmInserirAPagarAvulsoMaster::MostraDuplicatas() {
  // Resizing the grid and setting its current cell would emit currentCellChanged, whose handler
  // calls EscolheParcela and so comes back here. The signals stay blocked until the selection is
  // restored.
  Grid_Duplicatas->blockSignals(true);
  Grid_Duplicatas->setRowCount(int(Documento.Parcelas.size()));
  for (int i = 0; i < int(Documento.Parcelas.size()); ++i) {
    const TParcelaMaster& p = Documento.Parcelas[size_t(i)];
    Linha(Grid_Duplicatas, i, {p.NumDocumento, Data(p.Vencimento), FormataValor(p.Valor, 2), NomeNaLista(Recursos, p.NumContaCred)});
  }
  if (parcelaAtual_ >= 0) Grid_Duplicatas->setCurrentCell(parcelaAtual_, 0);
  Grid_Duplicatas->blockSignals(false);
  SomaDuplicatas();
  MostraRateios();
}

void TFrmInserirAPagarAvulsoMaster::MostraRateios() {
  // A named empty list gives the reference below something to bind to when no instalment is
  // selected, so the rest of the method needs no special case.
  const std::vector<TRateioDpl> vazio;
  const std::vector<TRateioDpl>& rateios = parcelaAtual_ >= 0 ? Documento.Parcelas[size_t(parcelaAtual_)].Rateios : vazio;
  // Read before the resize, because removing rows can move the current row.
  const int atual = Grid_Rateio->currentRow();
  Grid_Rateio->setRowCount(int(rateios.size()));
  for (int i = 0; i < int(rateios.size()); ++i) {
    const TRateioDpl& r = rateios[size_t(i)];
    // The headings do not match the list names: the department is looked up in SubContas, the
    // debited company in Contas and the nature in SubSubContas.
    Linha(Grid_Rateio, i, {r.CdRateioDpl ? QString::number(r.CdRateioDpl) : QString(),
                           NomeNaLista(Centros, r.CdCustoEspecifico), NomeNaLista(SubContas, r.CdDepartamento),
                           NomeNaLista(Contas, r.CdEmpDebitada), NomeNaLista(SubSubContas, r.CdNatureza),
                           FormataValor(r.ValorLancamento, 2), r.Obs});
  }
  // Keeps the cursor near where it was: after deleting row 2 of rows 0 to 2, the clamp gives row
  // 1. A former -1 gives row 0.
  if (!rateios.empty()) Grid_Rateio->setCurrentCell(std::clamp(atual, 0, int(rateios.size()) - 1), 0);
  SomaRateios();
}

// Turns the grid's current row into an index that is valid in the selected instalment's Rateios,
// or -1. A result of 0 or more therefore also means that parcelaAtual_ is valid.
int TFrmInserirAPagarAvulsoMaster::RateioAtual() const {
  if (parcelaAtual_ < 0) return -1;
  const int i = Grid_Rateio->currentRow();
  return i >= 0 && i < int(Documento.Parcelas[size_t(parcelaAtual_)].Rateios.size()) ? i : -1;
}

void TFrmInserirAPagarAvulsoMaster::EscolheParcela(int Indice) {
  parcelaAtual_ = Indice >= 0 && Indice < int(Documento.Parcelas.size()) ? Indice : -1;
  // Without this reset, MostraRateios would carry the row number of the previous instalment over
  // to the new one; from -1 it starts at the first line.
  Grid_Rateio->setCurrentCell(-1, -1);
  MostraDuplicatas();
}

// Runs while the user is still filling in the header, so it shows no message: an unreadable or
// negative amount is skipped and Documento keeps its last good value. LeCabecalho is the one that
// refuses.
void TFrmInserirAPagarAvulsoMaster::CalculaTotal() {
  const auto prod = LeValorDigitado(Edit_ValorProdutos), serv = LeValorDigitado(Edit_ValorServicos);
  if (prod && prod->sign() >= 0) Documento.ValorProdutos = *prod;
  if (serv && serv->sign() >= 0) Documento.ValorServicos = *serv;
  Lb_Total->setText(FormataValor(Documento.Total(), 2));
}

void TFrmInserirAPagarAvulsoMaster::SomaDuplicatas() { Lb_TotalItens->setText(FormataValor(Documento.TotalItens(), 2)); }

void TFrmInserirAPagarAvulsoMaster::SomaRateios() {
  Lb_TotalRateio->setText(
      FormataValor(parcelaAtual_ >= 0 ? Documento.Parcelas[size_t(parcelaAtual_)].TotalItensDpl() : plat::Decimal(), 2));
}

// Both amounts are checked before anything is written, so a refusal leaves Documento as it was.
// Callers must stop on false.
bool TFrmInserirAPagarAvulsoMaster::LeCabecalho() {
  const auto prod = LeValorDigitado(Edit_ValorProdutos), serv = LeValorDigitado(Edit_ValorServicos);
  if (!prod || !serv || prod->sign() < 0 || serv->sign() < 0) {
    plat::ShowInformation(QStringLiteral("Digite valores válidos em VALOR PRODUTOS e VALOR SERVIÇOS!"));
    Edit_ValorProdutos->setFocus();
    return false;
  }
  Documento.ValorProdutos = *prod;
  Documento.ValorServicos = *serv;
  Documento.CdEmpresa = EscolhaDaLista(Lkp_Empresa);
  // Only this combo is read for the supplier; the CPF/CNPJ one mirrors it.
  Documento.CdFornecedor = EscolhaDaLista(Lkp_Fornecedor);
  Documento.CdTipoServicoIss = EscolhaDaLista(Lkp_TipoServicoIss);
  Documento.NumDocumento = Edit_NumDocumento->text();
  Documento.Descricao = Edit_Historico->text();
  Lb_Total->setText(FormataValor(Documento.Total(), 2));
  return true;
}

// Leaves editando_ alone, so callers set the state with Habilita. With Lido empty, the next save
// is treated as that of a new payable.
void TFrmInserirAPagarAvulsoMaster::Limpa() {
  Documento = TAPagarMaster();
  Lido.reset();
  parcelaAtual_ = -1;
  MostraCabecalho();
}

// Takes two copies: Documento receives the edits, while Lido stays as read for GravaAPagarMaster.
// On success the form is idle; when the payable is not found, nothing changes, not even the
// editing state.
bool TFrmInserirAPagarAvulsoMaster::AbreAPagarMaster(int CdAPagarMaster) {
  auto m = LeAPagarMaster(conexao_, CdAPagarMaster);
  if (!m) return false;
  Documento = *m;
  Lido = *m;
  parcelaAtual_ = Documento.Parcelas.empty() ? -1 : 0;
  Habilita(false);
  MostraCabecalho();
  return true;
}

void TFrmInserirAPagarAvulsoMaster::InserirClick() {
  Limpa();
  // Must follow Limpa, which replaces the whole Documento and would wipe the date.
  Documento.DtLancamento = plat::Clock::Date();
  Habilita(true);
  Lkp_Empresa->setFocus();
}

// Works on the payable already loaded, without reading it again, so a change made elsewhere shows
// up only when saving.
bool TFrmInserirAPagarAvulsoMaster::AlterarClick() {
  if (!Lido) {
    plat::ShowError(QStringLiteral("Não existe dados para Alterar!"));
    return false;
  }
  Habilita(true);
  Lkp_Empresa->setFocus();
  return true;
}

bool TFrmInserirAPagarAvulsoMaster::DeletarClick() {
  if (!Lido) return false;
  if (!plat::AskYesNo(QStringLiteral("Esta ação apagará as duplicas e rateios!'Deseja Realmente Apagar Este Lançamento?"),
                      plat::DialogKind::Warning))
    return false;
  // Deletes by the code that was read from the database. On failure the payable stays on screen.
  const TRetornoAPagar r = ApagaAPagarMaster(conexao_, Lido->CdAPagarMaster);
  if (!r.ok()) {
    plat::ShowWarning(r.Mensagem);
    return false;
  }
  Limpa();
  Habilita(false);
  return true;
}

// Takes the header in first, since its text may still be only in the widgets. A null earlier state
// stands for a new payable. The two results that need their own handling are tested before the
// general failure, which would otherwise catch them.
bool TFrmInserirAPagarAvulsoMaster::GravarClick() {
  if (!editando_ || !LeCabecalho()) return false;
  const TRetornoAPagar r = GravaAPagarMaster(conexao_, Documento, Lido ? &*Lido : nullptr);
  if (r.Resultado == TResultadoAPagar::Invalido) {
    plat::ShowInformation(r.Mensagem);
    // Only the message about the required header fields sends the focus to the company; other
    // refusals leave it where it is.
    if (r.Mensagem == MensagemCamposMaster()) Lkp_Empresa->setFocus();
    return false;
  }
  if (r.Resultado == TResultadoAPagar::Alterado) {
    // Changed elsewhere since it was read: the payable as it is now.
    plat::ShowWarning(r.Mensagem);
    // Reading again drops the user's entries and ends the editing. If the payable can no longer be
    // read, the form is emptied instead.
    if (!Lido || !AbreAPagarMaster(Lido->CdAPagarMaster)) {
      Limpa();
      Habilita(false);
    }
    return false;
  }
  if (!r.ok()) {
    // Nothing was stored: the entries stay for another try.
    plat::ShowWarning(r.Mensagem);
    return false;
  }
  // Reads the stored payable back, so that Lido matches the database for the next change and the
  // form goes idle. For a new payable this relies on GravaAPagarMaster having put the code into
  // Documento.
  AbreAPagarMaster(Documento.CdAPagarMaster);
  return true;
}

// Goes back to what the database holds now, not to the copy in Lido. The final Habilita(false) is
// needed because Limpa does not end the editing, nor does AbreAPagarMaster when it finds nothing.
void TFrmInserirAPagarAvulsoMaster::CancelarClick() {
  if (Lido)
    AbreAPagarMaster(Lido->CdAPagarMaster);
  else
    Limpa();
  Habilita(false);
}

// True means refused, with the message already shown. It is false when no instalment is selected,
// so callers must check the selection themselves.
bool TFrmInserirAPagarAvulsoMaster::RecusaParcelaPaga() {
  if (parcelaAtual_ < 0 || !Documento.Parcelas[size_t(parcelaAtual_)].Pago) return false;
  plat::ShowWarning(MensagemParcelaAPagarPaga(Documento.Parcelas[size_t(parcelaAtual_)].NumDocumento, QStringLiteral("alterada")));
  return true;
}

bool TFrmInserirAPagarAvulsoMaster::InserirDuplicatasClick() {
  // Space in the grid also leads here, even while the button is disabled, hence the test.
  if (!editando_) return false;
  // The required fields are checked in Documento, so the typed header must be taken in first; the
  // dialog, which is given this form, then finds it up to date as well.
  if (!LeCabecalho()) return false;
  if (!Documento.CdEmpresa || !Documento.CdFornecedor || Documento.Total().sign() <= 0) {
    plat::ShowInformation(MensagemCamposMaster());
    Lkp_Empresa->setFocus();
    return false;
  }
  TFrmCadDuplicatasAPagar dialogo(*this, false, this);
  dialogo.InserirClick();
  dialogo.showModal();
  MostraDuplicatas();
  return true;
}

void TFrmInserirAPagarAvulsoMaster::ApagarDuplicataClick() {
  if (!editando_ || parcelaAtual_ < 0 || RecusaParcelaPaga()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Realmente Apagar Este Registro?"), plat::DialogKind::Warning)) return;
  // Kept out of the payable until it is saved.
  Documento.Parcelas.erase(Documento.Parcelas.begin() + parcelaAtual_);
  // After the erase the old index points to the next instalment, which becomes the selected one.
  // Deleting the last of three gives min(2, 1) = 1; deleting the only one gives -1.
  EscolheParcela(std::min(parcelaAtual_, int(Documento.Parcelas.size()) - 1));
}

void TFrmInserirAPagarAvulsoMaster::AlterarDuplicataClick() {
  if (!editando_ || parcelaAtual_ < 0 || RecusaParcelaPaga()) return;
  {
    // The flag is raised before the dialog is built and lowered once it closes. The inner block
    // destroys the dialog before the grids are redrawn.
    AlterandoItemAPagar = true;
    TFrmCadDuplicatasAPagar dialogo(*this, true, this);
    dialogo.showModal();
    AlterandoItemAPagar = false;
  }
  MostraDuplicatas();
}

void TFrmInserirAPagarAvulsoMaster::InserirRateioClick() {
  if (!editando_) return;
  // Apportionment lines live inside an instalment, so without a selected one there is nowhere to
  // put them.
  if (parcelaAtual_ < 0) {
    plat::ShowInformation(QStringLiteral("Insira a duplicata antes do seu rateio!"));
    return;
  }
  if (RecusaParcelaPaga()) return;
  {
    TFrmRateioDuplicatasApagar dialogo(*this, false, this);
    dialogo.InserirClick();
    dialogo.showModal();
  }
  MostraRateios();
}

void TFrmInserirAPagarAvulsoMaster::ApagarRateioClick() {
  // A valid index here also guarantees a selected instalment, which the access to Parcelas below
  // depends on. The line leaves Documento only; the database keeps it until GravarClick.
  const int i = RateioAtual();
  if (!editando_ || i < 0 || RecusaParcelaPaga()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Realmente Apagar Este Registro?"), plat::DialogKind::Warning)) return;
  auto& rateios = Documento.Parcelas[size_t(parcelaAtual_)].Rateios;
  rateios.erase(rateios.begin() + i);
  MostraRateios();
}

void TFrmInserirAPagarAvulsoMaster::AlterarRateioClick() {
  if (!editando_ || RateioAtual() < 0 || RecusaParcelaPaga()) return;
  {
    AlterandoItemAPagar = true;
    TFrmRateioDuplicatasApagar dialogo(*this, true, this);
    dialogo.showModal();
    AlterandoItemAPagar = false;
  }
  MostraRateios();
}

void TFrmInserirAPagarAvulsoMaster::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    // Space opens the instalment dialog only while the instalment grid has the focus, so it can
    // still be typed in the text fields.
    close();
  } else if (Key.key == Qt::Key_Space && !Key.ctrl() && focusWidget() == Grid_Duplicatas) {
    Key.handled = true;
    InserirDuplicatasClick();
  }
}

// While idle, CanClose keeps the value it came with and nothing is asked.
void TFrmInserirAPagarAvulsoMaster::formCloseQuery(bool& CanClose) {
  if (!editando_) return;
  CanClose = plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !") + QChar(13) +
                                QStringLiteral("Deseja realmente cancelar as alterações feitas ?"),
                            plat::DialogKind::Confirmation);
  // Clearing the flag keeps a repeated close query from asking again. The widgets are left as they
  // are, since the form is closing.
  if (CanClose) editando_ = false;
}
