/*
 * Searches the rows of services done and shows them with two totals and the employees who share
 * the current row. Executa carries a search: it stores mode and parameters, reopens
 * Tb_servicosEfetuados, then refreshes shares and totals. Moving through the upper grid fires
 * AfterScroll, which reopens Tb_ComissaoServico for the new row. Totals and printout read the
 * stored modo_ and parametros_, so they describe the search on screen and not what has been typed
 * since.
 */
#include "norvane/staff/URelServicosEfetuados.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/staff/UBuscaServicosEfetuados.h"
#include "norvane/staff/UEntradaComissao.h"
#include "norvane/staff/UImpRelServicosEfetuados.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmRelServicosEfetuados);

// Without a connection given, the main form's DB_Norvane serves, or null when there is no main
// form; in that case the form is built without a search.
TFrmRelServicosEfetuados::TFrmRelServicosEfetuados(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmRelServicosEfetuados"));
  setCaption(QStringLiteral("Serviços Efetuados"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(900, 620);
  for (plat::ClientDataSet* d : {&Tb_servicosEfetuados, &Tb_ComissaoServico, &Tb_Servico, &Tb_Tipo}) d->SetConnection(conexao_);
  Tb_servicosEfetuados.SetName(QStringLiteral("Tb_servicosEfetuados"));
  Tb_Servico.SetCommandText(QStringLiteral("SELECT S.CDSERVICO, S.CDTIPO, S.DESCRICAO, S.VALOR, T.PORCENTAGEM FROM SERVICO S "
                                           "LEFT JOIN TIPO T ON T.CDTIPO = S.CDTIPO ORDER BY S.DESCRICAO"));
  Tb_Tipo.SetCommandText(QStringLiteral("SELECT CDTIPO, DESCRICAO, PORCENTAGEM FROM TIPO"));
  // PORCENT is a lookup field: the row's CDTIPO is sought in Tb_Tipo and PORCENTAGEM is taken from
  // the match, so Tb_Tipo is opened below before the first search.
  Tb_servicosEfetuados.AddLookupField(QStringLiteral("PORCENT"), QStringLiteral("CDTIPO"), &Tb_Tipo, QStringLiteral("CDTIPO"),
                                      QStringLiteral("PORCENTAGEM"), plat::SqlType::Decimal, 15);
  Tb_ComissaoServico.SetCommandText(SqlComissoesDoServico());
  auto* dtsServicos = new plat::DataSource(&Tb_servicosEfetuados, this);
  auto* dtsComissoes = new plat::DataSource(&Tb_ComissaoServico, this);
  auto* dtsServico = new plat::DataSource(&Tb_Servico, this);

  auto* raiz = new QVBoxLayout(this);
  Painel_Titulo = PainelTituloComissao(this, QStringLiteral("SERVIÇOS EFETUADOS"), lb_tit);
  raiz->addWidget(Painel_Titulo);
  Edit_DataInicial = new plat::DBDateEdit(this);
  Edit_DataInicial->setObjectName(QStringLiteral("Edit_DataInicial"));
  Edit_DataFinal = new plat::DBDateEdit(this);
  Edit_DataFinal->setObjectName(QStringLiteral("Edit_DataFinal"));
  // Busca receives both date editors, so they must exist before it; this constructor adds them to
  // no layout of its own.
  Busca = new TBuscaServicosEfetuados(dtsServico, Edit_DataInicial, Edit_DataFinal, this);
  Busca->lb_Consulta->setText(QStringLiteral("ESCOLHER CONSULTA"));
  // Choosing the search by number closes both datasets at once, so the rows of the previous search
  // do not stay on screen. ImprimirClick then finds the dataset closed and refuses until the next
  // search.
  Busca->AoEscolherNumero = [this] {
    Tb_servicosEfetuados.Close();
    Tb_ComissaoServico.Close();
  };
  auto* busca = new QHBoxLayout;
  busca->addWidget(Busca, 1);
  Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Localizar->setObjectName(QStringLiteral("Localizar"));
  Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  Abandonar = new QPushButton(QStringLiteral("&Sair"), this);
  Abandonar->setObjectName(QStringLiteral("Abandonar"));
  for (QPushButton* b : {Localizar, Imprimir, Abandonar}) busca->addWidget(b);
  raiz->addLayout(busca);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(dtsServicos);
  Grid->setColumns({{QStringLiteral("NUMORDEMSERVICO"), 10, QStringLiteral("ORDEM SERVIÇO")},
                    {QStringLiteral("DESCRICAO"), 40, QStringLiteral("SERVIÇO")},
                    {QStringLiteral("PORCENT"), 8, QStringLiteral("PORCENT")},
                    {QStringLiteral("VALSERVICO"), 14, QStringLiteral("TOTAL SERVIÇO")},
                    {QStringLiteral("VALCOMISSAO"), 14, QStringLiteral("TOTAL COMISSÃO")},
                    {QStringLiteral("DTSERVICO"), 10, QStringLiteral("DATA")}});
  raiz->addWidget(Grid, 2);
  auto* totais = new QHBoxLayout;
  lb_TotalServico = new QLabel(this);
  lb_TotalServico->setObjectName(QStringLiteral("lb_TotalServico"));
  lb_TotalComissao = new QLabel(this);
  lb_TotalComissao->setObjectName(QStringLiteral("lb_TotalComissao"));
  totais->addWidget(lb_TotalServico);
  totais->addStretch(1);
  totais->addWidget(lb_TotalComissao);
  raiz->addLayout(totais);
  raiz->addWidget(new QLabel(QStringLiteral("FUNCIONÁRIOS DO SERVIÇO "), this));
  Grid_Funcionarios = new plat::StandardDBGrid(this);
  Grid_Funcionarios->setObjectName(QStringLiteral("Grid_Funcionarios"));
  Grid_Funcionarios->setDataSource(dtsComissoes);
  plat::GridColumn pago{QStringLiteral("PAGO"), 5, QStringLiteral("PAGO")};
  pago.checkBox = true;
  Grid_Funcionarios->setColumns({{QStringLiteral("NOME"), 40, QStringLiteral("NOME FUNCIONARIO")},
                                 {QStringLiteral("VALOR"), 14, QStringLiteral("VALOR COMISSÃO")},
                                 pago});
  raiz->addWidget(Grid_Funcionarios, 1);

  connect(Localizar, &QPushButton::clicked, this, &TFrmRelServicosEfetuados::LocalizarClick);
  connect(Imprimir, &QPushButton::clicked, this, &TFrmRelServicosEfetuados::ImprimirClick);
  connect(Abandonar, &QPushButton::clicked, this, &TFrmRelServicosEfetuados::AbandonarClick);
  Tb_servicosEfetuados.AfterScroll = [this](plat::ClientDataSet&) { Tb_servicosEfetuadosAfterScroll(); };

  // Opening: the current month by date.
  const QDate hoje = plat::Clock::Date();
  // On 17 May the period runs from 1 May to 17 May: the end is today, not the last day of the
  // month.
  Edit_DataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  Edit_DataFinal->setDate(hoje);
  if (conexao_ && conexao_->isOpen()) {
    Tb_Servico.Open();
    Tb_Tipo.Open();
    Executa(TModoBuscaComissao::Data, *Busca->Parametros());
  }
  AplicaSkin(this);
  PintaPainelTituloComissao(Painel_Titulo, lb_tit);
}

// C++ destroys the member datasets right after this body and the remaining QObject children later
// still, in the base class, so the widgets are deleted here while their datasets exist.
TFrmRelServicosEfetuados::~TFrmRelServicosEfetuados() {
  Tb_servicosEfetuados.AfterScroll = nullptr;
  // The controls go before the datasets they show.
  const QObjectList filhos = children();
  // The loop walks the copy in filhos because deleting a widget removes it from children().
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
}

void TFrmRelServicosEfetuados::Executa(TModoBuscaComissao Modo, const TParametrosBusca& p) {
  modo_ = Modo;
  parametros_ = p;
  Tb_servicosEfetuados.Close();
  Tb_servicosEfetuados.SetCommandText(SqlBuscaServicosEfetuados(TTipoServicoEfetuado::Todos, Modo));
  DefineParametrosBusca(Tb_servicosEfetuados, Modo, p);
  Tb_servicosEfetuados.Open();
  // A search by number puts the cursor on the row of that order; text that is not a number
  // converts to 0.
  if (Modo == TModoBuscaComissao::NumOS)
    Tb_servicosEfetuados.Locate(QStringLiteral("NUMORDEMSERVICO"), plat::Value(p.Numero.toLongLong()));
  // Called directly as well, so that the shares match the current row, or are emptied, even if
  // opening the dataset fires no scroll, as may happen with an empty result.
  Tb_servicosEfetuadosAfterScroll();
  AtualizaTotais();
}

// When Busca yields no parameters nothing is touched, and the previous result with its totals
// stays on screen.
void TFrmRelServicosEfetuados::LocalizarClick() {
  const std::optional<TParametrosBusca> p = Busca->Parametros();
  if (p) Executa(Busca->Modo(), *p);
}

// Both sums are asked for through the connection under the stored mode and parameters, not added
// up from the grid rows. totais_ keeps them for the printout, which must show the same figures as
// the labels.
void TFrmRelServicosEfetuados::AtualizaTotais() {
  totais_ = TotaisServicosEfetuados(*conexao_, TTipoServicoEfetuado::Todos, modo_, parametros_);
  lb_TotalServico->setText(QStringLiteral("TOTAL SERVIÇOS: R$ ") + FormataTotal(totais_.Servico));
  lb_TotalComissao->setText(QStringLiteral("TOTAL COMISSÃO: R$ ") + FormataTotal(totais_.Comissao));
}

void TFrmRelServicosEfetuados::Tb_servicosEfetuadosAfterScroll() {
  Tb_ComissaoServico.Close();
  // A closed or empty search binds null in place of a key, so that the key of an earlier row is
  // not carried over.
  Tb_ComissaoServico.ParamByName(QStringLiteral("PCD")) =
      Tb_servicosEfetuados.Active() && !Tb_servicosEfetuados.IsEmpty()
          ? Tb_servicosEfetuados.FieldByName(QStringLiteral("CDSERVICOEFETUADO")).AsValue()
          : plat::Value();
  Tb_ComissaoServico.Open();
}

void TFrmRelServicosEfetuados::ImprimirClick() {
  if (!Tb_servicosEfetuados.Active() || Tb_servicosEfetuados.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão !!!"));
    return;
  }
  TDadosImpComissaoServico d;
  d.Selecao = TBuscaServicosEfetuados::TextoDoModo(modo_);
  d.Numero = parametros_.Numero;
  d.Inicio = parametros_.Inicio;
  d.Fim = parametros_.Fim;
  d.Servico = parametros_.Descricao;
  d.TotalServico = FormataTotal(totais_.Servico);
  d.TotalComissao = FormataTotal(totais_.Comissao);
  const QString empresa = conexao_->scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  MostraRelatorioFinanceiro(RelatorioImpRelServicosEfetuados,
                            MontaImpRelServicosEfetuados(empresa, d, Tb_servicosEfetuados, plat::Clock::Now()), this);
}

void TFrmRelServicosEfetuados::formKeyPress(plat::FormKey& Key) {
  // Other keys go on unhandled; Escape is marked handled because closing the form is its whole
  // effect here.
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmRelServicosEfetuados::formKeyDown(plat::FormKey& Key) {
  AbreListaComCtrlEspaco(Key, Busca->Edit_DescricaoBusca, Busca->lkp_BuscaServico);
}

// Free makes the form be destroyed after closing, so EsvaziaVariavelDoFormulario has to run here,
// while the object still exists.
void TFrmRelServicosEfetuados::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
