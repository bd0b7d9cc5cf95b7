/*
 * Handles the entry of commission for services or, when venda_ is set, for sales, on top of
 * TFrmEntradaComissao. A search fills Tb_servicosEfetuados; the row in edit takes its rate from
 * Tb_TipoServico and, for a registered service, its price from Tb_Servico. ConfereValores turns
 * amount and rate into VALCOMISSAO, and RedivideComissao cuts that into the shares held in
 * Tb_ComissaoServico. The exit handlers of the edit controls start this chain and share
 * verificando_, so one does not run inside another. GravarClick checks the row and its shares
 * before GravaLinha takes over.
 */
#include "norvane/staff/UGeraComissao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBNavigator.h"
#include "norvane/core/U_Principal.h"
#include "norvane/staff/UComissoes.h"
#include "norvane/staff/UImpComissaoServico.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmGeraComissao);

using plat::Decimal;

namespace {

const QString kCDSERVICO = QStringLiteral("CDSERVICO");
const QString kCDTIPO = QStringLiteral("CDTIPO");
const QString kDESCRICAO = QStringLiteral("DESCRICAO");
const QString kQUANTIDADE = QStringLiteral("QUANTIDADE");
const QString kVALSERVICO = QStringLiteral("VALSERVICO");
const QString kVALCOMISSAO = QStringLiteral("VALCOMISSAO");


TTextosEntradaComissao TextosDaEntrada(bool Venda) {
  TTextosEntradaComissao t;
  t.Titulo = Venda ? QStringLiteral("ENTRADA DE COMISSÃO DE VENDAS") : QStringLiteral("ENTRADA DE COMISSÃO DE SERVIÇOS");
  t.Caption = Venda ? QStringLiteral("Entrada de Comissão de Vendas") : QStringLiteral("Entrada de Comissão de Serviços");
  t.RotuloTotalServico = Venda ? QStringLiteral("TOTAL VENDAS: R$ ") : QStringLiteral("TOTAL SERVIÇOS: R$ ");
  // Services leave this text unset, so the default of TTextosEntradaComissao stands for them.
  if (Venda) t.EscolhaDatas = QStringLiteral("Escolha A Data Inicial e Data Final");
  return t;
}

// The employees a window offers: not dismissed, of the function type.
QString SqlFuncionariosDoTipo(const char* Tipo) {
  // Tipo is pasted into the text instead of bound as a parameter, so it has to stay a constant of
  // the code; Monta passes "VE" or "ME".
  return QStringLiteral(
             "SELECT F.CDFUNC, F.NOME, FU.FUNCAO FROM FUNCIONARIO F JOIN FUNCAO FU ON FU.CDFUNCAO = F.CDFUNCAO "
             "WHERE F.DTDEMISSAO IS NULL AND FU.TIPO = '%1' ORDER BY F.NOME")
      .arg(QString::fromLatin1(Tipo));
}

}  // namespace

TFrmGeraComissao::TFrmGeraComissao(plat::Connection* Conexao, QWidget* parent) : TFrmGeraComissao(Conexao, parent, false) {}

// The base must be built before the two datasets, since NovoDataSet is a call on this object.
// Monta runs before FormCreate, so the controls, columns and commands exist by then.
TFrmGeraComissao::TFrmGeraComissao(plat::Connection* Conexao, QWidget* parent, bool Venda)
    : TFrmEntradaComissao(Conexao, parent, Venda ? TTipoServicoEfetuado::Venda : TTipoServicoEfetuado::Servico, TextosDaEntrada(Venda)),
      Tb_Servico(NovoDataSet(QStringLiteral("Tb_Servico"))),
      Tb_TipoServico(NovoDataSet(QStringLiteral("Tb_TipoServico"))),
      venda_(Venda) {
  setObjectName(Venda ? QStringLiteral("FrmGeraComissaoVenda") : QStringLiteral("FrmGeraComissao"));
  Monta();
  FormCreate();
  PintaComCorDoTema({wwDBNavigator1}, QStringLiteral("CLARO"));
}

