/*
 * Runs the employee register as four tabs over one cursor, Tb_Funcionario: lists with filters, the
 * record itself, dismissal, and time clock with fingerprints. The constructor builds the tabs,
 * then loads the data; after that, moving the cursor drives the rest, since TbCadastroAfterScroll
 * rereads the fingerprints, refreshes the salary labels and discards a dismissal calculation.
 * Edits stay in the datasets' caches until GravaFuncionario writes them in one transaction. A
 * dismissal goes another way: Bt_CalcularClick must fill Calculo first, and Bt_DemitirClick then
 * hands its figures to Demite on the connection, past the datasets.
 */
#include "norvane/staff/UCadFuncionario.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "norvane/staff/UCadDigitalFunc.h"
#include "norvane/staff/UFuncionarios.h"
#include "norvane/staff/UImpFichaCadFuncionario.h"
#include "norvane/staff/UImpListasFuncionario.h"
#include "norvane/staff/U_EntradaDecimal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadFuncionario);

namespace {

using plat::Decimal;

const QString kDemitido = QStringLiteral("Funcionário Demitido!!!   Impossível fazer alteração.");

// Calls a function when the widget loses or takes the focus.
class TFocoObservado : public QObject {
 public:
  // The watched widget is also the QObject parent, so Qt destroys the filter together with it and
  // the callback is not kept beyond the widget's life.
  TFocoObservado(QObject* Pai, QEvent::Type Tipo, std::function<void(QFocusEvent*)> Acao)
      : QObject(Pai), tipo_(Tipo), acao_(std::move(Acao)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // The cast is valid because the two helpers below pass FocusOut or FocusIn, and both arrive as
    // QFocusEvent. Another event type would need another cast.
    if (e->type() == tipo_) acao_(static_cast<QFocusEvent*>(e));
    // False lets the widget go on to handle the event itself; true would swallow it and the field
    // would miss its own focus handling.
    return false;
  }

 private:
  QEvent::Type tipo_;
  std::function<void(QFocusEvent*)> acao_;
};

// The filter runs before the widget's own focus handler. A second call on the same widget adds
// another filter and does not replace the first.
void AoPerderFoco(QWidget* w, std::function<void(QFocusEvent*)> Acao) {
  w->installEventFilter(new TFocoObservado(w, QEvent::FocusOut, std::move(Acao)));
}
void AoReceberFoco(QWidget* w, std::function<void(QFocusEvent*)> Acao) {
  w->installEventFilter(new TFocoObservado(w, QEvent::FocusIn, std::move(Acao)));
}

// The grid columns of each list (lists 9 and 10 hide the employee's name and code).
std::vector<plat::GridColumn> ColunasDaLista(int Lista) {
  using C = plat::GridColumn;
  // Columns shared by several lists, as field, width and heading. The field names must exist in
  // the result of SqlListaFuncionario for the same list number, because Bt_LocalizarClick pairs
  // the two by that number alone.
  const C cod{QStringLiteral("CDFUNC"), 8, QStringLiteral("CÓDIGO")};
  const C nome{QStringLiteral("NOME"), 35, QStringLiteral("NOME")};
  const C funcao{QStringLiteral("FUNCAO"), 20, QStringLiteral("FUNÇÃO")};
  const C salario{QStringLiteral("SALARIO"), 12, QStringLiteral("SALÁRIO")};
  const C admissao{QStringLiteral("DTADMISSAO"), 12, QStringLiteral("DATA ENTRADA")};
  const C registro{QStringLiteral("DTREGISTRO"), 12, QStringLiteral("DATA REGISTRO")};
  const C debito{QStringLiteral("DEBITO"), 12, QStringLiteral("DÉBITO")};
  switch (Lista) {
    case 0:
      return {cod, nome, funcao, {QStringLiteral("CARTEIRAPROFISSIONAL"), 14, QStringLiteral("CART. TRABALHO")}, admissao,
              registro, debito, {QStringLiteral("TIPOFUNC"), 5, QStringLiteral("TIPO")},
              {QStringLiteral("TOTCOMISSAO"), 12, QStringLiteral("COMISSÃO")},
              {QStringLiteral("DTVENCFERIAS"), 12, QStringLiteral("VENC. FÉRIAS")}};
    case 1: return {cod, nome, funcao, salario, debito};
    case 2: return {cod, nome, funcao, salario, admissao};
    case 3: return {cod, nome, funcao, {QStringLiteral("QUANTVALETRANS"), 10, QStringLiteral("QUANT VALE GÁS")}};
    case 4: return {cod, nome, funcao, {QStringLiteral("QUANTSALFAM"), 10, QStringLiteral("QUANT SAL FAMÍLIA")}, admissao};
    case 5: return {cod, nome, funcao, admissao, registro};
    case 6: return {cod, nome, funcao, admissao};
    case 7:
      return {cod, nome, funcao, salario, {QStringLiteral("DTVENCFERIAS"), 12, QStringLiteral("DATA FÉRIAS")},
              {QStringLiteral("DTINICIOFERIAS"), 12, QStringLiteral("ULTIMA FÉRIAS")}};
    case 8:
      return {cod, nome, {QStringLiteral("DTVALE"), 12, QStringLiteral("DATA VALE")},
              {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR VALE")},
              {QStringLiteral("VALDESCONTADO"), 12, QStringLiteral("VALOR DESCONTADO")},
              {QStringLiteral("VALORATUAL"), 12, QStringLiteral("VALOR ATUAL")}};
    // Lists 9 and 10 both land here and show services with their commission. The payment date is
    // added for 9, so 9 gets seven columns and 10 gets six.
    default: {
      std::vector<C> c = {{QStringLiteral("NUMORDEMSERVICO"), 10, QStringLiteral("Nº ORDEM SERV")},
                          {QStringLiteral("DTSERVICO"), 12, QStringLiteral("DT SERVIÇO")},
                          {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("PORCENTAGEM"), 10, QStringLiteral("% COMISSÃO")},
                          {QStringLiteral("VALSERVICO"), 12, QStringLiteral("VAL SERVIÇO")},
                          {QStringLiteral("VALOR"), 12, QStringLiteral("VAL COMISSÃO")}};
      if (Lista == 9) c.push_back({QStringLiteral("DTPGTO"), 12, QStringLiteral("DT PGTO")});
      return c;
    }
  }
}

QString Valor(const Decimal& v) { return FormataValor(v, 2); }

// The job function's name and salary, read from the database (the lookup's list keeps its cursor).
std::optional<plat::Record> DadosFuncao(plat::Connection& c, const plat::Value& CdFuncao) {
  // An employee being added may have no function yet; the query is skipped then. Callers get the
  // same empty result when the function is not found, so they must test it before reading a
  // column.
  if (CdFuncao.isNull()) return std::nullopt;
  return c.queryOne("SELECT FUNCAO, SALARIO FROM FUNCAO WHERE CDFUNCAO = :PCDFUNCAO", {{"PCDFUNCAO", CdFuncao}});
}

}  // namespace

// Tb_Funcionario is a reference to the base class's own dataset, not a second copy: a move or an
// edit made through either name is the same one. The tabs are built before FormCreate because
// TbCadastroAfterScroll writes to their labels and buttons, and a scroll arriving earlier would
// reach widgets not yet created.
TFrmCadFuncionario::TFrmCadFuncionario(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Funcionario(TbCadastro()),
      Tb_Funcao(NovoDataSet(QStringLiteral("Tb_Funcao"))),
      Tb_ComissaoFuncionario(NovoDataSet(QStringLiteral("Tb_ComissaoFuncionario"))),
      Tb_Expediente(NovoDataSet(QStringLiteral("Tb_Expediente"))),
      Tb_BiometriaFunc(NovoDataSet(QStringLiteral("Tb_BiometriaFunc"))),
      Tb_ListaUF(NovoDataSet(QStringLiteral("Tb_ListaUF"))),
      Tb_ListaTipoFunc(NovoDataSet(QStringLiteral("Tb_ListaTipoFunc"))),
      Q_Lista(NovoDataSet(QStringLiteral("Q_Lista"))) {
  setObjectName(QStringLiteral("FrmCadFuncionario"));
  setCaption(QStringLiteral("Manutenção de Funcionários"));
  resize(980, 680);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("FUNCIONARIO");
  c.ColunaOrdem = QStringLiteral("NOME");
  c.ColunaChave = QStringLiteral("CDFUNC");
  // GravarClick passes this text to the main window's warning when a required field is empty. It
  // is plain text, not derived from the fields checked there, so a change to one does not reach
  // the other.
  c.TextoObrigatorios = QStringLiteral("(Nome, Data Entrada, Função, RG, Data Férias e Data 13º)");
  Configura(c);
  Tb_Funcao.SetCommandText(QStringLiteral("SELECT CDFUNCAO, FUNCAO, SALARIO, TIPO FROM FUNCAO ORDER BY FUNCAO"));
  Tb_ComissaoFuncionario.SetCommandText(
      QStringLiteral("SELECT CDCOMISSAO, DESCRICAO, PORCENTAGEM, ATIVO FROM COMISSAOFUNCIONARIO ORDER BY DESCRICAO"));
  Tb_Expediente.SetCommandText(QStringLiteral("SELECT * FROM EXPEDIENTE ORDER BY DESCRICAO"));
  Tb_BiometriaFunc.SetCommandText(QStringLiteral(
      "SELECT CDBIOMETRIAFUNC, CDFUNC, DESCRICAO, DEDO FROM BIOMETRIAFUNC WHERE CDFUNC = :PCDFUNC ORDER BY CDBIOMETRIAFUNC"));
  // Of the datasets created by this form, this one alone gets an update table: its cached inserts
  // and deletes are written back by Bt_GravarPontoClick, while the others serve as lookups or
  // lists.
  Tb_BiometriaFunc.SetUpdateTable(QStringLiteral("BIOMETRIAFUNC"));
  PreencheListaEstados(Tb_ListaUF);
  // The two-letter codes are what TIPOFUNC stores. FiltroFuncionarioComissionado compares with
  // 'CO' in its SQL, so a code changed here must change there and in the stored rows too.
  PreencheListaFixa(Tb_ListaTipoFunc, {{QStringLiteral("AS"), QStringLiteral("ASSALARIADO")},
                                       {QStringLiteral("CO"), QStringLiteral("COMISSIONÁRIO")},
                                       {QStringLiteral("AC"), QStringLiteral("ASSALARIADO COMISSIONÁRIO")}});
  // Read before MontaPonto, which uses it to decide whether the tab is visible.
  UsaPontoEletronico = ChaveLigada(QStringLiteral("Funcionario_Usa_PontoEletronico"));
  MontaConsulta();
  MontaCadastro();
  MontaDemissao();
  MontaPonto();
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == TabSheet_Consulta) {
      // Returning to the lists starts again from list 0. Setting the index from code does not emit
      // the combo's activated signal, so the filters are adjusted by the explicit call that
      // follows, and the search runs after it.
      Cb_Lista->setCurrentIndex(0);
      Cb_ListaChange();
      Bt_LocalizarClick();
    } else if (pagina == TabSheet_Demissao) {
      MostraDemissao();
    }
  });
  // The handler connected above answers a change of tab, not the first display, so the first
  // fingerprints, salary labels and list are loaded by hand after FormCreate.
  FormCreate();
  LeDigitais();
  MostraSalarios();
  Cb_Lista->setCurrentIndex(0);
  Cb_ListaChange();
  Bt_LocalizarClick();
}

