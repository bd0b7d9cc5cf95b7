#include "norvane/sales/UCadRomaneio.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/URomaneio.h"
#include "norvane/sales/UcadRomaneioEscolheFatura.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadRomaneio);

namespace {
const QString kVazio = QStringLiteral("O Banco de Dados está vazio !!!");
}

QDate DataInicialRomaneios(const QDate& Hoje) { return Hoje.addDays(-10); }

TFrmCadRomaneio::TFrmCadRomaneio(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmCadRomaneio"));
  setCaption(QStringLiteral("Controle de Romaneios"));
  setEnterMovesFocus(true);
  for (plat::ClientDataSet* d : {&Tb_Romaneio, &TB_FaturasDoRom, &Tb_ItensRomaneio, &Tb_veiculoRom})
    d->SetConnection(&Banco());
  Tb_Romaneio.SetCommandText(QStringLiteral(
      "SELECT * FROM ROMANEIO WHERE DTMONTAGEM >= :PDATA ORDER BY CDROMANEIO, DTMONTAGEM"));
  Tb_Romaneio.SetUpdateTable(QStringLiteral("ROMANEIO"));
  Tb_Romaneio.SetKeyFields(QStringLiteral("CDROMANEIO"));
  TB_FaturasDoRom.SetCommandText(QStringLiteral(
      "SELECT F.CDFATURA, F.NUMERO, F.DTMONTAGEM, F.VALOR, F.CDCLIENTE, F.ENTREGUE_ROMANEIO, F.FORMAPAG_PEDIDO, "
      "C.NOME, C.CIDADE, C.BAIRRO FROM FATURA F LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE "
      "WHERE F.CDROMANEIO = :PCDROMANEIO ORDER BY F.NUMERO, F.DTMONTAGEM"));
  Tb_ItensRomaneio.SetCommandText(
      QStringLiteral("SELECT * FROM ITENSROMANEIO WHERE CDROMANEIO = :PCDROMANEIO ORDER BY CDITENSROMANEIO"));
  Tb_veiculoRom.SetCommandText(QStringLiteral("SELECT * FROM VEICULOROMANEIO ORDER BY PLACA"));
  dtsRomaneio_ = new plat::DataSource(&Tb_Romaneio, this);
  dtsFaturas_ = new plat::DataSource(&TB_FaturasDoRom, this);
  dtsItens_ = new plat::DataSource(&Tb_ItensRomaneio, this);
  dtsVeiculos_ = new plat::DataSource(&Tb_veiculoRom, this);

  auto* raiz = new QVBoxLayout(this);
  PageControl = new plat::PageControl(this);
  raiz->addWidget(PageControl);
  TabSheet_Consulta = new QWidget;
  TabSheet_Cadastro = new QWidget;
  PageControl->addTab(TabSheet_Consulta, QStringLiteral("Consulta"));
  PageControl->addTab(TabSheet_Cadastro, QStringLiteral("Cadastro  "));

  auto* consulta = new QVBoxLayout(TabSheet_Consulta);
  consulta->addWidget(new QLabel(QStringLiteral("Data Inicial"), TabSheet_Consulta));
  Edit_DataBusInicio = new QDateEdit(TabSheet_Consulta);
  Edit_DataBusInicio->setObjectName(QStringLiteral("Edit_DataBusInicio"));
  Edit_DataBusInicio->setCalendarPopup(true);
  Edit_DataBusInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  consulta->addWidget(Edit_DataBusInicio);
  connect(Edit_DataBusInicio, &QDateEdit::editingFinished, this, &TFrmCadRomaneio::Edit_DataBusInicioCloseUp);
  Grid_Romaneio = new plat::DataGrid(TabSheet_Consulta);
  Grid_Romaneio->setObjectName(QStringLiteral("Grid_Romaneio"));
  Grid_Romaneio->setDataSource(dtsRomaneio_);
  Grid_Romaneio->setColumns({{QStringLiteral("CDROMANEIO"), 10, QStringLiteral("Nº ROMANEIO *")},
                             {QStringLiteral("DTMONTAGEM"), 10, QStringLiteral("DT EMISSÃO *")},
                             {QStringLiteral("MOTORISTA"), 25, QStringLiteral("MOTORISTA *")},
                             {QStringLiteral("DTCARREGAMENTO"), 10, QStringLiteral("DT CARREGAMENTO *")},
                             {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")},
                             {QStringLiteral("FECHADO"), 6, QStringLiteral("FECHADO *"), true},
                             {QStringLiteral("CONFERENTE"), 25, QStringLiteral("CONFERENTE *")}});
  connect(Grid_Romaneio, &plat::DataGrid::rowDoubleClicked, this, &TFrmCadRomaneio::AlterarClick);
  consulta->addWidget(Grid_Romaneio);

  auto* cadastro = new QVBoxLayout(TabSheet_Cadastro);
  Painel_Dados = new QWidget(TabSheet_Cadastro);
  Painel_Dados->setObjectName(QStringLiteral("Painel_Dados"));
  cadastro->addWidget(Painel_Dados);
  auto* g = new QGridLayout(Painel_Dados);
  int linha = 0;
  auto campo = [&](const QString& rotulo, QWidget* w) {
    g->addWidget(new QLabel(rotulo, Painel_Dados), linha, 0);
    g->addWidget(w, linha++, 1);
  };
  Lkp_veiculo = new plat::DBLookupCombo(Painel_Dados);
  Lkp_veiculo->setObjectName(QStringLiteral("Lkp_veiculo"));
  Lkp_veiculo->setDataSource(dtsRomaneio_);
  Lkp_veiculo->setDataField(QStringLiteral("CDVEICULO"));
  Lkp_veiculo->setLookup(dtsVeiculos_, QStringLiteral("CDVEICULO"), QStringLiteral("PLACA"));
  connect(Lkp_veiculo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Lkp_veiculoCloseUp(); });
  campo(QStringLiteral("VEÍCULO/PLACA"), Lkp_veiculo);
  auto data = [&](const QString& nome, const QString& rotulo, const QString& coluna) {
    auto* e = new plat::DBDateEdit(Painel_Dados);
    e->setObjectName(nome);
    e->setDataSource(dtsRomaneio_);
    e->setDataField(coluna);
    campo(rotulo, e);
    return e;
  };
  edit_dataEMISSAO = data(QStringLiteral("edit_dataEMISSAO"), QStringLiteral("DT EMISSÃO"), QStringLiteral("DTMONTAGEM"));
  edit_dtCarregamento =
      data(QStringLiteral("edit_dtCarregamento"), QStringLiteral("DT CARREGAMENTO"), QStringLiteral("DTCARREGAMENTO"));
  auto texto = [&](const QString& nome, const QString& rotulo, const QString& coluna) {
    auto* e = new plat::DBEdit(Painel_Dados);
    e->setObjectName(nome);
    e->setDataSource(dtsRomaneio_);
    e->setDataField(coluna);
    e->setCharCase(plat::CharCase::Upper);
    campo(rotulo, e);
    return e;
  };
  Edit_Motorista = texto(QStringLiteral("Edit_Motorista"), QStringLiteral("MOTORISTA"), QStringLiteral("MOTORISTA"));
  Edit_Ajudante = texto(QStringLiteral("Edit_Ajudante"), QStringLiteral("AJUDANTE"), QStringLiteral("AJUDANTE"));
  Edit_Conferente = texto(QStringLiteral("Edit_Conferente"), QStringLiteral("CONFERENTE"), QStringLiteral("CONFERENTE"));
  Memo_OBS = new plat::DBMemo(Painel_Dados);
  Memo_OBS->setObjectName(QStringLiteral("Memo_OBS"));
  Memo_OBS->setDataSource(dtsRomaneio_);
  Memo_OBS->setDataField(QStringLiteral("OBS"));
  campo(QStringLiteral("OBS:"), Memo_OBS);
  Grid_Fatura = new plat::DataGrid(Painel_Dados);
  Grid_Fatura->setObjectName(QStringLiteral("Grid_Fatura"));
  Grid_Fatura->setDataSource(dtsFaturas_);
  Grid_Fatura->setColumns({{QStringLiteral("NUMERO"), 10, QStringLiteral("Nº FATURA")},
                           {QStringLiteral("DTMONTAGEM"), 10, QStringLiteral("DATA")},
                           {QStringLiteral("NOME"), 30, QStringLiteral("CLIENTE")},
                           {QStringLiteral("CIDADE"), 20, QStringLiteral("CIDADE")},
                           {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                           {QStringLiteral("ENTREGUE_ROMANEIO"), 8, QStringLiteral("ENTREGUE"), true}});
  g->addWidget(new QLabel(QStringLiteral("FATURAS DO ROMANEIO"), Painel_Dados), linha++, 0, 1, 2);
  auto* escolhe = new QPushButton(QStringLiteral("»» ESCOLHER FATURAS DO ROMANEIO"), Painel_Dados);
  escolhe->setObjectName(QStringLiteral("LB_EscolheFatura"));
  escolhe->setFlat(true);
  connect(escolhe, &QPushButton::clicked, this, &TFrmCadRomaneio::LB_EscolheFaturaClick);
  g->addWidget(escolhe, linha++, 0, 1, 2);
  g->addWidget(Grid_Fatura, linha++, 0, 1, 2);
  Grid_Itens = new plat::DataGrid(Painel_Dados);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setDataSource(dtsItens_);
  Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 18, QStringLiteral("Nº ORIGINAL")},
                          {QStringLiteral("DESCRICAO"), 40, QStringLiteral("PRODUTO")},
                          {QStringLiteral("QUANT"), 8, QStringLiteral("QUANT")},
                          {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VALOR TOTAL")}});
  g->addWidget(Grid_Itens, linha++, 0, 1, 2);
  auto* botoes = new QHBoxLayout;
  cadastro->addLayout(botoes);
  auto botao = [&](const QString& nome, const QString& texto, void (TFrmCadRomaneio::*slot)()) {
    auto* b = new QPushButton(texto, TabSheet_Cadastro);
    b->setObjectName(nome);
    connect(b, &QPushButton::clicked, this, slot);
    botoes->addWidget(b);
  };
  botao(QStringLiteral("Inserir"), QStringLiteral("Inserir"), &TFrmCadRomaneio::AdicionarClick);
  botao(QStringLiteral("Alterar"), QStringLiteral("Alterar"), &TFrmCadRomaneio::AlterarClick);
  botao(QStringLiteral("Deletar"), QStringLiteral("Deletar"), &TFrmCadRomaneio::DeletarClick);
  botao(QStringLiteral("Gravar"), QStringLiteral("Gravar"), &TFrmCadRomaneio::GravarClick);
  botao(QStringLiteral("Cancelar"), QStringLiteral("Cancelar"), &TFrmCadRomaneio::CancelarClick);

  Tb_Romaneio.AddListener([this](const plat::DataSetNotification&) {
    if (Tb_Romaneio.State() == plat::DataSetState::Browse) Tb_RomaneioAfterScroll();
  });
  Edit_DataBusInicio->setDate(DataInicialRomaneios(QDate::currentDate()));
  AbreLista();
  Tb_veiculoRom.Open();
  HabilitaPaineis(false);
  PageControl->setActivePage(TabSheet_Consulta);
}

TFrmCadRomaneio::~TFrmCadRomaneio() = default;

plat::Connection& TFrmCadRomaneio::Banco() const { return conexao_ ? *conexao_ : FrmPrincipal->DB_Norvane; }

bool TFrmCadRomaneio::Editando() const {
  return Tb_Romaneio.State() == plat::DataSetState::Insert || Tb_Romaneio.State() == plat::DataSetState::Edit;
}

void TFrmCadRomaneio::AbreLista() {
  Tb_Romaneio.Close();
  Tb_Romaneio.SetParam(QStringLiteral("PDATA"), Edit_DataBusInicio->date());
  Tb_Romaneio.Open();
  Tb_RomaneioAfterScroll();
}

void TFrmCadRomaneio::Tb_RomaneioAfterScroll() {
  const plat::Value cd = Tb_Romaneio.Active() && !Tb_Romaneio.IsEmpty()
                             ? Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsValue()
                             : plat::Value(0);
  for (plat::ClientDataSet* d : {&TB_FaturasDoRom, &Tb_ItensRomaneio}) {
    if (d->Active() && d->ParamByName(QStringLiteral("PCDROMANEIO")).asInt() == cd.asInt()) continue;
    d->Close();
    d->SetParam(QStringLiteral("PCDROMANEIO"), cd);
    d->Open();
  }
}

void TFrmCadRomaneio::HabilitaPaineis(bool Sim) { Painel_Dados->setEnabled(Sim); }

void TFrmCadRomaneio::Edit_DataBusInicioCloseUp() { AbreLista(); }

void TFrmCadRomaneio::AdicionarClick() {
  HabilitaPaineis(true);
  PageControl->setActivePage(TabSheet_Cadastro);
  const int cd = int(Banco().execute("EXECUTE PROCEDURE INCREMENTA_ROMANEIO").outputs["CODIGO"].asInt());
  Tb_Romaneio.Append();
  Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).SetValue(cd);
  edit_dataEMISSAO->setFocus();
}

