/*
 * Composes a duplicate as a text page and sends it to the preview, the printer or a caller's list.
 * Data reaches the page through the global DadosDuplicata: a caller, or this window's print
 * button, fills it and then calls ImprimeDuplicata, which adds the shop's header and has
 * PaginaDuplicata lay out the text. DadosDuplicatasDaFatura supplies the records of a stored bill,
 * to be copied into the global one at a time. The Preview flag is shared state too, and
 * ImprimeDuplicata clears it after each page.
 */
#include "norvane/invoicing/UImpDplCarteira.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/print/TextPrintJob.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrm_ImpDplCarteira);

using plat::Decimal;
using plat::Pitch;
using plat::TextStyle;

// One record for the whole program: it holds the last duplicate handed over, so it must be filled
// again before each ImprimeDuplicata. Printing from the window overwrites it.
TDadosDuplicata DadosDuplicata;

const QString MensagemCamposDuplicataAvulsa = QStringLiteral(
    "Existem Campos Obrigatorios não Preenchidos,[Numero Fatura,Duplicata],[Valor Fatura,Dupplicata],"
    "[Data Emissão e Vencimento]");

namespace {

constexpr TextStyle k12{Pitch::Default};
constexpr TextStyle kNegrito12{Pitch::Default, true};
constexpr TextStyle kExpandido{Pitch::Expanded};
const QString kMascara = QStringLiteral("##,#0.00");

// The text starts at column 1 with a blank, so the 92 hyphens cover columns 2 to 93 and leave
// column 1 free for the bars of the boxes.
void Regua(plat::TextDocument& d, int Linha) { d.write(Linha, 1, QStringLiteral(" ") + QString(92, QLatin1Char('-')), k12); }
void Barras(plat::TextDocument& d, int Linha, std::initializer_list<int> Colunas) {
  for (int c : Colunas) d.write(Linha, c, QStringLiteral("|"), k12);
}

}  // namespace

plat::TextDocument PaginaDuplicata(const TDadosDuplicata& D, const QString& NomeFantasia, const QString& Telefone,
                                   const QDate& Hoje) {
  plat::TextPageSettings s;
  s.lines = 33;
  s.columns = 99;
  s.defaultPitch = Pitch::Cpi12;
  s.title = QStringLiteral("DUPLICATA");
  plat::TextDocument d(s);
  d.write(1, 19, NomeFantasia + QStringLiteral("  -  ") + Telefone, kExpandido);
  Regua(d, 2);
  d.write(3, 38, QStringLiteral(" DUPLICATA "), kExpandido);
  // This date is the day of printing; the EMISSAO box further down shows the date held in the
  // record.
  d.write(3, 63, QStringLiteral(" EMISSAO: ") + Hoje.toString(QStringLiteral("dd/MM/yyyy")), k12);
  Regua(d, 4);
  Barras(d, 5, {1, 35, 93});
  d.write(5, 14, QStringLiteral("DADOS FATURA"), k12);
  d.write(5, 56, QStringLiteral("DADOS DUPLICATA"), k12);
  Regua(d, 6);
  Barras(d, 7, {1, 19, 35, 52, 65, 77, 94});
  const std::vector<std::pair<int, const char*>> titulos = {{5, "VALOR R$"}, {24, "NUMERO"},  {39, "VALOR R$"},
                                                            {55, "N. ORDEM"}, {68, "EMISSAO"}, {80, "VENCIMENTO"}};
  for (const auto& [c, t] : titulos) d.write(7, c, QString::fromLatin1(t), kNegrito12);
  Regua(d, 8);
  Barras(d, 9, {1, 19, 35, 52, 65, 77, 93});
  d.writeNumber(9, 5, D.ValorDaFatura, kMascara, k12);
  d.write(9, 24, D.NumeroDaFatura, k12);
  d.writeNumber(9, 41, D.ValorDaDuplicata, kMascara, k12);
  d.write(9, 57, D.NumeroDaDuplicata, k12);
  // Both dates are already text, written just as the record carries them; the window passes on
  // what was typed.
  d.write(9, 67, D.Emissao, k12);
  d.write(9, 81, D.Vencimento, k12);
  Regua(d, 10);
  for (int l = 11; l <= 14; ++l) Barras(d, l, {1, 94});
  d.write(11, 2, QStringLiteral("SACADO...: "), k12);
  d.write(11, 14, D.Sacado, kNegrito12);
  d.write(12, 2, QStringLiteral("END......: ") + D.Endereco, k12);
  d.write(12, 59, QStringLiteral("BAIRRO...: ") + D.Bairro, k12);
  d.write(13, 2, QStringLiteral("CIDADE...: ") + D.Cidade, k12);
  d.write(13, 59, QStringLiteral("ESTADO...: ") + D.Estado, k12);
  d.write(14, 2, QStringLiteral("CPF/CNPJ.: ") + D.CpfCnpj, k12);
  // The place of payment is the drawee's own town, the same field as CIDADE.
  d.write(14, 59, QStringLiteral("PÇA PGTO.: ") + D.Cidade, k12);
  Regua(d, 15);
  Barras(d, 16, {1, 94});
  d.write(16, 2, QStringLiteral(" Valor por extenso:  "), k12);
  // The words spell out the duplicate's value, not the bill's.
  d.write(16, 22, ValorPorExtenso(D.ValorDaDuplicata), kNegrito12);
  Regua(d, 17);
  return d;
}