// ---- Building the tabs ---------------------------------------------------------------------------

void TFrmCadFuncionario::MontaConsulta() {
  // The register's own grid and buttons give way to the lists.
  Painel_Consulta1->hide();
  Grid->hide();
  // The cast is unchecked: it relies on the base class having given this tab a QVBoxLayout. The
  // positions used below are counted from the top: filters at 0, title at 1, grid at 2, and the
  // total appended at the end.
  auto* consulta = static_cast<QVBoxLayout*>(TabSheet_Consulta->layout());
  auto* filtros = new QHBoxLayout;
  Cb_Lista = new QComboBox(TabSheet_Consulta);
  Cb_Lista->setObjectName(QStringLiteral("Cb_Lista"));
  // The position in the combo is the list number that selects the SQL, parameters, columns, title
  // and total, so the entries must be added in number order from 0.
  for (int i = 0; i < QuantidadeListasFuncionario; ++i) Cb_Lista->addItem(NomeListaFuncionario(i));
  filtros->addWidget(Cb_Lista);
  Edit_DataInicial = new plat::DBDateEdit(TabSheet_Consulta);
  Edit_DataInicial->setObjectName(QStringLiteral("Edit_DataInicial"));
  Edit_DataFinal = new plat::DBDateEdit(TabSheet_Consulta);
  Edit_DataFinal->setObjectName(QStringLiteral("Edit_DataFinal"));
  Cb_Funcionario = new QComboBox(TabSheet_Consulta);
  Cb_Funcionario->setObjectName(QStringLiteral("Cb_Funcionario"));
  for (auto [rotulo, w] : {std::pair{"Data Inicial", static_cast<QWidget*>(Edit_DataInicial)},
                           std::pair{"Data Final", static_cast<QWidget*>(Edit_DataFinal)},
                           std::pair{"Nome do Funcionário", static_cast<QWidget*>(Cb_Funcionario)}}) {
    auto* l = new QLabel(QString::fromUtf8(rotulo), TabSheet_Consulta);
    l->setBuddy(w);
    // The label's name is "Lb_" plus the widget's, for example Lb_Edit_DataInicial. Cb_ListaChange
    // and Cb_ListaEnter find the labels by this pattern and skip one they do not find, so a
    // renamed label would silently stay as it was.
    l->setObjectName(QStringLiteral("Lb_") + w->objectName());
    filtros->addWidget(l);
    filtros->addWidget(w);
  }
  Bt_Localizar = Botao(TabSheet_Consulta, filtros, "Bt_Localizar", QStringLiteral("Localizar"));
  Bt_Imprimir = Botao(TabSheet_Consulta, filtros, "Bt_Imprimir", QStringLiteral("Imprimir"));
  Bt_SairConsulta = Botao(TabSheet_Consulta, filtros, "Bt_SairConsulta", QStringLiteral("Sair"));
  filtros->addStretch(1);
  consulta->insertLayout(0, filtros);
  Lb_Titulo = new QLabel(TabSheet_Consulta);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  consulta->insertWidget(1, Lb_Titulo);
  Grid_Lista = new plat::DBGrid(TabSheet_Consulta);
  Grid_Lista->setObjectName(QStringLiteral("Grid_Lista"));
  Grid_Lista->setDataSource(NovaFonte(Q_Lista));
  consulta->insertWidget(2, Grid_Lista, 1);
  Lb_Total = new QLabel(TabSheet_Consulta);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  consulta->addWidget(Lb_Total);

  // The activated signal comes from the user's choice, even when the same entry is chosen again,
  // and not from setCurrentIndex. Code that sets the index must therefore call Cb_ListaChange
  // itself.
  connect(Cb_Lista, qOverload<int>(&QComboBox::activated), this, [this](int) { Cb_ListaChange(); });
  // Entering the combo hides the date and employee filters. They come back when an entry is
  // activated, because Cb_ListaChange then shows the ones that list needs.
  AoReceberFoco(Cb_Lista, [this](QFocusEvent*) { Cb_ListaEnter(); });
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { Bt_LocalizarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { Bt_ImprimirClick(); });
  connect(Bt_SairConsulta, &QPushButton::clicked, this, [this] { SairClick(); });
  connect(Grid_Lista, &plat::DataGrid::rowDoubleClicked, this, [this] { Grid_ListaDblClick(); });
  connect(Grid_Lista, &plat::DataGrid::titleClicked, this, [this](const QString& c) { Grid_ListaTitleClick(c); });
  // Leaving the grid by mouse, Tab or Shift+Tab counts as going to the record. Other reasons are
  // ignored: a message box or a switch to another window also takes the focus, and would otherwise
  // throw the user onto the record tab.
  AoPerderFoco(Grid_Lista, [this](QFocusEvent* e) {
    if (e->reason() == Qt::MouseFocusReason || e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
      Grid_ListaExit();
  });
}

void TFrmCadFuncionario::MontaCadastro() {
  plat::DataSource* f = DtsCadastro;
  auto* colunas = new QHBoxLayout;
  // Starts one column: a widget with a form layout, added to the row with equal stretch. It is
  // called three times, for address, personal data and salary.
  auto coluna = [&] {
    auto* w = new QWidget(Painel_Dados);
    auto* l = new QFormLayout(w);
    colunas->addWidget(w, 1);
    return std::pair{w, l};
  };
  auto [p1, l1] = coluna();
  EditChave = CampoTexto(p1, l1, f, "Edit_Codigo", QStringLiteral("CÓDIGO"), "CDFUNC", 8);
  EditChave->setEnabled(false);
  Edit_Nome = CampoTexto(p1, l1, f, "Edit_Nome", QStringLiteral("NOME FUNCIONARIO *"), "NOME", 50);
  Edit_Apelido = CampoTexto(p1, l1, f, "Edit_Apelido", QStringLiteral("APELIDO"), "APELIDO", 30);
  Edit_DtAdmissao = CampoData(p1, l1, f, "Edit_DtAdmissao", QStringLiteral("DATA ENTRADA *"), "DTADMISSAO");
  Edit_DtRegistro = CampoData(p1, l1, f, "Edit_DtRegistro", QStringLiteral("DATA REGISTRO"), "DTREGISTRO");
  Edit_Endereco = CampoTexto(p1, l1, f, "Edit_Endereco", QStringLiteral("ENDERECO *"), "ENDERECO", 60);
  Edit_Bairro = CampoTexto(p1, l1, f, "Edit_Bairro", QStringLiteral("BAIRRO *"), "BAIRRO", 25);
  Edit_Cidade = CampoTexto(p1, l1, f, "Edit_Cidade", QStringLiteral("CIDADE *"), "CIDADE", 35);
  Lkp_UF = CampoLista(p1, l1, f, "Lkp_UF", QStringLiteral("UF *"), "UF", NovaFonte(Tb_ListaUF), QStringLiteral("CODIGO"),
                      QStringLiteral("DESCRICAO"));
  Edit_CEP = CampoTexto(p1, l1, f, "Edit_CEP", QStringLiteral("CEP:"), "CEP", 0);
  Edit_CEP->setEditMask(QStringLiteral("99999-999;0;_"));
  Edit_Email = CampoTexto(p1, l1, f, "Edit_Email", QStringLiteral("EMAIL:"), "EMAIL", 40);
  Edit_Email->setCharCase(plat::CharCase::Normal);

  auto [p2, l2] = coluna();
  QFormLayout* pessoais = Grupo(p2, l2, "Grupo_InformacoesPessoais", QStringLiteral("INFORMAÇÕES PESSOAIS"));
  Edit_CPF = CampoTexto(p2, pessoais, f, "Edit_CPF", QStringLiteral("CPF"), "CPF", 0);
  // The mask holds 3 + 3 + 3 + 2 = 11 digits, the length GravarClick gives to VerificaDocumento.
  Edit_CPF->setEditMask(QStringLiteral("999.999.999-99;0;_"));
  Edit_RG = CampoTexto(p2, pessoais, f, "Edit_RG", QStringLiteral("IDENTIDADE *"), "RG", 12);
  Lkp_UFRG = CampoLista(p2, pessoais, f, "Lkp_UFRG", QStringLiteral("UF - RG"), "UF_RG", NovaFonte(Tb_ListaUF),
                        QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  Edit_Carteira = CampoTexto(p2, pessoais, f, "Edit_Carteira", QStringLiteral("Nº CART TRABALHO"), "CARTEIRAPROFISSIONAL", 13);
  Edit_SerieCarteira = CampoTexto(p2, pessoais, f, "Edit_SerieCarteira", QStringLiteral("SÉRIE CARTEIRA"), "SERIECARTEIRA", 8);
  Edit_DtNascimento = CampoData(p2, pessoais, f, "Edit_DtNascimento", QStringLiteral("DATA NASCIMENTO"), "DTNASCIMENTO");
  Edit_Fone = CampoTexto(p2, pessoais, f, "Edit_Fone", QStringLiteral("FONE"), "FONE", 0);
  Edit_Fone->setEditMask(QStringLiteral("(99) 9999-9999;0;_"));
  Edit_Celular = CampoTexto(p2, pessoais, f, "Edit_Celular", QStringLiteral("CEULAR"), "CELULAR", 0);
  Edit_Celular->setEditMask(QStringLiteral("(99) 9999-9999;0;_"));
  Edit_CNH = CampoTexto(p2, pessoais, f, "Edit_CNH", QStringLiteral("Nº CART MOTORISTA"), "NUMCNH", 12);
  QFormLayout* datas = Grupo(p2, l2, "Grupo_CorrecaoDatas", QStringLiteral("CORREÇÃO DATAS"));
  Edit_DtInicioFerias = CampoData(p2, datas, f, "Edit_DtInicioFerias", QStringLiteral("DATA ÚLTIMA FÉRIAS *"), "DTINICIOFERIAS");
  Edit_DtInicio13 = CampoData(p2, datas, f, "Edit_DtInicio13", QStringLiteral("DATA ÚLTIMO 13º *"), "DTINICIO13");

  auto [p3, l3] = coluna();
  QFormLayout* salario = Grupo(p3, l3, "Grupo_Salario", QStringLiteral("SALÁRIO"));
  Lkp_Funcao = CampoLista(p3, salario, f, "Lkp_Funcao", QStringLiteral("FUNÇÃO *"), "CDFUNCAO", NovaFonte(Tb_Funcao),
                          QStringLiteral("CDFUNCAO"), QStringLiteral("FUNCAO"));
  Lb_SalarioFuncao = new QLabel(p3);
  Lb_SalarioFuncao->setObjectName(QStringLiteral("Lb_SalarioFuncao"));
  salario->addRow(QString(), Lb_SalarioFuncao);
  // The form to open is given by its class name as text, so the compiler does not notice when the
  // class is renamed. The same holds for the commission form below.
  MenuCadastrar(Lkp_Funcao, QStringLiteral("Cadastrar Função"), QStringLiteral("TFrmCadFuncao"), Tb_Funcao);
  Edit_QuantSalFam = CampoTexto(p3, salario, f, "Edit_QuantSalFam", QStringLiteral("QNT SAL FAMILIA"), "QUANTSALFAM", 4);
  Edit_QuantValeTrans = CampoTexto(p3, salario, f, "Edit_QuantValeTrans", QStringLiteral("QNT VALE TRANSP"), "QUANTVALETRANS", 4);
  PontoViraVirgula(Edit_QuantValeTrans);
  Edit_ValorVale = CampoValor(p3, salario, f, "Edit_ValorVale", QStringLiteral("VALOR VALE"), "VALORVALE");
  PontoViraVirgula(Edit_ValorVale);
  Lkp_TipoFunc = CampoLista(p3, salario, f, "Lkp_TipoFunc", QStringLiteral("TIPO FUNCIONARIO *"), "TIPOFUNC",
                            NovaFonte(Tb_ListaTipoFunc), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  Edit_QuantSalCarteira =
      CampoValor(p3, salario, f, "Edit_QuantSalCarteira", QStringLiteral("QNT SALARIO CARTEIRA"), "QUANTSALCARTEIRA");
  // This is a number of minimum wages, not an amount of money, hence three decimals instead of
  // two. MostraSalarios multiplies it to show the value beside it.
  Edit_QuantSalCarteira->setDecimals(3);
  PontoViraVirgula(Edit_QuantSalCarteira);
  Lb_SalarioCarteira = new QLabel(p3);
  Lb_SalarioCarteira->setObjectName(QStringLiteral("Lb_SalarioCarteira"));
  salario->addRow(QString(), Lb_SalarioCarteira);
  Lkp_Comissao = CampoLista(p3, salario, f, "Lkp_Comissao", QStringLiteral("COMISSÃO"), "CDCOMISSAO",
                            NovaFonte(Tb_ComissaoFuncionario), QStringLiteral("CDCOMISSAO"), QStringLiteral("DESCRICAO"));
  // The commission is optional and is not among the fields GravarClick requires, so the user must
  // be able to empty it again.
  Lkp_Comissao->setAllowClear(true);
  MenuCadastrar(Lkp_Comissao, QStringLiteral("Cadastrar Comissão"), QStringLiteral("TFrmCadComissaoFuncionario"),
                Tb_ComissaoFuncionario);
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), p3);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  l3->addRow(Imprimir);
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  // Placed at position 0, above whatever the base class has already put in the panel, and given
  // the stretch. As with the lists tab, the cast relies on the panel having a QVBoxLayout.
  static_cast<QVBoxLayout*>(Painel_Dados->layout())->insertLayout(0, colunas, 1);
  DefinePrimeiroCampo(Edit_Nome);

  AoPerderFoco(Edit_DtRegistro, [this](QFocusEvent*) { Edit_DtRegistroExit(); });
  // A new function or a new number of wages refreshes the two labels during the edit.
  // MostraSalarios reads the dataset's fields and not the widgets, so it shows what has already
  // reached the row.
  connect(Lkp_Funcao, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { MostraSalarios(); });
  connect(Edit_QuantSalCarteira, &plat::DBCurrencyEdit::valueChanged, this, [this] { MostraSalarios(); });
}

void TFrmCadFuncionario::MontaDemissao() {
  // Created without a parent on purpose: addTab further down hands it to PageControl, which owns
  // it from then on.
  TabSheet_Demissao = new QWidget;
  TabSheet_Demissao->setObjectName(QStringLiteral("TabSheet_Demissao"));
  auto* l = new QVBoxLayout(TabSheet_Demissao);
  auto* barra = new QHBoxLayout;
  Bt_Demitir = Botao(TabSheet_Demissao, barra, "Bt_Demitir", QStringLiteral("Demitir"));
  Bt_CancelarDemissao = Botao(TabSheet_Demissao, barra, "Bt_CancelarDemissao", QStringLiteral("Cancelar"));
  Bt_PrimeiroDemissao = Botao(TabSheet_Demissao, barra, "Bt_PrimeiroDemissao", QStringLiteral("Primeiro"));
  Bt_AnteriorDemissao = Botao(TabSheet_Demissao, barra, "Bt_AnteriorDemissao", QStringLiteral("Anterior"));
  Bt_ProximoDemissao = Botao(TabSheet_Demissao, barra, "Bt_ProximoDemissao", QStringLiteral("Próximo"));
  Bt_UltimoDemissao = Botao(TabSheet_Demissao, barra, "Bt_UltimoDemissao", QStringLiteral("Último"));
  Bt_SairDemissao = Botao(TabSheet_Demissao, barra, "Bt_SairDemissao", QStringLiteral("Sair"));
  barra->addStretch(1);
  l->addLayout(barra);
  Lb_DadosDemissao = new QLabel(TabSheet_Demissao);
  Lb_DadosDemissao->setObjectName(QStringLiteral("Lb_DadosDemissao"));
  l->addWidget(Lb_DadosDemissao);
  Lb_Demitido = new QLabel(QStringLiteral("FUNCIONÁRIO DEMITIDO"), TabSheet_Demissao);
  Lb_Demitido->setObjectName(QStringLiteral("Lb_Demitido"));
  Lb_Demitido->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  l->addWidget(Lb_Demitido);
  auto* campos = new QFormLayout;
  Edit_DtDemissao = new plat::DBDateEdit(TabSheet_Demissao);
  Edit_DtDemissao->setObjectName(QStringLiteral("Edit_DtDemissao"));
  // The date is bound to the employee's own row, so typing it changes that row in the cache before
  // anything is dismissed. This is why MostraDemissao drops a pending edit and LimpaDemissao looks
  // at the old value of the field.
  Edit_DtDemissao->setDataSource(DtsCadastro);
  Edit_DtDemissao->setDataField(QStringLiteral("DTDEMISSAO"));
  campos->addRow(QStringLiteral("DATA DEMISSÃO"), Edit_DtDemissao);
  Bt_Calcular = new QPushButton(QStringLiteral("Calcular"), TabSheet_Demissao);
  Bt_Calcular->setObjectName(QStringLiteral("Bt_Calcular"));
  campos->addRow(Bt_Calcular);
  auto rotulo = [&](const char* nome, const QString& texto) {
    auto* r = new QLabel(TabSheet_Demissao);
    r->setObjectName(QString::fromLatin1(nome));
    campos->addRow(texto, r);
    return r;
  };
  Lb_MesesFerias = rotulo("Lb_MesesFerias", QStringLiteral("QUANTIDADE MESES FÉRIAS"));
  Lb_Meses13 = rotulo("Lb_Meses13", QStringLiteral("QUANTIDADE MESES 13º"));
  Lb_DiasTrabalhados = rotulo("Lb_DiasTrabalhados", QStringLiteral("DIAS TRABALHADOS"));
  Lb_ValorFerias = rotulo("Lb_ValorFerias", QStringLiteral("VALOR FÉRIAS"));
  Lb_Valor13 = rotulo("Lb_Valor13", QStringLiteral("VALOR 13º"));
  Lb_SalarioReceber = rotulo("Lb_SalarioReceber", QStringLiteral("SALÁRIO A RECEBER"));
  Lb_Vales = rotulo("Lb_Vales", QStringLiteral("VALES"));
  Lb_Comissao = rotulo("Lb_Comissao", QStringLiteral("COMISSÃO A RECEBER"));
  // Not bound to a field: Bt_CalcularClick writes the calculated total here, the user may change
  // it, and Bt_DemitirClick parses whatever text it then holds.
  Edit_TotalPagar = new QLineEdit(TabSheet_Demissao);
  Edit_TotalPagar->setObjectName(QStringLiteral("Edit_TotalPagar"));
  PontoViraVirgula(Edit_TotalPagar);
  campos->addRow(QStringLiteral("TOTAL A PAGAR"), Edit_TotalPagar);
  l->addLayout(campos);
  l->addStretch(1);
  PageControl->addTab(TabSheet_Demissao, QStringLiteral("Demissão "));

  connect(Bt_Calcular, &QPushButton::clicked, this, [this] { Bt_CalcularClick(); });
  connect(Bt_Demitir, &QPushButton::clicked, this, [this] { Bt_DemitirClick(); });
  connect(Bt_CancelarDemissao, &QPushButton::clicked, this, [this] { Bt_CancelarDemissaoClick(); });
  connect(Bt_PrimeiroDemissao, &QPushButton::clicked, this, [this] { NavegaDemissao(QStringLiteral("Primeiro")); });
  connect(Bt_AnteriorDemissao, &QPushButton::clicked, this, [this] { NavegaDemissao(QStringLiteral("Anterior")); });
  // The action is written without the accent, unlike the button's caption. NavegaRegistro receives
  // this exact text, so it must not be translated or corrected along with the caption.
  connect(Bt_ProximoDemissao, &QPushButton::clicked, this, [this] { NavegaDemissao(QStringLiteral("Proximo")); });
  connect(Bt_UltimoDemissao, &QPushButton::clicked, this, [this] { NavegaDemissao(QStringLiteral("Ultimo")); });
  connect(Bt_SairDemissao, &QPushButton::clicked, this, [this] { SairClick(); });
  // Nobody can be dismissed before a calculation: Bt_CalcularClick enables the button and
  // LimpaDemissao disables it again.
  Bt_Demitir->setEnabled(false);
}

void TFrmCadFuncionario::MontaPonto() {
  TabSheet_Ponto = new QWidget;
  TabSheet_Ponto->setObjectName(QStringLiteral("TabSheet_Ponto"));
  auto* raiz = new QVBoxLayout(TabSheet_Ponto);
  Painel_Ponto = new QWidget(TabSheet_Ponto);
  Painel_Ponto->setObjectName(QStringLiteral("Painel_Ponto"));
  raiz->addWidget(Painel_Ponto, 1);
  auto* l = new QVBoxLayout(Painel_Ponto);
  auto* exp = new QFormLayout;
  Lkp_Expediente = new plat::DBLookupCombo(Painel_Ponto);
  Lkp_Expediente->setObjectName(QStringLiteral("Lkp_Expediente"));
  Lkp_Expediente->setDataSource(DtsCadastro);
  Lkp_Expediente->setDataField(QStringLiteral("CDEXPEDIENTE"));
  Lkp_Expediente->setLookup(NovaFonte(Tb_Expediente), QStringLiteral("CDEXPEDIENTE"), QStringLiteral("DESCRICAO"));
  Lkp_Expediente->setAllowClear(true);
  exp->addRow(QStringLiteral("EXPEDIENTE"), Lkp_Expediente);
  Lb_Expediente = new QLabel(Painel_Ponto);
  Lb_Expediente->setObjectName(QStringLiteral("Lb_Expediente"));
  exp->addRow(Lb_Expediente);
  l->addLayout(exp);
  Grid_Digitais = new plat::DBGrid(Painel_Ponto);
  Grid_Digitais->setObjectName(QStringLiteral("Grid_Digitais"));
  Grid_Digitais->setDataSource(NovaFonte(Tb_BiometriaFunc));
  Grid_Digitais->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("DEDO")}});
  l->addWidget(Grid_Digitais, 1);
  auto* botoes = new QHBoxLayout;
  Bt_CadastrarDigital = Botao(Painel_Ponto, botoes, "Bt_CadastrarDigital", QStringLiteral("Cadastrar Digital"));
  Bt_ExcluirDigital = Botao(Painel_Ponto, botoes, "Bt_ExcluirDigital", QStringLiteral("Excluir Digital"));
  Bt_GravarPonto = Botao(Painel_Ponto, botoes, "Bt_GravarPonto", QStringLiteral("Gravar"));
  l->addLayout(botoes);
  const int i = PageControl->addTab(TabSheet_Ponto, QStringLiteral("Ponto Eletrônico"));
  // With the option off the tab is hidden but still built, so LeDigitais and MostraExpediente can
  // write to its panel and label without testing whether they exist.
  PageControl->setTabVisible(i, UsaPontoEletronico);
  connect(Bt_CadastrarDigital, &QPushButton::clicked, this, [this] { Bt_CadastrarDigitalClick(); });
  connect(Bt_ExcluirDigital, &QPushButton::clicked, this, [this] { Bt_ExcluirDigitalClick(); });
  connect(Bt_GravarPonto, &QPushButton::clicked, this, [this] { Bt_GravarPontoClick(); });
  connect(Lkp_Expediente, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { MostraExpediente(); });
}