void TFrmGeraComissao::Monta() {
  Tb_Funcionario.SetCommandText(SqlFuncionariosDoTipo(venda_ ? "VE" : "ME"));
  // The LEFT JOIN keeps services that have no type; their PORCENTAGEM comes back null instead of
  // the service vanishing from the chooser.
  Tb_Servico.SetCommandText(QStringLiteral(
      "SELECT S.CDSERVICO, S.CDTIPO, S.DESCRICAO, S.VALOR, T.PORCENTAGEM FROM SERVICO S LEFT JOIN TIPO T "
      "ON T.CDTIPO = S.CDTIPO ORDER BY S.DESCRICAO"));
  Tb_TipoServico.SetCommandText(QStringLiteral("SELECT CDTIPO, DESCRICAO, PORCENTAGEM FROM TIPO ORDER BY DESCRICAO"));
  // The row itself stores only CDTIPO; PORCENT is read through it from Tb_TipoServico. The column
  // therefore shows the type's present rate, while VALCOMISSAO keeps the amount computed when the
  // row was entered.
  Tb_servicosEfetuados.AddLookupField(QStringLiteral("PORCENT"), kCDTIPO, &Tb_TipoServico, kCDTIPO,
                                      QStringLiteral("PORCENTAGEM"), plat::SqlType::Decimal, 15);
  if (venda_) {
    // The order number shown: the manifest's NUMORDEMSERVICO, else the number typed here.
    Tb_servicosEfetuados.AddCalculatedField(QStringLiteral("NUMPEDIDO"), plat::SqlType::Integer);
    Tb_servicosEfetuados.OnCalcFields = [](plat::ClientDataSet& ds) {
      const plat::Value os = ds.FieldByName(QStringLiteral("NUMORDEMSERVICO")).AsValue();
      ds.FieldByName(QStringLiteral("NUMPEDIDO")).SetValue(os.isNull() ? ds.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue() : os);
    };
  }
  // The first search (the period of the current month) runs as the window opens.
  TParametrosBusca p;
  p.Inicio = QDate(plat::Clock::Date().year(), plat::Clock::Date().month(), 1);
  p.Fim = plat::Clock::Date();
  Tb_servicosEfetuados.SetCommandText(
      SqlBuscaServicosEfetuados(tipo_, TModoBuscaComissao::Data, venda_ ? QStringLiteral("S.DTSERVICO") : QString()));
  DefineParametrosBusca(Tb_servicosEfetuados, TModoBuscaComissao::Data, p);
  plat::DataSource* servicos = NovaFonte(Tb_Servico);
  plat::DataSource* tipos = NovaFonte(Tb_TipoServico);

  // ---- Consulta
  if (venda_) {
    // Busca stays null in the sales window, which is why formKeyDown tests it and LocalizarClick
    // branches on venda_ before using it.
    AdicionaPeriodoNaBusca();
  } else {
    Busca = new TBuscaServicosEfetuados(servicos, Edit_DataInicial, Edit_DataFinal, TabSheet_Consulta);
    Linha_Busca->addWidget(Busca);
    // Closing both datasets here takes the previous result off the screen until the next search;
    // in the meantime ImprimirClick finds no active list and refuses to print.
    Busca->AoEscolherNumero = [this] {
      Tb_servicosEfetuados.Close();
      Tb_ComissaoServico.Close();
    };
  }
  const QString marca = venda_ ? QStringLiteral(" *") : QString();
  std::vector<plat::GridColumn> colunas;
  // The star in the sales captions marks the columns whose titles start a search. NUMPEDIDO and
  // PORCENT carry none: the first is calculated and the second looked up, so neither is a stored
  // field of the row.
  if (venda_)
    colunas = {{QStringLiteral("NUMPEDIDO"), 10, QStringLiteral("Nº PEDIDO")},
               {kDESCRICAO, 40, QStringLiteral("DESCRIÇÃO  *")},
               {QStringLiteral("PORCENT"), 8, QStringLiteral("PORCENT")},
               {kVALSERVICO, 14, QStringLiteral("TOTAL VENDA  *")},
               {kVALCOMISSAO, 14, QStringLiteral("TOTAL COMISSÃO  *")},
               {QStringLiteral("DTSERVICO"), 10, QStringLiteral("DATA  *")}};
  else
    colunas = {{QStringLiteral("NUMORDEMSERVICO"), 10, QStringLiteral("ORDEM SERVIÇO")},
               {kDESCRICAO, 40, QStringLiteral("SERVIÇO")},
               {QStringLiteral("PORCENT"), 8, QStringLiteral("PORCENT")},
               {kVALSERVICO, 14, QStringLiteral("TOTAL SERVIÇO")},
               {kVALCOMISSAO, 14, QStringLiteral("TOTAL COMISSÃO")},
               {QStringLiteral("DTSERVICO"), 10, QStringLiteral("DATA")}};
  Grid->setColumns(colunas);

  // ---- Cadastro
  Edit_Numero = AdicionaEdit(QStringLiteral("Edit_Numero"), venda_ ? QStringLiteral("Nº PEDIDO") : QStringLiteral("Nº ORDEM SERVIÇO"),
                             venda_ ? QStringLiteral("CDPEDIDOVENDA") : QStringLiteral("NUMORDEMSERVICO"), 10, false);
  // LKP_SERVICO, like edit_quant further down, is created for services only and stays null for
  // sales. A handler that touches either must test venda_ first, as EDIT_DESCRICAOExit and
  // edit_quantExit do.
  if (!venda_) {
    LKP_SERVICO = new plat::DBLookupCombo;
    LKP_SERVICO->setObjectName(QStringLiteral("LKP_SERVICO"));
    LKP_SERVICO->setDataSource(DtsCadastro);
    LKP_SERVICO->setDataField(kCDSERVICO);
    LKP_SERVICO->setLookup(servicos, kCDSERVICO, kDESCRICAO);
    AdicionaControle(QStringLiteral("SERVIÇO"), LKP_SERVICO, false);
    // activated fires on a choice made by the user, not when code or a change of row moves the
    // combo, so scrolling through stored rows does not recalculate them.
    connect(LKP_SERVICO, qOverload<int>(&QComboBox::activated), this, [this] { LKP_SERVICOCloseUp(); });
  }
  EDIT_DESCRICAO = AdicionaEdit(QStringLiteral("EDIT_DESCRICAO"), venda_ ? QStringLiteral("DESCRIÇÃO") : QStringLiteral("SERVIÇO"),
                                kDESCRICAO, 80, false);
  Edit_Data = new plat::DBDateEdit;
  Edit_Data->setObjectName(QStringLiteral("Edit_Data"));
  Edit_Data->setDataSource(DtsCadastro);
  Edit_Data->setDataField(QStringLiteral("DTSERVICO"));
  AdicionaControle(QStringLiteral("DATA"), Edit_Data, false);
  if (!venda_) {
    edit_quant = AdicionaEdit(QStringLiteral("edit_quant"), QStringLiteral("QUANT."), kQUANTIDADE, 8, false);
    // editingFinished comes on Enter and can come again when the focus leaves, so a handler may
    // run twice for one entry and has to reach the same result both times.
    connect(edit_quant, &QLineEdit::editingFinished, this, &TFrmGeraComissao::edit_quantExit);
    connect(EDIT_DESCRICAO, &QLineEdit::editingFinished, this, &TFrmGeraComissao::EDIT_DESCRICAOExit);
  }
  Lkp_Tipo = new plat::DBLookupCombo;
  Lkp_Tipo->setObjectName(QStringLiteral("Lkp_Tipo"));
  Lkp_Tipo->setDataSource(DtsCadastro);
  Lkp_Tipo->setDataField(kCDTIPO);
  Lkp_Tipo->setLookup(tipos, kCDTIPO, kDESCRICAO);
  AdicionaControle(QStringLiteral("TIPO"), Lkp_Tipo, false);
  connect(Lkp_Tipo, qOverload<int>(&QComboBox::activated), this, [this] { Lkp_TipoExit(); });
  Edit_TotServico = AdicionaValor(QStringLiteral("Edit_TotServico"),
                                  venda_ ? QStringLiteral("TOTAL VENDA") : QStringLiteral("TOTAL SERVIÇO"), kVALSERVICO,
                                  false);
  connect(Edit_TotServico, &QLineEdit::editingFinished, this, &TFrmGeraComissao::Edit_TotServicoExit);
  Edit_TotComissao = AdicionaValor(QStringLiteral("Edit_TotComissao"), QStringLiteral("TOTAL COMISSÃO"), kVALCOMISSAO, true);
  LKP_Func = new plat::DBLookupCombo;
  LKP_Func->setObjectName(QStringLiteral("LKP_Func"));
  // This combo has no data source or field: it only picks a person. The choice becomes a row of
  // Tb_ComissaoServico in LKP_FuncCloseUp, which then leaves the combo empty.
  LKP_Func->setLookup(Dts_Funcionario, QStringLiteral("CDFUNC"), QStringLiteral("NOME"));
  AdicionaControle(QStringLiteral("ESCOLHA OS FUNCIONÁRIOS"), LKP_Func, false);
  connect(LKP_Func, qOverload<int>(&QComboBox::activated), this, [this] { LKP_FuncCloseUp(); });
  connect(RemoverFunc, &QAction::triggered, this, &TFrmGeraComissao::RemoverFuncClick);
  DefinePrimeiroCampo(Edit_Numero);
}

