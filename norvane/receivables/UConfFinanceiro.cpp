/*
 * Edits the financial settings on three pages and saves them by two separate routes. The payables
 * and receipts pages work on Tb_Configuracao, and the accounts mode on a one-row switch in
 * Tb_ConfigUsa; their changes wait in the datasets until SalvarClick writes both together. The
 * fixed accounts are held in ContaFixaAlvo and go to the database through GravarClick, after a
 * confirmation. Account boxes show names and are read-only, so an account changes through the
 * chooser dialog.
 */
#include "norvane/receivables/UConfFinanceiro.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_EscolhaConta.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmConfFinanceiro);

namespace {

const QString AjudaSimplificado = QStringLiteral(
    "Configura o sistema para utilizar o controle de contas com apenas um nivel. As Contas a Pagar quitadas serão "
    "contabilizadas como PAGAMENTO DE FORNECEDOR.");
const QString AjudaNiveis = QStringLiteral(
    "Configura o sistema para utilizar o controle de contas com três niveis. Todas as Contas a Pagar deveram ser "
    "cadastradas informando a conta de débito a ser lançada.");

// Puts the label in column 0 and the box in column 1, which leaves column 2 free for the "..."
// button.
QLineEdit* CaixaSomenteLeitura(QWidget* pai, QGridLayout* g, int linha, const QString& rotulo) {
  g->addWidget(new QLabel(rotulo, pai), linha, 0);
  auto* e = new QLineEdit(pai);
  e->setReadOnly(true);
  g->addWidget(e, linha, 1);
  return e;
}

}  // namespace