void TFrmCadFuncionario::AbreTabelasAuxiliares() {
  // The three lookup lists need no parameter and can be opened at once. Tb_BiometriaFunc is left
  // out because it depends on the current employee; LeDigitais opens it.
  Tb_Funcao.Open();
  Tb_ComissaoFuncionario.Open();
  Tb_Expediente.Open();
}

// ---- Moving and showing ----------------------------------------------------------------------------

void TFrmCadFuncionario::LeDigitais() {
  // The fingerprints of another employee: what was enrolled and not saved is dropped.
  if (Tb_BiometriaFunc.Active()) {
    // The open row is cancelled first, then the cached changes, and the set is closed so that the
    // new parameter below takes effect when it is opened again.
    Tb_BiometriaFunc.Cancel();
    Tb_BiometriaFunc.CancelUpdates();
    Tb_BiometriaFunc.Close();
  }
  // Without a current employee the key 0 is used, so that the set is open in that case too and the
  // grid and Bt_ExcluirDigitalClick can work on it.
  Tb_BiometriaFunc.ParamByName(QStringLiteral("PCDFUNC")) =
      Tb_Funcionario.Active() && !Tb_Funcionario.IsEmpty() ? Tb_Funcionario.FieldByName(QStringLiteral("CDFUNC")).AsValue()
                                                          : plat::Value(0);
  Tb_BiometriaFunc.Open();
  // ProximaChaveProvisoriaDigital counts down from here: -1, -2, -3 and so on. Starting again is
  // possible because the enrolments holding earlier provisional keys have just been dropped.
  provisoria_ = 0;
  Painel_Ponto->setEnabled(Tb_Funcionario.Active() && !Tb_Funcionario.IsEmpty());
  MostraExpediente();
}

