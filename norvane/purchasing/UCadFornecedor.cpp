/*
 * Builds the supplier register on the shared person register of purchasing, adding the
 * representative, a tab of additional data, the bank accounts and the printed record. The
 * constructor configures the base, prepares the lookup datasets and creates the controls;
 * AbreTabelasAuxiliares later opens those datasets and applies the switches that decide which
 * fields are mandatory and whether the additional tab shows. The SERVICO flag governs the service
 * type: the field is enabled only for "S", and the type is cleared on a click and again before
 * saving. "Imprimir" is turned off when an edit begins and comes back with navigation.
 */
#include "norvane/purchasing/UCadFornecedor.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UImpFichaCadFornecedor.h"
#include "norvane/purchasing/UInsereContaBancariaFornec.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadFornecedor);

namespace {

// A free function, because the base constructor needs the finished configuration before any member
// of the window exists.
TConfiguracaoPessoa ConfiguracaoFornecedor() {
  TConfiguracaoPessoa c;
  c.Cadastro.Tabela = QStringLiteral("FORNECEDOR");
  c.Cadastro.ColunaOrdem = QStringLiteral("NOME");
  c.Cadastro.ColunaChave = QStringLiteral("CDFORNECEDOR");
  c.Cadastro.ProcedimentoChave = QStringLiteral("INCREMENTA_FORNECEDOR");
  c.ConsultaLista = QStringLiteral("SELECT * FROM CONTABANCARIAFORNEC WHERE CDFORNECEDOR = :PCODIGO");
  c.ChaveLista = QStringLiteral("CDCONTABANCARIAFORNEC");
  c.ProcedimentoLista = QStringLiteral("SP_GEN_CONTABANCARIAFORNEC_ID");
  c.SaidaLista = "ID";
  // Lengths count the punctuation: a CPF has 11 digits plus 3 separators, 14 characters, and a
  // CNPJ has 14 digits plus 4, 18 characters.
  c.TamanhoMinimoCPF = 14;
  c.TamanhoMinimoCNPJ = 18;
  c.MensagemSemTipo = QStringLiteral("Escolha o tipo do Fornecedor!");
  c.MensagemListaSemCodigo = QStringLiteral("Digite o código do fornecedor antes de cadastrar a Conta Bancária!");
  c.CampoExigidoLista = QStringLiteral("NOME");
  // A purchase note that names the supplier blocks its deletion; the prefix and suffix below
  // enclose the note's number in the refusal.
  c.ConsultaNota = QStringLiteral("SELECT NUMNOTA FROM NOTACOMPRA WHERE CDFORNECEDOR = :CODIGO");
  c.PrefixoRecusaNota = QStringLiteral("IMPOSSIVEL APAGAR! a nota ");
  c.SufixoRecusaNota = QString(2, QChar(13)) + QStringLiteral(" Está vinculada a este Fornecedor!");
  return c;
}

}  // namespace