// One record per stored duplicate, in the order of its key; a bill without duplicates gives an
// empty list. The left join keeps the duplicates of a bill whose customer row is missing.
std::vector<TDadosDuplicata> DadosDuplicatasDaFatura(plat::Connection& Conexao, int CdFatura) {
  std::vector<TDadosDuplicata> out;
  const QString data = QStringLiteral("dd/MM/yyyy");
  for (const plat::Record& r : Conexao.query(
           "SELECT C.NOME, C.ENDERECO, C.ESTADO, C.CIDADE, C.BAIRRO, C.CPF_CNPJ, F.VALOR, F.NUMERO, D.VALOR, "
           "D.NUMDUPLICATA, F.DTMONTAGEM, D.DTVENCIMENTO FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA "
           "LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE WHERE D.CDFATURA = :F ORDER BY D.CDDUPLICATADAFATURA",
           {{"F", CdFatura}})) {
    // Fields are read by position, because the query returns two columns named VALOR: r[6] is the
    // bill's and r[8] the duplicate's. A change to the SELECT list has to be followed here.
    TDadosDuplicata d;
    d.Sacado = r[0].asString();
    d.Endereco = r[1].asString();
    d.Estado = r[2].asString();
    d.Cidade = r[3].asString();
    d.Bairro = r[4].asString();
    d.CpfCnpj = r[5].asString();
    d.ValorDaFatura = r[6].asDecimal();
    d.NumeroDaFatura = r[7].asString();
    d.ValorDaDuplicata = r[8].asDecimal();
    d.NumeroDaDuplicata = r[9].asString();
    d.Emissao = r[10].asDate().toString(data);
    d.Vencimento = r[11].asDate().toString(data);
    out.push_back(d);
  }
  return out;
}

