/*
 * Searches cheques by one criterion at a time and acts on the rows found. The combo's position is
 * the criterion's index, which selects the input panel, the SQL condition, the order and the
 * texts. LocalizarClick turns the panel's input into parameters, opens the list, sums the same
 * rows and records the filter's description, which the printout and the export reuse. The menu's
 * changes all end in BuscaDeNovo, which repeats the search so that list and total follow the
 * database. Three module variables carry the insertion mode, the printed mark and the filter's
 * description.
 */
#include "norvane/receivables/UChequeManutencao.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UChequeAltera.h"
#include "norvane/receivables/UChequeAlteraSituacao.h"
#include "norvane/receivables/UChequeImp.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

// Set just before TFrmChequeAltera is built: true for a new cheque, false for the correction of an
// existing one.
bool ModoInsercaoCheque = false;
// While true, formActivate leaves the dates and the list alone. The constructor clears it and
// ImprimirClick sets it.
bool ListaChequesImpressa = false;
// Written at the end of a successful search. An empty input leaves the old text here, but the list
// is then closed, and printing and exporting refuse a closed list.
QString DescricaoFiltroCheque;

namespace {

REGISTRA_FORMULARIO(TFrmChequeManutencao);

// The digits of a stored CPF/CNPJ, its punctuation dropped (the expression of the indexes).
QString Digitos(const char* Coluna) {
  // Innermost first, the dots go, then the hyphens, then the slashes. Other characters, such as
  // spaces, stay. The database can use an expression index only while this text matches the
  // index's own expression.
  return QStringLiteral("REPLACE(REPLACE(REPLACE(%1, '.', ''), '-', ''), '/', '')").arg(QLatin1String(Coluna));
}

// The first fifteen columns are the grid's, in the same order, and both exports pass 15; keep the
// three in step. The later columns are not displayed: CDCHEQUE is the key, and CDBANCO and
// CDSITUACAO serve the ordering by title. Left joins keep cheques without a known bank or
// situation.
const char* const ColunasLista =
    "SELECT C.DATAVENCIMENTO, C.DATARECEBIMENTO, C.NUMERO, C.CONTA, C.AGENCIA, B.DESCRICAO AS BANCO, C.VALOR,"
    " C.EMITENTE, C.PORTADOR, S.DESCRICAO AS SITUACAO, C.ALINEA, C.CPFCNPJEMITENTE, C.CPFCNPJPORTADOR,"
    " C.OBSERVACAO, C.TIPOSAIDA, C.CDCHEQUE, C.CDBANCO, C.CDSITUACAO, C.AVISTA, C.COMPENSADO, C.DTDEVOLUCAO,"
    " C.CDCLIENTE FROM CHEQUE C LEFT JOIN BANCO B ON B.CDBANCO = C.CDBANCO"
    " LEFT JOIN SITUACAOCHEQUE S ON S.CDSITUACAO = C.CDSITUACAO";

}  // namespace