void TFrmCadFuncionario::MostraSalarios() {
  if (!Tb_Funcionario.Active() || Tb_Funcionario.IsEmpty()) {
    Lb_SalarioFuncao->clear();
    Lb_SalarioCarteira->clear();
    return;
  }
  const auto funcao = DadosFuncao(*Conexao(), Tb_Funcionario.FieldByName(QStringLiteral("CDFUNCAO")).AsValue());
  if (funcao)
    Lb_SalarioFuncao->setText(QStringLiteral("R$ ") + Valor((*funcao)["SALARIO"].asDecimal()));
  else
    Lb_SalarioFuncao->clear();
  // The salary on the work card: so many minimum wages.
  const plat::Field& quant = Tb_Funcionario.FieldByName(QStringLiteral("QUANTSALCARTEIRA"));
  // An empty number of wages leaves the label blank instead of showing a salary of zero.
  if (quant.IsNull()) {
    Lb_SalarioCarteira->clear();
    return;
  }
  // Read at each refresh, so a minimum wage changed in the configuration appears without reopening
  // the form.
  const Decimal minimo = Conexao()->scalar("SELECT VALSALARIOMINIMO FROM CONFIGURACAO WHERE CDCONFIGURACAO = 1").asDecimal();
  // The product can have more than two decimals, so it is rounded, with an exact half going up:
  // 1.250 wages of 1000.10 make 1250.125, shown as 1250.13.
  Lb_SalarioCarteira->setText(QStringLiteral("R$ ") +
                              Valor((minimo * quant.AsDecimal()).rounded(2, plat::Rounding::HalfAwayFromZero)));
}