TFrmCadFornecedor::TFrmCadFornecedor(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadPessoaCompras(ConfiguracaoFornecedor(), Conexao, parent),
      Tb_Fornecedor(TbCadastro()),
      Tb_ContaBancaria(Tb_Lista),
      Tb_Representante(NovoDataSet(QStringLiteral("Tb_Representante"))),
      Tb_ClassiFornec(NovoDataSet(QStringLiteral("Tb_ClassiFornec"))),
      Tb_TipoServicoFornec(NovoDataSet(QStringLiteral("Tb_TipoServicoFornec"))) {
  setObjectName(QStringLiteral("FrmCadFornecedor"));
  setCaption(QStringLiteral("Manutenção de Fornecedor"));
  Tb_Fornecedor.SetName(QStringLiteral("Tb_Fornecedor"));
  Tb_ContaBancaria.SetName(QStringLiteral("Tb_ContaBancaria"));
  Tb_Representante.SetCommandText(QStringLiteral("SELECT CDREPRESENTANTE, NOME FROM REPRESENTANTE ORDER BY NOME"));
  Tb_ClassiFornec.SetCommandText(QStringLiteral("SELECT CDCLASSIFORNEC, DESCRICAO FROM CLASSIFORNEC ORDER BY DESCRICAO"));
  Tb_TipoServicoFornec.SetCommandText(
      QStringLiteral("SELECT CDTIPOSERVICOFORNEC, DESCRICAO FROM TIPOSERVICOFORNEC ORDER BY DESCRICAO"));
  // REPRESENTANTE is not stored with the supplier: it is the name looked up in Tb_Representante
  // through CDREPRESENTANTE. The grid column below shows it, and a title click on it needs the
  // separate search in GridTitleButtonClick.
  Tb_Fornecedor.AddLookupField(QStringLiteral("REPRESENTANTE"), QStringLiteral("CDREPRESENTANTE"), &Tb_Representante,
                               QStringLiteral("CDREPRESENTANTE"), QStringLiteral("NOME"), plat::SqlType::VarChar, 50);

  Grid->setColumns({{QStringLiteral("CDFORNECEDOR"), 8, QStringLiteral("CODIGO *")},
                    {QStringLiteral("NOME"), 30, QStringLiteral("NOME *")},
                    {QStringLiteral("CPF_CNPJ"), 18, QStringLiteral("CPF/CNPJ *")},
                    {QStringLiteral("IE_RG"), 15, QStringLiteral("IE/RG *")},
                    {QStringLiteral("REPRESENTANTE"), 20, QStringLiteral("REPRESENTANTE *")},
                    {QStringLiteral("ENDERECO"), 30, QStringLiteral("ENDEREÇO *")},
                    {QStringLiteral("BAIRRO"), 15, QStringLiteral("BAIRRO *")},
                    {QStringLiteral("UF"), 3, QStringLiteral("UF *")},
                    {QStringLiteral("CEP"), 9, QStringLiteral("CEP *")},
                    {QStringLiteral("CIDADE"), 20, QStringLiteral("CIDADE *")},
                    {QStringLiteral("FONE"), 13, QStringLiteral("FONE *")},
                    {QStringLiteral("FAX"), 13, QStringLiteral("FAX *")},
                    {QStringLiteral("CONTATO"), 20, QStringLiteral("CONTATO *")},
                    {QStringLiteral("DTCADASTRO"), 10, QStringLiteral("DATA CADASTRO *")}});

  // "Dados Gerais ": the representative after the names.
  QWidget* p = TabSheet_DadosGerais;
  plat::DataSource* f = DtsCadastro;
  auto* linha = new QFormLayout;
  Lkp_Representante = CampoLista(p, linha, f, "Lkp_Representante", QStringLiteral("REPRESENTANTE"), "CDREPRESENTANTE",
                                 NovaFonte(Tb_Representante), QStringLiteral("CDREPRESENTANTE"), QStringLiteral("NOME"));
  Lkp_Representante->setAllowClear(true);
  // The position is counted from zero, so this becomes the fifth row of the base's general data.
  // If the base gains or loses rows above it, the number has to follow.
  LinhasDadosGerais()->insertRow(4, linha);
  MenuCadastrar(Lkp_Representante, QStringLiteral("Cadastrar Representante"), QStringLiteral("TFrmCadRepresentante"),
                Tb_Representante);

  // "Dados Adicionais  ".
  TabSheet_DadosAdicionais = new QWidget;
  TabSheet_DadosAdicionais->setObjectName(QStringLiteral("TabSheet_DadosAdicionais"));
  auto* l = new QFormLayout(TabSheet_DadosAdicionais);
  PageControlCadastro->addTab(TabSheet_DadosAdicionais, QStringLiteral("Dados Adicionais  "));
  p = TabSheet_DadosAdicionais;
  QFormLayout* caracteristicas = Grupo(p, l, "Grupo_Caracteristicas", QStringLiteral("CARACTERÍSTICAS"));
  Lkp_Classificacao = CampoLista(p, caracteristicas, f, "Lkp_Classificacao", QStringLiteral("CLASSIFICAÇÃO"),
                                 "CDCLASSIFORNEC", NovaFonte(Tb_ClassiFornec), QStringLiteral("CDCLASSIFORNEC"),
                                 QStringLiteral("DESCRICAO"));
  Lkp_Classificacao->setAllowClear(true);
  // The registration window is named by a string, so the compiler will not notice a renamed class;
  // the name must match the one given to REGISTRA_FORMULARIO.
  MenuCadastrar(Lkp_Classificacao, QStringLiteral("Cadastrar Classificação"), QStringLiteral("TFrmCadClassifornec"),
                Tb_ClassiFornec);
  Lkp_TipoServico = CampoLista(p, caracteristicas, f, "Lkp_TipoServico", QStringLiteral("TIPO SERVIÇO"),
                               "CDTIPOSERVICOFORNEC", NovaFonte(Tb_TipoServicoFornec),
                               QStringLiteral("CDTIPOSERVICOFORNEC"), QStringLiteral("DESCRICAO"));
  Lkp_TipoServico->setAllowClear(true);
  MenuCadastrar(Lkp_TipoServico, QStringLiteral("Cadastrar Tipo de Serviço"), QStringLiteral("TFrmCadTipoServicoFornec"),
                Tb_TipoServicoFornec);
  Chk_Produto = CampoMarca(p, caracteristicas, f, "Chk_Produto", QStringLiteral("PRODUTO"), "PRODUTO");
  Chk_Servico = CampoMarca(p, caracteristicas, f, "Chk_Servico", QStringLiteral("SERVIÇO"), "SERVICO");
  QFormLayout* datas = Grupo(p, l, "Grupo_Datas", QStringLiteral("DATAS"));
  Edit_UltCompra = CampoData(p, datas, f, "Edit_UltCompra", QStringLiteral("ÚLTIMA COMPRA"), "ULT_DTCOMPRA");
  Edit_DtCadastro = CampoData(p, datas, f, "Edit_DtCadastro", QStringLiteral("CADASTRO"), "DTCADASTRO");
  // Both dates are for display only; the user cannot type over the last purchase or the
  // registration date.
  Edit_UltCompra->setEnabled(false);
  Edit_DtCadastro->setEnabled(false);
  // The base's list button is reused rather than a second one created: it gets a new name and
  // caption and moves into this tab when added to its layout. Bt_Lista and Bt_ContaBancaria are
  // therefore the same button.
  Bt_ContaBancaria = Bt_Lista;
  Bt_ContaBancaria->setObjectName(QStringLiteral("Bt_ContaBancaria"));
  Bt_ContaBancaria->setText(QStringLiteral("CONTAS BANCÁRIAS"));
  l->addRow(Bt_ContaBancaria);
  QFormLayout* pagamento = Grupo(p, l, "Grupo_Pagamento", QStringLiteral("PAGAMENTO"));
  Edit_Prazo = CampoTexto(p, pagamento, f, "Edit_Prazo", QStringLiteral("PRAZO FATURA DIAS"), "PRAZO", 5);
  Edit_Prazo->setEditMask(QStringLiteral("9999;0;_"));  // days: digits only
  Edit_ValorMinFatura =
      CampoValor(p, pagamento, f, "Edit_ValorMinFatura", QStringLiteral("VALOR MIN. FATURA"), "VALORMINFATURA");
  Edit_PrazoPag = CampoTexto(p, pagamento, f, "Edit_PrazoPag", QStringLiteral("PRAZO PAGAMENTO"), "PRAZOPAG", 60);
  QFormLayout* impostos = Grupo(p, l, "Grupo_Impostos", QStringLiteral("IMPOSTOS"));
  Chk_IRF = CampoMarca(p, impostos, f, "Chk_IRF", QStringLiteral("IRF"), "IRF");
  Chk_ContribuicaoSocial =
      CampoMarca(p, impostos, f, "Chk_ContribuicaoSocial", QStringLiteral("CONTRIBUIÇÃO SOCIAL"), "CONTRIBUICAO_SOCIAL");
  Chk_ISS = CampoMarca(p, impostos, f, "Chk_ISS", QStringLiteral("ISS"), "ISS");

  // The edit toolbar's "Imprimir": off until a save or cancel.
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), TabSheet_MANUTENCAO);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  // The cast is unchecked and relies on the base having given this page a QVBoxLayout. Index 1
  // places the button second from the top.
  static_cast<QVBoxLayout*>(TabSheet_MANUTENCAO->layout())->insertWidget(1, Imprimir, 0, Qt::AlignLeft);

  // The clicked signal comes from the user's action and not from a programmatic change of the box,
  // so showing another supplier does not run this handler. LayoutPorTipo and AdicionarClick
  // refresh the service type themselves.
  connect(Chk_Servico, &QCheckBox::clicked, this, [this] { Chk_ServicoClick(); });
  connect(Bt_ContaBancaria, &QPushButton::clicked, this, [this] { Bt_ContaBancariaClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });

  FormCreate();
}