// Conditions may name columns of C alone, because the total's query has no joins.
TCriterioCheque CriterioCheque(int Indice) {
  // Drawer and holder are both tested, and CPF and CNPJ share this condition. The digits 123456
  // therefore find 123.456.789-09 in either column, and also a CNPJ that begins with the same
  // digits.
  const QString cpf = QStringLiteral("(") + Digitos("C.CPFCNPJEMITENTE") + QStringLiteral(" STARTING WITH :PVALOR OR ") +
                      Digitos("C.CPFCNPJPORTADOR") + QStringLiteral(" STARTING WITH :PVALOR)");
  const QString iniciado = QStringLiteral(" : INICIADO POR:  ");
  const QString igual = QStringLiteral(" :  =  ");
  const QString venc = QStringLiteral("C.DATAVENCIMENTO");
  switch (Indice) {
    case ccAlinea:
      return {QStringLiteral("Alinea"), QStringLiteral("C.ALINEA = :PVALOR"), QStringLiteral("C.ALINEA"),
              QStringLiteral(" :  = "), QStringLiteral("Digite a Alínea do Cheque!")};
    case ccBanco:
      return {QStringLiteral("Banco"), QStringLiteral("C.CDBANCO = :PVALOR"), venc, QStringLiteral(" : =  "),
              QStringLiteral("Digite o Banco!")};
    case ccCPF:
      return {QStringLiteral("CPF"), cpf, venc, iniciado, QStringLiteral("Digite o CPF! ")};
    case ccCNPJ:
      return {QStringLiteral("CNPJ"), cpf, venc, iniciado, QStringLiteral("Digite o CNPJ !")};
    case ccCliente:
      return {QStringLiteral("Cliente"), QStringLiteral("C.CDCLIENTE = :PVALOR"), QStringLiteral("C.EMITENTE"), igual,
              QStringLiteral("Escolha o Cliente!")};
    case ccDataVencimento:
      return {QStringLiteral("Data Vencimento"), QStringLiteral("C.DATAVENCIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL"),
              venc, igual, QStringLiteral("Digite a data de Vencimento!")};
    case ccDataRecebimento:
      return {QStringLiteral("Data Recebimento"),
              QStringLiteral("C.DATARECEBIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL"), QStringLiteral("C.DATARECEBIMENTO"),
              igual, QStringLiteral("Digite a data de Recebimento!")};
    case ccNumero:
      // A prefix match: 12 finds 12, 120 and 1234. With no order given, the rows come as the
      // database returns them.
      return {QStringLiteral("Nº Cheque"), QStringLiteral("C.NUMERO STARTING WITH :PVALOR"), QString(), iniciado,
              QStringLiteral("Digite o Número do Cheque!")};
    case ccSituacao:
      return {QStringLiteral("Situação"), QStringLiteral("C.CDSITUACAO = :PVALOR"), venc, igual,
              QStringLiteral("Digite a Situação!")};
    case ccValor:
      // Matches the exact amount, not a range.
      return {QStringLiteral("Valor"), QStringLiteral("C.VALOR = :PVALOR"), QString(), igual,
              QStringLiteral("Digite o Valor!")};
    default:
      // An index outside 0 to 9 gives an empty condition, which would leave the queries ending at
      // WHERE; callers must pass a valid index.
      return {};
  }
}

// For ccBanco the text ends in "WHERE C.CDBANCO = :PVALOR ORDER BY C.DATAVENCIMENTO"; for ccValor
// it stops after the condition, since its order is empty.
QString SqlListaCheques(int Indice) {
  const TCriterioCheque c = CriterioCheque(Indice);
  QString sql = QString::fromLatin1(ColunasLista) + QStringLiteral(" WHERE ") + c.Condicao;
  if (!c.Ordem.isEmpty()) sql += QStringLiteral(" ORDER BY ") + c.Ordem;
  return sql;
}

// Takes its condition from the same criterion as the list, so with the same parameters the sum
// covers the rows shown.
QString SqlTotalCheques(int Indice) {
  return QStringLiteral("SELECT SUM(C.VALOR) AS TOTAL FROM CHEQUE C WHERE ") + CriterioCheque(Indice).Condicao;
}

