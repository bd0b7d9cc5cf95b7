/*
 * Specialises the person-or-company register for carriers, whose list of rows is their phones.
 * ConfiguracaoTransportadora supplies the tables, limits and messages to the base constructor; the
 * form's constructor then adds the plate, date and payment term fields to the base's page and a
 * phone button to the query tab. Both phone buttons open the same dialog over the list dataset,
 * one for editing and one for reading. Phone rows pass through PreparaLinha before they are
 * posted.
 */
#include "norvane/purchasing/UCadTransportadora.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UInsereFoneTransportadora.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadTransportadora);

namespace {

// Runs in the initialiser list, before the form exists, so it can use nothing of the window. What
// it leaves unset keeps the default of TConfiguracaoPessoa, such as CODIGO as the output of the
// list's key procedure.
TConfiguracaoPessoa ConfiguracaoTransportadora() {
  TConfiguracaoPessoa c;
  c.Cadastro.Tabela = QStringLiteral("TRANSPORTADORA");
  c.Cadastro.ColunaOrdem = QStringLiteral("NOME");
  c.Cadastro.ColunaChave = QStringLiteral("CDTRANSPORTADORA");
  c.Cadastro.ProcedimentoChave = QStringLiteral("INCREMENTA_TRANSPORTADORA");
  c.ConsultaLista = QStringLiteral("SELECT * FROM FONETRANSPORTADORA WHERE CDTRANSPORTADORA = :PCODIGO");
  c.ChaveLista = QStringLiteral("CDFONETRABSPORTADORA");
  c.ProcedimentoLista = QStringLiteral("INCREMENTA_FONETRANSPORTADORA");
  // A phone row whose FONE is empty is not kept at the save.
  c.ColunaObrigatoriaLista = QStringLiteral("FONE");
  // Lower than the supplier register's limits, as the carriers have always been checked.
  c.TamanhoMinimoCPF = 11;
  // A CPF has 11 bare digits and a CNPJ 14; with punctuation they take 14 and 18 characters, the
  // defaults. These lower limits let a document typed without dots and dashes reach the check
  // digits.
  c.TamanhoMinimoCNPJ = 14;
  c.MensagemSemTipo = QStringLiteral("Escolha o tipo da Transportadora!");
  c.MensagemListaSemCodigo = QStringLiteral("Digite o código da Transportadora antes de cadastrar o Fone!");
  // Replaces the default NOME: the phone dialog needs only the carrier's code, and
  // AbreDialogoLista shows the message above instead of opening when the code is empty.
  c.CampoExigidoLista = QStringLiteral("CDTRANSPORTADORA");
  c.ConsultaNota = QStringLiteral("SELECT NUMNOTA FROM NOTACOMPRA WHERE CDTRANSPORTADORA = :CODIGO");
  // The invoice number follows after an empty line and ends the message, since no suffix is set.
  c.PrefixoRecusaNota = QStringLiteral("Impossível apagar! Transportadora usada na nota compra nº ") + QString(2, QChar(13));
  return c;
}

}  // namespace

