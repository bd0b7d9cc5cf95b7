/*
 * Takes duplicates through three tabs: to print, printed but not sent, and sent to the bank. The
 * stored flags IMPRESSO and ENVIADO decide the tab, while the ticks in the grids are edits of the
 * same fields in the open lists and serve just as a selection. An action collects the ticked keys
 * with ComoListadas, reads those rows again from the database, works on the fresh records and then
 * reopens the lists concerned. The bank account and wallet chosen at the top apply to new boletos;
 * reprints and remittance files prefer those stored with the duplicate.
 */
#include "norvane/receivables/URelDuplicatasAEnviar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UImpDplCarteira.h"
#include "norvane/receivables/UGeraArqRemessa.h"
#include "norvane/receivables/U_CobrancaBancaria.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/boleto/BoletoError.h"
#include "platform/boleto/gbBoletoPagina.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmRelDuplicatasAEnviar);

namespace {

// A null flag counts as not printed. ENVIADO is not looked at here, so a duplicate stays in this
// tab until IMPRESSO becomes S.
const QString AImprimir = QStringLiteral("COALESCE(D.IMPRESSO, 'N') <> 'S'");
// With IMPRESSO S and ENVIADO null or N a duplicate is here; once ENVIADO is S too it leaves for
// the sent list.
const QString Impressos = QStringLiteral("D.IMPRESSO = 'S' AND COALESCE(D.ENVIADO, 'N') <> 'S'");
// This is the one condition with date parameters, so a list opened with it needs PDTINICIAL and
// PDTFINAL set. It also demands a nosso número, which keeps out duplicates marked as sent without
// a boleto.
const QString Enviados = QStringLiteral(
    "D.ENVIADO = 'S' AND D.IMPRESSO = 'S' AND COALESCE(D.NOSSONUMERO, '') <> ''"
    " AND D.DTVENCIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL");
const QString MensagemSelecao = QStringLiteral("Preencha o Banco e a Carteira ");

// A null date becomes an empty text, so the printouts leave its place blank.
QString dataTexto(const plat::Value& v) { return v.isNull() ? QString() : v.asDate().toString("dd/MM/yyyy"); }

// The assignor account a duplicate goes to the bank under: the one its boleto was printed with, or
// the one selected at the top when it has none stored.
plat::Value CedenteDaRemessa(const plat::Record& Linha, const QComboBox* Selecionado) {
  // On the combo's blank line currentData gives 0, which is no real choice; the callers therefore
  // check that an account is selected before they get here.
  return Linha["CDCEDENTE"].isNull() ? plat::Value(Selecionado->currentData().toInt()) : Linha["CDCEDENTE"];
}

}  // namespace