// Uses the connection given, or else the main form's. The datasets and widgets are built first,
// then the signals are wired, and at the end the lookup combos are filled and the due-date
// criterion is chosen.
TFrmChequeManutencao::TFrmChequeManutencao(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_cheque(nullptr, QStringLiteral("Tb_cheque")),
      Q_Total(nullptr, QStringLiteral("Q_Total")),
      tb_cliente(nullptr, QStringLiteral("tb_cliente")),
      tb_banco(nullptr, QStringLiteral("tb_banco")),
      tb_situacao(nullptr, QStringLiteral("tb_situacao")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmChequeManutencao"));
  setCaption(QStringLiteral("MANUTENÇÃO DE CHEQUES"));
  setDefaultCloseAction(plat::CloseAction::Free);
  // The datasets are declared before conexao_ and so are built before it has a value; this is why
  // they start with a null connection and receive the real one here.
  for (plat::ClientDataSet* d : {&Tb_cheque, &Q_Total, &tb_cliente, &tb_banco, &tb_situacao}) d->SetConnection(conexao_);
  tb_cliente.SetCommandText(QStringLiteral("SELECT NOME,CDCLIENTE,CPF_CNPJ FROM CLIENTE ORDER BY NOME"));
  tb_banco.SetCommandText(QStringLiteral("SELECT * FROM BANCO ORDER BY DESCRICAO"));
  tb_situacao.SetCommandText(QStringLiteral("SELECT * FROM SITUACAOCHEQUE ORDER BY DESCRICAO"));
  // The list's query joins three tables, so the one to be written must be named, with the key that
  // finds its row.
  Tb_cheque.SetUpdateTable(QStringLiteral("CHEQUE"));
  Tb_cheque.SetKeyFields(QStringLiteral("CDCHEQUE"));
  // Rows are never added in the list itself.
  Tb_cheque.AfterInsert = [](plat::ClientDataSet& d) { d.Cancel(); };
  Dts_cheque = new plat::DataSource(&Tb_cheque, this);
  Dts_cliente = new plat::DataSource(&tb_cliente, this);
  Dts_banco = new plat::DataSource(&tb_banco, this);
  Dts_situacao = new plat::DataSource(&tb_situacao, this);

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("MANUTENÇÃO DE CHEQUES"), this);
  titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  raiz->addWidget(titulo);
  auto* busca = new QHBoxLayout;
  cmb_buscas = new QComboBox(this);
  cmb_buscas->setObjectName(QStringLiteral("cmb_buscas"));
  // Adds the names in enum order, which makes the combo's position equal to the criterion. A new
  // criterion goes before ccQuantidade and needs its own case in CriterioCheque; the switches in
  // EscolheCriterio, TextoDaEntrada and LocalizarClick treat an index they do not list as a date
  // period.
  for (int i = 0; i < ccQuantidade; ++i) cmb_buscas->addItem(CriterioCheque(i).Nome);
  busca->addWidget(cmb_buscas);

  // One input panel per kind of input.
  Paineis = new QStackedWidget(this);
  Edit_Texto = new QLineEdit;
  Edit_Texto->setObjectName(QStringLiteral("Edit_Texto"));
  Edit_Cpf = new QLineEdit;
  Edit_Cpf->setObjectName(QStringLiteral("Edit_Cpf"));
  // In a Qt mask 0 is an optional digit, so a partial CPF can be typed and searched as a prefix.
  // The text still carries the mask's punctuation, which TextoDaEntrada strips.
  Edit_Cpf->setInputMask(QStringLiteral("000.000.000-00"));
  Edit_Cnpj = new QLineEdit;
  Edit_Cnpj->setObjectName(QStringLiteral("Edit_Cnpj"));
  Edit_Cnpj->setInputMask(QStringLiteral("00.000.000/0000-00"));
  Cmb_Banco = new QComboBox;
  Cmb_Banco->setObjectName(QStringLiteral("Cmb_Banco"));
  Cmb_Cliente = new QComboBox;
  Cmb_Cliente->setObjectName(QStringLiteral("Cmb_Cliente"));
  Cmb_Situacao = new QComboBox;
  Cmb_Situacao->setObjectName(QStringLiteral("Cmb_Situacao"));
  auto* datas = new QWidget;
  auto* ld = new QHBoxLayout(datas);
  DT_Inicial = new plat::DBDateEdit(datas);
  DT_Inicial->setObjectName(QStringLiteral("DT_Inicial"));
  DT_Final = new plat::DBDateEdit(datas);
  DT_Final->setObjectName(QStringLiteral("DT_Final"));
  ld->addWidget(DT_Inicial);
  ld->addWidget(new QLabel(QStringLiteral("A"), datas));
  ld->addWidget(DT_Final);
  Edit_Valor = new plat::DBCurrencyEdit;
  Edit_Valor->setObjectName(QStringLiteral("Edit_Valor"));
  // The casts give the braced list a single element type. The panels' order has no meaning,
  // because they are chosen by pointer, and the stack becomes their parent.
  for (QWidget* w : {static_cast<QWidget*>(Edit_Texto), static_cast<QWidget*>(Edit_Cpf),
                     static_cast<QWidget*>(Edit_Cnpj), static_cast<QWidget*>(Cmb_Banco),
                     static_cast<QWidget*>(Cmb_Cliente), static_cast<QWidget*>(Cmb_Situacao), datas,
                     static_cast<QWidget*>(Edit_Valor)})
    Paineis->addWidget(w);
  busca->addWidget(Paineis, 1);
  Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Exportar = new QPushButton(QStringLiteral("Exportar"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {Bt_Localizar, Bt_Imprimir, Bt_Exportar, Bt_Sair}) busca->addWidget(b);
  raiz->addLayout(busca);

  Grid = new plat::DBGrid(this);
  // The export's column titles are the grid's.
  Tb_cheque.AfterOpen = [this](plat::ClientDataSet& d) {
    for (const QString& campo : Grid->columnFields())
      if (plat::Field* f = d.FindField(campo)) f->SetDisplayLabel(Grid->columnTitle(campo));
  };
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(Dts_cheque);
  Grid->setColumns({{QStringLiteral("DATAVENCIMENTO"), 10, QStringLiteral("DT VENC")},
                    {QStringLiteral("DATARECEBIMENTO"), 10, QStringLiteral("DT REC")},
                    {QStringLiteral("NUMERO"), 8, QStringLiteral("N.CHEQUE")},
                    {QStringLiteral("CONTA"), 8, QStringLiteral("CONTA")},
                    {QStringLiteral("AGENCIA"), 8, QStringLiteral("AGENCIA")},
                    {QStringLiteral("BANCO"), 20, QStringLiteral("BANCO")},
                    {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                    {QStringLiteral("EMITENTE"), 25, QStringLiteral("EMITENTE")},
                    {QStringLiteral("PORTADOR"), 25, QStringLiteral("PORTADOR")},
                    {QStringLiteral("SITUACAO"), 15, QStringLiteral("SITUAÇÃO")},
                    {QStringLiteral("ALINEA"), 4, QStringLiteral("ALINEA")},
                    {QStringLiteral("CPFCNPJEMITENTE"), 18, QStringLiteral("CPF/CNPJ EMITENTE")},
                    {QStringLiteral("CPFCNPJPORTADOR"), 18, QStringLiteral("CPF/CNPJ PORTADOR")},
                    {QStringLiteral("OBSERVACAO"), 30, QStringLiteral("OBSERVAÇÃO")},
                    {QStringLiteral("TIPOSAIDA"), 20, QStringLiteral("TIPO SAIDA")}});
  raiz->addWidget(Grid, 1);
  auto* rodape = new QHBoxLayout;
  rodape->addStretch(1);
  rodape->addWidget(new QLabel(QStringLiteral("TOTAL CHEQUES"), this));
  Lb_Total = new QLabel(this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  rodape->addWidget(Lb_Total);
  raiz->addLayout(rodape);

  PopupGrid = new QMenu(this);
  ApagarCheque = PopupGrid->addAction(QStringLiteral("Apagar Este Cheque"));
  AlteraCheque = PopupGrid->addAction(QStringLiteral("Alteração de dados do Cheques"));
  InsereCheque = PopupGrid->addAction(QStringLiteral("Inserir Novo Cheque"));
  AlteraSituacao = PopupGrid->addAction(QStringLiteral("Alteração de Situação do Cheque"));
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The enabled items are worked out just before the menu appears, so they match the list as it
    // is then.
    AtualizaMenu();
    PopupGrid->popup(Grid->mapToGlobal(p));
  });
  connect(ApagarCheque, &QAction::triggered, this, [this] { ApagarChequeClick(); });
  connect(AlteraCheque, &QAction::triggered, this, [this] { AlteraChequeClick(); });
  connect(InsereCheque, &QAction::triggered, this, [this] { InsereChequeClick(); });
  connect(AlteraSituacao, &QAction::triggered, this, [this] { AlteraSituacaoClick(); });
  connect(Grid, &plat::DataGrid::titleClicked, this, [this](const QString& c) { OrdenaPorTitulo(c); });
  cmb_buscas->installEventFilter(this);
  // Qt sends activated for a choice by the user and not for setCurrentIndex, so EscolheCriterio
  // can move the combo without calling itself again.
  connect(cmb_buscas, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolheCriterio(i); });
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });

  // The lookup lists, the mark of the first print and the colours.
  tb_cliente.Open();
  tb_banco.Open();
  tb_situacao.Open();
  // Shows the name and keeps the code as item data, which LocalizarClick binds. Index -1 leaves
  // nothing chosen, so a search without a choice asks for one instead of using the first row.
  auto enche = [](QComboBox* c, plat::ClientDataSet& d, const char* chave, const char* nome) {
    c->clear();
    for (d.First(); !d.Eof(); d.Next())
      c->addItem(d.FieldByName(QString::fromLatin1(nome)).AsString(), d.FieldByName(QString::fromLatin1(chave)).AsInteger());
    c->setCurrentIndex(-1);
  };
  enche(Cmb_Banco, tb_banco, "CDBANCO", "DESCRICAO");
  enche(Cmb_Cliente, tb_cliente, "CDCLIENTE", "NOME");
  enche(Cmb_Situacao, tb_situacao, "CDSITUACAO", "DESCRICAO");
  // The variable outlives the form, so a mark left by an earlier window must be cleared or the
  // first activation would skip its search.
  ListaChequesImpressa = false;
  cmb_buscas->setCurrentIndex(ccDataVencimento);
  // Called directly because setCurrentIndex sends no activated signal. The form is not visible
  // yet, so the panel is chosen without moving the focus.
  EscolheCriterio(ccDataVencimento);
  AplicaSkin(this);
  PintaComCorDoTema({titulo}, QStringLiteral("ESCURO"));
  resize(1000, 560);
}