void TFrmCadFuncionario::MostraExpediente() {
  const plat::Value cd =
      Tb_Funcionario.Active() && !Tb_Funcionario.IsEmpty() ? Tb_Funcionario.FieldByName(QStringLiteral("CDEXPEDIENTE")).AsValue()
                                                          : plat::Value();
  // No schedule chosen means no query. That case and a schedule no longer found both end in the
  // blank label below.
  const auto e = cd.isNull() ? std::nullopt
                             : Conexao()->queryOne("SELECT * FROM EXPEDIENTE WHERE CDEXPEDIENTE = :PCD", {{"PCD", cd}});
  if (!e) {
    Lb_Expediente->clear();
    return;
  }
  // A period the schedule does not use has empty times, shown as dashes. With ENTRADA3 and SAIDA3
  // empty the third line reads "TERCEIRO PERÍODO: --:-- - --:--".
  auto hora = [&e](const char* c) {
    const QTime t = (*e)[c].asTime();
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QStringLiteral("--:--");
  };
  QString texto;
  const char* periodos[3][3] = {{"PRIMEIRO PERÍODO", "ENTRADA1", "SAIDA1"},
                                {"SEGUNDO PERÍODO", "ENTRADA2", "SAIDA2"},
                                {"TERCEIRO PERÍODO", "ENTRADA3", "SAIDA3"}};
  for (const auto& p : periodos)
    texto += QString::fromUtf8(p[0]) + QStringLiteral(": ") + hora(p[1]) + QStringLiteral(" - ") + hora(p[2]) + QLatin1Char('\n');
  texto += QStringLiteral("HORAS/DIA");
  // The heading and the column name stand side by side because they differ, as in TERÇA and
  // CHTERCA. The column is looked up by this text at run time, so a misspelling compiles.
  const char* dias[7][2] = {{"DOMINGO", "CHDOMINGO"}, {"SEGUNDA", "CHSEGUNDA"}, {"TERÇA", "CHTERCA"}, {"QUARTA", "CHQUARTA"},
                            {"QUINTA", "CHQUINTA"},   {"SEXTA", "CHSEXTA"},     {"SÁBADO", "CHSABADO"}};
  for (const auto& d : dias)
    texto += QLatin1Char(' ') + QString::fromUtf8(d[0]) + QLatin1Char(' ') +
             Valor((*e)[d[1]].asDecimal());
  texto += QStringLiteral("\nCARGA HORÁRIA ") + Valor((*e)["CHTOTAL"].asDecimal());
  Lb_Expediente->setText(texto);
}

void TFrmCadFuncionario::TbCadastroAfterScroll() {
  TFrmCadastroBase::TbCadastroAfterScroll();
  // While GravaFuncionario is saving, scrolls are ignored. LeDigitais would otherwise cancel and
  // close Tb_BiometriaFunc in the middle of the transaction that is writing it.
  if (gravando_) return;
  // The fingerprints are not reloaded during an edit, because LeDigitais throws away enrolments
  // that are not yet saved. AdicionarClick, which does need them dropped, calls it explicitly.
  if (!EstaEditando(Tb_Funcionario)) LeDigitais();
  MostraSalarios();
  // A calculation belongs to one employee. If it survived the move, Bt_DemitirClick would apply
  // the previous employee's figures to the new row.
  LimpaDemissao();
}

// ---- "Cadastro " -----------------------------------------------------------------------------------

void TFrmCadFuncionario::AdicionarClick() {
  // The base call comes first because it starts the new row; the defaults below are written into
  // that row and would otherwise go to the employee shown before.
  TFrmCadastroBase::AdicionarClick();
  auto campo = [this](const char* c) -> plat::Field& { return Tb_Funcionario.FieldByName(QString::fromLatin1(c)); };
  // These first four columns have no input on this form, so their starting values are set here.
  // City and both states are only suggestions that the user can overwrite.
  campo("DIASTRAB").SetAsInteger(30);
  campo("PAGO").SetAsString(QStringLiteral("N"));
  campo("ENTRAFOLHA").SetAsString(QStringLiteral("S"));
  campo("TOTCOMISSAO").SetAsInteger(0);
  campo("CIDADE").SetAsString(Conexao()->scalar("SELECT FIRST 1 CIDADE FROM EMPRESA").asString());
  campo("UF").SetAsString(QStringLiteral("BA"));
  campo("UF_RG").SetAsString(QStringLiteral("BA"));
  // The new row is already in edit, so TbCadastroAfterScroll does not reload the fingerprints.
  // Without this call those of the employee shown before would stay in the grid.
  LeDigitais();
  Edit_Nome->setFocus();
}

void TFrmCadFuncionario::AlterarClick() {
  if (Tb_Funcionario.IsEmpty()) return;
  // A dismissed employee is shown but not opened for editing. Grid_ListaDblClick relies on this
  // test too, since it calls this method after finding the row.
  if (!Tb_Funcionario.FieldByName(QStringLiteral("DTDEMISSAO")).IsNull()) {
    plat::ShowInformation(kDemitido);
    return;
  }
  TFrmCadastroBase::AlterarClick();
}

void TFrmCadFuncionario::DeletarClick() {
  if (Tb_Funcionario.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  // A balance different from zero in either field blocks the deletion, a negative one included.
  // The test comes before the question, so the user is not asked about something that will be
  // refused.
  if (!Tb_Funcionario.FieldByName(QStringLiteral("DEBITO")).AsDecimal().isZero() ||
      !Tb_Funcionario.FieldByName(QStringLiteral("TOTCOMISSAO")).AsDecimal().isZero()) {
    plat::ShowInformation(QStringLiteral(
        "Impossível deletar funcionário. Existe débitos ou alguma comissão a pagar a esse funcionário !!!"));
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistro)) {
    // Answering no leaves the stored employee untouched, but an edit that was open at that moment
    // is given up.
    if (Editando()) CancelarClick();
    return;
  }
  // The fingerprints go with the employee in the database.
  Tb_BiometriaFunc.CancelUpdates();
  Tb_Funcionario.Delete();
  GravaAlteracoes(Tb_Funcionario);
  LeDigitais();
}

// Writes the given datasets as one unit and returns false when the save was refused. ComDigitais
// must be true when Tb_BiometriaFunc is in the list, because its new rows receive their keys in
// that branch. What happens to the form after a refusal is left to the caller: GravarClick reopens
// the edit, Bt_GravarPontoClick leaves the cache as it is.
bool TFrmCadFuncionario::GravaFuncionario(const std::vector<plat::ClientDataSet*>& DataSets, bool ComDigitais) {
  std::function<void()> chave = ChaveNaGravacao();
  gravando_ = true;
  const bool gravado = GravaDataSetsEmUmaTransacao(*Conexao(), DataSets, [this, chave, ComDigitais](plat::Connection& c) {
    // The employee's key step runs before the fingerprints' one, which reads CDFUNC from the
    // employee's row and would otherwise miss a key assigned here.
    if (chave) chave();
    if (!ComDigitais) return;
    // The enrolled fingerprints take their keys here, inside the saving unit: the largest stored
    // key plus one for each (the database's key refuses a clash, and the unit is run once more).
    ChavesDasDigitais(c, Tb_BiometriaFunc, Tb_Funcionario.FieldByName(QStringLiteral("CDFUNC")).AsValue());
  });
  gravando_ = false;
  return gravado;
}

