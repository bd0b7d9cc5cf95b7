/*
 * Runs the screen where manifests are listed, edited, printed and deleted, together with their
 * bills and product lines. The manifest dataset leads: when its row changes, TbCadastroAfterScroll
 * passes the row's CDROMANEIO to the two detail datasets, and AbreLista reloads the list from the
 * filter date before doing the same. Choosing or reversing bills changes the database outside the
 * manifest dataset. Those handlers therefore store the pending edit first and end in
 * VoltaAoRomaneio, which reads the manifest again and puts it back in edit.
 */
#include "norvane/sales/UCadRomaneio.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_NumeroNota.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UImpRomaneio.h"
#include "norvane/sales/UImpRomaneioitens.h"
#include "norvane/sales/URomaneio.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/sales/UcadRomaneioEscolheFatura.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadRomaneio);

// The list starts ten days back: on 15/03/2024 it opens from 05/03/2024, that day included, since
// the query uses >=.
QDate DataInicialRomaneios(const QDate& Hoje) { return Hoje.addDays(-10); }

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// A read-only edit showing a column of the manifest (its totals).
plat::DBEdit* Total(QWidget* Pai, plat::DataSource* Fonte, const QString& Nome, const QString& Campo) {
  auto* e = new plat::DBEdit(Pai);
  e->setObjectName(Nome);
  e->setDataSource(Fonte);
  e->setDataField(Campo);
  e->setReadOnly(true);
  // Keeps the totals out of the path that Tab and Enter follow through the fields.
  e->setFocusPolicy(Qt::NoFocus);
  e->setMaximumWidth(110);
  return e;
}

}  // namespace

