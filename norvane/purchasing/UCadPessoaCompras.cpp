/*
 * Implements a register of persons and companies whose table, queries, key procedure and messages
 * come from a TConfiguracaoPessoa, with a list of detail rows tied to the current record. The type
 * of the record, F or J, decides labels, masks and required fields. Adding or altering enables the
 * pages, saving validates and then stores record and list in one transaction, and saving or
 * cancelling returns to browsing through VoltaParaNavegacao. Three members keep the events in
 * order: montado_ holds them back until the controls exist, gravando_ while a save runs, and
 * codigoDaLista_ tells whose list is loaded.
 */
#include "norvane/purchasing/UCadPessoaCompras.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

namespace {

// The 1 between the semicolons keeps the punctuation in the stored text, the same form in which
// ValidaDocumentoEstrito writes CPF and CNPJ. Lkp_TipoChange applies these masks in pairs, CNPJ
// with IE and CPF with RG.
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;1;_");
const QString kMascaraIE = QStringLiteral("999.999.999.999;1;_");
const QString kMascaraCPF = QStringLiteral("999.999.999-99;1;_");
const QString kMascaraRG = QStringLiteral("999999999999;1;_");

// The green mark of a required field, beside its control.
QLabel* MarcaObrigatorio(QWidget* Pai, const char* Nome) {
  auto* l = new QLabel(QStringLiteral("<span style='color:#008000'>*</span>"), Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  return l;
}

}  // namespace

// Sets up the datasets and their events, then the controls. Events that arrive meanwhile are
// ignored until montado_ is set on the last line, because LayoutPorTipo touches controls created
// along the way.
TFrmCadPessoaCompras::TFrmCadPessoaCompras(const TConfiguracaoPessoa& Configuracao, plat::Connection* Conexao,
                                           QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Lista(NovoDataSet(QStringLiteral("Tb_Lista"))),
      Tb_ListaTipo(NovoDataSet(QStringLiteral("Tb_ListaTipo"))),
      Tb_ListaUF(NovoDataSet(QStringLiteral("Tb_ListaUF"))),
      pessoa_(Configuracao) {
  resize(860, 620);
  Configura(pessoa_.Cadastro);
  TbCadastro().SetUpdateTable(pessoa_.Cadastro.Tabela);

  // The list of the record: its rows take the record's code and their own key when started; text
  // is kept in capitals; a row whose required column is empty goes when it is posted.
  Tb_Lista.SetCommandText(pessoa_.ConsultaLista);
  // The table to update is taken from the query itself: the text after " FROM ", up to the next
  // blank. "SELECT A FROM T WHERE B = :PCODIGO" gives "T". The configured query must therefore
  // have FROM in capitals with a blank on each side, and one blank after the table name.
  Tb_Lista.SetUpdateTable(pessoa_.ConsultaLista.section(QStringLiteral(" FROM "), 1).section(QLatin1Char(' '), 0, 0));
  Tb_Lista.OnNewRecord = [this](plat::ClientDataSet& ds) {
    ds.FieldByName(pessoa_.Cadastro.ColunaChave).SetAsInteger(CodigoAtual());
  };
  Tb_Lista.AfterInsert = [this](plat::ClientDataSet& ds) {
    // The key is drawn as soon as the row starts, so a row given up later has already called the
    // procedure. Conexao needs this-> because the constructor's parameter of the same name hides
    // the method.
    ds.FieldByName(pessoa_.ChaveLista)
        .SetAsInteger(ChaveDoProcedimento(*this->Conexao(), pessoa_.ProcedimentoLista, pessoa_.SaidaLista));
  };
  Tb_Lista.BeforePost = [this](plat::ClientDataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
      plat::Field& c = ds.Fields(i);
      if (c.DataType() == plat::SqlType::VarChar && !c.IsNull() && c.AsString() != c.AsString().toUpper())
        c.SetAsString(c.AsString().toUpper());
    }
    // Comes after the conversion to capitals, so it sees the text as it will be stored and has the
    // last word on the row.
    PreparaLinha(ds);
  };
  Tb_Lista.AfterPost = [this](plat::ClientDataSet& ds) {
    // A column holding nothing but blanks counts as empty. A register that configures no required
    // column keeps its rows as posted.
    if (!pessoa_.ColunaObrigatoriaLista.isEmpty() && ds.FieldByName(pessoa_.ColunaObrigatoriaLista).AsString().trimmed().isEmpty())
      ds.Delete();
  };
  Dts_Lista = NovaFonte(Tb_Lista);

  PreencheListaTipoPessoa(Tb_ListaTipo);
  PreencheListaEstados(Tb_ListaUF);
  plat::DataSource* tipos = NovaFonte(Tb_ListaTipo);
  plat::DataSource* ufs = NovaFonte(Tb_ListaUF);

  // Inside the Cadastro tab: the pages of the record.
  PageControlCadastro = new plat::PageControl(Painel_Dados);
  PageControlCadastro->setObjectName(QStringLiteral("PageControlCadastro"));
  // The cast is unchecked: the base form must give Painel_Dados a QVBoxLayout. Index 0 puts the
  // pages above what the panel already holds.
  static_cast<QVBoxLayout*>(Painel_Dados->layout())->insertWidget(0, PageControlCadastro, 1);
  TabSheet_DadosGerais = new QWidget;
  TabSheet_DadosGerais->setObjectName(QStringLiteral("TabSheet_DadosGerais"));
  linhasGerais_ = new QFormLayout(TabSheet_DadosGerais);
  PageControlCadastro->addTab(TabSheet_DadosGerais, QStringLiteral("Dados Gerais "));

  QWidget* p = TabSheet_DadosGerais;
  QFormLayout* l = linhasGerais_;
  plat::DataSource* f = DtsCadastro;
  const QByteArray chave = pessoa_.Cadastro.ColunaChave.toLatin1();
  Lkp_Tipo = CampoLista(p, l, f, "Lkp_Tipo", QStringLiteral("TIPO *"), "TIPO", tipos, QStringLiteral("CODIGO"),
                        QStringLiteral("DESCRICAO"));
  Edit_Codigo = CampoTexto(p, l, f, "Edit_Codigo", QStringLiteral("CÓDIGO"), chave.constData(), 8);
  // The code is shown but not typed: it comes from the key procedure when a record is added.
  Edit_Codigo->setEnabled(false);
  Edit_RazaoSocial = CampoTexto(p, l, f, "Edit_RazaoSocial", QStringLiteral("RAZÃO SOCIAL"), "RAZAOSOCIAL", 50);
  Edit_Nome = CampoTexto(p, l, f, "Edit_Nome", QStringLiteral("NOME FANTASIA"), "NOME", 50, &Lb_Nome);

  // The documents, each with its required mark.
  QFormLayout* empresa = Grupo(p, l, "Grupo_InformacoesEmpresa", QStringLiteral("INFORMAÇÕES DA EMPRESA"));
  // Builds one document row: edit, caption and required mark. The first three arguments are
  // references to the form's members, which it fills in, so that LayoutPorTipo and Lkp_TipoChange
  // can later change caption and mask.
  auto linhaDocumento = [&](plat::DBEdit*& Edit, QLabel*& Rotulo, QLabel*& Marca, const char* Nome, const char* Campo,
                            const char* NomeMarca, const QString& Texto) {
    Edit = new plat::DBEdit(p);
    Edit->setObjectName(QString::fromLatin1(Nome));
    Edit->setDataSource(f);
    Edit->setDataField(QString::fromLatin1(Campo));
    Edit->setCharCase(plat::CharCase::Upper);
    Rotulo = new QLabel(Texto, p);
    Marca = MarcaObrigatorio(p, NomeMarca);
    auto* linha = new QHBoxLayout;
    linha->addWidget(Edit, 1);
    linha->addWidget(Marca);
    empresa->addRow(Rotulo, linha);
  };
  linhaDocumento(Edit_CPF_CNPJ, Lb_CPF_CNPJ, Lb_CPF_CNPJ_Obrigatorio, "Edit_CPF_CNPJ", "CPF_CNPJ",
                 "Lb_CPF_CNPJ_Obrigatorio", QStringLiteral("CNPJ"));
  // 18 is the length of a CNPJ with its punctuation, 99.999.999/9999-99; a CPF with its own takes
  // 14 and fits as well.
  Edit_CPF_CNPJ->setMaxLength(18);
  linhaDocumento(Edit_IE_RG, Lb_IE_RG, Lb_IE_RG_Obrigatorio, "Edit_IE_RG", "IE_RG", "Lb_IE_RG_Obrigatorio",
                 QStringLiteral("INSCRIÇÃO ESTADUAL"));
  Edit_IE_RG->setMaxLength(20);
  Lb_SSP = new QLabel(QStringLiteral("SSP - "), p);
  Lb_SSP->setObjectName(QStringLiteral("Lb_SSP"));
  empresa->addRow(Lb_SSP);
  EDIT_UFRG = CampoLista(p, empresa, f, "EDIT_UFRG", QStringLiteral("UF - RG"), "UF_RG", ufs, QStringLiteral("CODIGO"),
                         QStringLiteral("DESCRICAO"), &Lb_UFRG);

  linhasEndereco_ = Grupo(p, l, "Grupo_Endereco", QStringLiteral("ENDEREÇO"));
  QFormLayout* e = linhasEndereco_;
  Edit_Endereco = CampoTexto(p, e, f, "Edit_Endereco", QStringLiteral("LOGRADOURO"), "ENDERECO", 50);
  Edit_Bairro = CampoTexto(p, e, f, "Edit_Bairro", QStringLiteral("BAIRRO"), "BAIRRO", 25);
  Edit_CEP = CampoTexto(p, e, f, "Edit_CEP", QStringLiteral("CEP"), "CEP", 0);
  Edit_CEP->setEditMask(QStringLiteral("99999-999;0;_"));
  Edit_Cidade = CampoTexto(p, e, f, "Edit_Cidade", QStringLiteral("CIDADE"), "CIDADE", 50);
  EDIT_UF = CampoLista(p, e, f, "EDIT_UF", QStringLiteral("UF"), "UF", ufs, QStringLiteral("CODIGO"),
                       QStringLiteral("DESCRICAO"));

  QFormLayout* c = Grupo(p, l, "Grupo_Contato", QStringLiteral("CONTATO"));
  Edit_Fone = CampoTexto(p, c, f, "Edit_Fone", QStringLiteral("TELEFONE"), "FONE", 0);
  Edit_Fone->setEditMask(plat::PhoneMask(false));
  Edit_Fax = CampoTexto(p, c, f, "Edit_Fax", QStringLiteral("FAX"), "FAX", 0);
  Edit_Fax->setEditMask(plat::PhoneMask(false));
  Edit_Contato = CampoTexto(p, c, f, "Edit_Contato", QStringLiteral("CONTATO"), "CONTATO", 40);
  Edit_Email = CampoTexto(p, c, f, "Edit_Email", QStringLiteral("E-MAIL"), "EMAIL", 40);
  Edit_Email->setCharCase(plat::CharCase::Lower);
  Edit_Site = CampoTexto(p, c, f, "Edit_Site", QStringLiteral("SITE"), "SITE", 40);
  Edit_Site->setCharCase(plat::CharCase::Lower);

  // The list's button: each register places it on its page.
  Bt_Lista = new QPushButton(p);
  Bt_Lista->setObjectName(QStringLiteral("Bt_Lista"));

  DefinePrimeiroCampo(Lkp_Tipo);
  // The labels follow the type shown; the user's choice (after the combo stored it) also sets the
  // masks.
  connect(Lkp_Tipo, &QComboBox::currentIndexChanged, this, [this] {
    // This signal also fires when moving to another record changes the combo, so it does no more
    // than adjust the layout.
    if (montado_ && !gravando_) LayoutPorTipo();
  });
  connect(Lkp_Tipo, &QComboBox::activated, this, [this] {
    // This signal comes from the user's choice alone. Lkp_TipoChange can clear RAZAOSOCIAL, which
    // must not happen because another record was shown.
    if (montado_ && !gravando_) Lkp_TipoChange();
  });
  montado_ = true;
}

// The list's handlers use pessoa_ and methods of this class, which no longer exist once the base
// destructor runs. They are removed here so that a late event of Tb_Lista finds nothing to call.
TFrmCadPessoaCompras::~TFrmCadPessoaCompras() {
  EsvaziaVariavelDoFormulario(this);
  Tb_Lista.OnNewRecord = nullptr;
  Tb_Lista.AfterInsert = nullptr;
  Tb_Lista.BeforePost = nullptr;
  Tb_Lista.AfterPost = nullptr;
}

// Exactly "F" makes a person; an empty type is treated as a company, as is a closed table.
bool TFrmCadPessoaCompras::EhPessoaFisica() {
  return TbCadastro().Active() && TbCadastro().FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("F");
}

// Gives 0 when there is no record. A record being added to an empty table is the exception:
// Editando() lets its code be read, so that its list rows can take it.
int TFrmCadPessoaCompras::CodigoAtual() {
  if (!TbCadastro().Active() || (TbCadastro().IsEmpty() && !Editando())) return 0;
  return TbCadastro().FieldByName(pessoa_.Cadastro.ColunaChave).AsInteger();
}

// The record stands before the list, whose rows carry its key. GravaRegistro uses this set twice:
// for the transaction and for the notice when another workstation changed the data.
std::vector<plat::ClientDataSet*> TFrmCadPessoaCompras::DataSetsDaGravacao() { return {&TbCadastro(), &Tb_Lista}; }

void TFrmCadPessoaCompras::DeletarClick() {
  if (TbCadastro().IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistro)) return;
  // Looks for a purchase receipt that uses this record. If one is found, say number 1520, the
  // warning shows 1520 between the configured prefix and suffix, and nothing is deleted.
  const QString nota =
      PrimeiroUso(*Conexao(), QStringLiteral("NOTACOMPRA"), pessoa_.ConsultaNota, CodigoAtual(), QStringLiteral("NUMNOTA"));
  if (!nota.isEmpty()) {
    plat::ShowWarning(pessoa_.PrefixoRecusaNota + nota + pessoa_.SufixoRecusaNota);
    return;
  }
  TbCadastro().Delete();
  GravaAlteracoes(*Conexao(), {&TbCadastro()});
  // Another record is current after the deletion, or none, so the list is read again for it.
  AbreLista();
}