void TFrmGeraComissao::AbreTabelasAuxiliares() {
  TFrmEntradaComissao::AbreTabelasAuxiliares();
  // The types are opened before the search because the PORCENT column of the rows found is looked
  // up in them.
  Tb_Servico.Open();
  Tb_TipoServico.Open();
  // The start date is put in the edit before ParametrosDoPeriodo is called for the search. On 17
  // March it becomes 1 March.
  Edit_DataInicial->setDate(QDate(plat::Clock::Date().year(), plat::Clock::Date().month(), 1));
  ExecutaBusca(TModoBuscaComissao::Data, ParametrosDoPeriodo(), venda_ ? QStringLiteral("S.DTSERVICO") : QString());
}

// ---- Searches

void TFrmGeraComissao::LocalizarClick() {
  if (venda_) {
    if (!PeriodoInformado()) return;
    ExecutaBusca(TModoBuscaComissao::Data, ParametrosDoPeriodo(), QStringLiteral("S.DTSERVICO"));
    return;
  }
  const std::optional<TParametrosBusca> p = Busca->Parametros();
  // Without usable parameters no search runs, and the list stays as it was.
  if (!p) return;
  ExecutaBusca(Busca->Modo(), *p);
  if (Busca->Modo() == TModoBuscaComissao::NumOS) {
    // The list stands on the order typed.
    Tb_servicosEfetuados.Locate(QStringLiteral("NUMORDEMSERVICO"), plat::Value(p->Numero.toLongLong()));
    CarregaComissoes();
  }
  Grid->setFocus();
}