// Builds the window in code: the datasets and their SQL, the list page, the record page and its
// inner tabs. Loading comes last, once the parameters and the widgets that the handlers touch
// exist.
TFrmCadRomaneio::TFrmCadRomaneio(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Romaneio(TbCadastro()),
      TB_FaturasDoRom(NovoDataSet(QStringLiteral("TB_FaturasDoRom"))),
      Tb_ItensRomaneio(NovoDataSet(QStringLiteral("Tb_ItensRomaneio"))),
      Tb_veiculoRom(NovoDataSet(QStringLiteral("Tb_veiculoRom"))) {
  setObjectName(QStringLiteral("FrmCadRomaneio"));
  setCaption(QStringLiteral("Controle de Romaneios"));
  setEnterMovesFocus(true);
  resize(900, 640);
  // The question and the required-fields text set here are read back through Configuracao() by
  // DeletarClick and GravarClick.
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("ROMANEIO");
  c.ColunaOrdem = QStringLiteral("CDROMANEIO");
  c.ColunaChave = QStringLiteral("CDROMANEIO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_ROMANEIO");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ?");
  Configura(c);
  PageControl->setTabText(0, QStringLiteral("Consulta"));
  PageControl->setTabText(1, QStringLiteral("Cadastro  "));
  // There is a start date but no end date. A manifest with an earlier DTMONTAGEM, or with none, is
  // not in the dataset at all, so Locate cannot find it until the filter date is moved back.
  Tb_Romaneio.SetCommandText(
      QStringLiteral("SELECT * FROM ROMANEIO WHERE DTMONTAGEM >= :PDATA ORDER BY CDROMANEIO, DTMONTAGEM"));
  Tb_Romaneio.SetKeyFields(QStringLiteral("CDROMANEIO"));
  // The left join keeps a bill in the list even if its customer is not found; the name, city and
  // district are then blank.
  TB_FaturasDoRom.SetCommandText(QStringLiteral(
      "SELECT F.CDFATURA, F.NUMERO, F.DTMONTAGEM, F.VALOR, F.CDCLIENTE, F.ENTREGUE_ROMANEIO, F.FORMAPAG_PEDIDO, "
      "C.NOME, C.CIDADE, C.BAIRRO FROM FATURA F LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE "
      "WHERE F.CDROMANEIO = :PCDROMANEIO ORDER BY F.NUMERO, F.DTMONTAGEM"));
  Tb_ItensRomaneio.SetCommandText(
      QStringLiteral("SELECT * FROM ITENSROMANEIO WHERE CDROMANEIO = :PCDROMANEIO ORDER BY CDITENSROMANEIO"));
  Tb_veiculoRom.SetCommandText(QStringLiteral("SELECT * FROM VEICULOROMANEIO ORDER BY PLACA"));
  plat::DataSource* dtsFaturas = NovaFonte(TB_FaturasDoRom);
  plat::DataSource* dtsItens = NovaFonte(Tb_ItensRomaneio);
  plat::DataSource* dtsVeiculos = NovaFonte(Tb_veiculoRom);

  // Consulta: the filter date and "Imprimir" beside "Inserir" and "Sair".
  auto* triagem = static_cast<QHBoxLayout*>(Painel_Consulta1->layout());
  Imprimir = DBNavigator_Triagem->addButton(plat::NavAction::Custom, QStringLiteral("Imprimir"), QStringLiteral("Imprimir"),
                                            QStringLiteral("Imprime o romaneio selecionado"));
  Imprimir->setOnClick([this] { ImprimirClick(); });
  // Inserting at count() - 1 keeps the last item last. With three items the label goes to index 2,
  // and the date edit, inserted next with four items, goes to index 3, right after the label.
  triagem->insertWidget(triagem->count() - 1, new QLabel(QStringLiteral("Data Inicial"), Painel_Consulta1));
  Edit_DataBusInicio = new QDateEdit(Painel_Consulta1);
  Edit_DataBusInicio->setObjectName(QStringLiteral("Edit_DataBusInicio"));
  Edit_DataBusInicio->setCalendarPopup(true);
  Edit_DataBusInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  triagem->insertWidget(triagem->count() - 1, Edit_DataBusInicio);
  // editingFinished comes on Enter or when the focus leaves, so the list is not queried again at
  // each key typed.
  connect(Edit_DataBusInicio, &QDateEdit::editingFinished, this, &TFrmCadRomaneio::Edit_DataBusInicioCloseUp);
  Grid->setColumns({{QStringLiteral("CDROMANEIO"), 10, S("Nº ROMANEIO *")},
                    {QStringLiteral("DTMONTAGEM"), 10, S("DT EMISSÃO *")},
                    {QStringLiteral("MOTORISTA"), 25, QStringLiteral("MOTORISTA *")},
                    {QStringLiteral("DTCARREGAMENTO"), 10, QStringLiteral("DT CARREGAMENTO *")},
                    {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")},
                    {QStringLiteral("FECHADO"), 6, QStringLiteral("FECHADO *"), true},
                    {QStringLiteral("CONFERENTE"), 25, QStringLiteral("CONFERENTE *")}});
  // Runs the same handler as "Imprimir" on the list page, but is a button of its own because it is
  // switched off while a manifest is being edited.
  ImprimirDados = wwDBNavigator1->addButton(plat::NavAction::Custom, QStringLiteral("ImprimirDados"),
                                            QStringLiteral("&Imprimir"), QStringLiteral("Imprime este romaneio"));
  ImprimirDados->setOnClick([this] { ImprimirClick(); });

  // Cadastro: DADOS and PESSOAL, the notes.
  AdicionaEditChave(S("Nº: "));
  Lkp_veiculo = new plat::DBLookupCombo(Painel_Dados);
  Lkp_veiculo->setObjectName(QStringLiteral("Lkp_veiculo"));
  Lkp_veiculo->setDataSource(DtsCadastro);
  Lkp_veiculo->setDataField(QStringLiteral("CDVEICULO"));
  // The manifest stores CDVEICULO while the user sees and picks the PLACA.
  Lkp_veiculo->setLookup(dtsVeiculos, QStringLiteral("CDVEICULO"), QStringLiteral("PLACA"));
  // activated is sent for a choice made by the user and not when code changes the combo, so moving
  // between manifests does not fill in a driver.
  connect(Lkp_veiculo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Lkp_veiculoCloseUp(); });
  PM_Veiculo = new QMenu(Lkp_veiculo);
  PM_Veiculo->addAction(S("Cadastrar Veículo"), this, &TFrmCadRomaneio::MenuItem1Click)->setObjectName(QStringLiteral("MenuItem1"));
  // Without this policy Qt does not send customContextMenuRequested and the menu would not open.
  Lkp_veiculo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Lkp_veiculo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PM_Veiculo->popup(Lkp_veiculo->mapToGlobal(p)); });
  AdicionaControle(S("VEÍCULO/PLACA"), Lkp_veiculo, true, 20);
  // Makes a date field bound to one column. The required flag agrees with GravarClick, which
  // insists on DTMONTAGEM and lets DTCARREGAMENTO stay empty.
  auto data = [&](const QString& Nome, const QString& Rotulo, const QString& Coluna, bool Obrigatorio) {
    auto* e = new plat::DBDateEdit(Painel_Dados);
    e->setObjectName(Nome);
    e->setDataSource(DtsCadastro);
    e->setDataField(Coluna);
    AdicionaControle(Rotulo, e, Obrigatorio, 12);
    return e;
  };
  edit_dataEMISSAO = data(QStringLiteral("edit_dataEMISSAO"), S("DT EMISSÃO"), QStringLiteral("DTMONTAGEM"), true);
  edit_dtCarregamento =
      data(QStringLiteral("edit_dtCarregamento"), QStringLiteral("DT CARREGAMENTO"), QStringLiteral("DTCARREGAMENTO"), false);
  DefinePrimeiroCampo(edit_dataEMISSAO);
  Edit_Motorista = AdicionaEdit(QStringLiteral("Edit_Motorista"), QStringLiteral("MOTORISTA"), QStringLiteral("MOTORISTA"), 30, false);
  Edit_Ajudante = AdicionaEdit(QStringLiteral("Edit_Ajudante"), QStringLiteral("AJUDANTE"), QStringLiteral("AJUDANTE"), 30, false);
  Edit_Conferente =
      AdicionaEdit(QStringLiteral("Edit_Conferente"), QStringLiteral("CONFERENTE"), QStringLiteral("CONFERENTE"), 30, false);
  Memo_OBS = new plat::DBMemo(Painel_Dados);
  Memo_OBS->setObjectName(QStringLiteral("Memo_OBS"));
  Memo_OBS->setDataSource(DtsCadastro);
  Memo_OBS->setDataField(QStringLiteral("OBS"));
  Memo_OBS->setMaximumHeight(70);
  AdicionaControle(QStringLiteral("OBS:"), Memo_OBS, false);

  // The inner tabs: the bills of the manifest, and its product lines.
  PageControl_Dados = new plat::PageControl(Painel_Dados);
  PageControl_Dados->setObjectName(QStringLiteral("PageControl_Dados"));
  // Index 1 puts the tabs right after the panel's first item, and the stretch of 1 lets them take
  // the spare height. The panel must have a vertical box layout.
  static_cast<QVBoxLayout*>(Painel_Dados->layout())->insertWidget(1, PageControl_Dados, 1);
  TabSheet_Dados = new QWidget;
  TabSheet_Itens = new QWidget;
  PageControl_Dados->addTab(TabSheet_Dados, QStringLiteral("Dados"));
  PageControl_Dados->addTab(TabSheet_Itens, QStringLiteral("Itens"));

  auto* faturas = new QVBoxLayout(TabSheet_Dados);
  auto* cabecalho = new QHBoxLayout;
  faturas->addLayout(cabecalho);
  cabecalho->addWidget(new QLabel(QStringLiteral("FATURAS DO ROMANEIO"), TabSheet_Dados));
  auto* escolhe = new QPushButton(S("»» ESCOLHER FATURAS DO ROMANEIO"), TabSheet_Dados);
  escolhe->setObjectName(QStringLiteral("LB_EscolheFatura"));
  escolhe->setFlat(true);
  connect(escolhe, &QPushButton::clicked, this, &TFrmCadRomaneio::LB_EscolheFaturaClick);
  cabecalho->addWidget(escolhe);
  cabecalho->addStretch(1);
  cabecalho->addWidget(new QLabel(QStringLiteral("QNT:"), TabSheet_Dados));
  // This total and the others are columns of the manifest row, not sums over the grid, so they
  // change on screen only when that row is read again.
  cabecalho->addWidget(Total(TabSheet_Dados, DtsCadastro, QStringLiteral("Edit_QuantFaturas"), QStringLiteral("QUANTFATURAS")));
  cabecalho->addWidget(new QLabel(QStringLiteral("VALOR TOTAL:"), TabSheet_Dados));
  cabecalho->addWidget(Total(TabSheet_Dados, DtsCadastro, QStringLiteral("Edit_Valor"), QStringLiteral("VALOR")));
  CK_Fechado = new plat::DBCheckBox(QStringLiteral("ROMANEIO ENCERRADO"), TabSheet_Dados);
  CK_Fechado->setObjectName(QStringLiteral("CK_Fechado"));
  CK_Fechado->setDataSource(DtsCadastro);
  CK_Fechado->setDataField(QStringLiteral("FECHADO"));
  // The column holds "S" when ticked and "N" when not.
  CK_Fechado->setValues(QStringLiteral("S"), QStringLiteral("N"));
  cabecalho->addWidget(CK_Fechado);
  Grid_Fatura = new plat::DataGrid(TabSheet_Dados);
  Grid_Fatura->setObjectName(QStringLiteral("Grid_Fatura"));
  Grid_Fatura->setDataSource(dtsFaturas);
  Grid_Fatura->setColumns({{QStringLiteral("NUMERO"), 10, S("Nº FATURA")},
                           {QStringLiteral("DTMONTAGEM"), 10, QStringLiteral("DATA")},
                           {QStringLiteral("NOME"), 30, QStringLiteral("CLIENTE")},
                           {QStringLiteral("CIDADE"), 20, QStringLiteral("CIDADE")},
                           {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                           {QStringLiteral("ENTREGUE_ROMANEIO"), 8, QStringLiteral("ENTREGUE"), true}});
  faturas->addWidget(Grid_Fatura, 1);
  PM_Faturas = new QMenu(Grid_Fatura);
  PM_Faturas->setObjectName(QStringLiteral("PM_Faturas"));
  PM_Faturas->addAction(QStringLiteral("Marcar Fatura Como Entregue"), this, &TFrmCadRomaneio::marcarentregueClick)
      ->setObjectName(QStringLiteral("marcarentregue"));
  PM_Faturas->addAction(QStringLiteral("Desmarcar Fatura Como Entrgue"), this, &TFrmCadRomaneio::DescarcarFaturaComoEntrgueClick)
      ->setObjectName(QStringLiteral("DescarcarFaturaComoEntrgue"));
  PM_Faturas->addSeparator();
  PM_Faturas->addAction(S("Estornar Fatura (Será deletado Pedido/Fatura/Duplc.)"), this, &TFrmCadRomaneio::EstornarFaturaClick)
      ->setObjectName(QStringLiteral("EstornarFatura"));
  Grid_Fatura->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid_Fatura, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PM_Faturas->popup(Grid_Fatura->mapToGlobal(p)); });

  auto* itens = new QVBoxLayout(TabSheet_Itens);
  Grid_Itens = new plat::DataGrid(TabSheet_Itens);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setDataSource(dtsItens);
  Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 18, S("Nº ORIGINAL")},
                          {QStringLiteral("DESCRICAO"), 40, QStringLiteral("PRODUTO")},
                          {QStringLiteral("QUANT"), 8, QStringLiteral("QUANT")},
                          {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VALOR TOTAL")}});
  itens->addWidget(Grid_Itens, 1);
  auto* totais = new QHBoxLayout;
  itens->addLayout(totais);
  totais->addWidget(new QLabel(QStringLiteral("PESO LIQUID. (Kg):"), TabSheet_Itens));
  totais->addWidget(Total(TabSheet_Itens, DtsCadastro, QStringLiteral("Edit_PesoLiq"), QStringLiteral("PESOLIQTOTAL")));
  totais->addWidget(new QLabel(QStringLiteral("QNT ITENS:"), TabSheet_Itens));
  totais->addWidget(Total(TabSheet_Itens, DtsCadastro, QStringLiteral("Edit_QuantItens"), QStringLiteral("QUANTITENS")));
  totais->addWidget(new QLabel(QStringLiteral("PESO BRUTO (Kg):"), TabSheet_Itens));
  totais->addWidget(Total(TabSheet_Itens, DtsCadastro, QStringLiteral("Edit_PesoBruto"), QStringLiteral("PESOBRUTOTOTAL")));
  totais->addStretch(1);

  // The date goes into the field and into PDATA before FormCreate, so the query has its parameter
  // if the base opens the list there. setDate does not send editingFinished, so nothing is
  // reloaded by this line.
  Edit_DataBusInicio->setDate(DataInicialRomaneios(plat::Clock::Date()));
  Tb_Romaneio.SetParam(QStringLiteral("PDATA"), Edit_DataBusInicio->date());
  FormCreate();
  PageControl_Dados->setActivePage(TabSheet_Dados);
  PintaComCorDoTema({Painel_Dados}, QStringLiteral("ESCURO"));
  Tb_veiculoRom.Open();
  // Loads the details for the row the list opened on; if they already hold that manifest the call
  // leaves them as they are.
  TbCadastroAfterScroll();
}