// Reads the list of the current record and notes its code for TbCadastroAfterScroll. Rows not yet
// saved are lost, so it must not run during an edit whose rows are to be kept. With no record the
// code is 0.
void TFrmCadPessoaCompras::AbreLista() {
  codigoDaLista_ = CodigoAtual();
  Tb_Lista.Close();
  Tb_Lista.ParamByName(QStringLiteral("PCODIGO")) = codigoDaLista_;
  Tb_Lista.Open();
}

void TFrmCadPessoaCompras::TbCadastroAfterScroll() {
  // The base can move through the table while the form is still being built, before the labels
  // used below exist.
  if (!montado_) return;
  // The layout follows each move, the list just a change of code: staying on code 7 does not query
  // again, going from 7 to 8 does.
  LayoutPorTipo();
  // The list follows the current record; while it is edited (or saved) it keeps what was typed.
  if (!Editando() && !gravando_ && CodigoAtual() != codigoDaLista_) AbreLista();
  TFrmCadastroBase::TbCadastroAfterScroll();
}

// Sets captions and visibility from the type alone, without touching the data, so it can be called
// at will while browsing. RAZAOSOCIAL is closed to a person; the issuer and state of the RG appear
// for a person alone.
void TFrmCadPessoaCompras::LayoutPorTipo() {
  const bool fisica = EhPessoaFisica();
  Lb_IE_RG->setText(fisica ? QStringLiteral("RG") : QStringLiteral("INSCRIÇÃO ESTADUAL"));
  Lb_Nome->setText(fisica ? QStringLiteral("NOME") : QStringLiteral("NOME FANTASIA"));
  Lb_CPF_CNPJ->setText(fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
  Edit_RazaoSocial->setEnabled(!fisica);
  // The casts give the braced list one element type, without which the loop does not compile.
  for (QWidget* w : {static_cast<QWidget*>(Lb_SSP), static_cast<QWidget*>(Lb_UFRG), static_cast<QWidget*>(EDIT_UFRG)})
    w->setVisible(fisica);
}

// The user's change of type. Outside an edit just the labels move; in an edit the masks change
// too, and a type other than J or F leaves the masks as they were.
void TFrmCadPessoaCompras::Lkp_TipoChange() {
  LayoutPorTipo();
  if (!Editando()) return;
  const QString tipo = TbCadastro().FieldByName(QStringLiteral("TIPO")).AsString();
  if (tipo == QLatin1String("J")) {
    Edit_CPF_CNPJ->setEditMask(kMascaraCNPJ);
    Edit_IE_RG->setEditMask(kMascaraIE);
  } else if (tipo == QLatin1String("F")) {
    Edit_CPF_CNPJ->setEditMask(kMascaraCPF);
    Edit_IE_RG->setEditMask(kMascaraRG);
    // A person has no company name.
    plat::Field& razao = TbCadastro().FieldByName(QStringLiteral("RAZAOSOCIAL"));
    // The test for null avoids marking an already empty field as changed.
    if (!razao.IsNull()) razao.Clear();
  }
}

// The masks belong to the type chosen during one edit. Browsing passes over persons and companies
// alike, so a CNPJ mask left in place would be laid over the next person's CPF.
void TFrmCadPessoaCompras::RemoveMascaras() {
  Edit_CPF_CNPJ->setEditMask(QString());
  Edit_IE_RG->setEditMask(QString());
}

// Disables the contents of each page, not its tab, so the pages can still be leafed through while
// browsing. Pages added later by a register are covered, since they are counted at each call.
void TFrmCadPessoaCompras::HabilitaPaginas(bool Sim) {
  for (int i = 0; i < PageControlCadastro->count(); ++i) PageControlCadastro->widget(i)->setEnabled(Sim);
}

// The common way back from an edit, after a save, a cancel or a conflict with another workstation.
// A save refused for another reason does not come through here, as the edit goes on.
void TFrmCadPessoaCompras::VoltaParaNavegacao() {
  RemoveMascaras();
  EstadoNavegacao();
  HabilitaPaginas(false);
  LayoutPorTipo();
}

void TFrmCadPessoaCompras::AdicionarClick() {
  // The general page is shown and enabled before the row starts, because a control on a disabled
  // page cannot take the focus.
  PageControlCadastro->setActivePage(TabSheet_DadosGerais);
  HabilitaPaginas(true);
  // The code from the key procedure, the row started (TFrmCadastroBase), the registration date.
  TFrmCadastroBase::AdicionarClick();
  // Has to follow the base call, which starts the row this date is written to.
  TbCadastro().FieldByName(QStringLiteral("DTCADASTRO")).SetAsDate(QDate::currentDate());
  // The new record's list starts empty.
  AbreLista();
  LayoutPorTipo();
}

void TFrmCadPessoaCompras::AlterarClick() {
  TFrmCadastroBase::AlterarClick();
  if (!Editando()) return;  // an empty register: after its message
  HabilitaPaginas(true);
  // The focus moves to the type just when its page is the one shown; someone altering from another
  // page stays there.
  if (PageControlCadastro->activePage() == TabSheet_DadosGerais) Lkp_Tipo->setFocus();
}

void TFrmCadPessoaCompras::GridDblClick() {
  PageControlCadastro->setActivePage(TabSheet_DadosGerais);
  TFrmCadastroBase::GridDblClick();
}

// Checks the record before a save, stopping at the first failure with its message. The type comes
// first because it decides between CPF and CNPJ and which fields are required. The method also
// writes: a valid document may be replaced by its punctuated form.
bool TFrmCadPessoaCompras::ValidaDocumentoEstrito() {
  plat::ClientDataSet& tb = TbCadastro();
  auto vazio = [&tb](const char* c) { return tb.FieldByName(QString::fromLatin1(c)).AsString().trimmed().isEmpty(); };
  if (vazio("TIPO")) {
    plat::ShowError(pessoa_.MensagemSemTipo);
    Lkp_Tipo->setFocus();
    return false;
  }
  const bool fisica = EhPessoaFisica();
  const QString nome = fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
  plat::Field& documento = tb.FieldByName(QStringLiteral("CPF_CNPJ"));
  const QString texto = documento.AsString();
  // The minimum length comes from the configuration, so registers can differ in what counts as
  // incomplete. Too short a number is a warning, a wrong one an error; both bring the user back to
  // the field.
  switch (VerificaDocumento(texto, fisica, fisica ? pessoa_.TamanhoMinimoCPF : pessoa_.TamanhoMinimoCNPJ)) {
    case TResultadoDocumento::Incompleto:
      plat::ShowWarning(QStringLiteral("Digite o %1 completo").arg(nome));
      PageControlCadastro->setActivePage(TabSheet_DadosGerais);
      Edit_CPF_CNPJ->setFocus();
      return false;
    case TResultadoDocumento::Invalido:
      plat::ShowError(QStringLiteral("%1 INVÁLIDO").arg(nome));
      PageControlCadastro->setActivePage(TabSheet_DadosGerais);
      Edit_CPF_CNPJ->setFocus();
      return false;
    case TResultadoDocumento::Valido:
      break;
  }
  // A number typed without its punctuation is stored in its masked form.
  const QString mascarado = DocumentoComMascara(texto, fisica);
  // For a person, 12345678901 becomes 123.456.789-01. A text already in that form is not written
  // again.
  if (mascarado != texto) documento.SetAsString(mascarado);
  // A person needs NOME and IE_RG; a company needs RAZAOSOCIAL as well, the field that
  // Lkp_TipoChange empties for a person. Blanks alone do not count as filled.
  const bool faltam = fisica ? (vazio("NOME") || vazio("IE_RG"))
                             : (vazio("RAZAOSOCIAL") || vazio("NOME") || vazio("IE_RG"));
  if (faltam) {
    // Without a main form there is no notice, but the save is still refused.
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(fisica ? pessoa_.ObrigatoriosFisica : pessoa_.ObrigatoriosJuridica);
    return false;
  }
  return true;
}

bool TFrmCadPessoaCompras::ValidaGravacao() { return ValidaDocumentoEstrito(); }

void TFrmCadPessoaCompras::GravarClick() {
  if (!Editando()) return;
  if (!ValidaGravacao()) return;
  GravaRegistro();
}

// Stores the record and its list, returning true when both are in the database. It expects a
// record in edit that has passed ValidaGravacao, as GravarClick ensures.
bool TFrmCadPessoaCompras::GravaRegistro() {
  AntesDeGravar();
  // Posting ends the edit state, so Editando() alone would no longer protect the list. While this
  // flag is set, a scroll does not reload the list and the type combo's handlers do nothing.
  gravando_ = true;
  TbCadastro().Post();
  // A list row still being typed must be posted to take part in the transaction; if its required
  // column is empty, AfterPost removes it here.
  if (EstaEditando(Tb_Lista)) Tb_Lista.Post();
  // The record and its list in one transaction.
  const TResultadoGravacao g = AplicaEmUmaTransacao(*Conexao(), DataSetsDaGravacao());
  gravando_ = false;
  if (!g.ok()) {
    if (g.Resultado.changedElsewhere) {
      // Changed or removed on another workstation since it was read: what is stored now is shown.
      AvisaFalhaGravacao(g.Resultado, DataSetsDaGravacao(), g.Recusou);
      AbreLista();
      VoltaParaNavegacao();
      return false;
    }
    // Nothing was stored: the entries stay as typed, the record back in edit.
    plat::ShowWarning(TextoFalhaGravacao(g.Resultado));
    // The record was posted above, and GravarClick does nothing outside an edit, so the edit is
    // reopened to let the user correct and save again.
    TbCadastro().Edit();
    return false;
  }
  VoltaParaNavegacao();
  AbreLista();
  return true;
}

void TFrmCadPessoaCompras::CancelarClick() {
  // Cancel drops the row in edit; CancelUpdates also drops what an earlier refused save had
  // already posted into the cache.
  TbCadastro().Cancel();
  TbCadastro().CancelUpdates();
  // The list is read again: rows typed since the last save are dropped.
  AbreLista();
  VoltaParaNavegacao();
}

void TFrmCadPessoaCompras::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  // Once closing has begun, a further Esc is swallowed, so SairClick is not started a second time
  // while the first is still asking.
  if (FechandoCadastro) return;
  FechandoCadastro = true;
  SairClick();
}

// Closing during an edit asks first. A refusal sets the action to None, which keeps the form open;
// consent cancels the edit before the base closes, so no half-typed record is left pending.
void TFrmCadPessoaCompras::formClose(plat::CloseAction& Action) {
  if (Editando()) {
    if (!ConfirmaCancelamento()) {
      Action = plat::CloseAction::None;
      return;
    }
    CancelarClick();
  }
  TFrmCadastroBase::formClose(Action);
}