TFrm_ImpDplCarteira::TFrm_ImpDplCarteira(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("Frm_ImpDplCarteira"));
  setCaption(QStringLiteral("Impressão de Duplicata Avulsa"));
  setDefaultCloseAction(plat::CloseAction::Free);
  // Together with the Enter setting below, this lets the form see keys before the focused field
  // does, which formKeyDown relies on.
  setKeyPreview(true);
  setEnterMovesFocus(true);
  Tb_Cliente.SetConnection(conexao_);
  Tb_Cliente.SetCommandText(QStringLiteral(
      "SELECT CDCLIENTE, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CPF_CNPJ, CEP FROM CLIENTE ORDER BY NOME"));
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("IMPRESSÃO DE DUPLICATAS"), this));
  auto* f = new QFormLayout;
  EDIT_CLIENTE = new QComboBox(this);
  EDIT_CLIENTE->setObjectName(QStringLiteral("EDIT_CLIENTE"));
  EDIT_CLIENTE->setPlaceholderText(QStringLiteral("Escolha o Cliente"));
  f->addRow(QStringLiteral("Escolha o Cliente"), EDIT_CLIENTE);
  // Takes the member pointer by reference, so creating the field also sets the member. The rows
  // appear on the form in the order of the calls.
  auto edit = [this, f](QLineEdit*& e, const char* nome, const char* rotulo) {
    e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    f->addRow(QString::fromUtf8(rotulo), e);
  };
  edit(EDIT_NOME, "EDIT_NOME", "NOME/RAZÃO SOCIAL *");
  edit(EDIT_CNPJ, "EDIT_CNPJ", "CNPJ/CPF");
  edit(EDIT_ENDERECO, "EDIT_ENDERECO", "ENDEREÇO");
  edit(EDIT_BAIRRO, "EDIT_BAIRRO", "BAIRRO/DISTRITO");
  edit(EDIT_MUNICIPIO, "EDIT_MUNICIPIO", "MUNICÍPIO");
  EDIT_UF = new QComboBox(this);
  EDIT_UF->setObjectName(QStringLiteral("EDIT_UF"));
  for (const char* uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                         "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"})
    EDIT_UF->addItem(QString::fromLatin1(uf));
  // Starts with no state chosen; otherwise the first entry, "AC", would be printed for whoever
  // skipped the field.
  EDIT_UF->setCurrentIndex(-1);
  f->addRow(QStringLiteral("UF"), EDIT_UF);
  edit(EDIT_CEP, "EDIT_CEP", "CEP");
  edit(Edit_DtEmissao, "Edit_DtEmissao", "DATA EMISSÃO");
  edit(Edit_Dtvenc, "Edit_Dtvenc", "DATA VENCIMENTO");
  edit(EDIT_NUMFATURA, "EDIT_NUMFATURA", "Nº FATURA");
  edit(EDIT_NUMDUPLICATA, "EDIT_NUMDUPLICATA", "Nº DUPLICATA");
  edit(EDIT_VALORFATURA, "EDIT_VALORFATURA", "VALOR FATURA");
  edit(EDIT_VALORDUPLICATA, "EDIT_VALORDUPLICATA", "VALOR DUPLICATA");
  raiz->addLayout(f);
  auto* botoes = new QHBoxLayout;
  bt_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  Sair = new QPushButton(QStringLiteral("&Sair"), this);
  botoes->addWidget(bt_Imprimir);
  botoes->addWidget(Sair);
  raiz->addLayout(botoes);
  // activated is emitted when the user picks an entry, not when code changes the index, so loading
  // the list in formActivate does not overwrite the typed fields.
  connect(EDIT_CLIENTE, qOverload<int>(&QComboBox::activated), this, &TFrm_ImpDplCarteira::EDIT_CLIENTECloseUp);
  connect(bt_Imprimir, &QPushButton::clicked, this, &TFrm_ImpDplCarteira::bt_ImprimirClick);
  connect(Sair, &QPushButton::clicked, this, &TFrm_ImpDplCarteira::SairClick);
  AplicaSkin(this);
}

// Later calls return the instance already registered, and then Conexao is ignored: it counts only
// when the window is created here.
TFrm_ImpDplCarteira* TFrm_ImpDplCarteira::Servico(plat::Connection* Conexao) {
  auto* f = Formulario<TFrm_ImpDplCarteira>(QStringLiteral("TFrm_ImpDplCarteira"));
  if (!f) {
    f = new TFrm_ImpDplCarteira(Conexao);
    DefineFormulario(QStringLiteral("TFrm_ImpDplCarteira"), f);
  }
  return f;
}

// Clearing Preview at the end is what makes a batch work: with it set before three calls, the
// first page is previewed and the other two go straight to the printer. A caller wanting another
// preview must set it again.
void TFrm_ImpDplCarteira::ImprimeDuplicata() {
  QString fantasia, telefone;
  // With no company row the name and phone stay empty and the page is still printed.
  if (const auto e = conexao_->queryOne("SELECT FIRST 1 NOMEFANTASIA, TELEFONE FROM EMPRESA")) {
    fantasia = (*e)[0].asString();
    telefone = (*e)[1].asString();
  }
  plat::TextDocument pagina = PaginaDuplicata(DadosDuplicata, fantasia, telefone, plat::Clock::Date());
  // With Saida set nothing reaches the printer. SaidaPreview, if given, receives the flag as it
  // stood for this page, so entry n of one list belongs to entry n of the other when both start
  // out empty.
  if (Saida) {
    Saida->push_back(pagina);
    if (SaidaPreview) SaidaPreview->push_back(Preview);
  } else {
    // The job is created with the page's own settings, so the printer works with the same 33 lines
    // and 99 columns the text was laid out for.
    plat::TextPrintJob job(pagina.settings());
    job.document() = pagina;
    job.setPreview(Preview);
    job.close(this);
  }
  Preview = false;
}