TFrmCadRomaneio::~TFrmCadRomaneio() = default;

// The dataset is closed first so that the new date is used by the next Open. The row selected
// before is not kept: a caller that needs a certain manifest must Locate it afterwards. The
// explicit scroll call makes the details follow even when the list comes back empty.
void TFrmCadRomaneio::AbreLista() {
  Tb_Romaneio.Close();
  Tb_Romaneio.SetParam(QStringLiteral("PDATA"), Edit_DataBusInicio->date());
  Tb_Romaneio.Open();
  TbCadastroAfterScroll();
}

void TFrmCadRomaneio::TbCadastroAfterScroll() {
  TFrmCadastroBase::TbCadastroAfterScroll();
  // 0 stands for no manifest. With a closed or empty list the details are queried with it, so the
  // bills of the previous manifest do not stay on screen.
  const plat::Value cd = Tb_Romaneio.Active() && !Tb_Romaneio.IsEmpty()
                             ? Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsValue()
                             : plat::Value(0);
  for (plat::ClientDataSet* d : {&TB_FaturasDoRom, &Tb_ItensRomaneio}) {
    // Details that already hold this manifest are left alone. Moving from manifest 12 to 15
    // reloads both, while another call on 15 reloads neither, even if their rows changed in the
    // database; ReabreListas covers that case.
    if (d->Active() && d->ParamByName(QStringLiteral("PCDROMANEIO")).asInt() == cd.asInt()) continue;
    d->Close();
    d->SetParam(QStringLiteral("PCDROMANEIO"), cd);
    d->Open();
  }
}

