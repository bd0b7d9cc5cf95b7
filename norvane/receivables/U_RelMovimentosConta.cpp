/*
 * Runs the search, totals and printout shared by reports on account movements, while a derived
 * screen supplies the account condition, the texts and the print layout through virtual methods.
 * The constructor only prepares the dataset, so the derived class must call Monta to build the
 * controls. A search in bt_buscarClick clears the previous filter, binds the parameters, opens
 * Tb_movimento and ends in Totalizar, which a title click runs again. The account choice is held
 * in private members, and the calculated name column reads some of them, so a search sets them
 * before it opens the dataset.
 */
#include "norvane/receivables/U_RelMovimentosConta.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/UPlanoContas.h"
#include "norvane/receivables/UEscolheContaTreeview.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/U_TelasDeRelatorio.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

namespace {

// Left joins keep a movement that has no subaccount, sub-subaccount or cost centre. %1 takes the
// extra condition inside WHERE, ahead of the sort.
const QString SqlMovimento = QStringLiteral(
    "SELECT M.CDMOVIMENTO, M.NUMCONTA, M.SUBNUMCONTA, M.SUBSUBNUMCONTA, M.CDLCTO, M.DTMOVIMENTO, M.DESCRICAO, M.VALOR,"
    " M.TIPO, M.NUMCONTACRED, M.CDCENTRODECUSTO, C.NOME AS NOMECONTA, S.NOME AS SUBNOMECONTA,"
    " SS.NOME AS SUBSUBNOMECONTA, CC.DESCRICAO AS CENTRODECUSTO FROM MOVIMENTO M"
    " LEFT JOIN CONTA C ON C.NUMCONTA = M.NUMCONTA LEFT JOIN SUBCONTA S ON S.SUBNUMCONTA = M.SUBNUMCONTA"
    " LEFT JOIN SUBSUBCONTA SS ON SS.SUBSUBNUMCONTA = M.SUBSUBNUMCONTA"
    " LEFT JOIN CENTRODECUSTO CC ON CC.CDCENTRODECUSTO = M.CDCENTRODECUSTO"
    " WHERE M.DTMOVIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL%1 ORDER BY M.DTMOVIMENTO");

// Dropping empty parts before the join avoids stray separators: "CAIXA", "" and "LOJA" give "CAIXA
// / LOJA".
QString Junta(const QStringList& Partes) {
  QStringList l;
  for (const QString& p : Partes)
    if (!p.isEmpty()) l << p;
  return l.join(QStringLiteral(" / "));
}

}  // namespace

QString SqlMovimentosConta(const QString& Condicao) {
  return SqlMovimento.arg(Condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + Condicao);
}

QString NomeDaContaDoMovimento(TEscolhaContaRelatorio Escolha, int Nivel, const QString& ContaDaLista,
                               const QString& Conta, const QString& SubConta, const QString& SubSubConta) {
  // Tested first, so a level left from an earlier tree choice has no effect when every account is
  // listed.
  if (Escolha == TEscolhaContaRelatorio::Todas) return Junta({Conta, SubConta, SubSubConta});
  switch (Nivel) {
    case 0: return Junta({Conta, SubConta, SubSubConta});
    case 1: return Junta({SubConta, SubSubConta});
    case 2: return SubSubConta;
    // Nivel is -1 until a node is chosen, and the rows then take the name picked in the list.
    default: return ContaDaLista;
  }
}