void TFrm_ImpDplCarteira::formActivate() {
  // Activation can happen many times; the open dataset marks the list as loaded, so the customers
  // are not read again and the choice made is kept.
  if (Tb_Cliente.Active()) return;
  Tb_Cliente.Open();
  EDIT_CLIENTE->clear();
  // The customer's code travels as the entry's data, since two customers may share the same name
  // and town.
  for (Tb_Cliente.First(); !Tb_Cliente.Eof(); Tb_Cliente.Next())
    EDIT_CLIENTE->addItem(Tb_Cliente.FieldByName(QStringLiteral("NOME")).AsString() + QStringLiteral("  -  ") +
                              Tb_Cliente.FieldByName(QStringLiteral("CIDADE")).AsString(),
                          Tb_Cliente.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
}

void TFrm_ImpDplCarteira::EDIT_CLIENTECloseUp() {
  if (EDIT_CLIENTE->currentIndex() < 0) return;
  // Locate also moves the dataset to the chosen customer, and campo reads from that row; without a
  // match the fields stay as they are.
  if (!Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), EDIT_CLIENTE->currentData().toInt())) return;
  auto campo = [this](const char* c) { return Tb_Cliente.FieldByName(QString::fromLatin1(c)).AsString(); };
  EDIT_NOME->setText(campo("NOME"));
  EDIT_ENDERECO->setText(campo("ENDERECO"));
  EDIT_BAIRRO->setText(campo("BAIRRO"));
  EDIT_CEP->setText(campo("CEP"));
  EDIT_MUNICIPIO->setText(campo("CIDADE"));
  EDIT_UF->setCurrentText(campo("ESTADO"));
  EDIT_CNPJ->setText(campo("CPF_CNPJ"));
  // The customer's data is filled in, so typing goes on at the bill number. The copied fields can
  // still be edited, and the edited text is what gets printed.
  EDIT_NUMFATURA->setFocus();
}

void TFrm_ImpDplCarteira::bt_ImprimirClick() {
  // The first blank field stops the printing, and spaces count as blank. Only presence is tested
  // here; address, CNPJ/CPF and state may be left out.
  for (QLineEdit* e : {EDIT_NOME, EDIT_VALORFATURA, EDIT_VALORDUPLICATA, Edit_DtEmissao, Edit_Dtvenc, EDIT_NUMFATURA,
                       EDIT_NUMDUPLICATA})
    if (e->text().trimmed().isEmpty()) {
      plat::ShowInformation(MensagemCamposDuplicataAvulsa);
      return;
    }
  // The previous print switched the preview off, so it is set again for each click.
  Preview = true;
  TDadosDuplicata d;
  d.Sacado = EDIT_NOME->text();
  d.Endereco = EDIT_ENDERECO->text();
  d.Bairro = EDIT_BAIRRO->text();
  d.Cidade = EDIT_MUNICIPIO->text();
  d.Estado = EDIT_UF->currentText();
  d.CpfCnpj = EDIT_CNPJ->text();
  d.ValorDaFatura = TextoParaValor(EDIT_VALORFATURA->text());
  d.NumeroDaFatura = EDIT_NUMFATURA->text();
  d.ValorDaDuplicata = TextoParaValor(EDIT_VALORDUPLICATA->text());
  d.NumeroDaDuplicata = EDIT_NUMDUPLICATA->text();
  d.Emissao = Edit_DtEmissao->text();
  d.Vencimento = Edit_Dtvenc->text();
  DadosDuplicata = d;
  ImprimeDuplicata();
}

void TFrm_ImpDplCarteira::SairClick() { close(); }

void TFrm_ImpDplCarteira::formKeyDown(plat::FormKey& Key) {
  // Enter on the due date offers to print instead of moving the focus. The key counts as handled
  // whatever the answer, so the base form never sees it; other keys go on to the base form.
  if (Key.isEnter() && focusWidget() == Edit_Dtvenc) {
    Key.handled = true;
    if (plat::AskYesNo(QStringLiteral("IMPRIMIR?"), plat::DialogKind::Information)) bt_ImprimirClick();
    return;
  }
  plat::Form::formKeyDown(Key);
}