// Queries the details again with the parameter they already have, for when the manifest is the
// same but its bills or lines were changed elsewhere.
void TFrmCadRomaneio::ReabreListas() {
  for (plat::ClientDataSet* d : {&TB_FaturasDoRom, &Tb_ItensRomaneio}) {
    d->Close();
    d->Open();
  }
}

void TFrmCadRomaneio::Edit_DataBusInicioCloseUp() {
  // During an edit the new date only stays in the field, because AbreLista would close the dataset
  // under the row being edited. It is used the next time the list is loaded.
  if (!Editando()) AbreLista();
}

void TFrmCadRomaneio::AdicionarClick() {
  TFrmCadastroBase::AdicionarClick();
  // Printing reads the manifest from the database, where the new one is not stored yet.
  ImprimirDados->setEnabled(false);
  // Replaces the details of the manifest that was on screen before the new row.
  TbCadastroAfterScroll();
  edit_dataEMISSAO->setFocus();
}

void TFrmCadRomaneio::AlterarClick() {
  TFrmCadastroBase::AlterarClick();
  // Tested after the base call, so the button stays on if the base did not enter edit.
  if (Editando()) ImprimirDados->setEnabled(false);
}

// Suggests the vehicle's MOTORISTA for the manifest, but only into a blank field: a name already
// there is kept when the vehicle changes.
void TFrmCadRomaneio::Lkp_veiculoCloseUp() {
  if (!Editando() || Tb_Romaneio.FieldByName(QStringLiteral("CDVEICULO")).IsNull()) return;
  plat::Field& motorista = Tb_Romaneio.FieldByName(QStringLiteral("MOTORISTA"));
  if (!motorista.AsString().trimmed().isEmpty()) return;
  const plat::Value m = Tb_veiculoRom.Lookup(QStringLiteral("CDVEICULO"),
                                             {Tb_Romaneio.FieldByName(QStringLiteral("CDVEICULO")).AsValue()},
                                             QStringLiteral("MOTORISTA"));
  // Cut to the 30 given for Edit_Motorista. A null lookup leaves the field as it was.
  if (!m.isNull()) motorista.SetAsString(m.asString().left(30));
}