// The base constructor comes first, because the two extra datasets take their connection from its
// Tb_Configuracao.
TFrmConfFinanceiro::TFrmConfFinanceiro(plat::Connection* Conexao, QWidget* parent)
    : TFrmConfiguracaoNotaBase(Conexao, QStringLiteral("FrmConfFinanceiro"), parent),
      Tb_ConfigUsa(Tb_Configuracao.GetConnection(), QStringLiteral("Tb_ConfigUsa")),
      Tb_CentroCusto(Tb_Configuracao.GetConnection(), QStringLiteral("Tb_CentroCusto")) {
  setCaption(QStringLiteral("Configurações Financeiro"));
  // Brings the single row of the accounts mode. The row may not exist, and EscolheModo then
  // changes just the screen.
  Tb_ConfigUsa.SetCommandText(QStringLiteral("SELECT * FROM CONFIGUSA WHERE NOMECAMPO = 'Escolhe_Contas_ContasAPagar'"));
  Tb_ConfigUsa.SetUpdateTable(QStringLiteral("CONFIGUSA"));
  Tb_ConfigUsa.SetKeyFields(QStringLiteral("NOMECAMPO"));
  Tb_ConfigUsa.Open();
  Tb_CentroCusto.SetCommandText(QStringLiteral("SELECT CDCENTRODECUSTO, DESCRICAO FROM CENTRODECUSTO ORDER BY DESCRICAO"));
  Tb_CentroCusto.Open();
  Dts_CentroCusto = new plat::DataSource(&Tb_CentroCusto, this);

  PageControl1 = new plat::PageControl;
  // The pages take the place of the base's first item. This needs the base's layout to be a
  // QVBoxLayout that starts with a widget; neither the cast nor the call on widget() checks it.
  layout()->removeWidget(layout()->itemAt(0)->widget());
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, PageControl1, 1);

  // "Configuração de Contas": the fixed-account codes.
  Aba_ContasFixas = new QWidget;
  {
    auto* v = new QVBoxLayout(Aba_ContasFixas);
    auto* grupo = new QGroupBox(QStringLiteral("Contas Fixas"), Aba_ContasFixas);
    auto* g = new QGridLayout(grupo);
    g->addWidget(new QLabel(QStringLiteral("TIPO DA CONTA"), grupo), 0, 0);
    Cmb_TipoConta = new QComboBox(grupo);
    Cmb_TipoConta->addItems(ItensTipoContaFixa());
    // No type is chosen at the start, so no fixed account is loaded until the user picks one.
    Cmb_TipoConta->setCurrentIndex(-1);
    g->addWidget(Cmb_TipoConta, 0, 1);
    Edit_ContaFixa = CaixaSomenteLeitura(grupo, g, 1, QStringLiteral("CONTA"));
    Edit_SubContaFixa = CaixaSomenteLeitura(grupo, g, 2, QStringLiteral("NÍVEL 2"));
    Edit_SubSubContaFixa = CaixaSomenteLeitura(grupo, g, 3, QStringLiteral("NÍVEL 3"));
    Bt_ContaFixa = new QPushButton(QStringLiteral("..."), grupo);
    g->addWidget(Bt_ContaFixa, 1, 2);
    Bt_Gravar = new QPushButton(QStringLiteral("Gravar"), grupo);
    g->addWidget(Bt_Gravar, 4, 1);
    v->addWidget(new QLabel(QStringLiteral("Configurações de Contas"), Aba_ContasFixas));
    v->addWidget(grupo);
    v->addStretch(1);
  }
  // "Contas a Pagar ": the accounts mode and the payables of goods receipts and freight.
  Aba_ContasPagar = new QWidget;
  {
    auto* v = new QVBoxLayout(Aba_ContasPagar);
    v->addWidget(new QLabel(QStringLiteral("Configurações para Controle de Contas a Pagar"), Aba_ContasPagar));
    auto* modos = new QGridLayout;
    RB_Niveis = new QRadioButton(QStringLiteral("UTILIZA CONTROLE DE CONTAS EM NÍVEIS"), Aba_ContasPagar);
    RB_Simplificado = new QRadioButton(QStringLiteral("UTILIZA CONTROLE DE CONTAS SIMPLIFICADO"), Aba_ContasPagar);
    Img_Niveis = new QPushButton(QStringLiteral("?"), Aba_ContasPagar);
    Img_Simplificado = new QPushButton(QStringLiteral("?"), Aba_ContasPagar);
    modos->addWidget(RB_Niveis, 0, 0);
    modos->addWidget(Img_Niveis, 0, 1);
    modos->addWidget(RB_Simplificado, 1, 0);
    modos->addWidget(Img_Simplificado, 1, 1);
    v->addLayout(modos);
    Painel_Ajuda = new QGroupBox(QStringLiteral("AJUDA"), Aba_ContasPagar);
    Lb_Ajuda = new QLabel(Painel_Ajuda);
    Lb_Ajuda->setWordWrap(true);
    (new QVBoxLayout(Painel_Ajuda))->addWidget(Lb_Ajuda);
    Painel_Ajuda->hide();
    v->addWidget(Painel_Ajuda);
    // Builds one group of three account boxes, a button and a cost centre. The pointers come in by
    // reference, so each call fills the members named in it, which the connections further down
    // need.
    const auto grupo = [&](const QString& titulo, QLineEdit*& c1, QLineEdit*& c2, QLineEdit*& c3, QPushButton*& botao,
                           plat::DBLookupCombo*& centro, const char* campoCentro) {
      auto* gb = new QGroupBox(titulo, Aba_ContasPagar);
      auto* g = new QGridLayout(gb);
      c1 = CaixaSomenteLeitura(gb, g, 0, QStringLiteral("CONTA"));
      c2 = CaixaSomenteLeitura(gb, g, 1, QStringLiteral("NÍVEL 2"));
      c3 = CaixaSomenteLeitura(gb, g, 2, QStringLiteral("NÍVEL 3"));
      botao = new QPushButton(QStringLiteral("..."), gb);
      g->addWidget(botao, 0, 2);
      g->addWidget(new QLabel(QStringLiteral("CENTRO DE CUSTO"), gb), 3, 0);
      centro = new plat::DBLookupCombo(gb);
      // The combo is bound to two sources: the chosen code goes to the settings row, while the
      // names offered come from the cost centre list.
      centro->setDataSource(Dts_Configuracao);
      centro->setDataField(QString::fromLatin1(campoCentro));
      centro->setLookup(Dts_CentroCusto, QStringLiteral("CDCENTRODECUSTO"), QStringLiteral("DESCRICAO"));
      g->addWidget(centro, 3, 1);
      v->addWidget(gb);
      return gb;
    };
    Grupo_EntNota = grupo(QStringLiteral(" Laçamento de Notas de Entrada "), Edit_ContaEnt, Edit_SubContaEnt,
                          Edit_SubSubContaEnt, Bt_ContaEnt, Lkp_CentroCustoEnt, "CDCENTROCUSTO_ENTNOTA");
    Grupo_FreteNota = grupo(QStringLiteral(" Laçamento de Fretes de Notas de Entrada "), Edit_ContaFrete,
                            Edit_SubContaFrete, Edit_SubSubContaFrete, Bt_ContaFrete, Lkp_CentroCustoFrete,
                            "CDCENTROCUSTO_FRETENOTA");
    v->addStretch(1);
  }
  // "Recebimento  ": the automatic interest of receipts.
  Aba_Recebimento = new QWidget;
  {
    auto* v = new QVBoxLayout(Aba_Recebimento);
    v->addWidget(new QLabel(QStringLiteral("Configurações de Recebimento"), Aba_Recebimento));
    auto* gb = new QGroupBox(QStringLiteral("CALCULO DE JUROS DE RECEBIMENTO"), Aba_Recebimento);
    auto* f = new QFormLayout(gb);
    CB_JurosAutomatico = new plat::DBCheckBox(QStringLiteral("Cálculo automatico de Juros sob Pedidos e Duplicatas  "), gb);
    CB_JurosAutomatico->setDataSource(Dts_Configuracao);
    CB_JurosAutomatico->setDataField(QStringLiteral("CALCULOJUROSAUTOMATICO"));
    // The field stores S when ticked and N when not.
    CB_JurosAutomatico->setValues(QStringLiteral("S"), QStringLiteral("N"));
    f->addRow(CB_JurosAutomatico);
    Edit_Juros = new plat::DBCurrencyEdit(gb);
    Edit_Juros->setDataSource(Dts_Configuracao);
    Edit_Juros->setDataField(QStringLiteral("JUROSDUPLPEDIDO"));
    f->addRow(QStringLiteral("% de juros para Pedidos e Duplicatas"), Edit_Juros);
    v->addWidget(gb);
    v->addStretch(1);
  }
  PageControl1->addTab(Aba_ContasPagar, QStringLiteral("Contas a Pagar "));
  PageControl1->addTab(Aba_Recebimento, QStringLiteral("Recebimento  "));
  PageControl1->addTab(Aba_ContasFixas, QStringLiteral("Configuração de Contas"));
  // The fixed accounts page is added last but is the one shown first.
  PageControl1->setActivePage(Aba_ContasFixas);

  // Qt sends clicked for a user's click and not for setChecked, so EscolheModo can set both
  // buttons without being called again.
  connect(RB_Niveis, &QRadioButton::clicked, this, [this] { EscolheModo(true); });
  connect(RB_Simplificado, &QRadioButton::clicked, this, [this] { EscolheModo(false); });
  connect(Img_Niveis, &QPushButton::clicked, this, [this] { AjudaClick(true); });
  connect(Img_Simplificado, &QPushButton::clicked, this, [this] { AjudaClick(false); });
  connect(Bt_ContaEnt, &QPushButton::clicked, this, [this] { EscolheContaEntNotaClick(); });
  connect(Bt_ContaFrete, &QPushButton::clicked, this, [this] { EscolheContaFreteClick(); });
  connect(Cmb_TipoConta, qOverload<int>(&QComboBox::activated), this, [this](int i) { TipoContaChange(i); });
  connect(Bt_ContaFixa, &QPushButton::clicked, this, [this] { EscolheContaFixaClick(); });
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });

  // The suffix completes the column names: ENTNOTA gives NUMCONTA_ENTNOTA, SUBNUMCONTA_ENTNOTA and
  // SUBSUBNUMCONTA_ENTNOTA.
  MostraContasGrupo(QStringLiteral("ENTNOTA"), Edit_ContaEnt, Edit_SubContaEnt, Edit_SubSubContaEnt);
  MostraContasGrupo(QStringLiteral("FRETENOTA"), Edit_ContaFrete, Edit_SubContaFrete, Edit_SubSubContaFrete);
  // A missing row, or a value other than S, opens in the simplified mode.
  EscolheModo(!Tb_ConfigUsa.IsEmpty() && Tb_ConfigUsa.FieldByName("VER").AsString().trimmed() == QLatin1String("S"));
  resize(620, 520);
}