// The order of the steps matters. CriaAba hangs listeners on the three lists that call
// AtualizaMenus, and that method uses the popup actions, so the menus are built before a list is
// opened. The lookups are filled next, and the first two lists open near the end, once everything
// they notify exists.
TFrmRelDuplicatasAEnviar::TFrmRelDuplicatasAEnviar(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_AImprimir(nullptr, QStringLiteral("Tb_AImprimir")),
      Tb_Impressos(nullptr, QStringLiteral("Tb_Impressos")),
      Tb_Enviados(nullptr, QStringLiteral("Tb_Enviados")),
      Tb_Cedente(nullptr, QStringLiteral("Tb_Cedente")),
      Tb_Carteira(nullptr, QStringLiteral("Tb_Carteira")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setCaption(QStringLiteral("Duplicatas / Boletos Bancários"));
  setDefaultCloseAction(plat::CloseAction::Free);
  for (plat::ClientDataSet* d : {&Tb_AImprimir, &Tb_Impressos, &Tb_Enviados, &Tb_Cedente, &Tb_Carteira}) {
    d->SetConnection(conexao_);
    // A row inserted through a grid is cancelled at once; these lists are for ticking and reading,
    // not for adding duplicates.
    d->AfterInsert = [](plat::ClientDataSet& ds) { ds.Cancel(); };
  }
  for (plat::ClientDataSet* d : {&Tb_AImprimir, &Tb_Impressos, &Tb_Enviados})
    d->SetKeyFields(QStringLiteral("CDDUPLICATADAFATURA"));

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("DUPLICATAS/ BOLETOS BANCÁRIOS"), this);
  titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  raiz->addWidget(titulo);
  auto* barra = new QHBoxLayout;
  Bt_Imprimir = new QPushButton(QStringLiteral("Im&primir"), this);
  Bt_Exportar = new QPushButton(QStringLiteral("&Exportar"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  barra->addWidget(Bt_Imprimir);
  barra->addWidget(Bt_Exportar);
  barra->addWidget(Bt_Sair);
  barra->addStretch(1);
  raiz->addLayout(barra);

  auto* selecao = new QGridLayout;
  selecao->addWidget(new QLabel(QStringLiteral("Escolha o Banco"), this), 0, 0);
  Lkp_Cedente = new QComboBox(this);
  Lkp_Cedente->setObjectName(QStringLiteral("Lkp_Cedente"));
  selecao->addWidget(Lkp_Cedente, 1, 0);
  selecao->addWidget(new QLabel(QStringLiteral("Escolha a Carteira de Cobrança"), this), 0, 1);
  Lkp_Carteira = new QComboBox(this);
  Lkp_Carteira->setObjectName(QStringLiteral("Lkp_Carteira"));
  selecao->addWidget(Lkp_Carteira, 1, 1);
  selecao->addWidget(new QLabel(QStringLiteral("INSTRUÇÕES"), this), 2, 0);
  Edit_Instrucoes = new QLineEdit(this);
  Edit_Instrucoes->setMaxLength(120);
  selecao->addWidget(Edit_Instrucoes, 3, 0);
  selecao->addWidget(new QLabel(QStringLiteral("TAXA DE JUROS MENSAL"), this), 2, 1);
  Edit_TaxaJuros = new QLineEdit(this);
  Edit_TaxaJuros->setReadOnly(true);
  selecao->addWidget(Edit_TaxaJuros, 3, 1);
  selecao->addWidget(new QLabel(QStringLiteral("NOSSO NÚMERO"), this), 2, 2);
  Edit_NossoNumero = new QLineEdit(this);
  Edit_NossoNumero->setReadOnly(true);
  selecao->addWidget(Edit_NossoNumero, 3, 2);
  raiz->addLayout(selecao);

  PageControl1 = new plat::PageControl(this);
  // The last argument names the field the tick column edits. It has to agree with MarcaAtual,
  // which writes IMPRESSO for this list and ENVIADO for the other two, and with the field name
  // given to Marcadas and ComoListadas.
  Grid_AImprimir = CriaAba(Aba_AImprimir, QStringLiteral("A Imprimir "), Tb_AImprimir, Dts_AImprimir, CB_TodosAImprimir,
                           Lb_FiltroAImprimir, false, QStringLiteral("IMPRESSO"));
  Grid_Impressos = CriaAba(Aba_Impressos, QStringLiteral("Impressos "), Tb_Impressos, Dts_Impressos, CB_TodosImpressos,
                           Lb_FiltroImpressos, true, QStringLiteral("ENVIADO"));
  Grid_Enviados = CriaAba(Aba_Enviados, QStringLiteral("Enviados "), Tb_Enviados, Dts_Enviados, CB_TodosEnviados,
                          Lb_FiltroEnviados, true, QStringLiteral("ENVIADO"));
  {
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("DT VENC. INICIAL"), Aba_Enviados));
    DT_VencInicial = new plat::DBDateEdit(Aba_Enviados);
    busca->addWidget(DT_VencInicial);
    busca->addWidget(new QLabel(QStringLiteral("DT VENC. FINAL"), Aba_Enviados));
    DT_VencFinal = new plat::DBDateEdit(Aba_Enviados);
    busca->addWidget(DT_VencFinal);
    Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), Aba_Enviados);
    busca->addWidget(Bt_Localizar);
    busca->addStretch(1);
    // The cast relies on CriaAba having given the tab a QVBoxLayout. Index 0 puts the date search
    // above the filter label and the grid.
    static_cast<QVBoxLayout*>(Aba_Enviados->layout())->insertLayout(0, busca);
  }
  raiz->addWidget(PageControl1, 1);

  Popup_AImprimir = new QMenu(this);
  ImprimirDuplicatasBanco = Popup_AImprimir->addAction(QStringLiteral("Imprimir Duplicatas marcadas  (Boleto Bancário)"));
  ImprimirDuplicatasCarteira = Popup_AImprimir->addAction(QStringLiteral("Imprimir Esta Duplicata (Sem Registro Bancário)"));
  MarcarcomoEnviada = Popup_AImprimir->addAction(QStringLiteral("Marcar como Enviada"));
  Popup_Impressos = new QMenu(this);
  GERARREMESA1 = Popup_Impressos->addAction(QStringLiteral("Gerar Remessa"));
  Reimprimir1 = Popup_Impressos->addAction(QStringLiteral("Reimprimir Duplicatas (Boleto bancário)"));
  EstornarparaaimprimirAba2 = Popup_Impressos->addAction(QStringLiteral("Estornar para imprimir"));
  Popup_Enviados = new QMenu(this);
  GeraRemessaAba3 = Popup_Enviados->addAction(QStringLiteral("Gerar Remessa"));
  EstornarParaImprimirAba3 = Popup_Enviados->addAction(QStringLiteral("Estornar para imprimir"));
  ReimprimirDuplicataAba3 = Popup_Enviados->addAction(QStringLiteral("Reimprimir Duplicatas (Boleto bancário)"));
  const std::pair<plat::DBGrid*, QMenu*> menus[] = {
      {Grid_AImprimir, Popup_AImprimir}, {Grid_Impressos, Popup_Impressos}, {Grid_Enviados, Popup_Enviados}};
  for (const auto& [grade, menu] : menus) {
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // The init captures copy the two pointers out of the structured binding, whose names a lambda
    // cannot capture directly in C++17.
    connect(grade, &QWidget::customContextMenuRequested, this, [this, grade = grade, menu = menu](const QPoint& p) {
      AtualizaMenus();
      menu->popup(grade->mapToGlobal(p));
    });
  }
  connect(ImprimirDuplicatasBanco, &QAction::triggered, this, [this] { ImprimirDuplicatasBancoClick(); });
  connect(ImprimirDuplicatasCarteira, &QAction::triggered, this, [this] { ImprimirDuplicatasCarteiraClick(); });
  connect(MarcarcomoEnviada, &QAction::triggered, this, [this] { MarcarcomoEnviadaClick(); });
  connect(GERARREMESA1, &QAction::triggered, this, [this] { GERARREMESA1Click(); });
  connect(Reimprimir1, &QAction::triggered, this, [this] { Reimprimir1Click(); });
  connect(EstornarparaaimprimirAba2, &QAction::triggered, this, [this] { EstornarparaaimprimirAba2Click(); });
  connect(GeraRemessaAba3, &QAction::triggered, this, [this] { GeraRemessaAba3Click(); });
  connect(EstornarParaImprimirAba3, &QAction::triggered, this, [this] { EstornarParaImprimirAba3Click(); });
  connect(ReimprimirDuplicataAba3, &QAction::triggered, this, [this] { ReimprimirDuplicataAba3Click(); });
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarEnviadosClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  // The signal is clicked, which comes from the user's action and not from setChecked, so setting
  // the box in code would not rewrite the ticks of the list.
  connect(CB_TodosAImprimir, &QCheckBox::clicked, this, [this](bool on) { MarcarTodos(Tb_AImprimir, on); });
  connect(CB_TodosImpressos, &QCheckBox::clicked, this, [this](bool on) { MarcarTodos(Tb_Impressos, on); });
  connect(CB_TodosEnviados, &QCheckBox::clicked, this, [this](bool on) { MarcarTodos(Tb_Enviados, on); });

  // The assignor accounts and wallets of the lookups.
  if (conexao_) {
    // Both lookup sets stay open after the combos are filled, because EscolheCedente and
    // EscolheCarteira search them with Locate.
    Tb_Cedente.SetCommandText(QStringLiteral("SELECT * FROM CEDENTEDUPLICATA ORDER BY DESCRICAO"));
    Tb_Cedente.Open();
    Tb_Carteira.SetCommandText(QStringLiteral("SELECT * FROM CARTEIRADUPLICATA ORDER BY NUMERO"));
    Tb_Carteira.Open();
  }
  // The blank line holds index 0, so an index above 0 means a real choice here and in
  // ConfereSelecao.
  Lkp_Cedente->addItem(QString(), QVariant());
  // An account CONTA A of agency 1234, number 5678 and bank 237 reads "CONTA A - AG 1234 CC 5678
  // (237)". The four texts are given to arg in one call, so a percent sign inside a description is
  // not taken for a place marker.
  if (Tb_Cedente.Active())
    for (Tb_Cedente.First(); !Tb_Cedente.Eof(); Tb_Cedente.Next())
      Lkp_Cedente->addItem(QStringLiteral("%1 - AG %2 CC %3 (%4)")
                               .arg(Tb_Cedente.FieldByName("DESCRICAO").AsString().trimmed(),
                                    Tb_Cedente.FieldByName("CODIGOAGENCIA").AsString(),
                                    Tb_Cedente.FieldByName("NUMCONTA").AsString().trimmed(),
                                    Tb_Cedente.FieldByName("CODIGOBANCO").AsString()),
                           Tb_Cedente.FieldByName("CDCEDENTE").AsInteger());
  Lkp_Carteira->addItem(QString(), QVariant());
  if (Tb_Carteira.Active())
    for (Tb_Carteira.First(); !Tb_Carteira.Eof(); Tb_Carteira.Next())
      Lkp_Carteira->addItem(QStringLiteral("%1 - %2").arg(Tb_Carteira.FieldByName("DESCRICAO").AsString().trimmed(),
                                                          Tb_Carteira.FieldByName("NUMERO").AsString()),
                            Tb_Carteira.FieldByName("CDCARTEIRA").AsInteger());
  // activated is sent for a choice by the user and not for setCurrentIndex, so EscolheCedente can
  // set the combo without calling itself again. Going back to the blank line runs nothing, but
  // ConfereSelecao then refuses.
  connect(Lkp_Cedente, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (i > 0) EscolheCedente(Lkp_Cedente->itemData(i).toInt());
  });
  connect(Lkp_Carteira, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (i > 0) EscolheCarteira(Lkp_Carteira->itemData(i).toInt());
  });

  // The folder from the BOLETO section of the INI file is what AbreDialogoRemessa later hands to
  // NomeArquivoRemessa.
  PastaRemessa = plat::IniFile(plat::ProgramFile(QStringLiteral("NORVANE.INI")))
                     .readString(QStringLiteral("BOLETO"), QStringLiteral("ENDERECO"));
  DT_VencInicial->setDate(plat::Clock::Date());
  DT_VencFinal->setDate(plat::Clock::Date());
  // The sent list is not opened here: it waits for Localizar, or for an action that refreshes it.
  if (conexao_) {
    AbreAImprimir();
    AbreImpressos();
  }
  AtualizaMenus();
  AplicaSkin(this);
  resize(1000, 600);
}