void TFrmCadRomaneio::AlterarClick() {
  if (Tb_Romaneio.IsEmpty()) {
    plat::ShowError(kVazio);
    return;
  }
  HabilitaPaineis(true);
  PageControl->setActivePage(TabSheet_Cadastro);
  Tb_Romaneio.Edit();
  edit_dataEMISSAO->setFocus();
}

void TFrmCadRomaneio::Lkp_veiculoCloseUp() {
  if (!Editando() || Tb_Romaneio.FieldByName(QStringLiteral("CDVEICULO")).IsNull()) return;
  plat::Field& motorista = Tb_Romaneio.FieldByName(QStringLiteral("MOTORISTA"));
  if (!motorista.AsString().trimmed().isEmpty()) return;
  const plat::Value m = Tb_veiculoRom.Lookup(QStringLiteral("CDVEICULO"),
                                             {Tb_Romaneio.FieldByName(QStringLiteral("CDVEICULO")).AsValue()},
                                             QStringLiteral("MOTORISTA"));
  if (!m.isNull()) motorista.SetAsString(m.asString().left(30));
}

void TFrmCadRomaneio::GravarClick() {
  if (!Editando()) return;
  if (Tb_Romaneio.FieldByName(QStringLiteral("DTMONTAGEM")).IsNull() ||
      Tb_Romaneio.FieldByName(QStringLiteral("CDVEICULO")).IsNull()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(QStringLiteral("Campos marcados com *"));
    return;
  }
  plat::Field& obs = Tb_Romaneio.FieldByName(QStringLiteral("OBS"));
  if (!obs.IsNull()) obs.SetAsString(obs.AsString().toUpper());
  Tb_Romaneio.Post();
  GravaAlteracoes(Tb_Romaneio);
  HabilitaPaineis(false);
}

