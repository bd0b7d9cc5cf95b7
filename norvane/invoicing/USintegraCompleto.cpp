/*
 * Builds the Sintegra text file for a date range, either the period's full file or an inventory
 * file, from one small form. Executa drives both: it publishes the dates, starts a fresh run_,
 * opens one read-only snapshot and calls the GeraRegistro steps in file order until one returns
 * false. Each step reads rows, has lines laid out and hands them to Grava. Record 10 has to come
 * first, as it loads the company row and starts formatter and file; record 90 comes last, as it
 * counts the others. Steps share run_, the global dates and the counts of records 50 and 54.
 */
#include "norvane/invoicing/USintegraCompleto.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <map>
#include <unordered_map>
#include <optional>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/invoicing/URegistrosNotasSintegra.h"
#include "norvane/invoicing/USintegraFormatador.h"
#include "norvane/invoicing/UnitSintegra.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/SysError.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmSintegraCompleto);

using plat::Decimal;
using plat::Record;

namespace {

QString T(const Record& r, const char* c) { return r[c].toText().value_or(QString()); }
Decimal D(const Record& r, const char* c) { return r[c].toDecimal().value_or(Decimal(0)); }
int I(const Record& r, const char* c) { return int(r[c].toInt().value_or(0)); }
// An invalid date gives an empty text, which is how QDate::toString answers for one.
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// An amount as the formatter takes it: FormataValor without the comma, a minus sign kept (so that a
// field without sign refuses it).
QString SemVirgula(const Decimal& Valor, int Decimais) {
  // With two decimals 12,34 becomes 1234 and -12,34 becomes -1234; trimmed() takes off any padding
  // FormataValor put round the number.
  return RemoveCaractere(FormataValor(Valor, Decimais), u',').trimmed();
}
QString Campo(int Tamanho, const Decimal& Valor, int Decimais = 2) { return ValorCampoSintegra(Tamanho, Valor, Decimais); }

// Thrown by a step whose line the writer refused, after its box was shown.
struct LinhaRecusada {};

}  // namespace

// State of one run. Executa replaces the whole object at each start, so neither the company row
// nor the cached invoices of an earlier period can reach a new file.
struct TFrmSintegraCompleto::Execucao {
  // One formatter serves the whole run, because record 90 is laid out from the counts it gathered
  // while laying out the other records.
  TSintegraFormatador Formatador;
  std::optional<Record> Empresa;
  std::vector<Record> Produtos;  // inventory run
  // The invoices of the period, read once for records 50 and 54.
  std::optional<std::vector<NotaCompraSintegra>> NotasCompra;
  // The optional tells "not read yet" from "read, and the period had none"; an empty vector alone
  // could not, and a period without invoices would be queried again for record 54.
  std::optional<std::vector<NotaSaidaSintegra>> NotasSaida;
  bool Inventario = false;
};

