/*
 * Shows the unpaid bills in a grid with the orders, open titles and paid titles of the current
 * one, and lets the user reverse a bill, change its titles or print from it. Tb_Fatura is the
 * master: its notifications reach Tb_FaturaAfterScroll, which reopens the three detail lists when
 * faturaAtual returns another key than faturaLida_. The title buttons pass their checks and a
 * password request before abreDialogo opens the editing form. After a reversal, or once that form
 * is destroyed, Recarrega reads everything again and tries to return to the same bill.
 */
#include "norvane/invoicing/UEstornaMontagem.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "norvane/core/U_NumeroNota.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UFaturamento.h"
#include "norvane/invoicing/UImpCarne.h"
#include "norvane/invoicing/UInserAltEstornarDuplicatas.h"
#include "norvane/sales/UImpNotaPromissoria.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmEstornaMontagem);

// Without a connection of its own the form uses the main form's database, and conexao_ stays null
// when neither exists. The widgets are built before the list is opened, because the scroll handler
// already uses menu_EstornarFatura.
TFrmEstornaMontagem::TFrmEstornaMontagem(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmEstornaMontagem"));
  setCaption(QStringLiteral("Estorno de Faturamento"));
  setDefaultCloseAction(plat::CloseAction::Free);
  // Key preview lets formKeyDown see Escape, Ctrl+B and Enter while a grid has the focus.
  setKeyPreview(true);
  for (plat::ClientDataSet* d : {&Tb_Fatura, &Tb_Nota, &Tb_duplicatas, &Tb_DuplicatasPagas}) d->SetConnection(conexao_);
  // A null PAGO counts as unpaid and a null TIPO as 'F'. The left join keeps a bill whose customer
  // row is gone, with its customer columns null.
  Tb_Fatura.SetCommandText(QStringLiteral(
      "SELECT F.CDFATURA, F.CDCLIENTE, F.DTVENCIMENTO, F.DTMONTAGEM, F.VALOR, F.NUMERO, F.FALTA, F.MONTADO, F.IMPRESSO, "
      "F.CDROMANEIO, F.PRAZO, C.NOME, C.CPF_CNPJ AS CNPJ, C.ENDERECO, C.CIDADE, C.CEP FROM FATURA F LEFT JOIN CLIENTE C "
      "ON C.CDCLIENTE = F.CDCLIENTE WHERE COALESCE(F.PAGO, 'N') <> 'S' AND F.SAI = 'S' AND COALESCE(F.TIPO, 'F') = 'F' "
      "ORDER BY F.NUMERO, C.NOME, F.DTMONTAGEM"));
  // The query joins CLIENTE, so the table and key to write to are named here; edits go to FATURA
  // alone, by CDFATURA.
  Tb_Fatura.SetUpdateTable(QStringLiteral("FATURA"));
  Tb_Fatura.SetKeyFields(QStringLiteral("CDFATURA"));
  Tb_Nota.SetCommandText(QString::fromStdString(
      "SELECT CDNOTA, CDCLIENTE, CDFATURA, CDPEDIDOVENDA, VALOR, PAGO, DTNOTA, NUMNOTA, DTCAIXA, HORA, DTVENCIMENTO, "
      "CDORDEMSERVICO, NUMEROOS FROM NOTA WHERE CDFATURA = :F ORDER BY " + NumeroDaNotaSql() + ", NUMNOTA, DTNOTA"));
  // This filter and the one of Tb_DuplicatasPagas are complementary: a title with PAGO 'S' goes to
  // the paid list, one with 'N' or null to this one, so no title is in both or in neither.
  Tb_duplicatas.SetCommandText(QStringLiteral(
      "SELECT * FROM DUPLICATADAFATURA WHERE CDFATURA = :F AND COALESCE(PAGO, 'N') <> 'S' ORDER BY DTVENCIMENTO"));
  Tb_DuplicatasPagas.SetCommandText(QStringLiteral(
      "SELECT NUMDUPLICATA, VALOR, DTVENCIMENTO, ULTPGTO, DTULTPGTO, CDFATURA FROM DUPLICATADAFATURA WHERE CDFATURA = :F "
      "AND PAGO = 'S' ORDER BY DTVENCIMENTO"));

  // Binds a grid to a dataset. The grid belongs to the widget it is placed in, the data source to
  // the form; each column gives field, width and title.
  auto grade = [this](QWidget* pai, plat::ClientDataSet& d, const char* nome, std::vector<plat::GridColumn> cols) {
    auto* g = new plat::DataGrid(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setDataSource(new plat::DataSource(&d, this));
    g->setColumns(std::move(cols));
    return g;
  };
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QHBoxLayout;
  titulo->addWidget(new QLabel(QStringLiteral("FATURAS LANÇADAS"), this));
  Lb_Busca = new QLabel(this);
  titulo->addWidget(Lb_Busca, 1);
  raiz->addLayout(titulo);
  Grid_Montagem = grade(this, Tb_Fatura, "Grid_Montagem",
                        {{QStringLiteral("NUMERO"), 8, QStringLiteral("NÚMERO *")},
                         {QStringLiteral("NOME"), 30, QStringLiteral("CLIENTE *")},
                         {QStringLiteral("CNPJ"), 18, QStringLiteral("CPF/CNPJ *")},
                         {QStringLiteral("DTMONTAGEM"), 10, QStringLiteral("MONTAGEM *")},
                         {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO *")},
                         {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR *")},
                         {QStringLiteral("FALTA"), 11, QStringLiteral("FALTA *")}});
  Grid_Montagem->setCellEditing(true);
  // With cell editing on, the fields listed here are locked one by one, which leaves DTVENCIMENTO
  // as the one editable column. A column added to the grid is editable too unless its field is
  // added to this list.
  for (const char* f : {"NUMERO", "NOME", "CNPJ", "DTMONTAGEM", "VALOR", "FALTA"})
    Grid_Montagem->setCellReadOnly(QString::fromLatin1(f));
  menu_EstornarFatura = new QAction(QStringLiteral("Estornar esta Fatura"), Grid_Montagem);
  Grid_Montagem->addAction(menu_EstornarFatura);
  Grid_Montagem->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(Grid_Montagem, &plat::DataGrid::titleClicked, this, &TFrmEstornaMontagem::Grid_MontagemTitleButtonClick);
  raiz->addWidget(Grid_Montagem);
  auto* baixo = new QHBoxLayout;
  auto* esquerda = new QVBoxLayout;
  esquerda->addWidget(new QLabel(QStringLiteral("PEDIDOS E O.S. DA FATURA"), this));
  Grid_Nota = grade(this, Tb_Nota, "Grid_Nota",
                    {{QStringLiteral("DTNOTA"), 10, QStringLiteral("DATA")},
                     {QStringLiteral("HORA"), 8, QStringLiteral("HORA")},
                     {QStringLiteral("CDPEDIDOVENDA"), 9, QStringLiteral("Nº PEDIDO")},
                     {QStringLiteral("NUMEROOS"), 9, QStringLiteral("Nº O.S.")},
                     {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR")}});
  esquerda->addWidget(Grid_Nota);
  baixo->addLayout(esquerda);
  auto* direita = new QVBoxLayout;
  direita->addWidget(new QLabel(QStringLiteral("DUPLICATAS DA FATURA"), this));
  auto* abas = new QTabWidget(this);
  auto* abertas = new QWidget(abas);
  auto* la = new QVBoxLayout(abertas);
  Grid_Duplicatas = grade(abertas, Tb_duplicatas, "Grid_Duplicatas",
                          {{QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("Nº DUPLICATA")},
                           {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO")},
                           {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR")},
                           {QStringLiteral("FALTA"), 11, QStringLiteral("FALTA")}});
  la->addWidget(Grid_Duplicatas);
  auto* botoes = new QHBoxLayout;
  Bt_Inserir = new QPushButton(QStringLiteral("Inserir"), abertas);
  Bt_Deletar = new QPushButton(QStringLiteral("Deletar"), abertas);
  Bt_Alterar = new QPushButton(QStringLiteral("Alterar"), abertas);
  botoes->addWidget(Bt_Inserir);
  botoes->addWidget(Bt_Deletar);
  botoes->addWidget(Bt_Alterar);
  la->addLayout(botoes);
  abas->addTab(abertas, QStringLiteral("Duplicatas em Aberto"));
  Grid_DuplicatasPagas = grade(abas, Tb_DuplicatasPagas, "Grid_DuplicatasPagas",
                               {{QStringLiteral("DTULTPGTO"), 10, QStringLiteral("DT PGTO")},
                                {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("DT VENCIM.")},
                                {QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("N° DPL")},
                                {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR")},
                                {QStringLiteral("ULTPGTO"), 11, QStringLiteral("ULT VALOR PGTO")}});
  abas->addTab(Grid_DuplicatasPagas, QStringLiteral("Duplicatas Pagas"));
  direita->addWidget(abas);
  baixo->addLayout(direita);
  raiz->addLayout(baixo);
  raiz->addWidget(new QLabel(QStringLiteral("Utilize as seguintes Teclas de Atalho p/ as operações    <Ctrl + B> Efetuar Busca"),
                             this));
  // Both title grids get the same two print actions. The handlers work from the current bill and
  // Tb_duplicatas and don't look at which grid the menu was opened on.
  for (plat::DataGrid* g : {Grid_Duplicatas, Grid_DuplicatasPagas}) {
    auto* np = new QAction(QStringLiteral("Imprimir &Nota Promissória"), g);
    auto* cn = new QAction(QStringLiteral("Imprimir &Carnê"), g);
    g->addAction(np);
    g->addAction(cn);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(np, &QAction::triggered, this, &TFrmEstornaMontagem::ImprimirNotaPromissria1Click);
    connect(cn, &QAction::triggered, this, &TFrmEstornaMontagem::ImprimirCarn1Click);
  }
  connect(menu_EstornarFatura, &QAction::triggered, this, &TFrmEstornaMontagem::menu_EstornarFaturaClick);
  connect(Bt_Inserir, &QPushButton::clicked, this, &TFrmEstornaMontagem::Bt_InserirClick);
  connect(Bt_Alterar, &QPushButton::clicked, this, &TFrmEstornaMontagem::Bt_AlterarClick);
  connect(Bt_Deletar, &QPushButton::clicked, this, &TFrmEstornaMontagem::Bt_DeletarClick);
  // The kind of notification is ignored, so the handler may run many times for one bill; its
  // comparison with faturaLida_ keeps that from querying each time.
  Tb_Fatura.AddListener([this](const plat::DataSetNotification&) { Tb_FaturaAfterScroll(); });
  Tb_Fatura.Open();
  // Called directly as well, so that the menu and the detail lists are set up even if opening the
  // list sent no notification, as may be the case with no bills.
  Tb_FaturaAfterScroll();
  AplicaSkin(this);
}

// Key of the current bill, or 0 when the list is closed or empty. The other methods treat 0 as "no
// bill" and stop.
int TFrmEstornaMontagem::faturaAtual() const {
  return Tb_Fatura.Active() && !Tb_Fatura.IsEmpty() ? Tb_Fatura.FieldByName(QStringLiteral("CDFATURA")).AsInteger() : 0;
}

void TFrmEstornaMontagem::Tb_FaturaAfterScroll() {
  const int cd = faturaAtual();
  menu_EstornarFatura->setEnabled(cd != 0);
  // Notifications on the bill already read end here. Moving from bill 12 to bill 15 runs the three
  // detail queries once; a further notification on 15 runs none.
  if (cd == faturaLida_) return;
  faturaLida_ = cd;
  for (plat::ClientDataSet* d : {&Tb_Nota, &Tb_duplicatas, &Tb_DuplicatasPagas}) {
    d->Close();
    // With no current bill the key is 0, so the lists are reopened for that key instead of keeping
    // the rows of the last bill.
    d->SetParam(QStringLiteral("F"), cd);
    d->Open();
  }
}

void TFrmEstornaMontagem::Recarrega() {
  // Taken before the list is closed, since faturaAtual returns 0 on a closed dataset.
  const int cd = faturaAtual();
  // Forgets the bill last read; otherwise coming back to the same bill would leave its orders and
  // titles as they were before the change.
  faturaLida_ = -1;
  Tb_Fatura.Close();
  Tb_Fatura.Open();
  // The bill may have left the list, for example once it is paid; the details then follow whatever
  // row is current.
  if (cd) Tb_Fatura.Locate(QStringLiteral("CDFATURA"), cd);
  Tb_FaturaAfterScroll();
}

// Stores the edited due date. The row is posted first so that the pending edit is among the
// changes GravaAlteracoes writes. Enter in the bills grid leads here.
void TFrmEstornaMontagem::Grid_MontagemExit() {
  if (!faturaAtual()) return;
  if (EstaEditando(Tb_Fatura)) Tb_Fatura.Post();
  GravaAlteracoes(Tb_Fatura);
}

// Number of the bill's title with the highest key, paid or open. It is the last by key, not by
// number or due date, and the next number is derived from it.
QString TFrmEstornaMontagem::UltimaDuplicata() {
  return Conexao()
      .scalar("SELECT FIRST 1 NUMDUPLICATA FROM DUPLICATADAFATURA WHERE CDFATURA = :F ORDER BY CDDUPLICATADAFATURA DESC",
              {{"F", faturaAtual()}})
      .asString();
}

void TFrmEstornaMontagem::menu_EstornarFaturaClick() {
  const int cd = faturaAtual();
  if (!cd) return;
  const int romaneio = Tb_Fatura.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger();
  // A bill with a CDROMANEIO is refused with a message naming it, before any question is asked.
  if (romaneio != 0) {
    plat::ShowInformation(MensagemFaturaEmRomaneio(romaneio));
    return;
  }
  if (!plat::AskYesNo(PerguntaEstornaFatura)) return;
  EstornaFatura(Conexao(), cd);
  Recarrega();
}

// Asks for the password for an action, with a text naming the bill. Altering and inserting both
// pass 13, deleting passes 18; on false the callers stop before opening the dialog.
bool TFrmEstornaMontagem::liberado(int Acao, const QString& Obs) {
  return PedeSuperSenha(Acao, Obs, QString(), 0, false, &Conexao());
}

// True means "don't go on": either there is no open title to act on, which is silent, or the title
// has been paid, which shows a warning.
bool TFrmEstornaMontagem::duplicataPaga() {
  if (!Tb_duplicatas.Active() || Tb_duplicatas.IsEmpty()) return true;
  // PAGO is read from the database and not from the list, because the title may have been paid
  // elsewhere since the list was loaded.
  const QString pago =
      Conexao()
          .scalar("SELECT PAGO FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = :K",
                  {{"K", Tb_duplicatas.FieldByName(QStringLiteral("CDDUPLICATADAFATURA")).AsValue()}})
          .asString()
          .trimmed();
  if (pago == QLatin1String("S")) {
    plat::ShowWarning(MensagemDuplicataPaga);
    return true;
  }
  return false;
}

// Opens the editing form for a new title (Insercao) or for the current row of Tb_duplicatas, to
// change it or, with Apagar, to delete it. Callers make sure beforehand that there is a bill and,
// unless inserting, a title.
void TFrmEstornaMontagem::abreDialogo(bool Apagar, bool Insercao) {
  TEdicaoDuplicata e;
  const QString numero = Tb_Fatura.FieldByName(QStringLiteral("NUMERO")).AsString();
  if (Insercao) {
    e.NumDuplicata = ProximoNumeroDuplicata(numero.toInt(), UltimaDuplicata());
    // The due date counts from today, not from the bill's assembly date: PRAZO 30 gives thirty
    // days from now, PRAZO 0 gives today. The values keep the defaults of TEdicaoDuplicata.
    e.Vencimento = plat::Clock::Date().addDays(Tb_Fatura.FieldByName(QStringLiteral("PRAZO")).AsInteger());
  } else {
    e.CdDuplicata = Tb_duplicatas.FieldByName(QStringLiteral("CDDUPLICATADAFATURA")).AsInteger();
    e.NumDuplicata = Tb_duplicatas.FieldByName(QStringLiteral("NUMDUPLICATA")).AsString();
    e.Vencimento = Tb_duplicatas.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate();
    // The edited value and the value read start out equal, so the one loaded remains known after
    // the other changes; the same goes for FALTA.
    e.Valor = e.ValorLido = Tb_duplicatas.FieldByName(QStringLiteral("VALOR")).AsDecimal();
    e.Falta = e.FaltaLida = Tb_duplicatas.FieldByName(QStringLiteral("FALTA")).AsDecimal();
  }
  Dialogo = new TFrmInserAltEstornarDuplicatas(&Conexao(), faturaAtual(), e, Apagar,
                                               UsuarioMaster.trimmed() == QLatin1String("S"));
  // show() returns at once, so the reload hangs on the dialog's destruction and runs whether or
  // not anything was changed. With this form as context, the connection ends if the form goes
  // first.
  connect(Dialogo, &QObject::destroyed, this, [this] {
    Dialogo = nullptr;
    Recarrega();
  });
  Dialogo->show();
}

void TFrmEstornaMontagem::Bt_AlterarClick() {
  // The order matters: the bill is checked first, then the title's payment, so nobody is asked for
  // a password for a title that can't be changed.
  if (!faturaAtual() || duplicataPaga()) return;
  if (!liberado(13, QStringLiteral("ALTEROU DUPLICATAS DA FATURA Nº ") + Tb_Fatura.FieldByName(QStringLiteral("NUMERO")).AsString()))
    return;
  abreDialogo(false, false);
}

void TFrmEstornaMontagem::Bt_DeletarClick() {
  if (!faturaAtual() || duplicataPaga()) return;
  if (!liberado(18, QStringLiteral("DELETOU DUPLICATA DA FATURA Nº ") + Tb_Fatura.FieldByName(QStringLiteral("NUMERO")).AsString()))
    return;
  abreDialogo(true, false);
}

void TFrmEstornaMontagem::Bt_InserirClick() {
  // No payment check here, as no existing title is touched; a bill without open titles can still
  // receive one.
  if (!faturaAtual()) return;
  if (!liberado(13, QStringLiteral("INSERIU DUPLICATA NA FATURA Nº ") + Tb_Fatura.FieldByName(QStringLiteral("NUMERO")).AsString()))
    return;
  abreDialogo(false, true);
}

void TFrmEstornaMontagem::ImprimirNotaPromissria1Click() {
  if (!faturaAtual() || Tb_duplicatas.IsEmpty()) return;
  NotaPromissoriaDaFatura().Mostra();
}

// Fills one note for the whole bill: the amount is the bill's FALTA, in figures and in words, and
// the due date is that of the title with the highest key. The customer is the issuer, the company
// the beneficiary.
TFrmImpNotaPromissoria TFrmEstornaMontagem::NotaPromissoriaDaFatura() {
  TFrmImpNotaPromissoria n;
  const auto e = Conexao().queryOne("SELECT FIRST 1 RAZAOSOCIAL, CNPJ, CIDADE FROM EMPRESA");
  const plat::Decimal falta = Tb_Fatura.FieldByName(QStringLiteral("FALTA")).AsDecimal();
  const QDate venc = Conexao()
                         .scalar("SELECT FIRST 1 DTVENCIMENTO FROM DUPLICATADAFATURA WHERE CDFATURA = :F "
                                 "ORDER BY CDDUPLICATADAFATURA DESC",
                                 {{"F", faturaAtual()}})
                         .asDate();
  n.QRVencimento = DataPorExtenso(venc);
  n.QRNumero = Tb_Fatura.FieldByName(QStringLiteral("NUMERO")).AsString();
  n.QRValor = FormataValor(falta, 2);
  n.QREmitente = Tb_Fatura.FieldByName(QStringLiteral("NOME")).AsString();
  n.QRCpf = Tb_Fatura.FieldByName(QStringLiteral("CNPJ")).AsString();
  n.QRcidade = Tb_Fatura.FieldByName(QStringLiteral("CIDADE")).AsString();
  n.QREndereco = Tb_Fatura.FieldByName(QStringLiteral("ENDERECO")).AsString();
  // The indexes follow the column order of the EMPRESA query: name, CNPJ, city. Without a company
  // row these texts stay empty.
  n.QREmpresa = e ? (*e)[0].asString() : QString();
  n.QR_cpfempresa = e ? (*e)[1].asString() : QString();
  n.QR_valorExtenso = ValorPorExtenso(falta);
  // City and assembly date share one text, held apart by 73 blanks, so changing that count moves
  // the date on the printed line.
  n.QRlocal = (e ? (*e)[2].asString() : QString()) + QString(73, QLatin1Char(' ')) +
              DataPorExtenso(Tb_Fatura.FieldByName(QStringLiteral("DTMONTAGEM")).AsDate());
  return n;
}

// Needs only a current bill, unlike the promissory note, which also needs an open title.
void TFrmEstornaMontagem::ImprimirCarn1Click() {
  if (!faturaAtual()) return;
  TFrmImpCarne c;
  c.PreencheDaFatura(Conexao(), faturaAtual(), Tb_duplicatas);
  c.Mostra();
}

// A title click searches by that column through ColunaBuscaAtiva, the same state that Ctrl+B sets
// in formKeyDown.
void TFrmEstornaMontagem::Grid_MontagemTitleButtonClick(const QString& Campo) {
  // The name and CPF/CNPJ are the customer's columns of the bills' own query, searched as text.
  QString base;
  BuscaNaGrade(Tb_Fatura, Campo, ColunaBuscaAtiva, base, base, Lb_Busca, Grid_Montagem);
}

// Each key dealt with here is marked handled and returns at once; the rest go to the base form.
// Escape returns right after close() because the form is set to be freed on closing.
void TFrmEstornaMontagem::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
    return;
  }
  if (Key.ctrl() && Key.key == Qt::Key_B && Grid_Montagem->isVisible()) {
    Key.handled = true;
    EscolheColunaBusca(Grid_Montagem, ColunaBuscaAtiva);
    return;
  }
  // Enter stores the edit only when the bills grid has the focus; elsewhere it keeps the base
  // form's behaviour.
  if (Key.isEnter() && focusWidget() == Grid_Montagem) {
    Key.handled = true;
    Grid_MontagemExit();
    return;
  }
  plat::Form::formKeyDown(Key);
}