void TFrmGeraComissao::GridTitleButtonClick(const QString& Campo) {
  // Only the sales list searches its marked columns.
  if (venda_) TFrmEntradaComissao::GridTitleButtonClick(Campo);
}

void TFrmGeraComissao::ImprimirClick() {
  if (!Tb_servicosEfetuados.Active() || Tb_servicosEfetuados.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão !!!"));
    return;
  }
  TDadosImpComissaoServico d;
  d.Venda = venda_;
  // Mode and parameters come from the base's record of the search, not from the search panel,
  // which does not exist in the sales window.
  d.Selecao = TBuscaServicosEfetuados::TextoDoModo(ModoBusca());
  d.Numero = ParametrosBusca().Numero;
  d.Inicio = ParametrosBusca().Inicio;
  d.Fim = ParametrosBusca().Fim;
  d.Servico = ParametrosBusca().Descricao;
  if (venda_) d.CampoNumero = QStringLiteral("NUMPEDIDO");
  d.TotalServico = FormataTotal(Totais().Servico);
  d.TotalComissao = FormataTotal(Totais().Comissao);
  MostraImpressao(RelatorioImpComissaoServico, MontaImpComissaoServico(NomeEmpresa(), d, Tb_servicosEfetuados, plat::Clock::Now()));
}

// ---- The row

void TFrmGeraComissao::AdicionarClick() {
  // A row already in edit is left alone, so a second click cannot replace what is being typed.
  if (Editando()) return;
  IniciaLinhaNova();
  // With a quantity of 1 in place, choosing a service gives an amount at once, without a visit to
  // the quantity field.
  if (!venda_) Tb_servicosEfetuados.FieldByName(kQUANTIDADE).SetAsInteger(1);
  Tb_servicosEfetuados.FieldByName(QStringLiteral("DTSERVICO")).SetAsDate(plat::Clock::Date());
  Edit_Numero->setFocus();
}