void TFrmCadFornecedor::GridTitleButtonClick(const QString& Campo) {
  // Only the representative's column is a lookup; the other columns belong to the supplier's own
  // table and go through the base search.
  if (Campo != QLatin1String("REPRESENTANTE")) {
    TFrmCadPessoaCompras::GridTitleButtonClick(Campo);
    return;
  }
  // The representative's name is searched among the representatives.
  QString base;
  // The three names are the column searched, the key of the representative and the supplier column
  // that points at it. What comes back in base is not used here.
  BuscaNaGradeLookup(Tb_Fornecedor, Tb_Representante, Campo,
                     {QStringLiteral("NOME"), QStringLiteral("CDREPRESENTANTE"), QStringLiteral("CDREPRESENTANTE")},
                     ColunaBuscaAtiva, base, base, Painel_Dados, Grid);
}

void TFrmCadFornecedor::AbreTabelasAuxiliares() {
  // The lookup datasets are opened first, so that the lists and the representative's name have
  // rows to draw on when the window is laid out.
  for (plat::ClientDataSet* ds : {&Tb_Representante, &Tb_ClassiFornec, &Tb_TipoServicoFornec}) ds->Open();
  AbreLista();
  // The switches of the register.
  PermiteCamposVazios = ChaveLigada(QStringLiteral("Fornecedor_Permite_Campos_Vazios"));
  Lb_CPF_CNPJ_Obrigatorio->setVisible(!PermiteCamposVazios);
  Lb_IE_RG_Obrigatorio->setVisible(!PermiteCamposVazios);
  const QString adicionais = ValorDaChave(QStringLiteral("Fornecedor_TabSheet_Dados_Adicionais"));
  // An unset switch counts as on: the tab shows for an empty value or "S", and anything else, such
  // as "N", hides it.
  PageControlCadastro->setTabVisible(PageControlCadastro->indexOf(TabSheet_DadosAdicionais),
                                     adicionais.isEmpty() || adicionais == QLatin1String("S"));
  PageControlCadastro->setActivePage(TabSheet_DadosGerais);
  HabilitaPaginas(false);
  Imprimir->setEnabled(false);
  LayoutPorTipo();
}