TFrmCadTransportadora::TFrmCadTransportadora(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadPessoaCompras(ConfiguracaoTransportadora(), Conexao, parent),
      Tb_Transportadora(TbCadastro()),
      Tb_FoneTransportadora(Tb_Lista) {
  setObjectName(QStringLiteral("FrmCadTransportadora"));
  setCaption(QStringLiteral("Manutenção do Cadastro de Transportadora"));
  Tb_Transportadora.SetName(QStringLiteral("Tb_Transportadora"));
  Tb_FoneTransportadora.SetName(QStringLiteral("Tb_FoneTransportadora"));
  Grid->setColumns({{QStringLiteral("TIPO"), 4, QStringLiteral("TIPO *")},
                    {QStringLiteral("NOME"), 30, QStringLiteral("NOME *")},
                    {QStringLiteral("CPF_CNPJ"), 18, QStringLiteral("CPF/CNPJ *")},
                    {QStringLiteral("IE_RG"), 15, QStringLiteral("IE/RG *")},
                    {QStringLiteral("ENDERECO"), 30, QStringLiteral("ENDEREÇO *")},
                    {QStringLiteral("BAIRRO"), 15, QStringLiteral("BAIRRO *")},
                    {QStringLiteral("CEP"), 9, QStringLiteral("CEP *")},
                    {QStringLiteral("CIDADE"), 20, QStringLiteral("CIDADE *")},
                    {QStringLiteral("UF"), 3, QStringLiteral("UF *")},
                    {QStringLiteral("FONE"), 13, QStringLiteral("FONE *")},
                    {QStringLiteral("FAX"), 13, QStringLiteral("FAX *")},
                    {QStringLiteral("CONTATO"), 20, QStringLiteral("CONTATO *")},
                    {QStringLiteral("PLACA"), 10, QStringLiteral("PLACA *")},
                    {QStringLiteral("DTCADASTRO"), 10, QStringLiteral("DATA CADASTRO *")}});

  // One page: its tab is not shown.
  PageControlCadastro->tabBar()->hide();
  QWidget* p = TabSheet_DadosGerais;
  plat::DataSource* f = DtsCadastro;
  Edit_Contato->setMaxLength(50);
  Edit_Placa = CampoTexto(p, LinhasEndereco(), f, "Edit_Placa", QStringLiteral("PLACA"), "PLACA", 15);
  QFormLayout* datas = Grupo(p, LinhasDadosGerais(), "Grupo_Datas", QStringLiteral("DATAS"));
  Edit_DtCadastro = CampoData(p, datas, f, "Edit_DtCadastro", QStringLiteral("CADASTRO"), "DTCADASTRO");
  // Shown but not typed. Qt keeps a widget disabled by its own call disabled even when its parent
  // page is enabled again.
  Edit_DtCadastro->setEnabled(false);
  QFormLayout* prazo = Grupo(p, LinhasDadosGerais(), "Grupo_Prazo", QStringLiteral("PRAZO DE PAGAMENTO"));
  Edit_Prazo = CampoTexto(p, prazo, f, "Edit_Prazo", QStringLiteral("DIAS"), "PRAZO", 5);
  Edit_Prazo->setEditMask(QStringLiteral("9999;0;_"));  // days: digits only
  // Bt_Fone is the base's list button under another name, not a second button, so a change to
  // either pointer's widget shows in both.
  Bt_Fone = Bt_Lista;
  Bt_Fone->setObjectName(QStringLiteral("Bt_Fone"));
  Bt_Fone->setText(QStringLiteral("TELEFONES"));
  LinhasDadosGerais()->addRow(Bt_Fone);

  // The query tab's group "Consulta": the phones of the current carrier, for reading.
  Painel_ConsultaFone = new plat::Panel(TabSheet_Consulta);
  Painel_ConsultaFone->setObjectName(QStringLiteral("Painel_ConsultaFone"));
  auto* consulta = new QHBoxLayout(Painel_ConsultaFone);
  auto* grupo = new QGroupBox(QStringLiteral("Consulta"), Painel_ConsultaFone);
  auto* dentro = new QHBoxLayout(grupo);
  Bt_FoneCons = Botao(grupo, dentro, "Bt_FoneCons", QStringLiteral("TELEFONES"));
  consulta->addWidget(grupo);
  consulta->addStretch(1);
  // Relies on the query tab already having a layout when this constructor body runs.
  TabSheet_Consulta->layout()->addWidget(Painel_ConsultaFone);

  connect(Bt_Fone, &QPushButton::clicked, this, [this] { Bt_FoneClick(); });
  connect(Bt_FoneCons, &QPushButton::clicked, this, [this] { Bt_FoneConsClick(); });
  // Comes last, once the columns, controls and button connections are in place.
  FormCreate();
}

// Brings the page in line with the current record: its phones are read, the pages are disabled for
// browsing and the labels follow its type.
void TFrmCadTransportadora::AbreTabelasAuxiliares() {
  AbreLista();
  HabilitaPaginas(false);
  LayoutPorTipo();
}

// The base first adapts the labels and masks to the chosen type. Outside editing the focus stays
// where it is; while editing it goes to the first name to fill, which for a person is Edit_Nome,
// as the company name is emptied and greyed out.
void TFrmCadTransportadora::Lkp_TipoChange() {
  TFrmCadPessoaCompras::Lkp_TipoChange();
  if (!Editando()) return;
  if (EhPessoaFisica())
    Edit_Nome->setFocus();
  else
    Edit_RazaoSocial->setFocus();
}

void TFrmCadTransportadora::PreparaLinha(plat::ClientDataSet& Linha) {
  // A number typed as its digits is kept with its punctuation, as the mask gives it.
  plat::Field& fone = Linha.FieldByName(QStringLiteral("FONE"));
  // Spaces at the ends are dropped for the test only; a number that fails it keeps its text as
  // typed.
  const QString digitos = fone.AsString().trimmed();
  // Ten or eleven digits are formatted, so 1122223333 gets its punctuation. 22223333, with eight,
  // stays as it is, and so does (11)222-33, which has ten characters but not only digits.
  if ((digitos.size() == 10 || digitos.size() == 11) && EhNumerico(digitos)) fone.SetAsString(FormataTelefone(digitos));
}

// After the dialog closes, the record is put into edit if it was not, so that changed phones can
// be stored with it at the save.
void TFrmCadTransportadora::Bt_FoneClick() { AbreDialogoLista<TFrmInsereFoneTransportadora>(); }

// Opens the dialog in its consultation mode and leaves the record's state alone; with no carrier
// in the table it does nothing.
void TFrmCadTransportadora::Bt_FoneConsClick() { ConsultaDialogoLista<TFrmInsereFoneTransportadora>(); }