TFrmChequeManutencao::~TFrmChequeManutencao() { EsvaziaVariavelDoFormulario(this); }

// Until a list has been printed, an activation puts both dates at today and repeats the search
// with the current criterion. The dates affect the result just for the two date criteria.
void TFrmChequeManutencao::formActivate() {
  if (ListaChequesImpressa) return;
  DT_Inicial->setDate(plat::Clock::Date());
  DT_Final->setDate(plat::Clock::Date());
  EscolheCriterio(criterio_);
  LocalizarClick();
}

void TFrmChequeManutencao::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// Clears the search when the user goes to the combo by Tab, mouse or shortcut. Focus that returns
// for another reason, such as the combo's own list closing or the window becoming active, keeps
// the results. The event still goes on to the base, so the combo behaves as usual.
bool TFrmChequeManutencao::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == cmb_buscas && Evento->type() == QEvent::FocusIn) {
    const Qt::FocusReason r = static_cast<QFocusEvent*>(Evento)->reason();
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
        r == Qt::ShortcutFocusReason) {
      Tb_cheque.Close();
      LimpaEntradas();
      AtualizaMenu();
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

// An index outside the enum, such as -1 from a combo without a choice, is ignored and the previous
// criterion stays.
void TFrmChequeManutencao::EscolheCriterio(int Indice) {
  if (Indice < 0 || Indice >= ccQuantidade) return;
  criterio_ = Indice;
  if (cmb_buscas->currentIndex() != Indice) cmb_buscas->setCurrentIndex(Indice);
  QWidget* painel = nullptr;
  switch (Indice) {
    case ccAlinea:
    case ccNumero: painel = Edit_Texto; break;
    case ccBanco: painel = Cmb_Banco; break;
    case ccCPF: painel = Edit_Cpf; break;
    case ccCNPJ: painel = Edit_Cnpj; break;
    case ccCliente: painel = Cmb_Cliente; break;
    case ccSituacao: painel = Cmb_Situacao; break;
    case ccValor: painel = Edit_Valor; break;
    // Both date criteria share one panel, which has no member of its own and is reached as the
    // parent of DT_Inicial.
    default: painel = DT_Inicial->parentWidget(); break;
  }
  Paineis->setCurrentWidget(painel);
  // The date panel is a plain container, so the focus goes to its first date instead. Before the
  // form is shown there is no focus to move.
  if (isVisible()) (painel == DT_Inicial->parentWidget() ? static_cast<QWidget*>(DT_Inicial) : painel)->setFocus();
}

// Null dates, index -1 and a missing amount are the states that TextoDaEntrada reads as empty.
void TFrmChequeManutencao::LimpaEntradas() {
  Edit_Texto->clear();
  Edit_Cpf->clear();
  Edit_Cnpj->clear();
  for (QComboBox* c : {Cmb_Banco, Cmb_Cliente, Cmb_Situacao}) c->setCurrentIndex(-1);
  DT_Inicial->setDate(QDate());
  DT_Final->setDate(QDate());
  Edit_Valor->setValue(std::nullopt);
  Lb_Total->clear();
}

// Gives the input as text for two uses: an empty result tells LocalizarClick that nothing was
// entered, and the text itself ends the filter's description. For the combos it is the name, while
// the search uses the code.
QString TFrmChequeManutencao::TextoDaEntrada(int Indice) const {
  switch (Indice) {
    case ccAlinea:
    case ccNumero: return Edit_Texto->text().trimmed();
    case ccBanco: return Cmb_Banco->currentIndex() < 0 ? QString() : Cmb_Banco->currentText();
    case ccCPF: return SoNumeros(Edit_Cpf->text());
    case ccCNPJ: return SoNumeros(Edit_Cnpj->text());
    case ccCliente: return Cmb_Cliente->currentIndex() < 0 ? QString() : Cmb_Cliente->currentText();
    case ccSituacao: return Cmb_Situacao->currentIndex() < 0 ? QString() : Cmb_Situacao->currentText();
    // Tests whether an amount is present, not whether it differs from zero.
    case ccValor: return Edit_Valor->value() ? FormataValor(*Edit_Valor->value(), 2).trimmed() : QString();
    default:
      // A period needs both dates; with one blank the whole input counts as empty.
      if (DT_Inicial->isBlank() || DT_Final->isBlank()) return {};
      return DT_Inicial->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ") +
             DT_Final->date().toString(QStringLiteral("dd/MM/yyyy"));
  }
}

// Checks the input, binds it, opens the list, then works out the total and the description.
bool TFrmChequeManutencao::LocalizarClick() {
  // Closed before the input is checked, so a refused search leaves no old rows that could be
  // printed, exported or changed under the new criterion.
  Tb_cheque.Close();
  const int i = criterio_;
  const TCriterioCheque c = CriterioCheque(i);
  const QString entrada = TextoDaEntrada(i);
  if (entrada.isEmpty()) {
    plat::ShowInformation(c.Mensagem);
    return false;
  }
  // One set of parameters serves the list and the total.
  plat::Params params;
  switch (i) {
    case ccAlinea:
    case ccNumero: params.push_back({"PVALOR", entrada}); break;
    case ccCPF:
    case ccCNPJ: params.push_back({"PVALOR", entrada}); break;
    case ccBanco: params.push_back({"PVALOR", Cmb_Banco->currentData().toInt()}); break;
    case ccCliente: params.push_back({"PVALOR", Cmb_Cliente->currentData().toInt()}); break;
    case ccSituacao: params.push_back({"PVALOR", Cmb_Situacao->currentData().toInt()}); break;
    // The dereference relies on the check above: without an amount the text is empty and the
    // method has already returned.
    case ccValor: params.push_back({"PVALOR", *Edit_Valor->value()}); break;
    default:
      params.push_back({"PDTINICIAL", DT_Inicial->date()});
      params.push_back({"PDTFINAL", DT_Final->date()});
      break;
  }
  // The command text comes first, since the parameters are looked up by the names it contains.
  Tb_cheque.SetCommandText(SqlListaCheques(i));
  for (const plat::Param& p : params) Tb_cheque.ParamByName(QString::fromStdString(p.name)) = p.value;
  Tb_cheque.Open();
  const plat::Value total = conexao_->scalar(SqlTotalCheques(i).toStdString(), params);
  Lb_Total->setText(Reais(total.asDecimal()));
  // The digits 123456 under CPF give "CPF : INICIADO POR:  123456".
  DescricaoFiltroCheque = c.Nome.toUpper() + c.Separador + entrada;
  AtualizaMenu();
  return true;
}

// Repeats the current search, then goes back to the given cheque. A change can take the cheque out
// of the criterion, in which case there is no row to find. Zero means there is no row to return
// to.
void TFrmChequeManutencao::BuscaDeNovo(int CdCheque) {
  if (!LocalizarClick()) return;
  if (CdCheque > 0) Tb_cheque.Locate(QStringLiteral("CDCHEQUE"), CdCheque);
}

// Deleting and correcting need a current row. Insertion works without one, and AlteraSituacaoClick
// makes its own check.
void TFrmChequeManutencao::AtualizaMenu() {
  const bool temLinhas = Tb_cheque.Active() && !Tb_cheque.IsEmpty();
  ApagarCheque->setEnabled(temLinhas);
  AlteraCheque->setEnabled(temLinhas);
}

void TFrmChequeManutencao::OrdenaPorTitulo(const QString& Campo) {
  if (!Tb_cheque.Active()) return;
  QString campo = Campo;
  // BANCO and SITUACAO are descriptions from the joined tables, so the order uses the cheque's own
  // code columns: the rows are grouped by bank or situation, but by code and not by name.
  if (campo == QLatin1String("BANCO")) campo = QStringLiteral("CDBANCO");
  if (campo == QLatin1String("SITUACAO")) campo = QStringLiteral("CDSITUACAO");
  OrdenaPorColuna(campo, Tb_cheque);
}

void TFrmChequeManutencao::ImprimirClick() {
  if (!Tb_cheque.Active() || Tb_cheque.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Dados Não Encontrados, Impossível Imprimir! "));
    return;
  }
  // Set before the preview opens, so that coming back from it does not make formActivate reset the
  // dates and replace the printed list.
  ListaChequesImpressa = true;
  // The description and the total are taken as the last search left them, and so belong to the
  // rows being printed.
  TFrmChequeImp imp(LeChequesImpressao(Tb_cheque), DescricaoFiltroCheque, Lb_Total->text(),
                    conexao_->scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString(), plat::Clock::Now());
  imp.Preview();
}

// Passes the same columns, title, filter line and total as ExportarClick, but to a named file and
// without a message when there are no rows. A change to the sheet must be made in both.
bool TFrmChequeManutencao::GravaExportacao(const QString& Arquivo) {
  if (!Tb_cheque.Active() || Tb_cheque.IsEmpty()) return false;
  GravaPlanilha(Tb_cheque, 15, QStringLiteral("Manutenção de Cheques"), {DescricaoFiltroCheque}, 1,
                {QStringLiteral("Custo Total: ") + Lb_Total->text()}, 1, Arquivo);
  return true;
}

void TFrmChequeManutencao::ExportarClick() {
  if (!Tb_cheque.Active() || Tb_cheque.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem itens para exportar!"));
    return;
  }
  // Keeps the user's current cheque, so the grid returns to it after the export.
  const plat::ClientDataSet::Bookmark b = Tb_cheque.GetBookmark();
  ExportaExcel(Tb_cheque, 15, QStringLiteral("Manutenção de Cheques"), {DescricaoFiltroCheque}, 1,
               {QStringLiteral("Custo Total: ") + Lb_Total->text()}, 1);
  Tb_cheque.GotoBookmark(b);
}

void TFrmChequeManutencao::ApagarChequeClick() {
  if (!Tb_cheque.Active() || Tb_cheque.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente apagar este cheque ?"))) return;
  // The deletion is made in the dataset and GravaAlteracoes then sends it to the database. The new
  // search brings the total up to date, with 0 because the row is gone.
  Tb_cheque.Delete();
  GravaAlteracoes(Tb_cheque);
  BuscaDeNovo(0);
}

void TFrmChequeManutencao::AlteraChequeClick() {
  if (!Tb_cheque.Active() || Tb_cheque.IsEmpty()) return;
  // Read before the dialog opens, because the later search closes the list and the current row is
  // lost.
  const int cd = int(Tb_cheque.FieldByName(QStringLiteral("CDCHEQUE")).AsInteger());
  ModoInsercaoCheque = false;
  // QPointer turns null if the dialog is destroyed while it closes, so the delete below cannot run
  // on it a second time.
  QPointer<TFrmChequeAltera> d = new TFrmChequeAltera(*this, cd);
  plat::ShowModal(d);
  if (d) delete d.data();
  BuscaDeNovo(cd);
}

// Needs no open list. Code 0 stands where an existing cheque's key would go, and the new search
// runs with the old criterion, so the new cheque appears only if it meets it.
void TFrmChequeManutencao::InsereChequeClick() {
  ModoInsercaoCheque = true;
  QPointer<TFrmChequeAltera> d = new TFrmChequeAltera(*this, 0);
  plat::ShowModal(d);
  if (d) delete d.data();
  BuscaDeNovo(0);
}

// The dialog receives this form and no cheque code; the code is kept here to find the row again
// after the search.
void TFrmChequeManutencao::AlteraSituacaoClick() {
  // Without a current cheque there is nothing to change.
  if (!Tb_cheque.Active() || Tb_cheque.IsEmpty()) return;
  const int cd = int(Tb_cheque.FieldByName(QStringLiteral("CDCHEQUE")).AsInteger());
  QPointer<TFRMChequeAlteraSituacao> d = new TFRMChequeAlteraSituacao(*this);
  plat::ShowModal(d);
  if (d) delete d.data();
  BuscaDeNovo(cd);
}