// The service type is refreshed after the base layout, so that each new layout also brings it into
// line with the supplier's SERVICO flag.
void TFrmCadFornecedor::LayoutPorTipo() {
  TFrmCadPessoaCompras::LayoutPorTipo();
  HabilitaTipoServico();
}

void TFrmCadFornecedor::HabilitaTipoServico() {
  // Active is tested first so that the field is not read on a closed dataset. Only "S" enables the
  // list; null, empty and "N" disable it.
  Lkp_TipoServico->setEnabled(Tb_Fornecedor.Active() &&
                              Tb_Fornecedor.FieldByName(QStringLiteral("SERVICO")).AsString() == QLatin1String("S"));
}

void TFrmCadFornecedor::Chk_ServicoClick() {
  HabilitaTipoServico();
  // The enabled state just set above serves as the test for services, so HabilitaTipoServico has
  // to run first. Outside an edit the record must not be touched.
  if (!Editando() || Lkp_TipoServico->isEnabled()) return;
  // Without services there is no service type.
  plat::Field& tipo = Tb_Fornecedor.FieldByName(QStringLiteral("CDTIPOSERVICOFORNEC"));
  if (!tipo.IsNull()) tipo.Clear();
}

void TFrmCadFornecedor::AdicionarClick() {
  TFrmCadPessoaCompras::AdicionarClick();
  // The flags of a new supplier start at an explicit "N" instead of null. They are set after the
  // base has begun the insertion and before HabilitaTipoServico, which reads SERVICO and so starts
  // with the service type disabled.
  for (const char* c : {"PRODUTO", "SERVICO", "IRF", "CONTRIBUICAO_SOCIAL", "ISS"})
    Tb_Fornecedor.FieldByName(QString::fromLatin1(c)).SetAsString(QStringLiteral("N"));
  HabilitaTipoServico();
  Imprimir->setEnabled(false);
}

void TFrmCadFornecedor::AlterarClick() {
  TFrmCadPessoaCompras::AlterarClick();
  // The base may decline the alteration, so printing is turned off only if an edit really began;
  // otherwise the button would stay off with no save or cancel to restore it.
  if (Editando()) Imprimir->setEnabled(false);
}

// Counterpart of AdicionarClick and AlterarClick, which turn the button off: printing returns
// together with navigation.
void TFrmCadFornecedor::VoltaParaNavegacao() {
  TFrmCadPessoaCompras::VoltaParaNavegacao();
  Imprimir->setEnabled(true);
}

bool TFrmCadFornecedor::ValidaNomes() { return AvisaCamposFaltando(false); }

// With empty fields permitted only the names are checked; otherwise the strict document validation
// applies.
bool TFrmCadFornecedor::ValidaGravacao() { return PermiteCamposVazios ? ValidaNomes() : ValidaDocumentoEstrito(); }

// Saves without the strict document check whatever the switch says, but still demands an open edit
// and valid names. Editando is tested first, so outside an edit no message about missing fields
// appears.
bool TFrmCadFornecedor::GravaSemValidarDocumento() {
  if (!Editando() || !ValidaNomes()) return false;
  return GravaRegistro();
}

void TFrmCadFornecedor::AntesDeGravar() {
  // Without services the service type is not kept.
  if (Tb_Fornecedor.FieldByName(QStringLiteral("SERVICO")).AsString() != QLatin1String("S")) {
    plat::Field& tipo = Tb_Fornecedor.FieldByName(QStringLiteral("CDTIPOSERVICOFORNEC"));
    if (!tipo.IsNull()) tipo.Clear();
  }
}

void TFrmCadFornecedor::Bt_ContaBancariaClick() { AbreDialogoLista<TFrmInsereContaBancariaFornec>(); }

void TFrmCadFornecedor::ImprimirClick() {
  // Without a supplier there is no current code to print, so the user is told and the report is
  // not opened.
  if (Tb_Fornecedor.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não há Fornecedres para impressão escolha um!"));
    return;
  }
  // The report receives the connection and the supplier's code, not this window's dataset.
  TFrmImpFichaCadFornecedor::Visualiza(*Conexao(), CodigoAtual(), this);
}