// The checks run in order and each refusal returns before Post, so the row stays in edit and
// nothing typed is lost. The derived columns are filled after the last check, which means a
// refused save does not touch them.
void TFrmCadFuncionario::GravarClick() {
  auto campo = [this](const char* c) -> plat::Field& { return Tb_Funcionario.FieldByName(QString::fromLatin1(c)); };
  // 1 and 2. The CPF, before anything else.
  switch (VerificaDocumento(campo("CPF").AsString(), true, 11)) {
    case TResultadoDocumento::Incompleto:
      plat::ShowWarning(QStringLiteral("Digite o CPF completo"));
      Edit_CPF->setFocus();
      return;
    case TResultadoDocumento::Invalido:
      plat::ShowError(QStringLiteral("CPF INVÁLIDO"));
      Edit_CPF->setFocus();
      return;
    case TResultadoDocumento::Valido:
      break;
  }
  // 3. The required fields.
  for (const char* c : {"NOME", "DTADMISSAO", "CDFUNCAO", "DTINICIOFERIAS", "RG", "DTINICIO13", "TIPOFUNC", "ENDERECO",
                        "BAIRRO", "CIDADE", "UF"}) {
    // Text made of blanks counts as empty: a name of three spaces is refused just like a missing
    // one.
    if (campo(c).IsNull() || campo(c).AsString().trimmed().isEmpty()) {
      // The main window may not exist, and then the save is still refused but without the warning.
      if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(Configuracao().TextoObrigatorios);
      // The focus goes to the name whichever field is missing, as the loop stops at the first one
      // and does not keep a widget for each column.
      Edit_Nome->setFocus();
      return;
    }
  }
  // 4. The vacation due date; 5. empty counts are 0; 6. the commission counted from the admission.
  campo("DTVENCFERIAS").SetAsDate(UmAnoDepois(campo("DTINICIOFERIAS").AsDate()));
  for (const char* c : {"DEBITO", "QUANTVALETRANS", "QUANTSALFAM"})
    if (campo(c).IsNull()) campo(c).SetAsInteger(0);
  campo("DTULTIMOPGTOCOMISSAO").SetAsDate(campo("DTADMISSAO").AsDate());
  // 7. Stored, or refused with the typed values kept in edit.
  Tb_Funcionario.Post();
  if (!GravaFuncionario({&Tb_Funcionario}, false)) {
    Tb_Funcionario.Edit();
    return;
  }
  EstadoNavegacao();
  // Scrolls were ignored during the save, so the fingerprints and salary labels are brought up to
  // date here, with the key the employee now has.
  LeDigitais();
  MostraSalarios();
}

void TFrmCadFuncionario::CancelarClick() {
  // Both calls are needed. Cancel ends the open edit, while CancelUpdates drops a version already
  // posted to the cache, which exists when a save was refused: GravarClick posts first and reopens
  // the edit afterwards.
  Tb_Funcionario.Cancel();
  Tb_Funcionario.CancelUpdates();
  EstadoNavegacao();
  LeDigitais();
  MostraSalarios();
}

void TFrmCadFuncionario::Edit_DtRegistroExit() {
  // Outside an edit the field is merely being looked at, so leaving it must neither complain nor
  // clear anything.
  if (!EstaEditando(Tb_Funcionario)) return;
  const QDate registro = Tb_Funcionario.FieldByName(QStringLiteral("DTREGISTRO")).AsDate();
  const QDate admissao = Tb_Funcionario.FieldByName(QStringLiteral("DTADMISSAO")).AsDate();
  // Equal dates pass and so does a missing one. With an entry on 10/05, a registration on 10/05 is
  // kept, while one on 09/05 is refused and cleared.
  if (!registro.isValid() || !admissao.isValid() || registro >= admissao) return;
  plat::ShowError(QStringLiteral("A Data de Registro não pode ser inferior à Data de Entrada ! "));
  Tb_Funcionario.FieldByName(QStringLiteral("DTREGISTRO")).Clear();
  Edit_DtRegistro->setFocus();
}

void TFrmCadFuncionario::ImprimirClick() {
  if (Tb_Funcionario.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não há Funcionário para Impressão Escolha Por Favor Um!"));
    return;
  }
  TFrmImpFichaCadFuncionario::Visualiza(*Conexao(), Tb_Funcionario.FieldByName(QStringLiteral("CDFUNC")).AsInteger(), this);
}

// ---- "Consulta " -----------------------------------------------------------------------------------

void TFrmCadFuncionario::FiltroFuncionarioComissionado(bool SoComissionados) {
  // The employee's code is remembered instead of the position, because the position changes with
  // the filter. Someone at position 7 of the full list may be at 2 among the commissioned:
  // findData finds the code again, or gives -1, no selection, when the person is not in the new
  // list. 0 means that nobody was selected.
  const int atual = Cb_Funcionario->currentIndex() >= 0 ? Cb_Funcionario->currentData().toInt() : 0;
  Cb_Funcionario->clear();
  // Both queries leave out dismissed employees, so they cannot be chosen as a filter.
  const auto linhas = Conexao()->query(
      SoComissionados ? "SELECT CDFUNC, NOME FROM FUNCIONARIO WHERE TIPOFUNC = 'CO' AND DTDEMISSAO IS NULL ORDER BY NOME"
                      : "SELECT CDFUNC, NOME FROM FUNCIONARIO WHERE DTDEMISSAO IS NULL ORDER BY NOME");
  for (const auto& r : linhas) Cb_Funcionario->addItem(r["NOME"].asString(), QVariant(int(r["CDFUNC"].asInt())));
  Cb_Funcionario->setCurrentIndex(atual > 0 ? Cb_Funcionario->findData(atual) : -1);
}

void TFrmCadFuncionario::Cb_ListaChange() {
  const int l = Cb_Lista->currentIndex();
  // List 8 asks for the dates, list 10 for the employee and list 9 for both; the lists from 0 to 7
  // show no filter at all.
  const bool datas = l == 8 || l == 9;
  const bool funcionario = l == 9 || l == 10;
  for (QWidget* w : {static_cast<QWidget*>(Edit_DataInicial), static_cast<QWidget*>(Edit_DataFinal)}) {
    w->setVisible(datas);
    if (auto* r = TabSheet_Consulta->findChild<QLabel*>(QStringLiteral("Lb_") + w->objectName())) r->setVisible(datas);
  }
  if (datas) {
    // The period is emptied at each choice, so dates typed for an earlier list are not carried
    // into this one unnoticed.
    Edit_DataInicial->setDate(QDate());
    Edit_DataFinal->setDate(QDate());
  }
  Cb_Funcionario->setVisible(funcionario);
  if (auto* r = TabSheet_Consulta->findChild<QLabel*>(QStringLiteral("Lb_Cb_Funcionario"))) r->setVisible(funcionario);
  if (funcionario) {
    // Only commissioned employees are offered for the commission lists.
    Cb_Funcionario->setCurrentIndex(-1);
    // The selection was cleared just before, so there is no code to restore and the filtered list
    // opens with nobody chosen.
    FiltroFuncionarioComissionado(true);
  }
}

void TFrmCadFuncionario::Cb_ListaEnter() {
  for (const char* n : {"Edit_DataInicial", "Edit_DataFinal", "Cb_Funcionario"}) {
    if (auto* w = TabSheet_Consulta->findChild<QWidget*>(QString::fromLatin1(n))) w->setVisible(false);
    if (auto* r = TabSheet_Consulta->findChild<QLabel*>(QStringLiteral("Lb_") + QString::fromLatin1(n))) r->setVisible(false);
  }
}

