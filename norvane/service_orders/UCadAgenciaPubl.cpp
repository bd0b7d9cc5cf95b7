/*
 * Builds the agency form on the shared register base: the constructor hands over the table
 * settings, lays out the bound edits and combos, sets the grid columns and ends in FormCreate. Two
 * fixed lists, person types and states, feed the combos, which write straight into fields of the
 * register's own dataset. Picking a person type runs Lkp_TipoChange, which adjusts the labels, the
 * RG state controls and the document mask together. References to an agency are looked for in two
 * places: the customer query given to the base and the service order query in PodeDeletar.
 */
#include "norvane/service_orders/UCadAgenciaPubl.h"

#include <QHBoxLayout>
#include <QLabel>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UCadEstado.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadAgenciaPubl);

namespace {
// The 1 between the semicolons keeps the punctuation in the stored value, so a full CNPJ takes 18
// characters and a full CPF 14. Changing it to 0 would save bare digits beside rows already saved
// with dots and dashes.
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;1;_");
const QString kMascaraCPF = QStringLiteral("999.999.999-99;1;_");
}  // namespace

// The three datasets are reference members, so they have to be bound here in the initializer list.
// This works because the base part is built first and can already supply them. Tb_AgenciaPubl is
// only another name for the base's TbCadastro(), so a change made through either one is seen
// through both.
TFrmCadAgenciaPubl::TFrmCadAgenciaPubl(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_AgenciaPubl(TbCadastro()),
      Tb_TipoPessoa(NovoDataSet(QStringLiteral("Tb_TipoPessoa"))),
      Tb_UF(NovoDataSet(QStringLiteral("Tb_UF"))) {
  setObjectName(QStringLiteral("FrmCadAgenciaPubl"));
  setCaption(QStringLiteral("Manutenção de Agência"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("AGENCIAPUBL");
  c.ColunaOrdem = QStringLiteral("NOME");
  c.ColunaChave = QStringLiteral("CDAGENCIAPUBL");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  // CampoNomeUso has to name a column this query selects, here the customer's NOME. The ordering
  // puts the customer with the lowest code in the first row.
  c.ConsultaUso = QStringLiteral("SELECT NOME FROM CLIENTE WHERE CDAGENCIAPUBL = :CODIGO ORDER BY CDCLIENTE");
  c.CampoNomeUso = QStringLiteral("NOME");
  c.PrefixoRecusa = QStringLiteral("IMPOSSÍVEL APAGAR! o Cliente ");
  c.SeparadorRecusa = QStringLiteral("\r\r");
  c.SufixoRecusa = QStringLiteral(" Está vinculado a esta Agência de Publicidade!");
  Configura(c);

  // Makes a combo that shows DESCRICAO and stores CODIGO in the given field of the register, so
  // the source list must carry both columns. Lkp_UF_RG and Lkp_UF are both fed from Tb_UF but
  // write to different fields, UF_RG and UF.
  auto lista = [this](const QString& Nome, plat::ClientDataSet& Fonte, const QString& Campo) {
    auto* l = new plat::DBLookupCombo(this);
    l->setObjectName(Nome);
    l->setDataSource(DtsCadastro);
    l->setDataField(Campo);
    l->setLookup(NovaFonte(Fonte), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    return l;
  };
  // A field whose label the person type changes: the label is the register's own.
  auto comRotulo = [this](QLabel*& Rotulo, const QString& Texto, QWidget* Controle) {
    // Rotulo is a reference to the pointer, so the label created here lands in the form's own
    // member, where Lkp_TipoChange later finds it to change the text.
    auto* linha = new QWidget(this);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    Rotulo = new QLabel(Texto, linha);
    h->addWidget(Rotulo);
    h->addWidget(Controle, 1);
    // The caption is passed empty because the row already carries its own label; a text here would
    // put a second one beside it.
    AdicionaControle(QString(), linha, false, 30);
  };

  AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Nome = AdicionaEdit(QStringLiteral("Edit_Nome"), QStringLiteral("NOME"), QStringLiteral("NOME"), 60, true);
  Lkp_Tipo = lista(QStringLiteral("Lkp_Tipo"), Tb_TipoPessoa, QStringLiteral("TIPO"));
  AdicionaControle(QStringLiteral("TIPO"), Lkp_Tipo, true, 12);
  Edit_CPF_CNPJ = new plat::DBEdit(this);
  Edit_CPF_CNPJ->setObjectName(QStringLiteral("Edit_CPF_CNPJ"));
  Edit_CPF_CNPJ->setDataSource(DtsCadastro);
  Edit_CPF_CNPJ->setDataField(QStringLiteral("CPF_CNPJ"));
  comRotulo(Lb_CPF_CNPJ, QStringLiteral("CPF/CNPJ"), Edit_CPF_CNPJ);
  Edit_IE_RG = new plat::DBEdit(this);
  Edit_IE_RG->setObjectName(QStringLiteral("Edit_IE_RG"));
  Edit_IE_RG->setDataSource(DtsCadastro);
  Edit_IE_RG->setDataField(QStringLiteral("IE_RG"));
  Edit_IE_RG->setCharCase(plat::CharCase::Upper);
  Edit_IE_RG->setMaxLength(20);
  comRotulo(Lb_IE_RG, QStringLiteral("IE/RG"), Edit_IE_RG);
  Lkp_UF_RG = lista(QStringLiteral("Lkp_UF_RG"), Tb_UF, QStringLiteral("UF_RG"));
  // The issuing state sits in one row made of two labels and a combo. Lkp_TipoChange hides these
  // three one by one, not the row that holds them, so a control added here must join its list too.
  auto* ufRg = new QWidget(this);
  auto* h = new QHBoxLayout(ufRg);
  h->setContentsMargins(0, 0, 0, 0);
  Lb_SSP = new QLabel(QStringLiteral("SSP - "), ufRg);
  Lb_UF_RG = new QLabel(QStringLiteral("UF - RG"), ufRg);
  h->addWidget(Lb_SSP);
  h->addWidget(Lb_UF_RG);
  h->addWidget(Lkp_UF_RG, 1);
  AdicionaControle(QString(), ufRg, false, 8);
  AdicionaEdit(QStringLiteral("Edit_Endereco"), QStringLiteral("LOGRADOURO"), QStringLiteral("ENDERECO"), 50, false);
  AdicionaEdit(QStringLiteral("Edit_Bairro"), QStringLiteral("BAIRRO"), QStringLiteral("BAIRRO"), 25, false);
  AdicionaEdit(QStringLiteral("Edit_Cidade"), QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), 50, false);
  Lkp_UF = lista(QStringLiteral("Lkp_UF"), Tb_UF, QStringLiteral("UF"));
  AdicionaControle(QStringLiteral("UF"), Lkp_UF, false, 8);
  AdicionaEdit(QStringLiteral("Edit_CEP"), QStringLiteral("CEP"), QStringLiteral("CEP"), 8, false, QString(), false);
  AdicionaEdit(QStringLiteral("Edit_Fone"), QStringLiteral("TELEFONE"), QStringLiteral("FONE"), 20, false, QString(), false);
  AdicionaEdit(QStringLiteral("Edit_Fax"), QStringLiteral("FAX"), QStringLiteral("FAX"), 20, false, QString(), false);
  AdicionaEdit(QStringLiteral("Edit_Contato"), QStringLiteral("CONTATO"), QStringLiteral("CONTATO"), 40, false);
  Edit_Email = AdicionaEdit(QStringLiteral("Edit_Email"), QStringLiteral("E-MAIL"), QStringLiteral("EMAIL"), 40, false, QString(), false);
  Edit_Email->setCharCase(plat::CharCase::Lower);
  Edit_Site = AdicionaEdit(QStringLiteral("Edit_Site"), QStringLiteral("SITE"), QStringLiteral("SITE"), 40, false, QString(), false);
  Edit_Site->setCharCase(plat::CharCase::Lower);
  AdicionaEdit(QStringLiteral("Edit_Banco"), QStringLiteral("BANCO"), QStringLiteral("BANCO"), 20, false);
  AdicionaEdit(QStringLiteral("Edit_Agencia"), QStringLiteral("AGENCIA"), QStringLiteral("AGENCIA"), 10, false);
  AdicionaEdit(QStringLiteral("Edit_Conta"), QStringLiteral("CONTA"), QStringLiteral("CONTA"), 10, false);
  AdicionaEdit(QStringLiteral("Edit_Correntista"), QStringLiteral("CORRENTISTA"), QStringLiteral("CORRENTISTA"), 40, false);
  // The activated signal comes from a pick by the user, not from the combo following the current
  // record, which is why moving between agencies leaves labels and mask alone. It also fires when
  // the same entry is picked again, which simply applies the same settings once more.
  connect(Lkp_Tipo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Lkp_TipoChange(); });

  Grid->setColumns({{QStringLiteral("NOME"), 40, QStringLiteral("NOME *")},
                    {QStringLiteral("FONE"), 14, QStringLiteral("FONE *")},
                    {QStringLiteral("EMAIL"), 30, QStringLiteral("EMAIL *")},
                    {QStringLiteral("CPF_CNPJ"), 18, QStringLiteral("CPF/CNPJ *")},
                    {QStringLiteral("IE_RG"), 16, QStringLiteral("IE/RG *")},
                    {QStringLiteral("ENDERECO"), 40, QStringLiteral("ENDEREÇO *")},
                    {QStringLiteral("BAIRRO"), 20, QStringLiteral("BAIRRO *")},
                    {QStringLiteral("CEP"), 9, QStringLiteral("CEP *")},
                    {QStringLiteral("CIDADE"), 30, QStringLiteral("CIDADE *")},
                    {QStringLiteral("UF"), 4, QStringLiteral("UF *")},
                    {QStringLiteral("CONTATO"), 30, QStringLiteral("CONTATO *")},
                    {QStringLiteral("FAX"), 14, QStringLiteral("FAX *")},
                    {QStringLiteral("SITE"), 30, QStringLiteral("SITE *")},
                    {QStringLiteral("TIPO"), 5, QStringLiteral("TIPO *")}});
  // Kept last, when the controls and grid columns exist. Virtual calls made from here reach this
  // class's overrides, which they would not do from the base constructor.
  FormCreate();
}

void TFrmCadAgenciaPubl::AbreTabelasAuxiliares() {
  // The codes F and J are what Lkp_TipoChange compares against; a further type added here would
  // need a branch there, or picking it would change nothing.
  PreencheListaFixa(Tb_TipoPessoa, {{QStringLiteral("F"), QStringLiteral("FÍSICA")}, {QStringLiteral("J"), QStringLiteral("JURÍDICA")}});
  std::vector<std::pair<QString, QString>> ufs;
  // Each state abbreviation is used as both code and description, so the combo shows exactly what
  // it stores.
  for (const QString& s : SiglasDosEstados()) ufs.emplace_back(s, s);
  PreencheListaFixa(Tb_UF, ufs);
}

void TFrmCadAgenciaPubl::Lkp_TipoChange() {
  // Null is tested before the value is read as text and becomes an empty string. Trimming lets a
  // padded "J " still match "J".
  const QString tipo = Lkp_Tipo->keyValue().isNull() ? QString() : Lkp_Tipo->keyValue().asString().trimmed();
  const bool juridica = tipo == QLatin1String("J");
  // An empty or unknown type leaves the labels, the visible controls and the mask as they were.
  if (!juridica && tipo != QLatin1String("F")) return;
  Lb_CPF_CNPJ->setText(juridica ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
  Lb_IE_RG->setText(juridica ? QStringLiteral("INSCRIÇÃO ESTADUAL") : QStringLiteral("RG"));
  // The issuing body and state belong to a natural person's RG, so they show for F and hide for J.
  // Hiding does not clear a UF_RG already chosen.
  for (QWidget* w : {static_cast<QWidget*>(Lb_SSP), static_cast<QWidget*>(Lb_UF_RG), static_cast<QWidget*>(Lkp_UF_RG)})
    w->setVisible(!juridica);
  Edit_CPF_CNPJ->setEditMask(juridica ? kMascaraCNPJ : kMascaraCPF);
}

// Looks for service orders that carry this agency's code, bound to :CODIGO, and returns the
// helper's verdict. The lambda builds the refusal text from the order row it is handed, so each
// column it reads must stay in the SELECT.
bool TFrmCadAgenciaPubl::PodeDeletar() {
  // The orders carry the agency's commissions: an agency they name is kept too.
  return VerificaUsoDoRegistro(
      *Conexao(), QStringLiteral("SELECT CDORDEMSERVICO, NOMECLIENTE FROM ORDEMSERVICO WHERE CDAGENCIAPUBL = :CODIGO ORDER BY CDORDEMSERVICO"),
      Tb_AgenciaPubl.FieldByName(QStringLiteral("CDAGENCIAPUBL")).AsValue(), [](plat::ClientDataSet& os) {
        return QStringLiteral("IMPOSSÍVEL APAGAR! A OS Nº ") + os.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsString() +
               os.FieldByName(QStringLiteral("NOMECLIENTE")).AsString() +
               QStringLiteral("\r\r Está vinculado a esta Agência de Publicidade!");
      });
}