void TFrmCadRomaneio::LB_EscolheFaturaClick() {
  if (!Editando()) return;
  GravarClick();
  if (Editando()) return;  // the save was refused
  const int romaneio = int(Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger());
  Tb_Romaneio.Locate(QStringLiteral("CDROMANEIO"), plat::Value(romaneio));
  HabilitaPaineis(true);
  Tb_Romaneio.Edit();
  CdRomaneioAtual = romaneio;
  auto* escolha = new TFrmcadRomaneioEscolheFatura(conexao_);
  escolha->setAttribute(Qt::WA_DeleteOnClose);
  escolha->FormActivate();
  plat::ShowModal(escolha);
  // The picker wrote the totals: the manifest row is read again and put back in edit.
  Tb_Romaneio.Cancel();
  AbreLista();
  Tb_Romaneio.Locate(QStringLiteral("CDROMANEIO"), plat::Value(romaneio));
  ReabreListas();
  Tb_Romaneio.Edit();
}

void TFrmCadRomaneio::ReabreListas() {
  for (plat::ClientDataSet* d : {&TB_FaturasDoRom, &Tb_ItensRomaneio}) {
    d->Close();
    d->Open();
  }
}

void TFrmCadRomaneio::CancelarClick() {
  Tb_Romaneio.Cancel();
  HabilitaPaineis(false);
}