TFrmRelMovimentosConta::TFrmRelMovimentosConta(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_movimento(nullptr, QStringLiteral("Tb_movimento")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setDefaultCloseAction(plat::CloseAction::Free);
  // Tb_movimento is declared before conexao_ and so is built first; it starts without a connection
  // and gets it here.
  Tb_movimento.SetConnection(conexao_);
  Tb_movimento.AddCalculatedField(QStringLiteral("NOMEDACONTA"), plat::SqlType::VarChar, 130);
  // Reads the members rather than the controls, so text typed into EDIT_CONTA after a search does
  // not change the names.
  Tb_movimento.OnCalcFields = [this](plat::ClientDataSet& d) {
    d.FieldByName(QStringLiteral("NOMEDACONTA"))
        .SetAsString(NomeDaContaDoMovimento(escolha_, nivel_, nomeDaLista_,
                                            d.FieldByName(QStringLiteral("NOMECONTA")).AsString(),
                                            d.FieldByName(QStringLiteral("SUBNOMECONTA")).AsString(),
                                            d.FieldByName(QStringLiteral("SUBSUBNOMECONTA")).AsString()));
  };
  Dts_movimento = new plat::DataSource(&Tb_movimento, this);
}

void TFrmRelMovimentosConta::Monta(const QString& Caption) {
  setCaption(Caption);
  auto* raiz = new QVBoxLayout(this);
  Filtros = new QHBoxLayout;
  Filtros->addWidget(new QLabel(QStringLiteral("CONTA"), this));
  EDIT_CONTA = new QComboBox(this);
  EDIT_CONTA->setObjectName(QStringLiteral("EDIT_CONTA"));
  EDIT_CONTA->setEditable(true);
  // Text confirmed with Enter is not added, so the items stay those loaded from the database with
  // their numbers.
  EDIT_CONTA->setInsertPolicy(QComboBox::NoInsert);
  EDIT_CONTA->setToolTip(QStringLiteral("Escolha a Conta"));
  EDIT_CONTA->setMinimumWidth(220);
  // An editable combo box takes its typing in an inner line edit, so the filter must sit there for
  // eventFilter to see the space bar.
  EDIT_CONTA->lineEdit()->installEventFilter(this);
  Filtros->addWidget(EDIT_CONTA, 1);
  Filtros->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this));
  DT_INICIAL = new plat::DBDateEdit(this);
  DT_INICIAL->setObjectName(QStringLiteral("DT_INICIAL"));
  Filtros->addWidget(DT_INICIAL);
  Filtros->addWidget(new QLabel(QStringLiteral("DATA FINAL"), this));
  DT_FINAL = new plat::DBDateEdit(this);
  DT_FINAL->setObjectName(QStringLiteral("DT_FINAL"));
  Filtros->addWidget(DT_FINAL);
  raiz->addLayout(Filtros);
  auto* botoes = new QHBoxLayout;
  bt_buscar = new QPushButton(QStringLiteral("&Localizar"), this);
  bt_buscar->setToolTip(QStringLiteral("Localiza movimentos por conta"));
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Imprimir->setToolTip(QStringLiteral("Imprimir um Movimento"));
  bt_sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {bt_buscar, Imprimir, bt_sair}) botoes->addWidget(b);
  botoes->addStretch(1);
  raiz->addLayout(botoes);
  Painel_Filtro = new plat::Panel(this);
  Painel_Filtro->setObjectName(QStringLiteral("Painel_Filtro"));
  Painel_Filtro->setMinimumHeight(22);
  raiz->addWidget(Painel_Filtro);
  grid_MOVIMENTO = new plat::DBGrid(this);
  grid_MOVIMENTO->setObjectName(QStringLiteral("grid_MOVIMENTO"));
  grid_MOVIMENTO->setDataSource(Dts_movimento);
  raiz->addWidget(grid_MOVIMENTO, 1);
  DefineColunas(false);
  auto* totais = new QHBoxLayout;
  // Adds a caption and a value label showing zero, and returns the value label so that Totalizar
  // can update it.
  const auto total = [&](const QString& rotulo) {
    totais->addWidget(new QLabel(rotulo, this));
    auto* l = new QLabel(Reais(plat::Decimal()), this);
    totais->addWidget(l);
    return l;
  };
  Lb_Creditos = total(QStringLiteral("Total de Créditos"));
  Lb_Debitos = total(QStringLiteral("Total de Débitos"));
  Lb_Diferenca = total(QStringLiteral("Diferença"));
  totais->addStretch(1);
  raiz->addLayout(totais);
  connect(bt_buscar, &QPushButton::clicked, this, [this] { bt_buscarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(bt_sair, &QPushButton::clicked, this, [this] { close(); });
  connect(grid_MOVIMENTO, &plat::DataGrid::titleClicked, this,
          [this](const QString& c) { grid_MOVIMENTOTitleButtonClick(c); });
  RecarregaContas();
  ContaArvoreEscolhida = false;
  AplicaSkin(this);
  resize(1000, 560);
}

void TFrmRelMovimentosConta::DefineColunas(bool ComCentroDeCusto) {
  std::vector<plat::GridColumn> c = {{QStringLiteral("DTMOVIMENTO"), 11, QStringLiteral("DT MOVIMENTO *")},
                                     {QStringLiteral("NOMEDACONTA"), 35, QStringLiteral("NOME DA CONTA")},
                                     {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO *")}};
  if (ComCentroDeCusto) c.push_back({QStringLiteral("CENTRODECUSTO"), 20, QStringLiteral("CENTRO DE CUSTO")});
  c.push_back({QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")});
  c.push_back({QStringLiteral("TIPO"), 4, QStringLiteral("TIPO *")});
  grid_MOVIMENTO->setColumns(c);
}

TFrmRelMovimentosConta::~TFrmRelMovimentosConta() {
  Tb_movimento.Close();
  EsvaziaVariavelDoFormulario(this);
}

void TFrmRelMovimentosConta::RecarregaContas() {
  // The text is saved because clear() and setCurrentIndex() both overwrite the edit field. It is
  // put back last, even when it matches no account and the index is -1.
  const QString texto = EDIT_CONTA->currentText();
  EDIT_CONTA->clear();
  if (conexao_)
    for (const plat::Record& r : conexao_->query("SELECT NUMCONTA, NOME FROM CONTA ORDER BY NOME"))
      EDIT_CONTA->addItem(r["NOME"].asString(), int(r["NUMCONTA"].asInt()));
  EDIT_CONTA->setCurrentIndex(EDIT_CONTA->findText(texto));
  EDIT_CONTA->setEditText(texto);
}

plat::Value TFrmRelMovimentosConta::ContaDaLista() const {
  // By default findText compares the whole text and its case, so a partly typed name gives no
  // account. The number is a NUMCONTA only while the list holds CONTA rows; after
  // DefineContaDaArvore the single item carries the number of a node at nivel_.
  const int i = EDIT_CONTA->findText(EDIT_CONTA->currentText());
  if (i < 0) return {};
  return plat::Value(EDIT_CONTA->itemData(i).toInt());
}

void TFrmRelMovimentosConta::EDIT_CONTAKeyPress() {
  if (EscolheContaNaArvore(*conexao_)) DefineContaDaArvore(NivelEncontrado, ContaEncontrada);
}

void TFrmRelMovimentosConta::DefineContaDaArvore(int Nivel, int Numero) {
  static const char* const sql[] = {"SELECT NOME FROM CONTA WHERE NUMCONTA = :N",
                                    "SELECT NOME FROM SUBCONTA WHERE SUBNUMCONTA = :N",
                                    "SELECT NOME FROM SUBSUBCONTA WHERE SUBSUBNUMCONTA = :N"};
  // Nivel indexes the three queries, so a value outside 0 to 2 is turned away before any member
  // changes.
  if (Nivel < 0 || Nivel > 2) return;
  nivel_ = Nivel;
  numero_ = Numero;
  contaDaArvore_ = true;
  const QString nome = conexao_->scalar(sql[Nivel], {{"N", Numero}}).asString();
  // The list now holds this node alone: level 1 with number 7 shows the SUBCONTA name whose
  // SUBNUMCONTA is 7. RecarregaContas brings the accounts back once a search runs with the field
  // blank.
  EDIT_CONTA->clear();
  EDIT_CONTA->addItem(nome, Numero);
  EDIT_CONTA->setCurrentIndex(0);
}

bool TFrmRelMovimentosConta::bt_buscarClick() {
  // Runs before the dates are checked, so an override acts even on a search that is then refused.
  AntesDaBusca();
  const bool contaVazia = EDIT_CONTA->currentText().trimmed().isEmpty();
  if (contaVazia) {
    ContaArvoreEscolhida = false;
    if (contaDaArvore_) {
      contaDaArvore_ = false;
      RecarregaContas();
    }
  }
  if (DT_INICIAL->isBlank() || DT_FINAL->isBlank() || !DT_INICIAL->date().isValid() || !DT_FINAL->date().isValid()) {
    plat::ShowInformation(MensagemDatas());
    return false;
  }
  // A blank field wins over a tree choice, and a tree choice wins over the list.
  const TEscolhaContaRelatorio escolha = contaVazia      ? TEscolhaContaRelatorio::Todas
                                         : contaDaArvore_ ? TEscolhaContaRelatorio::Arvore
                                                          : TEscolhaContaRelatorio::Lista;
  // The last search's filter, sort and title-search state would otherwise carry over to the new
  // rows and leave an old description in Painel_Filtro.
  Tb_movimento.Close();
  Tb_movimento.SetFiltered(false);
  Tb_movimento.SetFilter(QString());
  Tb_movimento.SetIndexFieldNames(QString());
  ColunaBuscaAtiva.clear();
  FiltroBase.clear();
  TextoBase.clear();
  Painel_Filtro->setCaption(QString());
  plat::Params parametros;
  // The override returns the condition and fills parametros with its values. Their names must
  // match those in the text, which is set before anything is bound.
  const QString condicao = CondicaoDaEscolha(escolha, parametros);
  Tb_movimento.SetCommandText(SqlMovimentosConta(condicao));
  for (const plat::Param& p : parametros) Tb_movimento.ParamByName(QString::fromStdString(p.name)) = p.value;
  // BETWEEN takes in both end days; a first date later than the last is not refused and matches no
  // row.
  Tb_movimento.ParamByName(QStringLiteral("PDTINICIAL")) = DT_INICIAL->date();
  Tb_movimento.ParamByName(QStringLiteral("PDTFINAL")) = DT_FINAL->date();
  // Set before Open because OnCalcFields reads both when it works out the name column.
  escolha_ = escolha;
  nomeDaLista_ = EDIT_CONTA->currentText();
  LeNoMesmoInstante(*conexao_, [this] { Tb_movimento.Open(); });
  // This hook may filter the rows, so the totals are taken after it.
  DepoisDaBusca();
  Totalizar();
  return true;
}

void TFrmRelMovimentosConta::Totalizar() {
  Creditos = Debitos = plat::Decimal();
  if (Tb_movimento.Active()) {
    const int iValor = Tb_movimento.FieldByName(QStringLiteral("VALOR")).Index();
    const int iTipo = Tb_movimento.FieldByName(QStringLiteral("TIPO")).Index();
    // Goes by the displayed rows, so a filter narrows the sums. Credits of 100.00 and 50.00 with a
    // debit of 30.00 show 150.00, 30.00 and 120.00; debits above credits give a negative
    // difference.
    for (int r = 0; r < Tb_movimento.DisplayRowCount(); ++r) {
      const QString tipo = Tb_movimento.DisplayValue(r, iTipo).asString().trimmed();
      // Types other than credit and debit are listed but counted in neither.
      if (tipo == QLatin1String("C"))
        Creditos += Tb_movimento.DisplayValue(r, iValor).asDecimal();
      else if (tipo == QLatin1String("D"))
        Debitos += Tb_movimento.DisplayValue(r, iValor).asDecimal();
    }
  }
  Lb_Creditos->setText(Reais(Creditos));
  Lb_Debitos->setText(Reais(Debitos));
  Lb_Diferenca->setText(Reais(Creditos - Debitos));
}

void TFrmRelMovimentosConta::grid_MOVIMENTOTitleButtonClick(const QString& Campo) {
  // Without an open list there is nothing to search, and the totals stay as they are.
  if (!Tb_movimento.Active()) return;
  BuscaNaGrade(Tb_movimento, Campo, ColunaBuscaAtiva, FiltroBase, TextoBase, Painel_Filtro, grid_MOVIMENTO);
  // The totals follow the rows the search leaves.
  Totalizar();
}

TDadosCaixaGeralDiario TFrmRelMovimentosConta::DadosDaImpressao() {
  TDadosCaixaGeralDiario d;
  // FIRST 1 takes a single row of EMPRESA, and no order is asked for.
  d.RazaoSocial = conexao_->scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString();
  d.Impressao = plat::Clock::Now();
  d.DataInicial = DT_INICIAL->date().toString(QStringLiteral("dd/MM/yyyy"));
  d.DataFinal = DT_FINAL->date().toString(QStringLiteral("dd/MM/yyyy"));
  d.Conta = EDIT_CONTA->currentText();
  d.Filtro = Painel_Filtro->caption();
  // Copied from the labels as formatted text, so the printout carries the screen's figures without
  // a second sum.
  d.Credito = Lb_Creditos->text();
  d.Debito = Lb_Debitos->text();
  d.Diferenca = Lb_Diferenca->text();
  d.Linhas = LinhasDoMovimento(Tb_movimento, QStringLiteral("NOMEDACONTA"), QStringLiteral("CENTRODECUSTO"));
  return d;
}

bool TFrmRelMovimentosConta::ImprimirClick() {
  // Active is tested first, so IsEmpty is asked only of an open dataset.
  if (!Tb_movimento.Active() || Tb_movimento.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não é possível Imprimir Verifique os dados Selecionados !!"));
    return false;
  }
  MostraRelatorioFinanceiro(NomeDaImpressao(), Documento(DadosDaImpressao()), this);
  return true;
}

bool TFrmRelMovimentosConta::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (EDIT_CONTA && Objeto == EDIT_CONTA->lineEdit() && Evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Space) {
    EDIT_CONTAKeyPress();
    // Returning true consumes the key, so the space bar opens the picker and adds no blank to the
    // text.
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

// Only Escape and Ctrl+B are marked as handled, and Ctrl+B only while the grid is visible; other
// keys leave Key unchanged.
void TFrmRelMovimentosConta::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.ctrl() && Key.key == Qt::Key_B && grid_MOVIMENTO->isVisible()) {
    Key.handled = true;
    EscolheColunaBusca(grid_MOVIMENTO, ColunaBuscaAtiva);
  }
}
