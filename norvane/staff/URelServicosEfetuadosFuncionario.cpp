/*
 * Sums commissions by employee for a period and shows the lines behind the current employee's sum.
 * LocalizarClick stores the period and paid filter, prepares the SQL of both datasets and opens
 * the summary; the summary's AfterScroll then loads Tb_Detalhes and the three detail totals for
 * the row under the cursor. The description filter works on the loaded lines and leaves those
 * totals alone. The printouts take the stored dates and totals, so dates edited after a search
 * have no effect until Localizar runs again.
 */
#include "norvane/staff/URelServicosEfetuadosFuncionario.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/staff/UEntradaComissao.h"
#include "norvane/staff/UImpRelServicosFuncDetalhes.h"
#include "norvane/staff/UImpRelServicosFuncionarios.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmRelServicosEfetuadosFuncionario);

using plat::Decimal;

namespace {
// Swaps the decimal point for a comma and does nothing else: 1234.5 becomes 1234,5. It serves the
// quantity, which is not money and so does not go through FormataTotal.
QString Numero(const Decimal& d) { return QString::fromStdString(d.toString()).replace(QLatin1Char('.'), QLatin1Char(',')); }
}  // namespace

TFrmRelServicosEfetuadosFuncionario::TFrmRelServicosEfetuadosFuncionario(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmRelServicosEfetuadosFuncionario"));
  setCaption(QStringLiteral("Serviços Efetuados por Funcionários"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(900, 640);
  for (plat::ClientDataSet* d : {&Tb_Funcionario, &TB_ServicoEfetuadosFuncionario, &Tb_Detalhes}) d->SetConnection(conexao_);
  Tb_Funcionario.SetCommandText(QStringLiteral("SELECT CDFUNC, NOME FROM FUNCIONARIO WHERE DTDEMISSAO IS NULL ORDER BY NOME"));
  auto* dtsFuncionario = new plat::DataSource(&Tb_Funcionario, this);
  auto* dtsResumo = new plat::DataSource(&TB_ServicoEfetuadosFuncionario, this);
  auto* dtsDetalhes = new plat::DataSource(&Tb_Detalhes, this);

  auto* raiz = new QVBoxLayout(this);
  Painel_Titulo = PainelTituloComissao(this, QStringLiteral("COMISSÕES DE FUNCIONÁRIOS"), lb_tit);
  raiz->addWidget(Painel_Titulo);
  auto* filtros = new QFormLayout;
  Edit_DataInicial = new plat::DBDateEdit(this);
  Edit_DataInicial->setObjectName(QStringLiteral("Edit_DataInicial"));
  Edit_DataFinal = new plat::DBDateEdit(this);
  Edit_DataFinal->setObjectName(QStringLiteral("Edit_DataFinal"));
  lkp_FUNCIONARIO = new plat::DBLookupCombo(this);
  lkp_FUNCIONARIO->setObjectName(QStringLiteral("lkp_FUNCIONARIO"));
  lkp_FUNCIONARIO->setLookup(dtsFuncionario, QStringLiteral("CDFUNC"), QStringLiteral("NOME"));
  cmb_Comissoes = new QComboBox(this);
  cmb_Comissoes->setObjectName(QStringLiteral("cmb_Comissoes"));
  // These texts are data as well as labels: LocalizarClick hands the chosen one to
  // FiltroPagoDoTexto, so a change of wording must be matched there.
  cmb_Comissoes->addItems({QStringLiteral("TODAS"), QStringLiteral("A PAGAR"), QStringLiteral("PAGAS")});
  // Index 1 is A PAGAR, in step with the initial value of filtro_.
  cmb_Comissoes->setCurrentIndex(1);
  filtros->addRow(QStringLiteral("DATA INICIAL"), Edit_DataInicial);
  filtros->addRow(QStringLiteral("DATA FINAL"), Edit_DataFinal);
  filtros->addRow(QStringLiteral("NOME DO FUNCIONÁRIO"), lkp_FUNCIONARIO);
  filtros->addRow(QStringLiteral("COMISSÕES"), cmb_Comissoes);
  raiz->addLayout(filtros);
  auto* botoes = new QHBoxLayout;
  Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Localizar->setObjectName(QStringLiteral("Localizar"));
  Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  imprimirDetalhes = new QPushButton(QStringLiteral("Detalhes"), this);
  imprimirDetalhes->setObjectName(QStringLiteral("imprimirDetalhes"));
  Abandonar = new QPushButton(QStringLiteral("&Sair"), this);
  Abandonar->setObjectName(QStringLiteral("Abandonar"));
  for (QPushButton* b : {Localizar, Imprimir, imprimirDetalhes, Abandonar}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(dtsResumo);
  Grid->setColumns({{QStringLiteral("NOME"), 40, QStringLiteral("FUNCIONÁRIO")},
                    {QStringLiteral("TOTAL"), 14, QStringLiteral("TOTAL COMISSÃO")}});
  raiz->addWidget(Grid, 1);
  lb_TotalComissoes = new QLabel(this);
  lb_TotalComissoes->setObjectName(QStringLiteral("lb_TotalComissoes"));
  raiz->addWidget(lb_TotalComissoes, 0, Qt::AlignRight);
  raiz->addWidget(new QLabel(QStringLiteral("-- DETALHES DAS COMISSÕES --"), this));
  auto* filtrar = new QHBoxLayout;
  filtrar->addWidget(new QLabel(QStringLiteral("FILTRAR"), this));
  Edit_ItemServico = new QLineEdit(this);
  Edit_ItemServico->setObjectName(QStringLiteral("Edit_ItemServico"));
  bt_PesquisarIS = new QPushButton(QStringLiteral("..."), this);
  bt_PesquisarIS->setObjectName(QStringLiteral("bt_PesquisarIS"));
  filtrar->addWidget(Edit_ItemServico, 1);
  filtrar->addWidget(bt_PesquisarIS);
  raiz->addLayout(filtrar);
  Grid_Detalhes = new plat::StandardDBGrid(this);
  Grid_Detalhes->setObjectName(QStringLiteral("Grid_Detalhes"));
  Grid_Detalhes->setDataSource(dtsDetalhes);
  plat::GridColumn pago{QStringLiteral("PAGO"), 5, QStringLiteral("PAGO")};
  pago.checkBox = true;
  Grid_Detalhes->setColumns({{QStringLiteral("NUMORDEMSERVICO"), 8, QStringLiteral("NUMERO")},
                             {QStringLiteral("DTSERVICO"), 10, QStringLiteral("DATA")},
                             {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANTIDADE")},
                             {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO")},
                             {QStringLiteral("VALSERVICO"), 14, QStringLiteral("VALOR TOTAL SERVIÇO")},
                             {QStringLiteral("VALOR"), 14, QStringLiteral("VALOR COMISSÃO")},
                             pago});
  raiz->addWidget(Grid_Detalhes, 1);
  auto* totais = new QHBoxLayout;
  totais->addWidget(new QLabel(QStringLiteral("TOTAIS:"), this));
  lb_TotServico = new QLabel(this);
  lb_TotServico->setObjectName(QStringLiteral("lb_TotServico"));
  lb_TotComissao = new QLabel(this);
  lb_TotComissao->setObjectName(QStringLiteral("lb_TotComissao"));
  totais->addWidget(lb_TotServico);
  totais->addWidget(lb_TotComissao);
  totais->addStretch(1);
  totais->addWidget(new QLabel(QStringLiteral("QUANTIDADE:"), this));
  lb_Quantidade = new QLabel(this);
  lb_Quantidade->setObjectName(QStringLiteral("lb_Quantidade"));
  totais->addWidget(lb_Quantidade);
  raiz->addLayout(totais);

  connect(Localizar, &QPushButton::clicked, this, &TFrmRelServicosEfetuadosFuncionario::LocalizarClick);
  connect(Imprimir, &QPushButton::clicked, this, &TFrmRelServicosEfetuadosFuncionario::ImprimirClick);
  connect(imprimirDetalhes, &QPushButton::clicked, this, &TFrmRelServicosEfetuadosFuncionario::imprimirDetalhesClick);
  connect(Abandonar, &QPushButton::clicked, this, &TFrmRelServicosEfetuadosFuncionario::AbandonarClick);
  connect(bt_PesquisarIS, &QPushButton::clicked, this, &TFrmRelServicosEfetuadosFuncionario::bt_PesquisarISClick);
  connect(Edit_ItemServico, &QLineEdit::returnPressed, this, &TFrmRelServicosEfetuadosFuncionario::FiltraDetalhes);
  connect(lkp_FUNCIONARIO, qOverload<int>(&QComboBox::activated), this, &TFrmRelServicosEfetuadosFuncionario::lkp_FUNCIONARIOCloseUp);
  // Moving the summary cursor reloads the details, so the handler must be in place before the
  // first search opens the dataset.
  TB_ServicoEfetuadosFuncionario.AfterScroll = [this](plat::ClientDataSet&) { TB_ServicoEfetuadosFuncionarioAfterScroll(); };

  // Opening: today to today, the shares to pay; the lists wait for Localizar.
  Edit_DataInicial->setDate(plat::Clock::Date());
  Edit_DataFinal->setDate(plat::Clock::Date());
  if (conexao_ && conexao_->isOpen()) Tb_Funcionario.Open();
  AplicaSkin(this);
  PintaPainelTituloComissao(Painel_Titulo, lb_tit);
}

// The widgets must go before the member datasets, which C++ destroys right after this body; left
// to QObject, they would be deleted later, in the base destructor.
TFrmRelServicosEfetuadosFuncionario::~TFrmRelServicosEfetuadosFuncionario() {
  // Cleared before anything is torn down, because the handler writes to labels that the loop below
  // deletes.
  TB_ServicoEfetuadosFuncionario.AfterScroll = nullptr;
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
}

// A blank text stands for no particular employee, so the key is set to null with it; the key of an
// earlier choice could otherwise remain behind the empty text.
void TFrmRelServicosEfetuadosFuncionario::lkp_FUNCIONARIOCloseUp() {
  if (lkp_FUNCIONARIO->currentText().isEmpty()) lkp_FUNCIONARIO->setKeyValue(plat::Value());
}

// Blank or invalid dates are refused before anything is changed, so the previous result stays on
// screen.
void TFrmRelServicosEfetuadosFuncionario::LocalizarClick() {
  if (Edit_DataInicial->isBlank() || Edit_DataFinal->isBlank() || !Edit_DataInicial->date().isValid() ||
      !Edit_DataFinal->date().isValid()) {
    plat::ShowInformation(QStringLiteral("Escolha a data inicial e a data final dos serviços."));
    return;
  }
  // Filter and dates are copied from the fields here because they are needed long after the click:
  // when the cursor moves to another employee and when a report is printed.
  filtro_ = FiltroPagoDoTexto(cmb_Comissoes->currentText());
  inicio_ = Edit_DataInicial->date();
  fim_ = Edit_DataFinal->date();
  // The text is tested first, as in lkp_FUNCIONARIOCloseUp: a blank text counts as no employee,
  // whatever key the combo holds.
  const plat::Value funcionario = lkp_FUNCIONARIO->currentText().isEmpty() ? plat::Value() : lkp_FUNCIONARIO->keyValue();
  // A new search starts with no description filter. The field is cleared before the summary opens,
  // since the scroll handler reads it and would put the old prefix in force again.
  Edit_ItemServico->clear();
  Tb_Detalhes.SetFiltered(false);
  Tb_Detalhes.Close();
  // Set before the summary is opened, because the scroll handler binds parameters to this SQL and
  // opens it, and it must match the filtro_ just stored.
  Tb_Detalhes.SetCommandText(SqlDetalhesComissoesFuncionario(filtro_));
  TB_ServicoEfetuadosFuncionario.Close();
  // The flag and the binding of PCDFUNC below follow the same test: the parameter is set just when
  // the SQL was asked to include one employee.
  TB_ServicoEfetuadosFuncionario.SetCommandText(SqlResumoComissoesFuncionario(filtro_, !funcionario.isNull()));
  TB_ServicoEfetuadosFuncionario.ParamByName(QStringLiteral("PINICIO")) = inicio_;
  TB_ServicoEfetuadosFuncionario.ParamByName(QStringLiteral("PFIM")) = fim_;
  if (!funcionario.isNull()) TB_ServicoEfetuadosFuncionario.ParamByName(QStringLiteral("PCDFUNC")) = funcionario;
  TB_ServicoEfetuadosFuncionario.Open();
  // Called directly so that the details and their totals are refreshed even if opening fires no
  // scroll, as may happen with an empty summary.
  TB_ServicoEfetuadosFuncionarioAfterScroll();
  AtualizaTotais();
}

// Adds TOTAL over the summary rows: two employees with 120.50 and 79.50 give 200.00. A closed or
// empty summary leaves zero.
void TFrmRelServicosEfetuadosFuncionario::AtualizaTotais() {
  total_ = Decimal();
  plat::ClientDataSet& r = TB_ServicoEfetuadosFuncionario;
  if (r.Active()) {
    // The loop moves the cursor, so the place is kept and restored; controls stay disabled until
    // after GotoBookmark, so that the grid does not follow the walk.
    const auto marca = r.GetBookmark();
    r.DisableControls();
    for (r.First(); !r.Eof(); r.Next()) total_ += r.FieldByName(QStringLiteral("TOTAL")).AsDecimal();
    r.GotoBookmark(marca);
    r.EnableControls();
  }
  lb_TotalComissoes->setText(QStringLiteral("TOTAL COMISSÕES: R$ ") + FormataTotal(total_));
}

void TFrmRelServicosEfetuadosFuncionario::TB_ServicoEfetuadosFuncionarioAfterScroll() {
  plat::ClientDataSet& r = TB_ServicoEfetuadosFuncionario;
  // With no summary row the employee is null, and the details and totals are queried with that
  // null.
  const plat::Value funcionario = r.Active() && !r.IsEmpty() ? r.FieldByName(QStringLiteral("CDFUNC")).AsValue() : plat::Value();
  Tb_Detalhes.Close();
  // An empty command text means that no search has been run yet; inicio_ and fim_ hold no dates
  // then.
  if (Tb_Detalhes.CommandText().isEmpty()) return;
  // One parameter set serves both the detail lines and the totals query, which keeps the two on
  // the same employee and period.
  const plat::Params p{{"PINICIO", inicio_}, {"PFIM", fim_}, {"PCDFUNC", funcionario}};
  for (const auto& [nome, valor] : p) Tb_Detalhes.ParamByName(QString::fromStdString(nome)) = valor;
  Tb_Detalhes.Open();
  // The description filter in force stays for the next employee.
  const QString filtro = FiltroDescricaoDetalhes(Edit_ItemServico->text());
  Tb_Detalhes.SetFilter(filtro);
  Tb_Detalhes.SetFiltered(!filtro.isEmpty());
  // The totals cover all of the employee's shares of the period and filter, whatever is shown.
  const auto t = conexao_->queryOne(SqlTotaisDetalhesFuncionario(filtro_).toStdString(), p);
  // The strings are kept without R$ because imprimirDetalhesClick passes them on as they are; the
  // labels add the sign.
  totServico_ = FormataTotal(t ? (*t)["TOTSERVICO"].asDecimal() : Decimal());
  totComissao_ = FormataTotal(t ? (*t)["TOTCOMISSAO"].asDecimal() : Decimal());
  totQuantidade_ = Numero(t ? (*t)["TOTQUANTIDADE"].asDecimal() : Decimal());
  lb_TotServico->setText(QStringLiteral("R$ ") + totServico_);
  lb_TotComissao->setText(QStringLiteral("R$ ") + totComissao_);
  lb_Quantidade->setText(totQuantidade_);
}

// Narrows the lines already loaded, without a new query, so the employee's own totals stay.
// AtualizaTotais adds up the summary, which the description does not filter, so total_ comes out
// the same.
void TFrmRelServicosEfetuadosFuncionario::FiltraDetalhes() {
  if (Tb_Detalhes.Active()) {
    const QString filtro = FiltroDescricaoDetalhes(Edit_ItemServico->text());
    Tb_Detalhes.SetFilter(filtro);
    Tb_Detalhes.SetFiltered(!filtro.isEmpty());
  }
  AtualizaTotais();
}

void TFrmRelServicosEfetuadosFuncionario::ImprimirClick() {
  if (!TB_ServicoEfetuadosFuncionario.Active() || TB_ServicoEfetuadosFuncionario.IsEmpty()) return;
  const QString empresa = conexao_->scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  MostraRelatorioFinanceiro(RelatorioImpRelServicosFuncionarios,
                            MontaImpRelServicosFuncionarios(empresa, inicio_, fim_, filtro_, FormataTotal(total_),
                                                            TB_ServicoEfetuadosFuncionario, plat::Clock::Now()),
                            this);
}

// NOME comes from the current summary row, the same row whose CDFUNC loaded Tb_Detalhes. The
// braces take quantity, service total and commission total in that order; all three are plain
// strings, so a swap would compile unnoticed.
void TFrmRelServicosEfetuadosFuncionario::imprimirDetalhesClick() {
  if (!Tb_Detalhes.Active() || Tb_Detalhes.IsEmpty()) return;
  const QString empresa = conexao_->scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  MostraRelatorioFinanceiro(
      RelatorioImpRelServicosFuncDetalhes,
      MontaImpRelServicosFuncDetalhes(empresa, inicio_, fim_,
                                      TB_ServicoEfetuadosFuncionario.FieldByName(QStringLiteral("NOME")).AsString(),
                                      {totQuantidade_, totServico_, totComissao_}, Tb_Detalhes, plat::Clock::Now()),
      this);
}

void TFrmRelServicosEfetuadosFuncionario::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmRelServicosEfetuadosFuncionario::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