void TFrmCadRomaneio::DeletarClick() {
  if (Tb_Romaneio.IsEmpty()) {
    plat::ShowError(kVazio);
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar o registro ?"))) return;
  try {
    ApagaRomaneio(Banco(), int(Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger()));
  } catch (const std::exception& e) {
    MostraFalha(e);
  }
  AbreLista();
}

void TFrmCadRomaneio::MostraFalha(const std::exception& e) {
  if (const auto* r = dynamic_cast<const ERomaneio*>(&e)) {
    plat::ShowWarning(r->Mensagem());
    return;
  }
  plat::ShowError(QString::fromUtf8(e.what()));
}

void TFrmCadRomaneio::MarcaEntregue(const QString& Marca) {
  if (!Editando() || TB_FaturasDoRom.IsEmpty()) return;
  const plat::Value atual = TB_FaturasDoRom.FieldByName(QStringLiteral("CDFATURA")).AsValue();
  try {
    ::MarcaEntregue(Banco(), Marca.at(0), int(atual.asInt()));
  } catch (const std::exception& e) {
    MostraFalha(e);
  }
  TB_FaturasDoRom.Close();
  TB_FaturasDoRom.Open();
  TB_FaturasDoRom.Locate(QStringLiteral("CDFATURA"), atual);
}

void TFrmCadRomaneio::EstornarFaturaClick() {
  if (!Editando() || TB_FaturasDoRom.IsEmpty()) return;
  const int fatura = int(TB_FaturasDoRom.FieldByName(QStringLiteral("CDFATURA")).AsInteger());
  const int romaneio = int(Tb_Romaneio.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger());
  const QString aviso = AvisoDuplicatasPagas(Banco(), fatura);
  if (!aviso.isEmpty()) {
    plat::ShowWarning(aviso);
    return;
  }
  const QString numero = TB_FaturasDoRom.FieldByName(QStringLiteral("NUMERO")).AsString();
  if (!PedeSuperSenha(14, QStringLiteral("ESTORNOU FATURA Nº %1 ROMANEIO N° %2").arg(numero).arg(romaneio), QString(), 0,
                      false, &Banco()))
    return;
  // The manifest's own pending edit is stored first: the reversal writes its notes and totals.
  Tb_Romaneio.Post();
  GravaAlteracoes(Tb_Romaneio);
  try {
    EstornaFatura(Banco(), romaneio, fatura, [this, numero] { return CancelaNotaDaFatura(numero); });
  } catch (const std::exception& e) {
    MostraFalha(e);
  }
  AbreLista();
  Tb_Romaneio.Locate(QStringLiteral("CDROMANEIO"), plat::Value(romaneio));
  ReabreListas();
  Tb_Romaneio.Edit();
}

bool TFrmCadRomaneio::CancelaNotaDaFatura(const QString& Numero) {
  const plat::Value nota = Banco().scalar(
      "SELECT FIRST 1 CDNOTASAIDA FROM NOTASAIDA WHERE NUMNOTA = :N AND BAIXADO_PROD = 'S' ORDER BY CDNOTASAIDA",
      {{"N", Numero}});
  if (nota.isNull()) return true;  // the bill never became an invoice
  QWidget* form = CriaFormulario(QStringLiteral("TFrmNotaFiscalEditavel"));
  if (!form) {
    AvisaFormularioIndisponivel(QStringLiteral("TFrmNotaFiscalEditavel"));
    return false;
  }
  bool cancelada = false;
  ChamaMetodo(form, "AbreNota", {int(nota.asInt())});
  QMetaObject::invokeMethod(form, "CancelaNota", Qt::DirectConnection, Q_RETURN_ARG(bool, cancelada));
  form->close();
  form->deleteLater();
  return cancelada;
}

void TFrmCadRomaneio::formClose(plat::CloseAction& Action) {
  if (Editando()) {
    if (!plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !\nDeseja realmente cancelar as "
                                       "alterações feitas ?"))) {
      Action = plat::CloseAction::None;
      return;
    }
    Tb_Romaneio.Cancel();
  }
  Action = plat::CloseAction::Free;
  DefineFormulario(QStringLiteral("TFrmCadRomaneio"), nullptr);
}