TFrmRelDuplicatasAEnviar::~TFrmRelDuplicatasAEnviar() { EsvaziaVariavelDoFormulario(this); }

plat::DBGrid* TFrmRelDuplicatasAEnviar::CriaAba(QWidget*& Aba, const QString& Titulo, plat::ClientDataSet& Lista,
                                                plat::DataSource*& Fonte, QCheckBox*& Todos, QLabel*& Filtro,
                                                bool ComCarteira, const QString& Marca) {
  Aba = new QWidget;
  auto* l = new QVBoxLayout(Aba);
  Filtro = new QLabel(Aba);
  Filtro->setObjectName(QStringLiteral("Lb_Filtro"));
  l->addWidget(Filtro);
  Fonte = new plat::DataSource(&Lista, this);
  auto* grade = new plat::DBGrid(Aba);
  grade->setDataSource(Fonte);
  // The tick column comes first and is bound to the flag field itself, so ticking a row edits
  // IMPRESSO or ENVIADO in the open list.
  plat::GridColumn marca{Marca, 3, QString()};
  marca.checkBox = true;
  std::vector<plat::GridColumn> colunas{marca,
                                        {QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("TITULO N.")},
                                        {QStringLiteral("NOME"), 30, QStringLiteral("NOME DO CLIENTE")},
                                        {QStringLiteral("DTMONTAGEM"), 10, QStringLiteral("EMISSÃO")},
                                        {QStringLiteral("VALORFATURA"), 10, QStringLiteral("VALOR DOC")},
                                        {QStringLiteral("VALOR"), 10, QStringLiteral("VALOR TIT")},
                                        {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO")}};
  // Two different fields are easy to mix up here: CARTEIRA is shown as a check box under SEM
  // REGISTRO BANCO, while the column titled CARTEIRA shows NUMEROCARTEIRA.
  plat::GridColumn semRegistro{QStringLiteral("CARTEIRA"), 4, QStringLiteral("SEM REGISTRO BANCO")};
  semRegistro.checkBox = true;
  colunas.push_back(semRegistro);
  if (ComCarteira) {
    colunas.push_back({QStringLiteral("NOSSONUMERO"), 18, QStringLiteral("NOSSO NÚMERO")});
    colunas.push_back({QStringLiteral("NUMEROCARTEIRA"), 6, QStringLiteral("CARTEIRA")});
  }
  grade->setColumns(colunas);
  l->addWidget(grade, 1);
  Todos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), Aba);
  l->addWidget(Todos);
  // Filtro is captured as a copy of the pointer, so the label must be created before this point.
  // The three search members are shared by the three tabs.
  connect(grade, &plat::DataGrid::titleClicked, this, [this, &Lista, grade, Filtro](const QString& campo) {
    if (Lista.Active()) BuscaNaGrade(Lista, campo, colunaBusca_, filtroBase_, textoBase_, Filtro, grade);
  });
  Lista.AddListener([this](const plat::DataSetNotification&) { AtualizaMenus(); });
  PageControl1->addTab(Aba, Titulo);
  return grade;
}

// Closes and opens the list with a new condition. The rows come from the database again, so ticks
// made on the screen are gone afterwards. The dates are set for Tb_Enviados alone, as the other
// two conditions have no such parameters; a new condition with dates for another list would need
// its own branch.
void TFrmRelDuplicatasAEnviar::AbreLista(plat::ClientDataSet& Lista, const QString& Onde) {
  Lista.Close();
  Lista.SetFiltered(false);
  Lista.SetCommandText(SqlDuplicatasCobranca(Onde));
  if (&Lista == &Tb_Enviados) {
    Lista.ParamByName(QStringLiteral("PDTINICIAL")) = DT_VencInicial->date();
    Lista.ParamByName(QStringLiteral("PDTFINAL")) = DT_VencFinal->date();
  }
  Lista.Open();
  AtualizaMenus();
}

void TFrmRelDuplicatasAEnviar::AbreAImprimir() { AbreLista(Tb_AImprimir, AImprimir); }
void TFrmRelDuplicatasAEnviar::AbreImpressos() { AbreLista(Tb_Impressos, Impressos); }