// Shows the mode in the buttons and colours, then puts it in the switch row as S or N. The new
// value stays in the dataset until SalvarClick.
void TFrmConfFinanceiro::EscolheModo(bool Niveis) {
  RB_Niveis->setChecked(Niveis);
  RB_Simplificado->setChecked(!Niveis);
  Grupo_EntNota->setEnabled(Niveis);
  const QString cor = Niveis ? QStringLiteral("background: white;") : QStringLiteral("background: #d4d0c8;");
  for (QWidget* w : std::initializer_list<QWidget*>{Edit_ContaEnt, Edit_SubContaEnt, Edit_SubSubContaEnt, Lkp_CentroCustoEnt,
                                                    Edit_ContaFrete, Edit_SubContaFrete, Edit_SubSubContaFrete,
                                                    Lkp_CentroCustoFrete})
    w->setStyleSheet(cor);
  if (Tb_ConfigUsa.IsEmpty()) return;
  const QString ver = Niveis ? QStringLiteral("S") : QStringLiteral("N");
  // Leaves an unchanged switch alone, so opening the window on a stored S or N does not put the
  // row in edit.
  if (Tb_ConfigUsa.FieldByName("VER").AsString().trimmed() == ver) return;
  if (!EstaEditando(Tb_ConfigUsa)) Tb_ConfigUsa.Edit();
  Tb_ConfigUsa.FieldByName("VER").SetAsString(ver);
}