void TFrmCadRomaneio::MenuItem1Click() {
  InsereRegistroPorDialogo(QStringLiteral("TFrmCadVeiculoRomaneio"));
  // Reopened so that a vehicle just registered appears in the combo.
  Tb_veiculoRom.Close();
  Tb_veiculoRom.Open();
}

// Without DTMONTAGEM or CDVEICULO the user is warned and the manifest stays in edit. There is no
// return value: a caller learns of the refusal by testing Editando() afterwards, as
// LB_EscolheFaturaClick does.
void TFrmCadRomaneio::GravarClick() {
  if (!Editando()) return;
  if (Tb_Romaneio.FieldByName(QStringLiteral("DTMONTAGEM")).IsNull() ||
      Tb_Romaneio.FieldByName(QStringLiteral("CDVEICULO")).IsNull()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(Configuracao().TextoObrigatorios);
    return;
  }
  // If this throws, the lines below do not run, so the navigation state and the disabled print
  // button stay as they were.
  GravaCadastro();
  EstadoNavegacao();
  ImprimirDados->setEnabled(true);
}

// Brings the screen back to one manifest after the database was changed outside its dataset. An
// edit still open is dropped, so callers must have stored it. ReabreListas is needed after Locate
// because the details may already hold this same id and would be skipped by the scroll handler.
void TFrmCadRomaneio::VoltaAoRomaneio(int CdRomaneio) {
  if (Editando()) Tb_Romaneio.Cancel();
  AbreLista();
  Tb_Romaneio.Locate(QStringLiteral("CDROMANEIO"), plat::Value(CdRomaneio));
  ReabreListas();
  AlterarClick();
}