// The rate is looked up by the CDTIPO in the row at the moment of the call, so a caller that
// changes the type must write that field first.
Decimal TFrmGeraComissao::TaxaDoTipo() {
  return Tb_TipoServico.Lookup(kCDTIPO, {Tb_servicosEfetuados.FieldByName(kCDTIPO).AsValue()}, QStringLiteral("PORCENTAGEM"))
      .asDecimal();
}

Decimal TFrmGeraComissao::PrecoDoServico() {
  return Tb_Servico.Lookup(kCDSERVICO, {Tb_servicosEfetuados.FieldByName(kCDSERVICO).AsValue()}, QStringLiteral("VALOR"))
      .asDecimal();
}

// Replaces the amount and the commission with figures from quantity, service price and type rate,
// so a total typed by hand is lost. It does not touch the shares; callers go on to ConfereValores,
// which splits the new commission.
void TFrmGeraComissao::RecalculaDoServico() {
  const Decimal valor = ValorServicoDaQuantidade(Tb_servicosEfetuados.FieldByName(kQUANTIDADE).AsDecimal(), PrecoDoServico());
  CampoDaLinha(kVALSERVICO).SetAsDecimal(valor);
  CampoDaLinha(kVALCOMISSAO).SetAsDecimal(ValorComissao(valor, TaxaDoTipo()));
}

void TFrmGeraComissao::RedivideComissao() {
  // With no share yet there is nobody to split among, and DivideComissao is not called with zero
  // parts.
  const int n = Tb_ComissaoServico.RecordCount();
  if (n > 0) RedistribuiComissao(DivideComissao(Tb_servicosEfetuados.FieldByName(kVALCOMISSAO).AsDecimal(), n));
}

void TFrmGeraComissao::LKP_SERVICOCloseUp() {
  if (!Editando() || verificando_) return;
  // The rollback object restores the flag on every way out, early returns included, so no path can
  // leave the handlers blocked.
  const QScopedValueRollback<bool> emCurso(verificando_, true);
  const plat::Value cd = LKP_SERVICO->keyValue();
  if (cd.isNull()) return;
  CampoDaLinha(kCDSERVICO).SetValue(cd);
  CampoDaLinha(kDESCRICAO).SetValue(Tb_Servico.Lookup(kCDSERVICO, {cd}, kDESCRICAO));
  // The type must be in the row before RecalculaDoServico runs, since TaxaDoTipo reads it from
  // there.
  CampoDaLinha(kCDTIPO).SetValue(Tb_Servico.Lookup(kCDSERVICO, {cd}, kCDTIPO));
  RecalculaDoServico();
  // With no shares there is nothing to split again and RecalculaDoServico has already set both
  // amounts. Skipping the check also spares the user its messages while the row is still being
  // filled.
  if (!Tb_ComissaoServico.IsEmpty()) ConfereValores();
  EDIT_DESCRICAO->setFocus();
}

void TFrmGeraComissao::EDIT_DESCRICAOExit() {
  if (!Editando() || venda_ || verificando_) return;
  const QScopedValueRollback<bool> emCurso(verificando_, true);
  // The comparison and the lookup use upper case, so "troca de óleo" is searched as "TROCA DE
  // ÓLEO".
  const QString texto = Tb_servicosEfetuados.FieldByName(kDESCRICAO).AsString().toUpper();
  // The text still names the service chosen in the combo. Going on would recalculate from the
  // price and overwrite a total the user may have typed.
  if (texto == LKP_SERVICO->currentText()) return;
  const plat::Value cd = Tb_Servico.Lookup(kDESCRICAO, {plat::Value(texto)}, kCDSERVICO);
  if (cd.isNull()) {
    // A description that is not registered is accepted as free text. Clearing the code keeps an
    // earlier service's price from being applied to it, and edit_quantExit then leaves the typed
    // total alone.
    CampoDaLinha(kCDSERVICO).SetValue(plat::Value());
    return;
  }
  // The registered service of that description; the row's type stays as chosen.
  CampoDaLinha(kCDSERVICO).SetValue(cd);
  RecalculaDoServico();
  ConfereValores();
}