void TFrmCadFuncionario::Bt_LocalizarClick() {
  const int l = Cb_Lista->currentIndex();
  // The restriction to commissioned employees is lifted before the choice is read.
  FiltroFuncionarioComissionado(false);
  // The old list, its total and its number are dropped before the filter is checked. A search
  // stopped by a missing field thus leaves -1 in ListaMostrada, and Bt_ImprimirClick refuses to
  // print.
  Q_Lista.Close();
  // The column being searched belonged to the previous list and may not exist in the next one.
  ColunaBuscaAtiva.clear();
  Lb_Total->clear();
  ListaMostrada = -1;
  TFiltroListaFuncionario filtro;
  filtro.Inicio = Edit_DataInicial->date();
  filtro.Fim = Edit_DataFinal->date();
  if (Cb_Funcionario->currentIndex() >= 0) {
    filtro.CdFunc = Cb_Funcionario->currentData().toInt();
    filtro.NomeFuncionario = Cb_Funcionario->currentText();
  }
  if (!FiltroCompleto(l, filtro)) {
    Lb_Titulo->clear();
    plat::ShowInformation(QStringLiteral("Preencha todos os campos"));
    return;
  }
  // Read once and passed to both the list and the total, so the two agree even if midnight falls
  // between the queries.
  const QDate hoje = plat::Clock::Date();
  Q_Lista.SetCommandText(SqlListaFuncionario(l));
  for (const plat::Param& p : ParametrosListaFuncionario(l, filtro, hoje))
    Q_Lista.ParamByName(QString::fromStdString(p.name)) = p.value;
  Q_Lista.Open();
  Grid_Lista->setColumns(ColunasDaLista(l));
  Lb_Titulo->setText(TituloListaFuncionario(l, filtro));
  // An empty text means that this list has no total, and the label stays cleared.
  const QString totais = SqlTotalListaFuncionario(l);
  if (!totais.isEmpty()) {
    const auto t = Conexao()->queryOne(totais.toStdString(), ParametrosListaFuncionario(l, filtro, hoje));
    const Decimal total = t ? (*t)["TOTAL"].asDecimal() : Decimal();
    // TOTALSERVICOS is asked for in lists 9 and 10 alone. The test stands before the access so
    // that the column is not read from the totals of another list.
    const Decimal servicos = t && (l == 9 || l == 10) ? (*t)["TOTALSERVICOS"].asDecimal() : Decimal();
    Lb_Total->setText(LinhaTotalListaFuncionario(l, total, servicos));
  }
  // List 0 is for viewing and has no printed form; Bt_ImprimirClick applies the same limit.
  Bt_Imprimir->setVisible(l >= 1);
  // The list number and its filter are kept once the search has succeeded. The fields above may
  // change afterwards, and the printout must match what the grid shows.
  ListaMostrada = l;
  inicioMostrado_ = filtro.Inicio;
  fimMostrado_ = filtro.Fim;
  cdFuncMostrado_ = filtro.CdFunc;
  nomeMostrado_ = filtro.NomeFuncionario;
}

void TFrmCadFuncionario::Bt_ImprimirClick() {
  // Refuses in three cases: no list shown (-1), the general list (0), and a list without rows.
  if (ListaMostrada < 1 || !Q_Lista.Active() || Q_Lista.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não Existe Items para Impressão !"));
    return;
  }
  // The filter of the list shown (not what the fields hold now).
  TFiltroListaFuncionario filtro{inicioMostrado_, fimMostrado_, cdFuncMostrado_, nomeMostrado_};
  ImprimeListaFuncionario(*Conexao(), ListaMostrada, Q_Lista, filtro, this);
}

void TFrmCadFuncionario::Grid_ListaDblClick() {
  if (!Q_Lista.Active() || Q_Lista.IsEmpty()) return;
  // Uses CDFUNC of the list's row even in lists 9 and 10, whose grid does not show it, so the SQL
  // of each list must return that column. Nothing happens when the employee is not found in the
  // register.
  if (!Tb_Funcionario.Locate(QStringLiteral("CDFUNC"), Q_Lista.FieldByName(QStringLiteral("CDFUNC")).AsValue())) return;
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  // Comes after the change of page, so that the record is already in view when the edit starts or
  // when AlterarClick refuses a dismissed employee.
  AlterarClick();
}

void TFrmCadFuncionario::Grid_ListaExit() {
  // With an employee in edit the cursor must stay where it is: Locate would leave the row being
  // typed. Unlike the double click, leaving the grid shows the record without opening it for
  // editing.
  if (!Q_Lista.Active() || Q_Lista.IsEmpty() || EstaEditando(Tb_Funcionario)) return;
  if (!Tb_Funcionario.Locate(QStringLiteral("CDFUNC"), Q_Lista.FieldByName(QStringLiteral("CDFUNC")).AsValue())) return;
  PageControl->setActivePage(TabSheet_MANUTENCAO);
}

void TFrmCadFuncionario::Grid_ListaTitleClick(const QString& Campo) {
  QString base;
  BuscaNaGrade(Q_Lista, Campo, ColunaBuscaAtiva, base, base, Lb_Titulo, Grid_Lista);
}

// ---- "Demissão " -----------------------------------------------------------------------------------

void TFrmCadFuncionario::LimpaDemissao() {
  // Without Calculo, Bt_DemitirClick returns at once, so this protects the dismissal even where
  // the button's state is not consulted.
  Calculo.reset();
  for (QLabel* l : {Lb_MesesFerias, Lb_Meses13, Lb_DiasTrabalhados, Lb_ValorFerias, Lb_Valor13, Lb_SalarioReceber, Lb_Vales,
                    Lb_Comissao})
    l->clear();
  Edit_TotalPagar->clear();
  Bt_Demitir->setEnabled(false);
  // Must be known before any field is read, and the tests below stop at it, because with no
  // employee there is no row behind the fields.
  const bool vazio = !Tb_Funcionario.Active() || Tb_Funcionario.IsEmpty();
  // Dismissed is what the database keeps, not a date being typed.
  const bool demitido = !vazio && !Tb_Funcionario.FieldByName(QStringLiteral("DTDEMISSAO")).OldValue().isNull();
  Lb_Demitido->setVisible(demitido);
  for (QWidget* w : {static_cast<QWidget*>(Edit_DtDemissao), static_cast<QWidget*>(Bt_Calcular),
                     static_cast<QWidget*>(Edit_TotalPagar)})
    w->setEnabled(!vazio && !demitido);
  if (vazio) {
    Lb_DadosDemissao->clear();
    return;
  }
  // An empty date is an invalid QDate, whose text is empty, so the label shows a blank there.
  auto data = [this](const char* c) { return Tb_Funcionario.FieldByName(QString::fromLatin1(c)).AsDate().toString(QStringLiteral("dd/MM/yyyy")); };
  QString funcao, salario;
  if (const auto fc = DadosFuncao(*Conexao(), Tb_Funcionario.FieldByName(QStringLiteral("CDFUNCAO")).AsValue())) {
    funcao = (*fc)["FUNCAO"].asString();
    salario = Valor((*fc)["SALARIO"].asDecimal());
  }
  // All the texts go into one arg call, which replaces the markers in a single pass. With chained
  // calls, a name containing "%3" would be taken for a marker and filled with a date.
  Lb_DadosDemissao->setText(QStringLiteral("CÓDIGO: %1   NOME: %2\nDATA REGISTRO: %3   DATA ENTRADA: %4\nFUNÇÃO: %5   SALÁRIO: %6")
                                .arg(Tb_Funcionario.FieldByName(QStringLiteral("CDFUNC")).AsString(),
                                     Tb_Funcionario.FieldByName(QStringLiteral("NOME")).AsString(), data("DTREGISTRO"),
                                     data("DTADMISSAO"), funcao, salario));
}

void TFrmCadFuncionario::MostraDemissao() {
  // A pending edit of the employee is dropped first.
  if (EstaEditando(Tb_Funcionario) || Tb_Funcionario.ChangeCount() > 0) {
    Tb_Funcionario.Cancel();
    Tb_Funcionario.CancelUpdates();
    EstadoNavegacao();
  }
  // Runs even when nothing was pending, because a calculation may still be on screen. This is also
  // what makes Bt_CancelarDemissaoClick clear the figures.
  LimpaDemissao();
}

void TFrmCadFuncionario::Bt_CancelarDemissaoClick() { MostraDemissao(); }

void TFrmCadFuncionario::NavegaDemissao(const QString& Acao) {
  // A typed dismissal date is dropped before the cursor moves, so it does not stay behind as a
  // pending change on the employee being left.
  MostraDemissao();
  NavegaRegistro(Bt_PrimeiroDemissao, Bt_AnteriorDemissao, Bt_ProximoDemissao, Bt_UltimoDemissao, Acao, Tb_Funcionario);
  // Describes the row now current. It is also right at the first or last employee, where the
  // cursor may not have moved.
  LimpaDemissao();
}

void TFrmCadFuncionario::Bt_CalcularClick() {
  const QDate demissao = Edit_DtDemissao->date();
  if (Tb_Funcionario.IsEmpty() || !demissao.isValid()) {
    plat::ShowInformation(QStringLiteral("Digite a data de Demissão"));
    return;
  }
  auto campo = [this](const char* c) -> plat::Field& { return Tb_Funcionario.FieldByName(QString::fromLatin1(c)); };
  const auto funcao = DadosFuncao(*Conexao(), campo("CDFUNCAO").AsValue());
  // The missing items are gathered and shown in one warning, so the user need not come back once
  // for each. The salary is tested when the function was found, since there is no row to read
  // otherwise.
  QStringList faltam;
  if (!funcao) faltam << QStringLiteral("Função");
  if (funcao && (*funcao)["SALARIO"].isNull()) faltam << QStringLiteral("Salário");
  if (campo("DTINICIOFERIAS").IsNull()) faltam << QStringLiteral("Data Férias");
  if (campo("DTINICIO13").IsNull()) faltam << QStringLiteral("Data 13º");
  if (campo("DTADMISSAO").IsNull()) faltam << QStringLiteral("Data Entrada");
  if (!faltam.isEmpty()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(faltam.join(QStringLiteral(", ")));
    return;
  }
  TDadosDemissao d;
  d.Salario = (*funcao)["SALARIO"].asDecimal();
  d.QuantSalFerias = Conexao()->scalar("SELECT QUANTSALFERIAS FROM CONFIGURACAO WHERE CDCONFIGURACAO = 1").asDecimal();
  // Debt and commission are taken as they were loaded, not from a pending edit. Bt_DemitirClick
  // passes the same two figures to Demite, which can then answer that they have changed since.
  d.Debito = campo("DEBITO").OldValue().asDecimal();
  d.TotComissao = campo("TOTCOMISSAO").OldValue().asDecimal();
  d.DtAdmissao = campo("DTADMISSAO").AsDate();
  d.DtInicioFerias = campo("DTINICIOFERIAS").AsDate();
  d.DtInicio13 = campo("DTINICIO13").AsDate();
  d.DtDemissao = demissao;
  const std::optional<TCalculoDemissao> r = CalculaDemissao(d);
  if (!r) {
    plat::ShowInformation(MensagemDataDemissaoAnterior);
    return;
  }
  // Kept for Bt_DemitirClick, which takes the separate amounts from here and not from the labels,
  // whose text is for reading only.
  Calculo = std::make_shared<TCalculoDemissao>(*r);
  Lb_MesesFerias->setText(QString::number(r->MesesFerias));
  Lb_Meses13->setText(QString::number(r->Meses13));
  Lb_DiasTrabalhados->setText(QString::number(r->DiasTrabalhados));
  Lb_ValorFerias->setText(Valor(r->ValorFerias));
  Lb_Valor13->setText(Valor(r->Valor13));
  Lb_SalarioReceber->setText(Valor(r->SalarioAReceber));
  Lb_Vales->setText(Valor(r->Vales));
  Lb_Comissao->setText(Valor(r->Comissao));
  Edit_TotalPagar->setText(Valor(r->TotalAPagar));
  Bt_Demitir->setEnabled(true);
}