void TFrmCadRomaneio::LB_EscolheFaturaClick() {
  if (!Editando()) return;
  // The manifest is stored before bills are picked for it, so a new one already has its row and
  // its CDROMANEIO by then.
  GravarClick();
  if (Editando()) return;  // the save was refused
  const int romaneio = int(Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger());
  Tb_Romaneio.Locate(QStringLiteral("CDROMANEIO"), plat::Value(romaneio));
  AlterarClick();
  // The picker receives nothing but the connection, so the id is put here before the picker is
  // built.
  CdRomaneioAtual = romaneio;
  auto* escolha = new TFrmcadRomaneioEscolheFatura(Conexao());
  // The picker deletes itself on closing and must not be touched after ShowModal; the id needed
  // afterwards is in a local variable.
  escolha->setAttribute(Qt::WA_DeleteOnClose);
  escolha->FormActivate();
  plat::ShowModal(escolha);
  // The picker wrote the totals: the manifest row is read again and put back in edit.
  VoltaAoRomaneio(romaneio);
}

void TFrmCadRomaneio::DeletarClick() {
  if (Tb_Romaneio.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(Configuracao().PerguntaDelecao)) return;
  if (Editando()) Tb_Romaneio.Cancel();
  try {
    ApagaRomaneio(Banco(), int(Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger()));
  } catch (const std::exception& e) {
    MostraFalha(e);
  }
  // The list is read again after a failure too, so the screen shows what the database really
  // holds.
  AbreLista();
  EstadoNavegacao();
}