// Without a connection of its own the form borrows the main form's, and conexao_ stays null if
// there is no main form either. Executa dereferences it, so one of the two has to exist before a
// run.
TFrmSintegraCompleto::TFrmSintegraCompleto(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmSintegraCompleto"));
  setCaption(QStringLiteral("Sintegra"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel(QStringLiteral("DATA INÍCIO"), this), 0, 0);
  g->addWidget(new QLabel(QStringLiteral("DATA FIM"), this), 0, 1);
  auto data = [&](const char* nome) {
    auto* e = new QDateEdit(QDate::currentDate(), this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
  };
  Edit_DtIinicial = data("Edit_DtIinicial");
  Edit_DtFinal = data("Edit_DtFinal");
  g->addWidget(Edit_DtIinicial, 1, 0);
  g->addWidget(Edit_DtFinal, 1, 1);
  BT_Gerar = new QPushButton(QStringLiteral("GERAR SINTEGRA"), this);
  BT_Gerar->setObjectName(QStringLiteral("BT_Gerar"));
  BT_INVENTARIO = new QPushButton(QStringLiteral("GERAR INVENTÁRIO"), this);
  BT_INVENTARIO->setObjectName(QStringLiteral("BT_INVENTARIO"));
  g->addWidget(BT_Gerar, 2, 0, 1, 2);
  // Both buttons take the same grid cell; SintegraModoInventario decides below which one is
  // visible, so a form offers one kind of run only.
  g->addWidget(BT_INVENTARIO, 2, 0, 1, 2);
  Gauge1 = new QProgressBar(this);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setToolTip(QStringLiteral("   --- P R O C E S S A N D O ---"));
  Gauge1->setVisible(false);
  g->addWidget(Gauge1, 3, 0, 1, 2);
  Lb_geradoSucesso = new QLabel(QStringLiteral("Sintegra gerado com sucesso!"), this);
  Lb_geradoSucesso->setObjectName(QStringLiteral("Lb_geradoSucesso"));
  Lb_geradoSucesso->setVisible(false);
  g->addWidget(Lb_geradoSucesso, 4, 0, 1, 2);
  NovoArquivoSintegra = false;
  BT_INVENTARIO->setVisible(SintegraModoInventario == 1);
  BT_Gerar->setVisible(SintegraModoInventario != 1);
  connect(BT_Gerar, &QPushButton::clicked, this, &TFrmSintegraCompleto::BT_GerarClick);
  connect(BT_INVENTARIO, &QPushButton::clicked, this, &TFrmSintegraCompleto::BT_INVENTARIOClick);
}

TFrmSintegraCompleto::~TFrmSintegraCompleto() = default;

// Runs the inventory unattended when SintegraInventarioAutomatico is 1, then closes the form
// whether or not the run succeeded; the outcome is left in SintegraInventarioGerado.
void TFrmSintegraCompleto::formActivate() {
  if (SintegraInventarioAutomatico != 1 || automaticoFeito_) return;
  // Set before the run, not after: the run opens message boxes, and a form can be activated again
  // when such a box closes, which would otherwise start a second run inside the first.
  automaticoFeito_ = true;
  Edit_DtIinicial->setEnabled(false);
  Edit_DtFinal->setEnabled(false);
  BT_INVENTARIO->setEnabled(false);
  // The run keeps the event loop busy, so the disabled fields are painted now instead of after it.
  repaint();
  BT_INVENTARIOClick();
  close();
}

void TFrmSintegraCompleto::formClose(plat::CloseAction& Action) {
  Action = plat::CloseAction::Free;
  // The registered pointer is cleared only if it is this instance, so closing one form does not
  // unregister another that has taken its place.
  if (Formulario(QStringLiteral("TFrmSintegraCompleto")) == this)
    DefineFormulario(QStringLiteral("TFrmSintegraCompleto"), nullptr);
}

void TFrmSintegraCompleto::BT_GerarClick() { Executa(false); }

void TFrmSintegraCompleto::BT_INVENTARIOClick() {
  // The flag and the success message depend on Executa's result; after a refused line or a write
  // error the flag keeps the value it had.
  if (Executa(true)) {
    SintegraInventarioGerado = 1;
    plat::ShowInformation(QStringLiteral("Inventário gerado com sucesso!\rO arquivo é ") + ArquivoSintegra +
                          QStringLiteral("."));
  }
}

// Wraps the result of a step that has already run, since the argument is evaluated before the
// call. On success it flushes and moves the gauge; on failure it passes false on, which ends the
// && chain in Executa.
bool TFrmSintegraCompleto::Avanca(bool Ok) {
  if (Ok) {
    TGravacaoSintegra::Descarrega();  // each step's lines are in the file when it ends
    Gauge1->setValue(Gauge1->value() + 1);
  }
  return Ok;
}

// Returns true only if each step of the chosen chain succeeded. Equal dates are accepted and give
// a one-day period, as the queries use BETWEEN, which includes both ends.
bool TFrmSintegraCompleto::Executa(bool Inventario) {
  Lb_geradoSucesso->setVisible(false);
  if (Edit_DtIinicial->date() > Edit_DtFinal->date()) {
    plat::ShowWarning(QStringLiteral("A data inicial é posterior à data final! Nada foi gerado."));
    return false;
  }
  // The steps take the period from these globals, through Periodo() and the date fields of records
  // 10, 74 and 75, so they must be set before the first step runs.
  DataInicialSintegra = Edit_DtIinicial->date();
  DataFinalSintegra = Edit_DtFinal->date();
  run_ = std::make_unique<Execucao>();
  run_->Inventario = Inventario;
  bool ok = false;
  try {
    // One snapshot for the whole file; nothing is written to the database.
    plat::TransactionScope leitura(*conexao_, plat::Isolation::ReadOnlySnapshot);
    // Lives as long as the try block, so it is destroyed before a handler shows its message and
    // before the formatter is finished.
    TGravacaoSintegra gravacao;
    if (Inventario) {
      // Read once and used by both record 74 and record 75, so the two list the same products in
      // the same order. The rates get the aliases IPPERC and ICPERC because IPI and ICMS both call
      // the column PERCENTUAL.
      run_->Produtos = conexao_->query(
          "SELECT P.CDPRODUTO, P.ESTOQUE, P.ESTMEDIO, P.PRECOVENDA, P.DESCRICAO, P.UNIDADE, P.NCM, P.REDUCAO_BICMS, "
          "IP.PERCENTUAL AS IPPERC, IC.PERCENTUAL AS ICPERC, IC.SUBSTITUIDO FROM PRODUTO P "
          "LEFT JOIN IPI IP ON IP.CDIPI = P.CDIPI LEFT JOIN ICMS IC ON IC.CDICMS = P.CDICMS ORDER BY P.CDPRODUTO");
      // The maximum is the exact number of ticks: start value 1, one per product in each of
      // records 74 and 75, and one for each of the five steps. With 10 products that is 1 + 20 + 5
      // = 26. A step added to the chain has to be added here too.
      Gauge1->setMaximum(2 * int(run_->Produtos.size()) + 6);
      Gauge1->setValue(1);
      Gauge1->setVisible(true);
      ok = Avanca(GeraRegistro10()) && Avanca(GeraRegistro11()) && Avanca(GeraRegistro74()) &&
           Avanca(GeraRegistro75Inventario()) && Avanca(GeraRegistro90());
    } else {
      // Start value 1 plus the nine steps below.
      Gauge1->setMaximum(10);
      Gauge1->setValue(1);
      Gauge1->setVisible(true);
      // The && chain fixes the order of the records in the file and stops at the first step that
      // fails, leaving the later ones uncalled.
      ok = Avanca(GeraRegistro10()) && Avanca(GeraRegistro11()) && Avanca(GeraRegistro50()) &&
           Avanca(GeraRegistro54()) && Avanca(GeraRegistro60()) && Avanca(GeraRegistro60R()) &&
           Avanca(GeraRegistro70()) && Avanca(GeraRegistro75()) && Avanca(GeraRegistro90());
    }
    // Ends the snapshot; there is nothing to commit, since the steps only read.
    leitura.rollback();
  } catch (const plat::SysError& e) {
    plat::ShowError(QStringLiteral("Não foi possível gravar o arquivo ") + ArquivoSintegra + QStringLiteral(".\r  -> ") +
                    QString::fromUtf8(e.what()));
    ok = false;
  }
  // Placed after the handlers so that the formatter is finished after a refused line or a caught
  // write error as well as after success.
  run_->Formatador.Finaliza_SIntegra();
  if (ok) {
    Gauge1->setValue(0);
    Lb_geradoSucesso->setVisible(true);
  }
  Gauge1->setVisible(false);
  return ok;
}

namespace {

// Writes a line; a refused one shows the record's box with the text and the document it names.
bool Grava(const QString& Linha, const QString& Caixa, bool Erro, const QString& Documento = {}) {
  // Each step's lines pass through here, and false goes up unchanged through the step and Avanca
  // to end the run. Erro picks only the kind of box: a refusal shown as a warning stops the file
  // just as an error does.
  if (GravaLinhaSintegra(Linha)) return true;
  TGravacaoSintegra::Descarrega();  // the lines before the refused one stay in the file
  QString texto = Caixa + QStringLiteral("\r  -> ") + Linha;
  if (!Documento.isEmpty()) texto += QStringLiteral(" (") + Documento + QStringLiteral(")");
  if (Erro)
    plat::ShowError(texto);
  else
    plat::ShowWarning(texto);
  return false;
}

}  // namespace

bool TFrmSintegraCompleto::GeraRegistro10() {
  // Kept in run_ for the later steps: record 11 takes the address from it, record 50 the CNPJ and
  // record 74 the UF. If EMPRESA has no row, the fields go to the formatter as empty texts.
  run_->Empresa = conexao_->queryOne("SELECT * FROM EMPRESA");
  auto t = [&](const char* c) { return run_->Empresa ? T(*run_->Empresa, c) : QString(); };
  run_->Formatador.Inicia_SIntegra();
  const QString linha = run_->Formatador.Registro10(
      t("CNPJ"), SoNumeros(t("INSCRICAOESTADUAL")), t("RAZAOSOCIAL"), t("CIDADE"), t("UF"), t("FAX"),
      Data(DataInicialSintegra), Data(DataFinalSintegra), t("COD_CONVENIO"), t("COD_OPERACAO"), t("COD_FINALIDADE"));
  // The flag is up only while record 10 is being written. It is lowered on the exception path as
  // well, because a later line, or the next run, written with it still set would count as the
  // first of a new file.
  NovoArquivoSintegra = true;
  bool ok = false;
  try {
    ok = Grava(linha, QStringLiteral("Erro ao gerar Registro 10."), true);
  } catch (...) {
    NovoArquivoSintegra = false;
    throw;
  }
  NovoArquivoSintegra = false;
  return ok;
}

bool TFrmSintegraCompleto::GeraRegistro11() {
  auto t = [&](const char* c) { return run_->Empresa ? T(*run_->Empresa, c) : QString(); };
  const QString linha = run_->Formatador.Registro11(t("ENDERECO"), t("NUMERO"), t("COMPLEMENTO"), t("BAIRRO"),
                                                    t("CEP"), t("CONTATO"), t("TELEFONE"));
  return Grava(linha, QStringLiteral("Erro ao gerar Registro 11."), true);
}

namespace {

// The LEFT JOINs keep an invoice whose supplier, series or CFOP is not found; those fields then
// come out empty. The key after the date in ORDER BY gives invoices of the same day a fixed order.
const char* const kNotasCompra =
    "SELECT N.CDNOTACOMPRA, N.NUMNOTA, N.DTENTRADANOTA, N.UF, N.VALORFRETE, N.FRETEINCLUSO, N.OUTRASDESPESAS, "
    "N.DESCONTO, N.VALORTOTALPRODUTOS, N.VALORICMSSUB, N.BASEICMSSUB, N.VALORIPI, F.CPF_CNPJ, F.IE_RG, S.SERIE, "
    "C.CFOP, C.ISENTO FROM NOTACOMPRA N LEFT JOIN FORNECEDOR F ON F.CDFORNECEDOR = N.CDFORNECEDOR "
    "LEFT JOIN SERIE S ON S.CDSERIE = N.CDSERIE LEFT JOIN CFOP C ON C.CDCFOP = N.CDCFOP "
    "WHERE N.DTENTRADANOTA BETWEEN :PINI AND :PFIM ORDER BY N.DTENTRADANOTA, N.CDNOTACOMPRA";
// Joined to NOTACOMPRA only for the period, which has to stay the same as in kNotasCompra: items
// of an invoice missing there are dropped in NotasCompra.
const char* const kItensCompra =
    "SELECT I.CDNOTACOMPRA, I.ICMS, I.IPI, I.NUMITEM, I.CDPRODUTO, I.QUANT, I.VALORTOTAL, P.REDUCAO_BICMS, C.CFOP, "
    "ST.STRIBUTARIA FROM ITENSNOTACOMPRA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "LEFT JOIN CFOP C ON C.CDCFOP = I.CDCFOP LEFT JOIN SITTRIBUTARIA ST ON ST.CDSITTRIBUTARIA = I.CDSITTRIBUTARIA "
    "JOIN NOTACOMPRA N ON N.CDNOTACOMPRA = I.CDNOTACOMPRA WHERE N.DTENTRADANOTA BETWEEN :PINI AND :PFIM "
    "ORDER BY I.CDNOTACOMPRA, I.CDITENSNOTACOMPRA";
// An invoice with a zero or null total gets in only when SITUACAO is 'S' and NOME is filled. The
// brackets round the OR matter, since AND binds tighter and the second case would otherwise escape
// the date range.
const char* const kNotasSaida =
    "SELECT N.CDNOTASAIDA, N.NUMNOTA, N.DTEMISSAO, N.UF, N.CNPJ, N.IE, N.SITUACAO, N.VALORFRETE, N.OUTRASDESPESAS, "
    "N.DESCONTO, N.DESCONTOSERV, N.VALORTOTALPRODUTOS, N.VALORTOTALSERVICOS, N.VALORICMSSUBST, "
    "N.BASECALCICMSSUBST, N.VALORIPI, C.CFOP FROM NOTASAIDA N LEFT JOIN CFOP C ON C.CDCFOP = N.CDCFOP "
    "WHERE N.DTEMISSAO BETWEEN :PINI AND :PFIM AND (N.VALORTOTALNOTA > 0 OR (N.SITUACAO = 'S' AND N.NOME IS NOT NULL)) "
    "ORDER BY N.DTEMISSAO, N.CDNOTASAIDA";
// Repeats the whole condition of kNotasSaida, so a change to one has to be made in the other for
// invoices and items to keep matching.
const char* const kItensSaida =
    "SELECT I.CDNOTASAIDA, I.ICMS, I.IPI, I.SITTRIBUTARIA, I.NUMITEM, I.CDPRODUTO, I.QUANT, I.VALORTOTAL, "
    "I.PROD_OU_SERV, C.CFOP, C.ISENTO, P.REDUCAO_BICMS FROM ITENSNOTASAIDA I JOIN NOTASAIDA N "
    "ON N.CDNOTASAIDA = I.CDNOTASAIDA LEFT JOIN CFOP C ON C.CDCFOP = I.CDCFOP "
    "LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE N.DTEMISSAO BETWEEN :PINI AND :PFIM "
    "AND (N.VALORTOTALNOTA > 0 OR (N.SITUACAO = 'S' AND N.NOME IS NOT NULL)) "
    "ORDER BY I.CDNOTASAIDA, I.CDITENSNOTASAIDA";

plat::Params Periodo() { return {{"PINI", DataInicialSintegra}, {"PFIM", DataFinalSintegra}}; }

std::vector<NotaCompraSintegra> NotasCompra(plat::Connection& c) {
  // The invoices, then all their items in one reading, each put with its invoice.
  std::vector<NotaCompraSintegra> notas;
  // Maps the invoice key to its position in notas, not to a pointer, because push_back may move
  // the elements while the vector grows.
  std::unordered_map<std::int64_t, std::size_t> indice;
  for (const Record& r : c.query(kNotasCompra, Periodo())) {
    // Taken before the push_back, when size() is the position the invoice is about to get: the
    // third invoice is entered as 2.
    indice.emplace(r["CDNOTACOMPRA"].toInt().value_or(0), notas.size());
    NotaCompraSintegra n;
    n.NumNota = T(r, "NUMNOTA");
    n.DtEntradaNota = r["DTENTRADANOTA"].toDate().value_or(QDate());
    n.UF = T(r, "UF");
    n.CPF_CNPJ = T(r, "CPF_CNPJ");
    n.IE_RG = T(r, "IE_RG");
    n.Serie = T(r, "SERIE");
    n.CFOP = T(r, "CFOP");
    n.CFOPIsento = T(r, "ISENTO") == QLatin1String("S");
    n.ValorFrete = D(r, "VALORFRETE");
    n.FreteIncluso = T(r, "FRETEINCLUSO") == QLatin1String("S");
    n.OutrasDespesas = D(r, "OUTRASDESPESAS");
    n.Desconto = D(r, "DESCONTO");
    n.ValorTotalProdutos = D(r, "VALORTOTALPRODUTOS");
    n.ValorICMSSub = D(r, "VALORICMSSUB");
    n.BaseICMSSub = D(r, "BASEICMSSUB");
    n.ValorIPI = D(r, "VALORIPI");
    notas.push_back(std::move(n));
  }
  for (const Record& i : c.query(kItensCompra, Periodo())) {
    const auto nota = indice.find(i["CDNOTACOMPRA"].toInt().value_or(0));
    if (nota == indice.end()) continue;
    {
      ItemNotaCompraSintegra it;
      it.ICMS = D(i, "ICMS");
      it.IPI = D(i, "IPI");
      it.NumItem = I(i, "NUMITEM");
      it.CdProduto = I(i, "CDPRODUTO");
      it.Quant = D(i, "QUANT");
      it.ValorTotal = D(i, "VALORTOTAL");
      it.ReducaoBICMS = D(i, "REDUCAO_BICMS");
      it.CFOP = T(i, "CFOP");
      it.STributaria = T(i, "STRIBUTARIA");
      // Items arrive sorted by their own key within each invoice, so appending keeps that order in
      // Itens.
      notas[nota->second].Itens.push_back(it);
    }
  }
  return notas;
}

std::vector<NotaSaidaSintegra> NotasSaida(plat::Connection& c) {
  std::vector<NotaSaidaSintegra> notas;
  // Same scheme as in NotasCompra: position by key first, then one pass over all items, which
  // avoids a query per invoice.
  std::unordered_map<std::int64_t, std::size_t> indice;
  for (const Record& r : c.query(kNotasSaida, Periodo())) {
    indice.emplace(r["CDNOTASAIDA"].toInt().value_or(0), notas.size());
    NotaSaidaSintegra n;
    n.NumNota = T(r, "NUMNOTA");
    n.DtEmissao = r["DTEMISSAO"].toDate().value_or(QDate());
    n.UF = T(r, "UF");
    n.CNPJ = T(r, "CNPJ");
    n.IE = T(r, "IE");
    n.Situacao = T(r, "SITUACAO");
    n.CFOP = T(r, "CFOP");
    n.ValorFrete = D(r, "VALORFRETE");
    n.OutrasDespesas = D(r, "OUTRASDESPESAS");
    n.Desconto = D(r, "DESCONTO");
    n.DescontoServ = D(r, "DESCONTOSERV");
    n.ValorTotalProdutos = D(r, "VALORTOTALPRODUTOS");
    n.ValorTotalServicos = D(r, "VALORTOTALSERVICOS");
    n.ValorICMSSubst = D(r, "VALORICMSSUBST");
    n.BaseCalcICMSSubst = D(r, "BASECALCICMSSUBST");
    n.ValorIPI = D(r, "VALORIPI");
    notas.push_back(std::move(n));
  }
  for (const Record& i : c.query(kItensSaida, Periodo())) {
    const auto nota = indice.find(i["CDNOTASAIDA"].toInt().value_or(0));
    if (nota == indice.end()) continue;
    {
      ItemNotaSaidaSintegra it;
      it.ICMS = D(i, "ICMS");
      it.IPI = D(i, "IPI");
      it.SitTributaria = T(i, "SITTRIBUTARIA");
      it.NumItem = I(i, "NUMITEM");
      it.CdProduto = I(i, "CDPRODUTO");
      it.Quant = D(i, "QUANT");
      it.ValorTotal = D(i, "VALORTOTAL");
      it.ProdOuServ = T(i, "PROD_OU_SERV");
      it.CFOP = T(i, "CFOP");
      it.CFOPIsento = T(i, "ISENTO") == QLatin1String("S");
      it.ReducaoBICMS = D(i, "REDUCAO_BICMS");
      notas[nota->second].Itens.push_back(it);
    }
  }
  return notas;
}

struct Modelos {
  QString Compra, Saida, SerieSaida;
};
Modelos LeModelos(plat::Connection& c) {
  const auto r = c.queryOne("SELECT MODELO_NOTA, MODELO_NOTASAIDA, SERIE_NOTASAIDA FROM CONFIGURACAO");
  // Without a configuration row the three texts are empty, and the record builders get them like
  // that.
  if (!r) return {};
  return {T(*r, "MODELO_NOTA"), T(*r, "MODELO_NOTASAIDA"), T(*r, "SERIE_NOTASAIDA")};
}

// Writes the lines of one invoice, counting them; a refused one stops with the record's box.
bool GravaNota(const QStringList& Linhas, int& Contador, const QString& Caixa, const QString& Documento) {
  for (const QString& l : Linhas) {
    if (!Grava(l, Caixa, true, Documento)) return false;
    // Counted after the writer accepted the line, so the total in record 90 stands for lines that
    // are in the file.
    ++Contador;
  }
  return true;
}

}  // namespace

const std::vector<NotaCompraSintegra>& TFrmSintegraCompleto::ComprasDoPeriodo() {
  // Filled at the first call, by record 50, and reused by record 54. The reference points into
  // run_ and is good only until the next run replaces it.
  if (!run_->NotasCompra) run_->NotasCompra = NotasCompra(*conexao_);
  return *run_->NotasCompra;
}

const std::vector<NotaSaidaSintegra>& TFrmSintegraCompleto::SaidasDoPeriodo() {
  if (!run_->NotasSaida) run_->NotasSaida = NotasSaida(*conexao_);
  return *run_->NotasSaida;
}

bool TFrmSintegraCompleto::GeraRegistro50() {
  // The count is not part of run_, so it is reset here; otherwise a second run on the same form
  // would add to the first one's.
  Registros50Gerados = 0;
  const Modelos m = LeModelos(*conexao_);
  const QString cnpj = run_->Empresa ? T(*run_->Empresa, "CNPJ") : QString();
  const QString caixa = QStringLiteral("Erro ao gerar Registro 50!");
  // All incoming invoices come before all outgoing ones, and record 54 follows the same order.
  for (const auto& n : ComprasDoPeriodo())
    if (!GravaNota(Registros50NotaCompra(n, cnpj, m.Compra), Registros50Gerados, caixa,
                   QStringLiteral("nota de entrada ") + n.NumNota))
      return false;
  for (const auto& n : SaidasDoPeriodo())
    if (!GravaNota(Registros50NotaSaida(n, m.Saida, m.SerieSaida), Registros50Gerados, caixa,
                   QStringLiteral("nota de saída ") + n.NumNota))
      return false;
  return true;
}

bool TFrmSintegraCompleto::GeraRegistro54() {
  // Reset for the same reason as the count of record 50; record 90 reads both.
  Registros54Gerados = 0;
  const Modelos m = LeModelos(*conexao_);
  const QString caixa = QStringLiteral("Erro ao gerar Registro 54!");
  for (const auto& n : ComprasDoPeriodo())
    if (!GravaNota(Registros54NotaCompra(n, m.Compra), Registros54Gerados, caixa,
                   QStringLiteral("nota de entrada ") + n.NumNota))
      return false;
  for (const auto& n : SaidasDoPeriodo())
    if (!GravaNota(Registros54NotaSaida(n, m.Saida, m.SerieSaida), Registros54Gerados, caixa,
                   QStringLiteral("nota de saída ") + n.NumNota))
      return false;
  return true;
}

// Writes each 60M line followed at once by its own 60A lines, found through ID_REG60M, so a day's
// detail never drifts away from its header.
bool TFrmSintegraCompleto::GeraRegistro60() {
  for (const Record& m : conexao_->query(
           "SELECT * FROM PAF_REGISTRO60M WHERE DTMOVIMENTO BETWEEN :PINI AND :PFIM ORDER BY DTMOVIMENTO, ID",
           Periodo())) {
    const QString data = Data(m["DTMOVIMENTO"].toDate().value_or(QDate()));
    // mid(1) drops the first character of NUM_CAIXA_ECF, so 0001 goes out as 001. The amounts are
    // read as text and pass through TextoParaValor before the comma is taken out.
    const QString linha = run_->Formatador.Registro60M(
        data, T(m, "NUM_SERIE_ECF"), T(m, "NUM_CAIXA_ECF").mid(1), QStringLiteral("2D"), T(m, "COO_INICIAL"),
        T(m, "COO_FINAL"), T(m, "CONTADOR_REDUCAO"), T(m, "CONTADOR_REINICIO"),
        SemVirgula(TextoParaValor(T(m, "VENDA_BRUTA")), 2), SemVirgula(TextoParaValor(T(m, "GRANDE_TOTAL")), 2), {});
    if (!Grava(linha, QStringLiteral("Erro ao gerar Registro 60M!"), true, QStringLiteral("redução de ") + data))
      return false;
    for (const Record& a : conexao_->query("SELECT * FROM PAF_REGISTRO60A WHERE ID_REG60M = :P ORDER BY ID",
                                           {{"P", m["ID"]}})) {
      // The date comes from the 60M row, not from the detail row, so header and details carry the
      // same day.
      const QString l = run_->Formatador.Registro60A(data, T(a, "NUM_SERIE_ECF"),
                                                     ConverteSitTributaria(T(a, "ALIQUOTA_TRIB")),
                                                     SemVirgula(TextoParaValor(T(a, "TOTALIZADOR")), 2), {});
      if (!Grava(l, QStringLiteral("Erro ao gerar Registro 60A!"), true, QStringLiteral("redução de ") + data))
        return false;
    }
  }
  return true;
}

// Totals the sold items by month and product over two sources, sales orders and service orders,
// then writes one line per total. A product sold through both in the same month gives a single
// line.
bool TFrmSintegraCompleto::GeraRegistro60R() {
  // One row per product and month of the coupons' DTNOTA, in the order the products appear.
  struct Linha60R {
    QString MesAno;
    int CdProduto = 0;
    Decimal Quantidade, Valor, Aliquota;
    QString Substituido;
  };
  std::vector<Linha60R> lista;
  // Finds the line of a month and product by its position in lista. The vector keeps the order of
  // first appearance, which the sorted map alone would lose.
  std::map<std::pair<QString, int>, std::size_t> indice;
  // Both queries give the same column names, so one loop serves them. The second leaves out items
  // without CDPRODUTO, which I() would turn into 0 and add up under a product that does not exist.
  const char* const fontes[] = {
      "SELECT I.CDPRODUTO, I.QUANTIDADE, I.VALORCDESC, IC.PERCENTUAL, IC.SUBSTITUIDO, P.DTNOTA FROM PEDIDOVENDA P "
      "JOIN ITENSPEDIDOVENDA I ON I.CDPEDIDOVENDA = P.CDPEDIDOVENDA LEFT JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO "
      "LEFT JOIN ICMS IC ON IC.CDICMS = PR.CDICMS WHERE P.DTNOTA BETWEEN :PINI AND :PFIM AND P.JAIMPRESSONOTA = 'S' "
      "ORDER BY P.DTNOTA, P.CDPEDIDOVENDA, I.CDITEMPEDIDOVENDA",
      "SELECT I.CDPRODUTO, I.QUANTIDADE, I.VALORCDESC, IC.PERCENTUAL, IC.SUBSTITUIDO, O.DTNOTA FROM ORDEMSERVICO O "
      "JOIN ITENSORDEMSERVICO I ON I.CDORDEMSERVICO = O.CDORDEMSERVICO LEFT JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO "
      "LEFT JOIN ICMS IC ON IC.CDICMS = PR.CDICMS WHERE O.DTNOTA BETWEEN :PINI AND :PFIM AND O.JAIMPRESSONOTA = 'S' "
      "AND I.CDPRODUTO IS NOT NULL ORDER BY O.DTNOTA, O.CDORDEMSERVICO, I.CDITEMORDEMSERVICO",
  };
  for (const char* sql : fontes)
    for (const Record& r : conexao_->query(sql, Periodo())) {
      const QDate dia = r["DTNOTA"].toDate().value_or(DataInicialSintegra);
      // Two-digit month, a slash and the year, so a sale in March gives a text starting with 03/.
      // Sales of 2 and 3 units of product 7 in that month share the key and end as one line with
      // quantity 5.
      const QString mesAno = ZerosAEsquerda(2, QString::number(dia.month())) + u'/' + QString::number(dia.year());
      const auto chave = std::make_pair(mesAno, I(r, "CDPRODUTO"));
      auto it = indice.find(chave);
      if (it == indice.end()) {
        it = indice.emplace(chave, lista.size()).first;
        // Rate and SUBSTITUIDO belong to the product's ICMS row, not to the sale, so they are
        // taken from the first item and left alone by the later ones.
        lista.push_back({mesAno, chave.second, Decimal(0), Decimal(0), D(r, "PERCENTUAL"), T(r, "SUBSTITUIDO")});
      }
      // Taken after the possible push_back above, which may move the vector and would leave an
      // earlier reference dangling.
      Linha60R& l = lista[it->second];
      l.Quantidade += D(r, "QUANTIDADE");
      l.Valor += D(r, "VALORCDESC");
    }
  for (const Linha60R& l : lista) {
    // With a zero or absent rate the field carries the SUBSTITUIDO text in place of a percentage.
    const QString situacao = l.Aliquota.isZero() ? l.Substituido : Campo(4, l.Aliquota);
    // One text fills both amount arguments of Registro60R, so the two are equal in each line.
    const QString valor = Campo(16, l.Valor);
    const QString linha = run_->Formatador.Registro60R(l.MesAno, ZerosAEsquerda(14, QString::number(l.CdProduto)),
                                                       Campo(13, l.Quantidade, 3), valor, valor, situacao, {});
    if (!Grava(linha, QStringLiteral("Erro ao gerar Registro 60R!"), false,
               QStringLiteral("produto ") + QString::number(l.CdProduto)))
      return false;
  }
  return true;
}

bool TFrmSintegraCompleto::GeraRegistro70() {
  for (const Record& r : conexao_->query("SELECT * FROM SINTEGRAFRETE WHERE DATAEMISSAO BETWEEN :PINI AND :PFIM "
                                         "ORDER BY DATAEMISSAO, CDSINTEGRAFRETE",
                                         Periodo())) {
    // Aggregate initialisation goes by position, so the order here has to follow the fields of
    // FreteSintegra; swapping two texts would compile and put the values in the wrong columns.
    const FreteSintegra f{T(r, "CNPJ"),          T(r, "IE"),
                          r["DATAEMISSAO"].toDate().value_or(QDate()),
                          T(r, "UF"),            T(r, "MODELO"),
                          T(r, "SERIE"),         T(r, "SUBSERIE"),
                          T(r, "NUMERO"),        T(r, "CFOP"),
                          D(r, "VALORTOTALNF"),  D(r, "BASECALCULOICMS"),
                          D(r, "VALORICMS"),     D(r, "VALORISENTO"),
                          D(r, "VALOROUTROS"),   T(r, "CIFFOB"),
                          T(r, "SITUACAO")};
    // The sixteen texts go to Registro70 by position, so CamposRegistro70 has to return at least
    // that many, in the order of the arguments.
    const QStringList c = CamposRegistro70(f);
    const QString linha = run_->Formatador.Registro70(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9],
                                                      c[10], c[11], c[12], c[13], c[14], c[15]);
    if (!Grava(linha, QStringLiteral("Erro ao gerar Registro 70!"), false,
               QStringLiteral("frete ") + T(r, "NUMERO")))
      return false;
  }
  return true;
}

namespace {


// What record 75 says about one code, whether it was read from a product row or put together for a
// service.
struct Linha75 {
  QString NCM, Descricao, Unidade;
  Decimal IPI, ICMS, Reducao, BaseST;
};

// Zero unless SUBSTITUIDO is 'S'; otherwise the sale price less the part ValorPercentual works out
// from REDUCAO_BICMS. A price of 200.00 with a part of 20.00 gives 180.00.
Decimal BaseST(const Record& p) {
  if (T(p, "SUBSTITUIDO") != QLatin1String("S")) return Decimal(0);
  return D(p, "PRECOVENDA") - ValorPercentual(D(p, "PRECOVENDA"), D(p, "REDUCAO_BICMS"));
}

// Needs the aliases IPPERC and ICPERC in the row, so the inventory query in Executa and the column
// list in GeraRegistro75 must both keep them.
Linha75 DoProduto(const Record& p) {
  return {T(p, "NCM"), T(p, "DESCRICAO"), T(p, "UNIDADE"), D(p, "IPPERC"), D(p, "ICPERC"), D(p, "REDUCAO_BICMS"),
          BaseST(p)};
}

// Shared by the full file and the inventory, which keeps their lines alike. The code is padded to
// 14 places as in records 60R and 74, so that a product reads the same in each: 123 becomes
// 00000000000123.
QString Monta75(TSintegraFormatador& f, int Codigo, const Linha75& l) {
  return f.Registro75(Data(DataInicialSintegra), Data(DataFinalSintegra), ZerosAEsquerda(14, QString::number(Codigo)),
                      l.NCM, l.Descricao, l.Unidade, Campo(5, l.IPI), Campo(4, l.ICMS), Campo(5, l.Reducao),
                      Campo(13, l.BaseST));
}

}  // namespace

// Gathers the codes moved in the period from incoming invoices, sales orders, service orders and
// outgoing invoices, then writes one line for each code.
bool TFrmSintegraCompleto::GeraRegistro75() {
  std::map<int, Linha75> lista;  // ascending code; the first source that names a code supplies it
  // try_emplace leaves an existing entry untouched, so the order in which the sources are read
  // decides whose data a repeated code gets.
  auto produto = [&](const Record& p) { lista.try_emplace(I(p, "CDPRODUTO"), DoProduto(p)); };
  // Each source names its products with their data in one reading.
  const QString colunas = QStringLiteral(
      "P.CDPRODUTO, P.DESCRICAO, P.UNIDADE, P.NCM, P.PRECOVENDA, P.REDUCAO_BICMS, IC.PERCENTUAL AS ICPERC, "
      "IC.SUBSTITUIDO, IP.PERCENTUAL AS IPPERC");
  // Expects the item table under the alias I. The blanks at both ends are needed because the
  // pieces are joined as they stand, with WHERE straight after the last one. The inner join to
  // PRODUTO drops items whose code is no product.
  const QString produtos = QStringLiteral(
      " JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO LEFT JOIN ICMS IC ON IC.CDICMS = P.CDICMS "
      "LEFT JOIN IPI IP ON IP.CDIPI = P.CDIPI ");
  const QString fontes[] = {
      QStringLiteral("SELECT DISTINCT ") + colunas +
          QStringLiteral(" FROM NOTACOMPRA N JOIN ITENSNOTACOMPRA I ON I.CDNOTACOMPRA = N.CDNOTACOMPRA") + produtos +
          QStringLiteral("WHERE N.DTENTRADANOTA BETWEEN :PINI AND :PFIM"),
      QStringLiteral("SELECT DISTINCT ") + colunas +
          QStringLiteral(" FROM PEDIDOVENDA D JOIN ITENSPEDIDOVENDA I ON I.CDPEDIDOVENDA = D.CDPEDIDOVENDA") + produtos +
          QStringLiteral("WHERE D.DTNOTA BETWEEN :PINI AND :PFIM AND D.JAIMPRESSONOTA = 'S'"),
      QStringLiteral("SELECT DISTINCT ") + colunas +
          QStringLiteral(" FROM ORDEMSERVICO O JOIN ITENSORDEMSERVICO I ON I.CDORDEMSERVICO = O.CDORDEMSERVICO") +
          produtos + QStringLiteral("WHERE O.DTNOTA BETWEEN :PINI AND :PFIM AND O.JAIMPRESSONOTA = 'S'"),
  };
  for (const QString& sql : fontes)
    for (const Record& r : conexao_->query(sql.toStdString(), Periodo())) produto(r);
  // The outgoing invoices of the period in their order, each with its products before its services.
  const std::vector<Record> produtosDasNotas = conexao_->query(
      (QStringLiteral("SELECT DISTINCT N.DTEMISSAO, N.CDNOTASAIDA, ") + colunas +
       QStringLiteral(" FROM NOTASAIDA N JOIN ITENSNOTASAIDA I ON I.CDNOTASAIDA = N.CDNOTASAIDA") + produtos +
       QStringLiteral("WHERE N.DTEMISSAO BETWEEN :PINI AND :PFIM AND I.PROD_OU_SERV = 'P' "
                      "ORDER BY N.DTEMISSAO, N.CDNOTASAIDA"))
          .toStdString(),
      Periodo());
  // For items with PROD_OU_SERV 'S' the column CDPRODUTO holds a service code, hence the join to
  // SERVICO. Date and invoice key are selected, here and in the product query, because a DISTINCT
  // query can sort only by columns it returns and the merge below compares them.
  const std::vector<Record> servicosDasNotas = conexao_->query(
      "SELECT DISTINCT N.DTEMISSAO, N.CDNOTASAIDA, S.CDSERVICO, S.DESCRICAO FROM NOTASAIDA N "
      "JOIN ITENSNOTASAIDA I ON I.CDNOTASAIDA = N.CDNOTASAIDA JOIN SERVICO S ON S.CDSERVICO = I.CDPRODUTO "
      "WHERE N.DTEMISSAO BETWEEN :PINI AND :PFIM AND I.PROD_OU_SERV = 'S' ORDER BY N.DTEMISSAO, N.CDNOTASAIDA",
      Periodo());
  // The sort key of both lists, in the same order as their ORDER BY; the merge works only while
  // the two agree.
  auto nota = [](const Record& r) {
    return std::make_pair(r["DTEMISSAO"].toDate().value_or(QDate()), I(r, "CDNOTASAIDA"));
  };
  // Merges two sorted lists with one cursor each, taking services once the products run out and
  // the reverse. The <= puts products first within an invoice. With products in invoices 1 and 3
  // and services in 1 and 2, all of one day, the order is product 1, service 1, service 2, product
  // 3.
  for (std::size_t p = 0, v = 0; p < produtosDasNotas.size() || v < servicosDasNotas.size();) {
    if (v == servicosDasNotas.size() ||
        (p < produtosDasNotas.size() && nota(produtosDasNotas[p]) <= nota(servicosDasNotas[v]))) {
      produto(produtosDasNotas[p++]);
    } else {
      const Record& sv = servicosDasNotas[v++];
      // A service has no NCM, rates or tax base of its own here, so it gets an empty text, the
      // unit UN and zeros.
      lista.try_emplace(I(sv, "CDSERVICO"), Linha75{QString(), T(sv, "DESCRICAO"), QStringLiteral("UN"), Decimal(0),
                                                     Decimal(0), Decimal(0), Decimal(0)});
    }
  }
  // The map is walked by ascending code, so the lines come out sorted whichever source supplied
  // them.
  for (const auto& [codigo, l] : lista)
    if (!Grava(Monta75(run_->Formatador, codigo, l), QStringLiteral("Erro ao gerar Registro 75!"), false,
               QStringLiteral("produto ") + QString::number(codigo)))
      return false;
  return true;
}

// One line per product of the inventory list, dated with the end of the period. The value is
// rounded half away from zero, so 3 units at 1.335 make 4.005 and go out as 4.01.
bool TFrmSintegraCompleto::GeraRegistro74() {
  const auto conf = conexao_->queryOne("SELECT ESTOQUEMEDIO_AVULSO FROM CONFIGURACAO");
  // Only the setting 'N' adds ESTMEDIO to the stock: 10 and 4 give 14 then, and 10 otherwise. No
  // configuration row counts as any other value.
  const bool somaMedio = conf && T(*conf, "ESTOQUEMEDIO_AVULSO") == QLatin1String("N");
  const QString uf = run_->Empresa ? T(*run_->Empresa, "UF") : QString();
  for (const Record& p : run_->Produtos) {
    const Decimal quantidade = somaMedio ? D(p, "ESTOQUE") + D(p, "ESTMEDIO") : D(p, "ESTOQUE");
    // The item's total: quantity x sale price, to the cent.
    const Decimal valor = (quantidade * D(p, "PRECOVENDA")).rounded(2, plat::Rounding::HalfAwayFromZero);
    const QString linha = run_->Formatador.Registro74(
        Data(DataFinalSintegra), ZerosAEsquerda(14, QString::number(I(p, "CDPRODUTO"))), Campo(13, quantidade, 3),
        Campo(13, valor), QStringLiteral("1"), {}, {}, uf, {});
    if (!Grava(linha, QStringLiteral("Erro ao gerar Registro 74!"), false,
               QStringLiteral("produto ") + T(p, "CDPRODUTO")))
      return false;
    Gauge1->setValue(Gauge1->value() + 1);
  }
  return true;
}

// The inventory's counterpart of GeraRegistro75: it describes the products listed in record 74
// instead of those moved in the period. The list is already sorted by code, so no map is needed.
bool TFrmSintegraCompleto::GeraRegistro75Inventario() {
  for (const Record& p : run_->Produtos) {
    if (!Grava(Monta75(run_->Formatador, I(p, "CDPRODUTO"), DoProduto(p)), QStringLiteral("Erro ao gerar Registro 75!"),
               false, QStringLiteral("produto ") + T(p, "CDPRODUTO")))
      return false;
    Gauge1->setValue(Gauge1->value() + 1);
  }
  return true;
}

// The full file's closing line is rebuilt, because records 50 and 54 are counted here and not by
// the formatter. An inventory line goes out as the formatter made it, and so does one starting
// with a minus sign, which holds no counts to take apart.
bool TFrmSintegraCompleto::GeraRegistro90() {
  QString linha = run_->Formatador.Registro90(0);
  if (!run_->Inventario && !linha.startsWith(u'-')) {
    // The formatter counted what it laid out; records 50 and 54 are the program's own.
    int p = 30;
    // Reads one group of ten characters at p, two for the type and eight for the count. If another
    // type stands there it returns 0 and leaves p alone, so a group the formatter left out is
    // simply passed over.
    auto conta = [&](const char* tipo) {
      if (linha.mid(p, 2) != QLatin1String(tipo)) return 0;
      const int n = linha.mid(p + 2, 8).toInt();
      p += 10;
      return n;
    };
    // Separate declarators, so the calls run from left to right; the order has to be that of the
    // groups in the line, since p only moves forward.
    const int c60 = conta("60"), c70 = conta("70"), c75 = conta("75");
    const int total = 3 + Registros50Gerados + Registros54Gerados + c60 + c70 + c75;
    auto par = [](const char* tipo, int n) { return QLatin1String(tipo) + QString::number(n).rightJustified(8, u'0'); };
    // Keeps the first 30 characters and writes all six groups, even those with a zero count. That
    // makes 30 + 60 + 35 blanks + 1 = 126 characters; another group of ten would need ten blanks
    // fewer to keep the length.
    linha = linha.left(30) + par("50", Registros50Gerados) + par("54", Registros54Gerados) + par("60", c60) +
            par("70", c70) + par("75", c75) + par("99", total) + QString(35, u' ') + u'1';
  }
  return Grava(linha, QStringLiteral("Erro ao gerar Registro 90!"), false);
}