void TFrmCadFuncionario::Bt_DemitirClick() {
  if (!Calculo || Tb_Funcionario.IsEmpty()) return;
  const QDate demissao = Edit_DtDemissao->date();
  if (!demissao.isValid()) {
    plat::ShowInformation(QStringLiteral("Digite a data de Demissão"));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Quer Realmente Demitir o funcionário ?"))) return;
  // The total is read from the text because the user may have changed it, and it is written the
  // Brazilian way, with a decimal comma. Text that is not a number ends the dismissal before
  // anything is stored.
  const std::optional<Decimal> total = Decimal::parseBr(Edit_TotalPagar->text().trimmed().toStdString());
  if (!total) {
    plat::ShowInformation(QStringLiteral("O TOTAL A PAGAR não é um valor válido !"));
    Edit_TotalPagar->setFocus();
    return;
  }
  // A total of zero is accepted. A negative one, where the employee owes more than is due, is
  // refused.
  if (total->sign() < 0) {
    plat::ShowInformation(QStringLiteral("O valor de pagamento não pode ser menor que o valor que o funcionário deve !"));
    return;
  }
  TDemissao d;
  d.CdFunc = Tb_Funcionario.FieldByName(QStringLiteral("CDFUNC")).AsInteger();
  d.Nome = Tb_Funcionario.FieldByName(QStringLiteral("NOME")).AsString();
  d.DtDemissao = demissao;
  d.Hoje = plat::Clock::Date();
  // The parts come from the calculation and only the total from the typed text. If 1500,00 was
  // calculated and 1450,00 typed, vacation and 13th salary go on unchanged and the total is
  // 1450.00.
  d.Debito = Calculo->Vales;
  d.TotComissao = Calculo->Comissao;
  d.ValorFerias = Calculo->ValorFerias;
  d.Valor13 = Calculo->Valor13;
  d.TotalAPagar = total->rounded(2, plat::Rounding::HalfAwayFromZero);
  TResultadoDemissao r = TResultadoDemissao::Demitido;
  try {
    r = Demite(*Conexao(), d);
  } catch (const plat::DbError&) {
    // The typed date, the calculation and the total stay on screen, so the user can try again
    // without repeating them.
    plat::ShowWarning(MensagemFalhaGravacao);
    return;
  }
  // The employee's row as the database keeps it now.
  Tb_Funcionario.Cancel();
  // Demite wrote through the connection, not through this dataset. The date typed here is
  // therefore thrown away, and Refresh brings the stored one; this is done for refused results
  // too, since another station may have changed the row.
  Tb_Funcionario.CancelUpdates();
  Tb_Funcionario.Refresh();
  switch (r) {
    case TResultadoDemissao::Demitido:
      break;
    case TResultadoDemissao::JaDemitido:
      plat::ShowInformation(QStringLiteral("Este funcionário já foi demitido em outra estação. Nada foi gravado."));
      break;
    case TResultadoDemissao::ValoresAlterados:
      plat::ShowInformation(QStringLiteral(
          "O débito ou a comissão do funcionário mudou desde o cálculo. Nada foi gravado: calcule novamente."));
      break;
    case TResultadoDemissao::NaoEncontrado:
      plat::ShowInformation(QStringLiteral("Funcionário não encontrado. Nada foi gravado."));
      break;
  }
  // Also clears the figures after a refusal, so that when the debt or commission has changed the
  // user must calculate again before the button is enabled.
  LimpaDemissao();
}

// ---- "Ponto Eletrônico" ----------------------------------------------------------------------------

int TFrmCadFuncionario::ProximaChaveProvisoriaDigital() { return --provisoria_; }

void TFrmCadFuncionario::Bt_CadastrarDigitalClick() {
  if (Tb_Funcionario.IsEmpty()) return;
  // The dialog is a child of this form and could be destroyed with it while ShowModal is still
  // running. QPointer becomes null in that case, so the test below avoids deleting it twice.
  QPointer<TFrmCadDigitalFunc> d = new TFrmCadDigitalFunc(this);
  plat::ShowModal(d);
  if (d) delete d.data();
}

void TFrmCadFuncionario::Bt_ExcluirDigitalClick() {
  if (Tb_BiometriaFunc.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem registros para excluir!"));
    return;
  }
  // The row leaves the cache only. It is deleted in the database by Bt_GravarPontoClick, and
  // reloading through LeDigitais without saving brings it back.
  if (plat::AskYesNo(QStringLiteral("Tem certeza que deseja excluir este registro?"))) Tb_BiometriaFunc.Delete();
}

void TFrmCadFuncionario::Bt_GravarPontoClick() {
  if (Tb_Funcionario.IsEmpty()) return;
  // The row may not be in edit when nothing but fingerprints changed. Opening it here gives Post
  // an edit to close, whether or not the schedule was altered.
  if (!EstaEditando(Tb_Funcionario)) Tb_Funcionario.Edit();
  Tb_Funcionario.Post();
  // The employee and his fingerprints together: on a refusal nothing is stored and the cache keeps
  // the enrolments for another try.
  if (!GravaFuncionario({&Tb_Funcionario, &Tb_BiometriaFunc}, true)) return;
  plat::ShowInformation(QStringLiteral("Dados do Ponto Eletrônico Salvos com sucesso!"));
  // Reads the stored rows back, so the grid holds their final keys and the provisional counter
  // starts again.
  LeDigitais();
}

// ---- Tabs, keys and closing --------------------------------------------------------------------------

void TFrmCadFuncionario::PageControlChanging(bool& AllowChange) {
  QWidget* atual = PageControl->activePage();
  // Asks only when the page being left is the record or the dismissal and an edit is open. In the
  // other cases AllowChange keeps the value it came with.
  if ((atual != TabSheet_MANUTENCAO && atual != TabSheet_Demissao) || !Editando()) return;
  AllowChange = ConfirmaCancelamento();
  // The edit is cancelled before the page changes, so the next tab starts from the stored
  // employee. Answering no leaves both the page and the typed values as they were.
  if (AllowChange) CancelarClick();
}

void TFrmCadFuncionario::formKeyDown(plat::FormKey& Key) {
  if (Key.ctrl() && Key.key == Qt::Key_B) {
    // The grid is visible only while the lists tab is in front. On other tabs the key is not
    // marked as handled, but the method still returns and the base class does not receive it.
    if (Grid_Lista->isVisible()) {
      Key.handled = true;
      plat::ShowInformation(QStringLiteral("Clique no título da coluna desejada da grade para efetuar a busca."));
    }
    return;
  }
  // Enter on the list combo starts the search. It must be caught before the base class, which
  // would otherwise receive the key.
  if (Key.isEnter() && QApplication::focusWidget() == Cb_Lista) {
    Key.handled = true;
    Bt_LocalizarClick();
    return;
  }
  TFrmCadastroBase::formKeyDown(Key);
}

void TFrmCadFuncionario::formClose(plat::CloseAction& Action) {
  if (Editando()) {
    if (!ConfirmaCancelamento()) {
      // None keeps the form open, and the early return leaves the edit and the cached changes
      // untouched.
      Action = plat::CloseAction::None;
      return;
    }
    Tb_Funcionario.Cancel();
  }
  // What is still cached, unsaved fingerprints included, is discarded before the base class closes
  // the form. The tests cover a form closed while one of the sets is not open.
  if (Tb_Funcionario.Active()) Tb_Funcionario.CancelUpdates();
  if (Tb_BiometriaFunc.Active()) Tb_BiometriaFunc.CancelUpdates();
  TFrmCadastroBase::formClose(Action);
}