// One panel serves both buttons. While it is open either button closes it, so going from one help
// text to the other takes two clicks.
void TFrmConfFinanceiro::AjudaClick(bool Niveis) {
  if (Painel_Ajuda->isVisible()) {
    Painel_Ajuda->hide();
    return;
  }
  Lb_Ajuda->setText(Niveis ? AjudaNiveis : AjudaSimplificado);
  Painel_Ajuda->show();
}

// Reads the three codes of the group from the settings row and shows the names found for them.
// Without a settings row the boxes stay as they are.
void TFrmConfFinanceiro::MostraContasGrupo(const QString& Sufixo, QLineEdit* Nivel1, QLineEdit* Nivel2, QLineEdit* Nivel3) {
  if (Tb_Configuracao.IsEmpty()) return;
  const auto n = [&](const QString& c) { return int(Tb_Configuracao.FieldByName(c + Sufixo).AsInteger()); };
  const TContaFixa c = NomesDasContas(Conexao(), n("NUMCONTA_"), n("SUBNUMCONTA_"), n("SUBSUBNUMCONTA_"));
  Nivel1->setText(c.Nome);
  Nivel2->setText(c.NomeSub);
  Nivel3->setText(c.NomeSubSub);
}

// Offers the group's present account to the chooser and puts the answer in the settings row, then
// refreshes the names from the new codes. A cancelled choice changes nothing, and an accepted one
// waits for SalvarClick.
void TFrmConfFinanceiro::EscolheContaGrupo(const QString& Sufixo, QLineEdit* Nivel1, QLineEdit* Nivel2, QLineEdit* Nivel3) {
  if (Tb_Configuracao.IsEmpty()) return;
  const auto campo = [&](const QString& c) -> plat::Field& { return Tb_Configuracao.FieldByName(c + Sufixo); };
  const TContasLancamento atual{int(campo("NUMCONTA_").AsInteger()), int(campo("SUBNUMCONTA_").AsInteger()),
                                int(campo("SUBSUBNUMCONTA_").AsInteger())};
  // The last argument tells whether the group already has an account, a code above zero.
  const auto escolha = EscolheConta(Conexao(), QStringLiteral("D"), atual, atual.Conta > 0);
  if (!escolha) return;
  // The row must be in edit before its fields are set; a row already in edit keeps the user's
  // other pending changes.
  if (!EstaEditando(Tb_Configuracao)) Tb_Configuracao.Edit();
  campo("NUMCONTA_").SetAsInteger(escolha->Conta);
  campo("SUBNUMCONTA_").SetAsInteger(escolha->SubConta);
  campo("SUBSUBNUMCONTA_").SetAsInteger(escolha->SubSubConta);
  MostraContasGrupo(Sufixo, Nivel1, Nivel2, Nivel3);
}