void TFrmGeraComissao::edit_quantExit() {
  if (!Editando() || venda_ || verificando_) return;
  const QScopedValueRollback<bool> emCurso(verificando_, true);
  // Without a registered service there is no price to multiply, so a change of quantity leaves the
  // amount as typed.
  if (Tb_servicosEfetuados.FieldByName(kQUANTIDADE).AsValue().isNull() ||
      Tb_servicosEfetuados.FieldByName(kCDSERVICO).AsValue().isNull())
    return;
  RecalculaDoServico();
  ConfereValores();
}

void TFrmGeraComissao::Lkp_TipoExit() {
  if (!Editando() || verificando_) return;
  const QScopedValueRollback<bool> emCurso(verificando_, true);
  // Clearing the type is allowed without a message; the amounts stay as they were until a type is
  // chosen and ConfereValores runs.
  if (Lkp_Tipo->keyValue().isNull()) {
    CampoDaLinha(kCDTIPO).SetValue(plat::Value());
    return;
  }
  ConfereValores();
}

void TFrmGeraComissao::Edit_TotServicoExit() {
  if (!Editando() || verificando_) return;
  const QScopedValueRollback<bool> emCurso(verificando_, true);
  // The typed total is kept as it is; only the commission and the shares follow it.
  ConfereValores();
}

// Callers must already hold verificando_: the messages and setFocus calls below take the focus
// from an edit, whose editingFinished would otherwise start another check. A failed check returns
// before writing, so VALCOMISSAO and the shares keep their former values.
void TFrmGeraComissao::ConfereValores() {
  if (Tb_servicosEfetuados.FieldByName(kDESCRICAO).AsString().isEmpty() ||
      Tb_servicosEfetuados.FieldByName(kCDTIPO).AsValue().isNull()) {
    plat::ShowInformation(QStringLiteral("Escolha o Serviço e o Tipo primeiramnete !!!"));
    EDIT_DESCRICAO->setFocus();
    return;
  }
  if (Tb_servicosEfetuados.FieldByName(kVALSERVICO).AsDecimal() <= Decimal(0)) {
    plat::ShowWarning(QStringLiteral("O valor do total do serviço tem que ser maior que 0 (ZERO) !!!"));
    Edit_TotServico->setFocus();
    return;
  }
  CampoDaLinha(kVALCOMISSAO).SetAsDecimal(ValorComissao(Tb_servicosEfetuados.FieldByName(kVALSERVICO).AsDecimal(), TaxaDoTipo()));
  RedivideComissao();
}

void TFrmGeraComissao::formKeyDown(plat::FormKey& Key) {
  if (AbreListaComCtrlEspaco(Key, EDIT_DESCRICAO, LKP_SERVICO)) return;
  if (Busca && AbreListaComCtrlEspaco(Key, Busca->Edit_DescricaoBusca, Busca->lkp_BuscaServico)) return;
  TFrmEntradaComissao::formKeyDown(Key);
}

// ---- Mechanics / salesmen

void TFrmGeraComissao::FiltraEscolha() { LKP_FuncDropDown(); }

// Builds a filter with one condition per holder; with employees 3 and 7 in the row it reads
// "CDFUNC <> 3 and CDFUNC <> 7".
void TFrmGeraComissao::LKP_FuncDropDown() {
  // Who already holds a share of the row is not offered again.
  QStringList fora;
  if (Tb_ComissaoServico.Active()) {
    // The walk moves the cursor of the grid's own dataset, so the position is saved and the
    // controls are detached until it is restored.
    const auto marca = Tb_ComissaoServico.GetBookmark();
    Tb_ComissaoServico.DisableControls();
    for (Tb_ComissaoServico.First(); !Tb_ComissaoServico.Eof(); Tb_ComissaoServico.Next())
      fora << QStringLiteral("CDFUNC <> %1").arg(Tb_ComissaoServico.FieldByName(QStringLiteral("CDFUNC")).AsInteger());
    Tb_ComissaoServico.GotoBookmark(marca);
    Tb_ComissaoServico.EnableControls();
  }
  if (!Tb_Funcionario.Active()) return;
  // No holder means no condition, so the filter is switched off and everybody is offered again.
  if (fora.isEmpty()) {
    Tb_Funcionario.SetFiltered(false);
    return;
  }
  Tb_Funcionario.SetFilter(fora.join(QStringLiteral(" and ")));
  Tb_Funcionario.SetFiltered(true);
}