// An ERomaneio is shown as a warning with its own message; any other exception is shown as an
// error, its text read as UTF-8.
void TFrmCadRomaneio::MostraFalha(const std::exception& e) {
  if (const auto* r = dynamic_cast<const ERomaneio*>(&e)) {
    plat::ShowWarning(r->Mensagem());
    return;
  }
  plat::ShowError(QString::fromUtf8(e.what()));
}

// Marca must not be empty, since its first character is what gets stored. Nothing happens outside
// an edit or without bills.
void TFrmCadRomaneio::MarcaEntregue(const QString& Marca) {
  if (!Editando() || TB_FaturasDoRom.IsEmpty()) return;
  const plat::Value atual = TB_FaturasDoRom.FieldByName(QStringLiteral("CDFATURA")).AsValue();
  // The leading :: calls the free function; without it the name would mean this method. The id
  // taken above lets the grid return to the same bill after the reload, whether or not the marking
  // worked.
  try {
    ::MarcaEntregue(Banco(), Marca.at(0), int(atual.asInt()));
  } catch (const std::exception& e) {
    MostraFalha(e);
  }
  TB_FaturasDoRom.Close();
  TB_FaturasDoRom.Open();
  TB_FaturasDoRom.Locate(QStringLiteral("CDFATURA"), atual);
}

// The order matters: paid instalments stop the reversal before a password is asked for, and
// nothing is stored or changed until the password is accepted.
void TFrmCadRomaneio::EstornarFaturaClick() {
  if (!Editando() || TB_FaturasDoRom.IsEmpty()) return;
  const int fatura = int(TB_FaturasDoRom.FieldByName(QStringLiteral("CDFATURA")).AsInteger());
  const int romaneio = int(Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger());
  const QString aviso = AvisoDuplicatasPagas(Banco(), fatura);
  if (!aviso.isEmpty()) {
    plat::ShowWarning(aviso);
    return;
  }
  // Read now and captured by value below, so the callback does not depend on the bill dataset's
  // current row. For bill 123 on manifest 45 the text reads "ESTORNOU FATURA Nº 123 ROMANEIO N°
  // 45".
  const QString numero = TB_FaturasDoRom.FieldByName(QStringLiteral("NUMERO")).AsString();
  if (!PedeSuperSenha(14, QStringLiteral("ESTORNOU FATURA Nº %1 ROMANEIO N° %2").arg(numero).arg(romaneio), QString(), 0,
                      false, &Banco()))
    return;
  // The manifest's own pending edit is stored first: the reversal writes its notes and totals.
  GravaCadastro();
  MostraSplash(QStringLiteral("Estornando Fatura..."));
  try {
    // The reversal gets the cancelling of the invoice as a callback whose result tells it whether
    // that succeeded. The last callback puts the name of the current step on the splash.
    EstornaFatura(
        Banco(), romaneio, fatura,
        [this, numero] {
          if (FrmSplash) FrmSplash->MostraAgora(QStringLiteral("Cancelando Nota..."));
          const bool ok = CancelaNotaDaFatura(numero);
          if (FrmSplash) FrmSplash->MostraAgora(QStringLiteral("Estornando Fatura..."));
          return ok;
        },
        {},
        [](const QString& Etapa) {
          if (FrmSplash) FrmSplash->MostraAgora(Etapa);
        });
  } catch (const std::exception& e) {
    // Closed before the message so that the splash is not left up behind the dialog. The failure
    // path then goes through the second call below as well.
    FechaSplash();
    MostraFalha(e);
  }
  FechaSplash();
  // Reached after success and failure alike, so the manifest is read again and back in edit either
  // way.
  VoltaAoRomaneio(romaneio);
}