// If either date is blank or invalid, both are replaced by today: 01/03 with a blank final date
// searches today alone, not from 01/03 on. Other actions call this to refresh the sent tab, so
// they open that list even if the user has not searched yet.
void TFrmRelDuplicatasAEnviar::LocalizarEnviadosClick() {
  if (DT_VencInicial->isBlank() || DT_VencFinal->isBlank() || !DT_VencInicial->date().isValid() ||
      !DT_VencFinal->date().isValid()) {
    DT_VencInicial->setDate(plat::Clock::Date());
    DT_VencFinal->setDate(plat::Clock::Date());
  }
  AbreLista(Tb_Enviados, Enviados);
}

// An account that is not in Tb_Cedente, or a set that is not open, returns false and leaves the
// combo as it was.
bool TFrmRelDuplicatasAEnviar::EscolheCedente(int CdCedente) {
  if (!Tb_Cedente.Active() || !Tb_Cedente.Locate(QStringLiteral("CDCEDENTE"), std::vector<plat::Value>{plat::Value(CdCedente)})) return false;
  Lkp_Cedente->setCurrentIndex(Lkp_Cedente->findData(CdCedente));
  return true;
}

// Locate does more than check that the wallet exists: it makes it the current row of Tb_Carteira,
// from which INSTRUCOES is read below. Choosing a wallet therefore replaces whatever was typed in
// the instruction field.
bool TFrmRelDuplicatasAEnviar::EscolheCarteira(int CdCarteira) {
  if (!Tb_Carteira.Active() || !Tb_Carteira.Locate(QStringLiteral("CDCARTEIRA"), std::vector<plat::Value>{plat::Value(CdCarteira)})) return false;
  Lkp_Carteira->setCurrentIndex(Lkp_Carteira->findData(CdCarteira));
  // The instruction may be edited here for this window's boletos; it is never saved to the wallet.
  Edit_Instrucoes->setText(Tb_Carteira.FieldByName("INSTRUCOES").AsString());
  MostraCarteira();
  return true;
}

// Reads the wallet from the database and not from Tb_Carteira, which still holds the values of the
// moment the window was opened. The print loop calls this after its boletos so that the field
// shows the nosso número stored by then.
void TFrmRelDuplicatasAEnviar::MostraCarteira() {
  if (Lkp_Carteira->currentIndex() <= 0) return;
  const auto cart = RegistroCarteira(Lkp_Carteira->currentData().toInt());
  if (!cart) return;
  Edit_TaxaJuros->setText(Valor2((*cart)["PORCENTMORAJUROS"].asDecimal()));
  Edit_NossoNumero->setText((*cart)["NOSSONUMERO"].asString());
}

bool TFrmRelDuplicatasAEnviar::ConfereSelecao() const {
  return Lkp_Cedente->currentIndex() > 0 && Lkp_Carteira->currentIndex() > 0;
}

// A null key gives an empty result without a query, and callers treat that the same way as an
// account that was not found.
std::optional<plat::Record> TFrmRelDuplicatasAEnviar::RegistroCedente(const plat::Value& Cd) const {
  if (Cd.isNull()) return std::nullopt;
  return conexao_->queryOne("SELECT * FROM CEDENTEDUPLICATA WHERE CDCEDENTE = :C", {{"C", Cd}});
}

std::optional<plat::Record> TFrmRelDuplicatasAEnviar::RegistroCarteira(const plat::Value& Cd) const {
  if (Cd.isNull()) return std::nullopt;
  return conexao_->queryOne("SELECT * FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = :C", {{"C", Cd}});
}

// Only some actions are switched here. The others stay enabled with an empty list, and their
// handlers cope with it: they return early, or find no ticked row to work on.
void TFrmRelDuplicatasAEnviar::AtualizaMenus() {
  const auto temLinhas = [](const plat::ClientDataSet& d) { return d.Active() && !d.IsEmpty(); };
  ImprimirDuplicatasBanco->setEnabled(temLinhas(Tb_AImprimir));
  GERARREMESA1->setEnabled(temLinhas(Tb_Impressos));
  for (QAction* a : {GeraRemessaAba3, EstornarParaImprimirAba3, ReimprimirDuplicataAba3}) a->setEnabled(temLinhas(Tb_Enviados));
}

// Sets the tick of the current row and nothing more: Post ends the edit in the open list, and the
// stored flags are changed by other methods. The address of the list decides the field, IMPRESSO
// for the first tab and ENVIADO for the rest.
void TFrmRelDuplicatasAEnviar::MarcaAtual(plat::ClientDataSet& Lista, bool Marcar) {
  if (!Lista.Active() || Lista.IsEmpty()) return;
  const QString campo = &Lista == &Tb_AImprimir ? QStringLiteral("IMPRESSO") : QStringLiteral("ENVIADO");
  Lista.Edit();
  Lista.FieldByName(campo).SetAsString(Marcar ? QStringLiteral("S") : QStringLiteral("N"));
  Lista.Post();
}

void TFrmRelDuplicatasAEnviar::MarcarTodos(plat::ClientDataSet& Lista, bool Marcar) {
  if (!Lista.Active() || Lista.IsEmpty()) return;
  // MarcaAtual works on the current row, so the loop has to move the cursor. The bookmark brings
  // the user back to the row they were on, and the controls are held off so the grid does not
  // follow the walk.
  const auto b = Lista.GetBookmark();
  Lista.DisableControls();
  for (Lista.First(); !Lista.Eof(); Lista.Next()) MarcaAtual(Lista, Marcar);
  Lista.GotoBookmark(b);
  Lista.EnableControls();
}

// Gives the ticked rows as the user sees them: key, number and nosso número from the open list,
// not from the database. GeraArquivoRemessa depends on that to notice a nosso número that changed
// after the list was read.
std::vector<TDuplicataRemessa> TFrmRelDuplicatasAEnviar::ComoListadas(plat::ClientDataSet& Lista, const QString& Marca) {
  std::vector<TDuplicataRemessa> linhas;
  if (!Lista.Active() || Lista.IsEmpty()) return linhas;
  // A tick still being edited has not been posted; without this step the last box clicked could be
  // left out of the selection.
  if (EstaEditando(Lista)) Lista.Post();
  const auto b = Lista.GetBookmark();
  Lista.DisableControls();
  for (Lista.First(); !Lista.Eof(); Lista.Next())
    if (Lista.FieldByName(Marca).AsString().trimmed() == QLatin1String("S"))
      linhas.push_back({Lista.FieldByName("CDDUPLICATADAFATURA").AsInteger(),
                        Lista.FieldByName("NUMDUPLICATA").AsString().trimmed(), Lista.FieldByName("NOSSONUMERO").AsString()});
  Lista.GotoBookmark(b);
  Lista.EnableControls();
  return linhas;
}