void TFrmConfFinanceiro::EscolheContaEntNotaClick() {
  EscolheContaGrupo(QStringLiteral("ENTNOTA"), Edit_ContaEnt, Edit_SubContaEnt, Edit_SubSubContaEnt);
}

void TFrmConfFinanceiro::EscolheContaFreteClick() {
  EscolheContaGrupo(QStringLiteral("FRETENOTA"), Edit_ContaFrete, Edit_SubContaFrete, Edit_SubSubContaFrete);
}

// Shows the names held in ContaFixaAlvo without a query. Call it after each change of that
// variable, or the boxes keep the former account.
void TFrmConfFinanceiro::MostraContaFixa() {
  Edit_ContaFixa->setText(ContaFixaAlvo.Nome);
  Edit_SubContaFixa->setText(ContaFixaAlvo.NomeSub);
  Edit_SubSubContaFixa->setText(ContaFixaAlvo.NomeSubSub);
}

// Loads the stored account of the chosen type. A choice made for the former type and not yet
// recorded with GravarClick is replaced. The combo is set here as well, so the method gives the
// same result when called from code.
void TFrmConfFinanceiro::TipoContaChange(int Posicao) {
  Cmb_TipoConta->setCurrentIndex(Posicao);
  ContaFixaAlvo = ContaDoTipo(Conexao(), CodigoTipoContaFixa(Posicao));
  MostraContaFixa();
}

// Changes ContaFixaAlvo and the boxes, not the settings row, so the choice is lost unless
// GravarClick follows.
void TFrmConfFinanceiro::EscolheContaFixaClick() {
  const TContasLancamento atual{ContaFixaAlvo.Conta, ContaFixaAlvo.SubConta, ContaFixaAlvo.SubSubConta};
  const auto escolha = EscolheConta(Conexao(), QStringLiteral("D"), atual, atual.Conta > 0);
  if (!escolha) return;
  // A choice without an account, Conta 0, empties the target and clears the three boxes; otherwise
  // the names are looked up for the codes chosen.
  ContaFixaAlvo = escolha->Conta > 0 ? NomesDasContas(Conexao(), escolha->Conta, escolha->SubConta, escolha->SubSubConta)
                                     : TContaFixa{};
  MostraContaFixa();
}

// Records the account of the selected type at once, without waiting for SalvarClick. It needs a
// type that yields a code and the user's confirmation, and leaves the window open so that further
// types can be set.
void TFrmConfFinanceiro::GravarClick() {
  const QString codigo = CodigoTipoContaFixa(Cmb_TipoConta->currentIndex());
  if (codigo.isEmpty()) {
    plat::ShowInformation(QStringLiteral("Não é possível gravar esta configuração sem um tipo de conta selecionado!"),
                          plat::DialogButtons::Ok, QStringLiteral("Tipo de conta não informado"));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente alterar este tipo de conta?"))) return;
  GravaTipoContaFixa(Conexao(), codigo, ContaFixaAlvo);
  plat::ShowInformation(QStringLiteral("O tipo de conta fixa ") + codigo + QStringLiteral(" foi alterado com sucesso."));
}

void TFrmConfFinanceiro::SalvarClick() {
  // Post ends the edit and hands the row's values to the dataset's pending changes, which
  // GravaAlteracoes then writes. A row that is not in edit has nothing to post.
  if (EstaEditando(Tb_Configuracao)) Tb_Configuracao.Post();
  if (EstaEditando(Tb_ConfigUsa)) Tb_ConfigUsa.Post();
  // The settings row and the switch together, or neither; a refusal keeps the window open.
  if (!GravaAlteracoes(Conexao(), {&Tb_Configuracao, &Tb_ConfigUsa})) {
    // The row was posted above, so it goes back into edit for the user to correct and save again.
    // The switch row needs no such step, because EscolheModo starts its edit when the mode
    // changes.
    if (!Tb_Configuracao.IsEmpty()) Tb_Configuracao.Edit();
    return;
  }
  // The main form keeps its own copy of the switches, and reopening it makes the new mode visible
  // there without a restart. This is skipped when there is no main form or its connection is
  // closed.
  if (FrmPrincipal && FrmPrincipal->DB_Norvane.isOpen()) {
    FrmPrincipal->tb_configusa.Close();
    FrmPrincipal->tb_configusa.Open();
  }
  close();
}