void TFrmGeraComissao::LKP_FuncCloseUp() {
  // The key is read before the combo is emptied for the next pick; in the reverse order the choice
  // would be lost.
  const plat::Value cd = LKP_Func->keyValue();
  LKP_Func->setKeyValue(plat::Value());
  if (!Editando() || cd.isNull()) return;
  if (Tb_servicosEfetuados.FieldByName(kVALSERVICO).AsDecimal() <= Decimal(0)) {
    if (venda_) {
      plat::ShowInformation(QStringLiteral("Digite o valor primeiramnete !!!"));
    } else {
      plat::ShowInformation(QStringLiteral("Escolha o serviço e valor primeiramnete !!!"));
      LKP_SERVICO->setFocus();
    }
    return;
  }
  // The count is taken before the new row exists, hence n + 1 parts. With two holders the
  // commission is cut in three: the two present rows are rewritten first, then the third part,
  // partes.back(), goes into the row inserted for the newcomer.
  const int n = Tb_ComissaoServico.RecordCount();
  // The shares add up to the commission: the mechanic added last takes the remainder of the cut.
  const std::vector<Decimal> partes = DivideComissao(Tb_servicosEfetuados.FieldByName(kVALCOMISSAO).AsDecimal(), n + 1);
  RedistribuiComissao(partes);
  IncluiComissaoFuncionario(Tb_servicosEfetuados.FieldByName(QStringLiteral("CDSERVICOEFETUADO")).AsInteger(), cd.asInt(),
                            partes.back());
}

void TFrmGeraComissao::RemoverFuncClick() {
  // The popup handler brings RemoverFunc's enabled state up to date for the current row, and the
  // next line relies on it instead of repeating the conditions.
  PMenu_ComissaoPopup();
  if (!RemoverFunc->isEnabled()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente remover este funcionário ???"))) return;
  RemoveParteAtual();
  // The remaining holders divide the whole commission again. When the last one has gone
  // RedivideComissao does nothing, and VALCOMISSAO keeps its value for the next person added.
  RedivideComissao();
}

void TFrmGeraComissao::GravarClick() {
  if (!Editando()) return;
  plat::ClientDataSet& t = Tb_servicosEfetuados;
  if (t.FieldByName(venda_ ? QStringLiteral("CDPEDIDOVENDA") : QStringLiteral("NUMORDEMSERVICO")).AsValue().isNull() ||
      t.FieldByName(kDESCRICAO).AsString().isEmpty() || !t.FieldByName(QStringLiteral("DTSERVICO")).AsDate().isValid() ||
      Tb_ComissaoServico.IsEmpty()) {
    // The notice needs the main window, but the refusal does not: without FrmPrincipal the method
    // still returns unsaved.
    if (FrmPrincipal)
      FrmPrincipal->AvisoCamposObrigatorios(
          QStringLiteral("( O Numero Ordem Serviço, a Escolha do Servico ou a Escolha do Funcionarios)"));
    return;
  }
  // The question appears only when the totals disagree, and any answer other than Yes, such as
  // closing the dialog, returns to the row without saving.
  if (!ConfereTotalComissao() &&
      plat::ShowError(venda_ ? QStringLiteral(" O VALOR DA VENDA ESTA DIFERENTE DO TOTAL DA COMISSÃO,DESEJA CONTINUAR? ")
                             : QStringLiteral(" O VALOR DO SERVIÇO ESTA DIFERENTE DO TOTAL DA COMISSÃO,DESEJA CONTINUAR? "),
                      plat::DialogButtons::YesNo) != plat::DialogResult::Yes)
    return;
  // Computed at saving time because it depends on the final number of holders. The IsEmpty test
  // above ensures that this number is at least 1.
  CampoDaLinha(QStringLiteral("VALORSERVICOFUNC"))
      .SetAsDecimal(ValorServicoPorFuncionario(t.FieldByName(kVALSERVICO).AsDecimal(), Tb_ComissaoServico.RecordCount()));
  GravaLinha();
}