// The ticks choose the keys, but the records returned carry the stored values. A row ticked in the
// first tab thus comes back with IMPRESSO N, or S if it was printed elsewhere in the meantime. A
// key that no longer gives a row is left out without a message, so the result can be shorter than
// the selection.
std::vector<plat::Record> TFrmRelDuplicatasAEnviar::Marcadas(plat::ClientDataSet& Lista, const QString& Marca) {
  std::vector<plat::Record> linhas;
  // Read again: what another workstation changed since the list was read is what counts.
  plat::Statement le = conexao_->prepare(SqlDuplicatasCobranca(QStringLiteral("D.CDDUPLICATADAFATURA = :C")).toStdString());
  for (const TDuplicataRemessa& d : ComoListadas(Lista, Marca)) {
    auto r = le.set("C", d.CdDuplicata).fetchAll();
    if (!r.empty()) linhas.push_back(std::move(r.front()));
  }
  return linhas;
}

// Prints the ticked duplicates one by one with the selected account and wallet. A CobrancaError
// concerns one title: it is shown and the loop goes on. A DbError ends the loop, yet both lists
// are still reopened below, so titles printed before the error move to the printed tab.
void TFrmRelDuplicatasAEnviar::ImprimirDuplicatasBancoClick() {
  if (!ConfereSelecao()) {
    plat::ShowWarning(MensagemSelecao);
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja Imprimir as Duplicatas Marcadas?"))) return;
  const auto ced = RegistroCedente(Lkp_Cedente->currentData().toInt());
  const auto cart = RegistroCarteira(Lkp_Carteira->currentData().toInt());
  if (!ced || !cart) {
    plat::ShowWarning(MensagemSelecao);
    return;
  }
  // The preview is passed as a function, so ImprimeBoletoDuplicata decides when to show the boleto
  // and receives what VisualizarBoleto returns.
  const auto visualiza = [this](const gb::TgbTitulo& t) { return gb::VisualizarBoleto(t, this); };
  try {
    for (const plat::Record& linha : Marcadas(Tb_AImprimir, QStringLiteral("IMPRESSO"))) {
      const QString num = linha["NUMDUPLICATA"].asString().trimmed();
      // This is the stored flag, not the tick: S here means the duplicate was printed after the
      // list was opened.
      if (linha["IMPRESSO"].asString().trimmed() == QLatin1String("S")) {
        plat::ShowWarning(QStringLiteral("A duplicata %1 já foi impressa em outra estação.").arg(num));
        continue;
      }
      try {
        const TResultadoBoleto r =
            ImprimeBoletoDuplicata(*conexao_, linha, *ced, *cart, Edit_Instrucoes->text(), plat::Clock::Date(), visualiza);
        if (r == TResultadoBoleto::JaImpresso)
          plat::ShowWarning(QStringLiteral("A duplicata %1 foi impressa em outra estação enquanto este boleto era mostrado;"
                                           " este boleto não vale.")
                                .arg(num));
      } catch (const CobrancaError& e) {
        plat::ShowWarning(e.Mensagem());
      }
      MostraCarteira();
    }
  } catch (const plat::DbError& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
  AbreAImprimir();
  AbreImpressos();
}

// Shows the boletos again without writing to the database. Both callers use lists whose tick field
// is ENVIADO. A title that lacks something is reported and skipped, and the others still go
// through; at the end the list is reopened, which clears the ticks.
void TFrmRelDuplicatasAEnviar::Reimprime(plat::ClientDataSet& Lista) {
  if (!ConfereSelecao()) {
    plat::ShowWarning(MensagemSelecao);
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja Reimprimir as Duplicatas Marcadas?"))) return;
  const int cartEscolhida = Lkp_Carteira->currentData().toInt();
  for (const plat::Record& linha : Marcadas(Lista, QStringLiteral("ENVIADO"))) {
    const QString num = linha["NUMDUPLICATA"].asString().trimmed();
    // The boleto again as it was printed: the account and wallet of its print (the selection
    // only for a duplicate that has none stored).
    const plat::Value cdCed = CedenteDaRemessa(linha, Lkp_Cedente);
    const plat::Value cdCart = linha["CDCARTEIRA"].isNull() ? plat::Value(cartEscolhida) : linha["CDCARTEIRA"];
    const auto ced = RegistroCedente(cdCed);
    const auto cart = RegistroCarteira(cdCart);
    // The optional is empty when no number without its digit can be taken from the stored text,
    // and the title is then skipped with the message below.
    const auto semDigito = NossoNumeroSemDigito(linha["NOSSONUMERO"].asString());
    if (!ced || !cart || !semDigito) {
      plat::ShowWarning(QStringLiteral("Duplicata %1: sem nosso número de 12 ou 18 caracteres, banco ou carteira da impressão;"
                                       " não reimpressa.")
                            .arg(num));
      continue;
    }
    // The text on the screen belongs to the selected wallet. With wallet 3 selected, a title
    // printed under wallet 5 takes the INSTRUCOES stored for wallet 5, whatever is typed in the
    // field.
    const QString instrucao = cdCart.asInt() == cartEscolhida ? Edit_Instrucoes->text() : (*cart)["INSTRUCOES"].asString();
    try {
      const gb::TgbTitulo t = TituloDoBoleto(linha, *ced, *cart, *semDigito, instrucao, plat::Clock::Date());
      ConfereTitulo(t, false);
      gb::VisualizarBoleto(t, this);
    } catch (const CobrancaError& e) {
      plat::ShowWarning(e.Mensagem());
    }
  }
  if (&Lista == &Tb_Enviados)
    LocalizarEnviadosClick();
  else
    AbreImpressos();
}

void TFrmRelDuplicatasAEnviar::Reimprimir1Click() { Reimprime(Tb_Impressos); }
void TFrmRelDuplicatasAEnviar::ReimprimirDuplicataAba3Click() { Reimprime(Tb_Enviados); }

// Marks duplicates as sent without printing them or making a file. If the second question is
// answered No, just the ones without a nosso número are dropped: of three ticked with one lacking
// it, the other two are still updated.
void TFrmRelDuplicatasAEnviar::MarcarcomoEnviadaClick() {
  if (!Tb_AImprimir.Active() || Tb_AImprimir.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja marca como Enviada as duplucatas marcadas?"))) return;
  auto linhas = Marcadas(Tb_AImprimir, QStringLiteral("IMPRESSO"));
  // A duplicate never printed has no boleto (no nosso número): marked sent it leaves every tab, as
  // the sent list shows only boletos. The user is asked first, naming it; No leaves it to print.
  QStringList semBoleto;
  for (const plat::Record& l : linhas)
    if (l["NOSSONUMERO"].asString().trimmed().isEmpty()) semBoleto << l["NUMDUPLICATA"].asString().trimmed();
  if (!semBoleto.isEmpty() &&
      !plat::AskYesNo(QStringLiteral("A(s) duplicata(s) %1 não tem boleto (nunca foi impressa, sem nosso número).\r"
                                     "Marcada como enviada, não aparecerá em nenhuma aba.\r\r"
                                     "Deseja marcá-la(s) como enviada(s) mesmo assim?")
                          .arg(semBoleto.join(QStringLiteral(", ")))))
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(),
                                [](const plat::Record& l) { return l["NOSSONUMERO"].asString().trimmed().isEmpty(); }),
                 linhas.end());
  {
    // One transaction holds the updates, with the commit after the last. IMPRESSO is set together
    // with ENVIADO because the first tab tests IMPRESSO alone; with ENVIADO by itself the
    // duplicate would still be listed as to print.
    plat::TransactionScope unidade(*conexao_);
    plat::Statement marca = conexao_->prepare(
        "UPDATE DUPLICATADAFATURA SET ENVIADO = 'S', IMPRESSO = 'S' WHERE CDDUPLICATADAFATURA = :C");
    for (const plat::Record& l : linhas) marca.set("C", l["CDDUPLICATADAFATURA"]).execute();
    unidade.commit();
  }
  AbreAImprimir();
}

// Sends the ticked duplicates back to the first tab. ENVIADO is reset along with IMPRESSO: if it
// stayed S, the next print would make the duplicate count as sent at once and it would never show
// in the printed tab.
void TFrmRelDuplicatasAEnviar::Estorna(plat::ClientDataSet& Lista) {
  if (!Lista.Active() || Lista.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Estornar para as duplicatas marcadas?"))) return;
  const auto linhas = Marcadas(Lista, QStringLiteral("ENVIADO"));
  {
    // The nosso número, wallet and account of the print stay stored.
    plat::TransactionScope unidade(*conexao_);
    plat::Statement volta = conexao_->prepare(
        "UPDATE DUPLICATADAFATURA SET ENVIADO = 'N', IMPRESSO = 'N' WHERE CDDUPLICATADAFATURA = :C");
    for (const plat::Record& l : linhas) volta.set("C", l["CDDUPLICATADAFATURA"]).execute();
    unidade.commit();
  }
  // The list the rows came from and the one they go to are both read again; coming from the sent
  // tab, that means the date search is repeated.
  if (&Lista == &Tb_Impressos) {
    AbreImpressos();
    AbreAImprimir();
  } else {
    AbreAImprimir();
    LocalizarEnviadosClick();
  }
}

void TFrmRelDuplicatasAEnviar::EstornarparaaimprimirAba2Click() { Estorna(Tb_Impressos); }
void TFrmRelDuplicatasAEnviar::EstornarParaImprimirAba3Click() { Estorna(Tb_Enviados); }

// Tag tells where the request comes from: 1 is the printed tab, a first sending, and 2 the sent
// tab, a new file for titles already sent. While a dialog is open DialogoRemessa is set, and a
// further call with Tag 1 just refreshes the two lists instead of opening a second dialog.
void TFrmRelDuplicatasAEnviar::AbreDialogoRemessa(int Tag) {
  if (DialogoRemessa) {
    if (Tag == 1) {
      AbreImpressos();
      LocalizarEnviadosClick();
    }
    return;
  }
  if (Lkp_Cedente->currentIndex() <= 0) {
    plat::ShowWarning(MensagemSelecao);
    return;
  }
  // The file is named and laid out for the bank of the titles it will carry: the account their
  // boletos were printed with (the selected one only for a title that has none stored).
  plat::ClientDataSet& lista = Tag == 2 ? Tb_Enviados : Tb_Impressos;
  const std::vector<plat::Record> marcadas = Marcadas(lista, QStringLiteral("ENVIADO"));
  // The first ticked title decides the bank, and GeraArquivoRemessa later refuses titles that
  // differ from it. With nothing ticked the selected account is used, so the dialog can still open
  // with a name.
  const auto ced = RegistroCedente(marcadas.empty() ? plat::Value(Lkp_Cedente->currentData().toInt())
                                                    : CedenteDaRemessa(marcadas.front(), Lkp_Cedente));
  if (!ced) return;
  const int banco = (*ced)["CODIGOBANCO"].asInt();
  QString nome;
  try {
    // NomeArquivoRemessa gets the test for existing files as a function, so it can tell which
    // names are already taken in the folder.
    nome = NomeArquivoRemessa(PastaRemessa, banco, plat::Clock::Date(), [](const QString& n) { return QFile::exists(n); });
  } catch (const CobrancaError& e) {
    plat::ShowWarning(e.Mensagem());
    return;
  }
  // Bank code 237 starts with the CNAB400 layout and other codes with CNAB240. It is a starting
  // value: the layout is read back from the dialog when the file is made.
  Cobranca.LayoutArquivo = banco == 237 ? gb::laCNAB400 : gb::laCNAB240;
  QPointer<TFrmGeraArqRemessa> d = new TFrmGeraArqRemessa(this);
  // The tag has to be on the dialog before it is shown, since GeraArquivoRemessa reads it there to
  // tell a first sending from a repeated one.
  d->setTag(Tag);
  d->Edit_NomeArquivo->setText(nome);
  d->SetLayout(Cobranca.LayoutArquivo);
  DialogoRemessa = d;
  plat::ShowModal(d);
  if (d) delete d.data();
  // Cleared once the dialog is gone; otherwise the test at the top would keep a new one from
  // opening.
  DialogoRemessa = nullptr;
  if (Tag == 1) {
    AbreImpressos();
    LocalizarEnviadosClick();
  }
}

void TFrmRelDuplicatasAEnviar::GERARREMESA1Click() { AbreDialogoRemessa(1); }
void TFrmRelDuplicatasAEnviar::GeraRemessaAba3Click() { AbreDialogoRemessa(2); }

// Returns how many titles went into the file, and 0 when there is none. The checks run from the
// selection to the freshness of the rows, then to one account and wallet for all, and the file is
// written after all of them. Nothing is stored before GravaRemessa.
int TFrmRelDuplicatasAEnviar::GeraArquivoRemessa(plat::ClientDataSet& Lista, TFrmGeraArqRemessa& Dialogo) {
  // Cobranca lives as long as the window, so titles left from an earlier call would otherwise end
  // up in this file too.
  Cobranca.LimparTitulos();
  Cobranca.DataArquivo = plat::Clock::Now();
  if (!ConfereSelecao()) {
    plat::ShowWarning(MensagemSelecao);
    return 0;
  }
  const bool reenvio = Dialogo.tag() == 2;
  const int cartEscolhida = Lkp_Carteira->currentData().toInt();
  // The list read again the way it was read: a row gone from it means another workstation moved it.
  const QString onde = QStringLiteral("D.CDDUPLICATADAFATURA = :C AND ") + (reenvio ? QStringLiteral(
      "D.ENVIADO = 'S' AND D.IMPRESSO = 'S'") : Impressos);
  plat::Statement le = conexao_->prepare(SqlDuplicatasCobranca(onde).toStdString());
  std::vector<std::pair<TDuplicataRemessa, plat::Record>> marcadas;
  for (const TDuplicataRemessa& d : ComoListadas(Lista, QStringLiteral("ENVIADO"))) {
    auto r = le.set("C", d.CdDuplicata).fetchAll();
    // The number is compared exactly as listed, without trimming. One title that is gone or has
    // another nosso número stops the whole file: with five ticked and the third reprinted
    // meanwhile, none is sent and the lists are read again for a new selection.
    if (r.empty() || r.front()["NOSSONUMERO"].asString() != d.NossoNumero) {
      plat::ShowWarning(MensagemRemessaDesatualizada(d.NumDuplicata));
      AbreImpressos();
      LocalizarEnviadosClick();
      return 0;
    }
    // The pair keeps both views: the listed data, which goes to GravaRemessa, and the fresh
    // record, from which the title is built.
    marcadas.emplace_back(d, std::move(r.front()));
  }
  // Each title goes to the bank under the account and wallet its boleto was printed with (the
  // selection only for a duplicate that has none stored); one file holds one account and wallet.
  const auto cedenteDe = [&](const plat::Record& l) { return int(CedenteDaRemessa(l, Lkp_Cedente).asInt()); };
  const auto carteiraDe = [&](const plat::Record& l) {
    return l["CDCARTEIRA"].isNull() ? cartEscolhida : int(l["CDCARTEIRA"].asInt());
  };
  if (marcadas.empty()) return 0;
  // The first title sets the account and wallet, and the others are compared with it. Wallets 1, 1
  // and 2 give a refusal that names the third title and the first.
  const int cdCed = cedenteDe(marcadas.front().second);
  const int cdCart = carteiraDe(marcadas.front().second);
  for (const auto& [d, linha] : marcadas)
    if (cedenteDe(linha) != cdCed || carteiraDe(linha) != cdCart) {
      plat::ShowWarning(QStringLiteral(
          "As duplicatas marcadas foram impressas com mais de um banco ou carteira (a duplicata %1 difere da %2).\r"
          "Nenhuma remessa foi gerada: marque as duplicatas de um banco e carteira por vez.")
                            .arg(d.NumDuplicata, marcadas.front().first.NumDuplicata));
      return 0;
    }
  const auto ced = RegistroCedente(cdCed);
  const auto cart = RegistroCarteira(cdCart);
  if (!ced || !cart) {
    plat::ShowWarning(QStringLiteral("Banco ou carteira da impressão da duplicata %1 não encontrado; nenhuma remessa gerada.")
                          .arg(marcadas.front().first.NumDuplicata));
    return 0;
  }
  // The instruction edited on the screen belongs to the selected wallet.
  const QString instrucao = cdCart == cartEscolhida ? Edit_Instrucoes->text() : (*cart)["INSTRUCOES"].asString();
  std::vector<TDuplicataRemessa> enviadas;
  // A title that fails its check is reported and left out, and the rest go on: with three ticked
  // and one refused, the file carries two and the method returns 2.
  for (const auto& [d, linha] : marcadas) {
    gb::TgbTitulo t;
    try {
      t = TituloDaRemessa(linha, *ced, *cart, instrucao, plat::Clock::Date());
      ConfereTitulo(t, true);
    } catch (const CobrancaError& e) {
      plat::ShowWarning(e.Mensagem());
      continue;
    }
    // The name is asked for once, at the first valid title, as the field is filled from then on.
    // Cancelling the choice empties Cobranca and gives up the whole file, not just this title.
    if (Dialogo.Edit_NomeArquivo->text().trimmed().isEmpty()) {
      const QString escolhido =
          Dialogo.EscolheArquivo(Dialogo.ProcurouArquivo() ? Dialogo.Edit_NomeArquivo->text() : QStringLiteral("Remessa.txt"));
      if (escolhido.isEmpty()) {
        Cobranca.LimparTitulos();
        return 0;
      }
      Dialogo.Edit_NomeArquivo->setText(escolhido);
    }
    // Layout and name are taken from the dialog and not from what AbreDialogoRemessa proposed, so
    // the user's changes there count.
    Cobranca.LayoutArquivo = Dialogo.Layout();
    Cobranca.NomeArquivo = Dialogo.Edit_NomeArquivo->text().trimmed();
    Cobranca.AdicionarTitulo(t);
    enviadas.push_back(d);
  }
  if (enviadas.empty()) return 0;
  const QString falhou = QStringLiteral("Remessa não gerada; nenhuma duplicata foi marcada como enviada.\r\r");
  try {
    // enviadas holds just the titles that were added to Cobranca, so one skipped above is not
    // passed on as sent. Each handler below empties Cobranca and returns 0; the one for outdated
    // data also reopens the lists, because the rows on the screen no longer match the database.
    GravaRemessa(*conexao_, Cobranca, enviadas, cdCed, (*ced)["CODIGOBANCO"].asInt(), reenvio);
  } catch (const ERemessaDesatualizada& e) {
    Cobranca.LimparTitulos();
    plat::ShowWarning(e.Mensagem());
    AbreImpressos();
    LocalizarEnviadosClick();
    return 0;
  } catch (const CobrancaError& e) {
    Cobranca.LimparTitulos();
    plat::ShowError(falhou + e.Mensagem());
    return 0;
  } catch (const gb::BoletoError& e) {
    Cobranca.LimparTitulos();
    plat::ShowError(falhou + e.message());
    return 0;
  } catch (const plat::DbError& e) {
    Cobranca.LimparTitulos();
    plat::ShowError(falhou + QString::fromUtf8(e.what()));
    return 0;
  }
  Dialogo.Memo_Relatorio->appendPlainText(Cobranca.Descricao().join(QLatin1Char('\n')));
  return int(enviadas.size());
}

// Works on the current row, not on the ticked ones. It fills the shared DadosDuplicata first and
// then calls the print window, which reads it from there, so the values must be complete before
// ChamaMetodo.
void TFrmRelDuplicatasAEnviar::ImprimirDuplicatasCarteiraClick() {
  if (!Tb_AImprimir.Active() || Tb_AImprimir.IsEmpty()) return;
  const auto campo = [this](const char* c) -> plat::Field& { return Tb_AImprimir.FieldByName(QString::fromLatin1(c)); };
  // The duplicate printout's data (its window prints DadosDuplicata).
  TDadosDuplicata& d = DadosDuplicata;
  d.Sacado = campo("NOME").AsString();
  const QString numeroEnd = campo("ENDER_NUMERO").AsString().trimmed();
  // The comma is added just when there is a number: RUA A with 12 gives "RUA A, 12", and without a
  // number "RUA A".
  d.Endereco = campo("ENDERECO").AsString().trimmed() + (numeroEnd.isEmpty() ? QString() : ", " + numeroEnd);
  d.Estado = campo("ESTADO").AsString();
  d.Cidade = campo("CIDADE").AsString();
  d.Bairro = campo("BAIRRO").AsString();
  d.CpfCnpj = campo("CPF_CNPJ").AsString();
  d.ValorDaFatura = campo("VALORFATURA").AsDecimal();
  d.NumeroDaFatura = campo("NUMEROFATURA").AsString();
  d.ValorDaDuplicata = campo("VALOR").AsDecimal();
  d.NumeroDaDuplicata = campo("NUMDUPLICATA").AsString().trimmed();
  d.Emissao = dataTexto(campo("DTMONTAGEM").AsValue());
  d.Vencimento = dataTexto(campo("DTVENCIMENTO").AsValue());
  const QString classe = QStringLiteral("TFrm_ImpDplCarteira");
  // An existing print window is used again and a new one is made just when there is none. Window
  // and method are found by name, so renaming either one means changing these texts as well.
  QWidget* janela = Formulario(classe);
  if (!janela) janela = CriaFormulario(classe);
  if (!janela) {
    AvisaFormularioIndisponivel(classe);
    return;
  }
  // The print window stays hidden for the next call; its preview is on for this print.
  janela->setProperty("VisualizaImpressao", true);
  ChamaMetodo(janela, "ImprimeDuplicata");
}

// Prints the whole first list, whichever tab is open and whatever is ticked. Rows come from the
// open list and not from a new query, so the paper follows what the window has loaded.
void TFrmRelDuplicatasAEnviar::ImprimirClick() {
  if (!Tb_AImprimir.Active() || Tb_AImprimir.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não é possivel Imprimir. Verifique os dados Selecionados !!"));
    return;
  }
  TFolhaRelatorio folha(QStringLiteral("Relatório de Duplicatas a Enviar Banco"));
  const QString empresa = conexao_->scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString();
  const QDateTime agora = plat::Clock::Now();
  const QString filtro = LegendaDoPainel(Lb_FiltroAImprimir);
  const double w = folha.Largura();
  // Each pair is start and width. The client's name takes 34% of the sheet and pushes the columns
  // after it: with a width of 210 it gets 71.4, and the next ones start at 93.4, 113.4, 139.4,
  // 165.4 and 187.4. The two right-aligned values leave a gap of 2 behind them.
  const std::vector<TColunaFolha> col = {{0, 22},
                                         {22, w * 0.34},
                                         {22 + w * 0.34, 20},
                                         {42 + w * 0.34, 24, plat::HAlign::Right},
                                         {68 + w * 0.34, 24, plat::HAlign::Right},
                                         {94 + w * 0.34, 22},
                                         {116 + w * 0.34, 18}};
  // Set before the first row is added. The lambda holds references to locals of this method, so
  // the sheet must be finished before it returns; agora is read once, which gives each heading the
  // same time.
  folha.Cabecalho = [&](TFolhaRelatorio& f) {
    f.DataTituloHora(empresa, agora);
    f.Centro(QStringLiteral("RELATÓRIO DE DUPLICATAS A ENVIAR BANCO"), TFolhaRelatorio::Fonte(11, true));
    if (!filtro.isEmpty()) f.Centro(filtro, TFolhaRelatorio::Fonte(8));
    f.Linha({{col[0], "TITULO N."}, {col[1], "NOME DO CLIENTE"}, {col[2], "EMISSAO"}, {col[3], "VALOR DOC"},
             {col[4], "VALOR TIT"}, {col[5], "VENCIMENTO"}, {col[6], "CARTEIRA"}},
            TFolhaRelatorio::Fonte(8, true));
    f.Regua(1);
  };
  const auto b = Tb_AImprimir.GetBookmark();
  Tb_AImprimir.DisableControls();
  for (Tb_AImprimir.First(); !Tb_AImprimir.Eof(); Tb_AImprimir.Next()) {
    const auto c = [this](const char* n) -> plat::Field& { return Tb_AImprimir.FieldByName(QString::fromLatin1(n)); };
    folha.Linha({{col[0], c("NUMDUPLICATA").AsString()},
                 {col[1], c("NOME").AsString()},
                 {col[2], dataTexto(c("DTMONTAGEM").AsValue())},
                 {col[3], Valor2(c("VALORFATURA").AsDecimal())},
                 {col[4], Valor2(c("VALOR").AsDecimal())},
                 {col[5], dataTexto(c("DTVENCIMENTO").AsValue())},
                 {col[6], c("CARTEIRA").AsString()}},
                TFolhaRelatorio::Fonte(8));
  }
  Tb_AImprimir.GotoBookmark(b);
  Tb_AImprimir.EnableControls();
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpRelDuplicatasAEnviar"), folha.Documento(), this);
}

// Exports the first list whichever tab is showing. The 6 counts columns in the order of
// SqlDuplicatasCobranca, so a change to its leading fields changes the sheet.
void TFrmRelDuplicatasAEnviar::ExportarClick() {
  if (!Tb_AImprimir.Active() || Tb_AImprimir.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não Existe Itens para Exportar!"));
    return;
  }
  ExportaExcelTitulo(Tb_AImprimir, 6,
                     QStringLiteral("DUPLICATAS A ENVIAR BANCO - ") + plat::Clock::Date().toString("dd/MM/yyyy"));
}

void TFrmRelDuplicatasAEnviar::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.ctrl() && Key.key == Qt::Key_B) {
    Key.handled = true;
    plat::DBGrid* grades[] = {Grid_AImprimir, Grid_Impressos, Grid_Enviados};
    // The array follows the order in which the tabs were created. qBound keeps the index between 0
    // and 2, so a page index of -1 falls on the first grid instead of outside the array.
    EscolheColunaBusca(grades[qBound(0, PageControl1->activePageIndex(), 2)], colunaBusca_);
  }
}