// True means that no invoice had to be cancelled or that the cancelling succeeded. False means
// that the invoice form could not be created or that it did not confirm.
bool TFrmCadRomaneio::CancelaNotaDaFatura(const QString& Numero) {
  // the bill's number in any writing of it ("123" is the invoice "000123")
  const TBuscaNumeroNota busca = BuscaNumeroDaNota(Numero, "NUMNOTA", "N");
  // Only an invoice with BAIXADO_PROD = 'S' counts, and of several the one with the lowest
  // CDNOTASAIDA is taken. The number travels as parameter N, the name given to BuscaNumeroDaNota.
  const plat::Value nota = Banco().scalar(
      "SELECT FIRST 1 CDNOTASAIDA FROM NOTASAIDA WHERE " + busca.Condicao + " AND BAIXADO_PROD = 'S' ORDER BY CDNOTASAIDA",
      {{"N", busca.Valor}});
  if (nota.isNull()) return true;  // the bill never became an invoice
  // The form is created by its class name and driven through named methods, so this code does not
  // need its header.
  QWidget* form = CriaFormulario(QStringLiteral("TFrmNotaFiscalEditavel"));
  if (!form) {
    AvisaFormularioIndisponivel(QStringLiteral("TFrmNotaFiscalEditavel"));
    return false;
  }
  // Starts as false so that a call which cannot be made counts as not cancelled. The direct
  // connection runs the method at once, which a return value requires.
  bool cancelada = false;
  ChamaMetodo(form, "AbreNota", {int(nota.asInt())});
  QMetaObject::invokeMethod(form, "CancelaNota", Qt::DirectConnection, Q_RETURN_ARG(bool, cancelada));
  form->close();
  // Deletion waits for the event loop, so the form may still finish handling its own close.
  form->deleteLater();
  return cancelada;
}

// Prints what the database holds, not what is being typed. The manifest and the time are read once
// and used by both layouts, so the bill report and the item report agree with each other.
void TFrmCadRomaneio::ImprimirClick() {
  if (!Tb_Romaneio.Active() || Tb_Romaneio.IsEmpty()) return;
  const TRomaneioImpressao r =
      LeRomaneioImpressao(Banco(), int(Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger()));
  const QString razao = LeEmpresaImpressao(Banco()).RazaoSocial;
  const QDateTime agora = plat::Clock::Now();
  TFrmImpRomaneio faturas;
  faturas.Cabecalho = {QStringLiteral("ROMANEIOS - ") + razao, agora};
  TFrmImpRomaneioitens itens;
  itens.Cabecalho = {QStringLiteral("ITENS ROMANEIOS - ") + razao, agora};
  EnviaLayout(faturas.Monta(r), TSaidaImpressao::Previa, QStringLiteral("ROMANEIOS"));
  EnviaLayout(itens.Monta(r), TSaidaImpressao::Previa, QStringLiteral("ITENS ROMANEIOS"));
}

// Ctrl+Enter in the notes is taken before the base sees it. Any other key, plain Enter in the
// notes included, is passed on.
void TFrmCadRomaneio::formKeyDown(plat::FormKey& Key) {
  // In the notes Enter starts a new line; Ctrl+Enter moves on.
  if (Key.isEnter() && Key.ctrl() && Memo_OBS->hasFocus()) {
    Key.handled = true;
    focusNextChild();
    return;
  }
  TFrmCadastroBase::formKeyDown(Key);
}

void TFrmCadRomaneio::formKeyPress(plat::FormKey& Key) {
  // The notes are typed in capitals: a to z become A to Z, every other character stays.
  if (Memo_OBS->hasFocus() && Key.text.size() == 1 && Key.text.at(0) >= QLatin1Char('a') &&
      Key.text.at(0) <= QLatin1Char('z')) {
    Key.handled = true;
    // Inserted at the cursor, replacing a selection as normal typing does. A typed "b" becomes
    // "B", while "ç" is outside a to z and goes to the base unchanged.
    Memo_OBS->textCursor().insertText(Key.text.toUpper());
    return;
  }
  TFrmCadastroBase::formKeyPress(Key);
}
