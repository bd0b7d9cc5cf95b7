/*
 * Carries an outgoing invoice from creation through stock write-off, confirmation, cancellation
 * and deletion, with its header, lines and linked documents held in datasets. Public operations
 * make their checks and ask the user first, then write inside Unidade, which stores the whole step
 * or undoes it with a warning; methods ending in NaUnidade are steps meant to run inside one.
 * After a stored unit, Rele usually reloads what the datasets show. Tax data for lines and totals
 * come through Fonte_. A new invoice is also noted as open by its connection, so
 * RemoveNotasAbandonadas can later settle it if the program dies.
 */
#include "norvane/invoicing/UNotaFiscalSaida.h"

#include <QDateTime>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "norvane/core/U_ConexaoViva.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/data/DataSetError.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

using plat::Rounding;
using plat::Value;

// Key of the invoice last created here; CriaNota sets it and DescartaNota puts it back to 0.
int CdNotaAtual = 0;
// While 0, the BeforeInsert handlers of both line datasets refuse new lines. NovoItem sets it back
// to 0 after one line unless the invoice is in editable mode.
int PermiteInserirItem = 0;
// Becomes 1 when ConcluiImpressao has stored its unit, not at the moment of printing.
int NotaImpressa = 0;
// The value 1 means the number was confirmed; ConcluiImpressao then also advances the separate
// counter of one customer.
int NumeroNotaConfirmado = 0;
// Nonzero makes ConcluiImpressao return false even when the invoice came from the menu.
int BaixaPelaNFe = 0;

QString PerguntaNotaImpressa(const QString& Numero) {
  return QStringLiteral("A Nota Nº [ ") + Numero + QStringLiteral(" ] foi impressa com Sucesso ?");
}
const QString PerguntaAtualizaFrete = QStringLiteral("Deseja atualizar a Fatura e as Duplicatas como valor do Frete?");
QString AvisoNumeroExistente(int Numero) {
  return QStringLiteral("Já existe A Nota de Numero [") + QString::number(Numero) +
         QStringLiteral("] Será Criada Outra nota com o mesmo número!");
}
const QString PerguntaApagaNota =
    QStringLiteral("Deseja realmente deletar esta Nota?\r\rOs dados da Nota não poderão ser recupedados Novamente.");
const QString AvisoFaturaSemDuplicataAberta = QStringLiteral(
    "O frete não foi lançado na fatura: todas as duplicatas desta fatura já têm recebimento.\r"
    "Lance o frete numa duplicata nova pela manutenção da fatura.");

const QString AvisoNFeTransmitida = QStringLiteral(
    "Esta nota já foi transmitida como NF-e: ela não pode ser descartada nem apagada.");
const QString AvisoNFeAutorizadaCancelamento = QStringLiteral(
    "Esta NF-e está autorizada: cancele-a pelas opções da Nota Fiscal Eletrônica.");

namespace {

// Limits how often Unidade runs its work on update conflicts. The work functions must therefore
// bear being run again from their first line.
constexpr int TentativasDaUnidade = 3;

// The NF-e situation as stored (the dataset may hold an older copy).
QString SituacaoNFe(plat::Connection& c, int cd) {
  return c.scalar("SELECT SITUACAONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}).asString().trimmed();
}
// States in which the invoice counts as sent. An empty state, as on a plain paper invoice, gives
// false, and so does 'R', which NumeroEnviado adds.
bool Transmitida(const QString& s) {
  return s == QLatin1String("E") || s == QLatin1String("A") || s == QLatin1String("D") || s == QLatin1String("C");
}
// A refused note's number was also sent to the authority: the note stays to be corrected and sent
// again (or its number voided), so it is never discarded or deleted and its number never given back.
bool NumeroEnviado(const QString& s) { return Transmitida(s) || s == QLatin1String("R"); }

plat::Connection& Principal() { return FrmPrincipal->DB_Norvane; }

const QString kSelectNota = QStringLiteral("SELECT * FROM NOTASAIDA WHERE CDNOTASAIDA = :PCDNOTASAIDA");

Decimal Dec(const plat::Field& f) { return f.AsDecimal(); }

// Keeps null apart from zero: a product without an ICMS row gives no rate, while a stored rate of
// 0 stays a real 0.
std::optional<Decimal> DecOpc(const Value& v) { return v.isNull() ? std::nullopt : v.toDecimal(); }
std::optional<int> IntOpc(const Value& v) { return v.isNull() ? std::nullopt : std::optional<int>(int(v.asInt())); }

}  // namespace

// The registers of the computation, read from the database.
class TNotaFiscalSaida::Fonte_ : public TFonteFiscal {
 public:
  explicit Fonte_(plat::Connection& c) : c_(c) {}
  // FIRST 1 with the order by key makes the choice repeatable if a state code is registered twice:
  // the lowest CDESTADO wins.
  std::optional<TEstadoFiscal> Estado(const QString& Sigla) override {
    auto r = c_.queryOne("SELECT FIRST 1 ICMSINTERNO, USA_SUBSTTRIB_NOTASAIDA FROM ESTADO WHERE SIGLA = :S "
                         "ORDER BY CDESTADO",
                         {{"S", Sigla}});
    if (!r) return std::nullopt;
    return TEstadoFiscal{DecOpc((*r)[0]), (*r)[1].asString()};
  }
  // The MVA is looked up by the exact pair of interstate and internal rates; a pair that is not
  // registered gives no value, not zero.
  std::optional<Decimal> Mva(const Decimal& Inter, const Decimal& Interno) override {
    Value v = c_.scalar("SELECT FIRST 1 MVA FROM MVA WHERE ICMSINTERESTADUAL = :A AND ICMSINTERNO_DESTINO = :B",
                        {{"A", Inter}, {"B", Interno}});
    return DecOpc(v);
  }
  std::optional<TClienteFiscal> Cliente(int Cd) override {
    auto r = c_.queryOne("SELECT TIPO, CDTIPONFSAIDA FROM CLIENTE WHERE CDCLIENTE = :C", {{"C", Cd}});
    if (!r) return std::nullopt;
    return TClienteFiscal{(*r)[0].asString(), IntOpc((*r)[1])};
  }
  std::optional<int> CdCfopPorTexto(const QString& Cfop) override {
    // An empty CFOP text means none is configured, so the table is not asked.
    if (Cfop.isEmpty()) return std::nullopt;
    return IntOpc(c_.scalar("SELECT CDCFOP FROM CFOP WHERE CFOP = :C", {{"C", Cfop}}));
  }

  // The reads of every line filled, prepared once for the invoice (an invoice made from many
  // orders fills dozens of lines in one save).
  Value NovaChaveDeLinha() {
    // The key is the procedure's first output. OnNewRecord calls this, so a line has its key
    // before it is posted.
    return Prepara(chave_, "EXECUTE PROCEDURE INCREMENTA_ITENSNOTASAIDA").execute().outputs[0];
  }
  QString UfEmpresa() {
    // With several companies registered, the one with the lowest CDEMPRESA counts, here and in
    // SimplesNacional, so both answers come from the same row.
    plat::ResultSet rs = Prepara(uf_, "SELECT FIRST 1 UF FROM EMPRESA ORDER BY CDEMPRESA").open();
    return rs.next() ? rs[0].asString() : QString();
  }
  // The company's tax regime is the Simples Nacional (CRT_NFE "1").
  bool SimplesNacional() {
    plat::ResultSet rs = Prepara(crt_, "SELECT FIRST 1 CRT_NFE FROM EMPRESA ORDER BY CDEMPRESA").open();
    return rs.next() && rs[0].asString().trimmed() == QLatin1String("1");
  }
  std::optional<plat::Record> ProdutoDaLinha(int CdProduto) {
    // The left joins keep the product when a tax row is missing; those columns then come back
    // null. ICMS is joined twice, once for the in-state rate and once for the out-of-state rate.
    Prepara(produto_,
          "SELECT P.DESCRICAO, P.CDPRODUTO, P.NUMORIGINAL, P.UNIDADE, P.PRECOVENDA, S.STRIBUTARIA, IP.PERCENTUAL AS IPI, "
          "P.REDUCAO_BICMS, P.PESOBRUTO, P.PESOLIQ, P.NCM, ID.PERCENTUAL AS ICMSDENTRO, IFORA.PERCENTUAL AS ICMSFORA, "
          "P.CDCFOP, P.CDCFOPFORA FROM PRODUTO P LEFT JOIN SITTRIBUTARIA S ON S.CDSITTRIBUTARIA = P.CDSITTRIBUTARIA "
          "LEFT JOIN IPI IP ON IP.CDIPI = P.CDIPI LEFT JOIN ICMS ID ON ID.CDICMS = P.CDICMS "
          "LEFT JOIN ICMS IFORA ON IFORA.CDICMS = P.CDICMSFORA WHERE P.CDPRODUTO = :C");
    plat::ResultSet rs = produto_.set("C", CdProduto).open();
    if (!rs.next()) return std::nullopt;
    return rs.record();
  }

 private:
  // A statement prepared on the attachment open now (prepared again after a reconnection).
  plat::Statement& Prepara(plat::Statement& St, const char* Sql) {
    // Statements belong to the attachment they were prepared on. When the connection holds another
    // one, the four are dropped together and each is prepared again at its next use; keeping one
    // would run it on an attachment that is gone.
    if (anexo_ != c_.attachment().get()) {
      chave_ = plat::Statement();
      uf_ = plat::Statement();
      crt_ = plat::Statement();
      produto_ = plat::Statement();
      anexo_ = c_.attachment().get();
    }
    if (!St.isValid()) St = c_.prepare(Sql);
    return St;
  }
  plat::Connection& c_;
  // Only compared with the current attachment, never followed, so it may point to one that no
  // longer exists.
  const void* anexo_ = nullptr;
  plat::Statement chave_, uf_, crt_, produto_;
};

// A refused step of a unit: the apply's result (a refused row). It carries the row's database
// error, so an update conflict makes the unit run again like any other conflict.
struct TNotaFiscalSaida::FalhaDaUnidade : plat::DbError {
  explicit FalhaDaUnidade(const plat::ApplyResult& r) : plat::DbError("", r.sqlCode, r.gdsCodes), Resultado(r) {}
  // The full result of the apply, kept so that Unidade can word its warning from the refused row.
  plat::ApplyResult Resultado;
};

TNotaFiscalSaida::TNotaFiscalSaida(plat::Connection* Conexao)
    : Tb_NotaSaida(nullptr, QStringLiteral("Tb_NotaSaida")),
      Tb_ItensNota(nullptr, QStringLiteral("Tb_ItensNota")),
      Tb_ItensNotaServ(nullptr, QStringLiteral("Tb_ItensNotaServ")),
      Tb_PedidoMostra(nullptr, QStringLiteral("Tb_PedidoMostra")),
      Tb_OSMostra(nullptr, QStringLiteral("Tb_OSMostra")),
      Tb_config(nullptr, QStringLiteral("Tb_config")),
      Tb_Mensagem(nullptr, QStringLiteral("Tb_Mensagem")),
      conexao_(Conexao ? Conexao : &Principal()) {
  // Owned here and deleted in the destructor. The handlers for new lines set below use it.
  fonte_ = new Fonte_(*conexao_);
  for (plat::ClientDataSet* d : {&Tb_NotaSaida, &Tb_ItensNota, &Tb_ItensNotaServ, &Tb_PedidoMostra, &Tb_OSMostra,
                                 &Tb_config, &Tb_Mensagem})
    d->SetConnection(conexao_);
  Tb_NotaSaida.SetCommandText(kSelectNota);
  // Product and service lines share one table and are told apart by PROD_OU_SERV. Lines with the
  // same NUMITEM fall back on their key, which keeps the order stable when CalculaTotais numbers
  // them.
  Tb_ItensNota.SetCommandText(QStringLiteral(
      "SELECT * FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :PCDNOTASAIDA AND PROD_OU_SERV = 'P' "
      "ORDER BY NUMITEM, CDITENSNOTASAIDA"));
  Tb_ItensNotaServ.SetCommandText(QStringLiteral(
      "SELECT * FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :PCDNOTASAIDA AND PROD_OU_SERV = 'S' "
      "ORDER BY NUMITEM, CDITENSNOTASAIDA"));
  Tb_PedidoMostra.SetCommandText(QStringLiteral(
      "SELECT P.CDPEDIDOVENDA, P.VALORCDESC, P.DATA, P.CDCLIENTE, C.NOME, P.NUMCUPOM FROM PEDIDOVENDA P "
      "LEFT JOIN CLIENTE C ON C.CDCLIENTE = P.CDCLIENTE WHERE P.CDNOTASAIDA = :PCDNOTASAIDA "
      "ORDER BY P.CDPEDIDOVENDA, P.DATA, P.HORA"));
  // The value shown covers products only: 500 of products with 20 of product discount and 30 of
  // general discount gives 450. Service orders with no product value are left out.
  Tb_OSMostra.SetCommandText(QStringLiteral(
      "SELECT O.CDORDEMSERVICO, O.NUMEROOS, "
      "COALESCE(O.VALORTOTALSOPRODUTOS, 0) - COALESCE(O.DESCONTOPRODUTOS, 0) - COALESCE(O.DESCONTO, 0) AS VALOR, "
      "O.DATA, O.CDCLIENTE, C.NOME, O.NUMCUPOM FROM ORDEMSERVICO O LEFT JOIN CLIENTE C ON C.CDCLIENTE = O.CDCLIENTE "
      "WHERE O.CDNOTASAIDA = :PCDNOTASAIDA AND O.VALORTOTALSOPRODUTOS > 0 ORDER BY O.CDORDEMSERVICO"));
  Tb_config.SetCommandText(QStringLiteral("SELECT * FROM CONFIGURACAO"));
  Tb_Mensagem.SetCommandText(QStringLiteral(
      "SELECT * FROM MENSAGEMNFSAIDA WHERE CDTIPONFSAIDA = :PCDTIPONFSAIDA ORDER BY CDMSG"));
  // The additional data are cut to the 299 characters the printed form has room for.
  Tb_NotaSaida.BeforePost = [](plat::ClientDataSet& d) {
    plat::Field& f = d.FieldByName(QStringLiteral("DADOSADICIONAIS"));
    if (f.AsString().size() > 299) f.SetAsString(f.AsString().left(299));
  };
  // New lines: a key from the key procedure, the invoice, the kind; refused unless allowed.
  auto novaLinha = [this](plat::ClientDataSet& d, const char* Tipo) {
    d.FieldByName(QStringLiteral("CDITENSNOTASAIDA"))
        .SetValue(fonte_->NovaChaveDeLinha());
    // The key of the invoice loaded at that moment, so the header must be open first; with none
    // open the line would get 0.
    d.FieldByName(QStringLiteral("CDNOTASAIDA")).SetAsInteger(CdNota());
    d.FieldByName(QStringLiteral("PROD_OU_SERV")).SetAsString(QString::fromLatin1(Tipo));
  };
  // The exception stops the insert before a row exists. NovoItem catches it and reports false.
  auto permite = [](plat::ClientDataSet&) {
    if (!PermiteInserirItem) throw plat::Abort();
  };
  Tb_ItensNota.BeforeInsert = permite;
  Tb_ItensNotaServ.BeforeInsert = permite;
  Tb_ItensNota.OnNewRecord = [novaLinha](plat::ClientDataSet& d) { novaLinha(d, "P"); };
  Tb_ItensNotaServ.OnNewRecord = [novaLinha](plat::ClientDataSet& d) { novaLinha(d, "S"); };
  Tb_config.Open();
}

// Exceptions from letting the lock go end here, because one leaving a destructor would end the
// program.
TNotaFiscalSaida::~TNotaFiscalSaida() {
  try {
    LiberaNotaAberta();
  } catch (const std::exception&) {
    // The connection's end lets the lock go in any case.
  }
  delete fonte_;
}

namespace {
// The pair that names an invoice's lock. Taking and releasing must both build it here, or the
// release would miss the lock.
TDocumentoVivo DocumentoNota(int CdNotaSaida) { return {QStringLiteral("NF"), CdNotaSaida}; }
}  // namespace

// Zeroed before the call, so a failing release is not tried a second time. On a closed connection
// there is nothing to execute.
void TNotaFiscalSaida::LiberaNotaAberta() {
  if (notaAberta_ == 0) return;
  const int cd = std::exchange(notaAberta_, 0);
  if (conexao_->isOpen()) LiberaConexaoViva(*conexao_, DocumentoNota(cd));
}

void TNotaFiscalSaida::NotaAbertaGuardada() {
  // Does nothing unless the loaded invoice is the one this object created and still holds, so
  // saving an older invoice passes through here untouched.
  if (notaAberta_ == 0 || notaAberta_ != CdNota()) return;
  conexao_->execute("DELETE FROM NOTASAIDAABERTA WHERE CDNOTASAIDA = :C AND CONEXAO = CURRENT_CONNECTION",
                    {{"C", notaAberta_}});
  // inside the unit: the lock is let go once it is stored (undone, the invoice keeps it)
  LiberaConexaoViva(*conexao_, DocumentoNota(notaAberta_));
  // notaAberta_ itself stays set until Unidade knows the unit was stored; after an undone unit the
  // object must still know which invoice it holds.
  notaGuardada_ = true;
}

TFonteFiscal& TNotaFiscalSaida::Fonte() { return *fonte_; }

// Gives 0 when the dataset is closed or empty, which the callers take as "no invoice".
int TNotaFiscalSaida::CdNota() const {
  return Tb_NotaSaida.Active() && !Tb_NotaSaida.IsEmpty()
             ? int(Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger())
             : 0;
}

QString TNotaFiscalSaida::NumeroNota() const {
  return Tb_NotaSaida.Active() && !Tb_NotaSaida.IsEmpty() ? Tb_NotaSaida.FieldByName(QStringLiteral("NUMNOTA")).AsString()
                                                         : QString();
}

// Parameters take effect on opening, hence the close first. The header must already be on its row,
// since CdNota() supplies the key.
void TNotaFiscalSaida::AbreLinhas() {
  for (plat::ClientDataSet* d : {&Tb_ItensNota, &Tb_ItensNotaServ}) {
    d->Close();
    d->ParamByName(QStringLiteral("PCDNOTASAIDA")) = CdNota();
    d->Open();
  }
}

void TNotaFiscalSaida::AbreDocumentosDaNota() {
  for (plat::ClientDataSet* d : {&Tb_PedidoMostra, &Tb_OSMostra}) {
    d->Close();
    d->ParamByName(QStringLiteral("PCDNOTASAIDA")) = CdNota();
    d->Open();
  }
}

// Opening another invoice lets the held one go; opening the held one again keeps its lock.
void TNotaFiscalSaida::AbreNota(int CdNotaSaida) {
  if (CdNotaSaida != notaAberta_) LiberaNotaAberta();
  Tb_NotaSaida.Close();
  // AbreNotaBaixadaPorNumero replaces this command, so it is set again before the key parameter is
  // used.
  Tb_NotaSaida.SetCommandText(kSelectNota);
  Tb_NotaSaida.ParamByName(QStringLiteral("PCDNOTASAIDA")) = CdNotaSaida;
  Tb_NotaSaida.Open();
  AbreLinhas();
  AbreDocumentosDaNota();
}

bool TNotaFiscalSaida::AbreNotaBaixadaPorNumero(const QString& Numero) {
  Tb_NotaSaida.Close();
  // A number in digits is looked up by its value; anything else as it was typed.
  const TBuscaNumeroNota busca = BuscaNumeroDaNota(Numero);
  Tb_NotaSaida.SetCommandText(QStringLiteral("SELECT * FROM NOTASAIDA WHERE %1 AND BAIXADO_PROD = 'S' "
                                             "ORDER BY CDNOTASAIDA")
                                  .arg(QString::fromStdString(busca.Condicao)));
  // The condition built by BuscaNumeroDaNota must use this parameter name.
  Tb_NotaSaida.ParamByName(QStringLiteral("PNUMNOTA")) = busca.Valor;
  Tb_NotaSaida.Open();
  // Runs even when nothing was found: CdNota() is then 0, and the lines of the invoice shown
  // before do not stay on screen.
  AbreLinhas();
  AbreDocumentosDaNota();
  return !Tb_NotaSaida.IsEmpty();
}

// ---- Units of work

void TNotaFiscalSaida::Aplica(plat::ClientDataSet& DataSet) {
  // A closed dataset has nothing to store and counts as success, so callers may apply the three
  // datasets without testing them.
  if (!DataSet.Active()) return;
  // The row being edited is posted first; otherwise ApplyUpdates would not include what was typed
  // last.
  if (EstaEditando(DataSet)) DataSet.Post();
  plat::ApplyResult r = DataSet.ApplyUpdates();
  // A refused row comes back as a result, not an exception. Throwing is what makes the surrounding
  // unit undo the steps already done.
  if (!r.ok()) throw FalhaDaUnidade(r);
}

// Runs Trabalho as one unit and turns database and stock failures into a warning and false. Other
// exception types pass on to the caller. Questions to the user belong before the call, since the
// work may run more than once.
bool TNotaFiscalSaida::Unidade(const std::function<void()>& Trabalho) {
  plat::ApplyResult falha;
  try {
    // Another workstation that changed the same row (the counter, a product's stock) first makes
    // the unit conflict once it has stored: the unit is then run again from the start.
    plat::retryOnUpdateConflict(*conexao_, TentativasDaUnidade, [&](plat::Connection&) {
      // Reset at each try, because an undone try may already have set it.
      notaGuardada_ = false;
      Trabalho();
    });
    // Reached only when the unit succeeded. The lock was let go inside the unit, so here just the
    // memory of holding it is cleared.
    if (std::exchange(notaGuardada_, false)) notaAberta_ = 0;
    return true;
  } catch (const FalhaDaUnidade& f) {
    // FalhaDaUnidade is itself a DbError, so this handler has to stand before the general one, or
    // the detail of the refused row would be lost.
    falha = f.Resultado;
  } catch (const plat::DbError& e) {
    falha.errorCount = 1;
    // The server's own text is preferred; what() serves when the server sent none, as with the
    // error LancaFreteNaFatura raises.
    falha.message = QString::fromStdString(e.serverMessage().empty() ? std::string(e.what()) : e.serverMessage());
    falha.sqlCode = e.sqlCode();
    falha.gdsCodes = e.gdsCodes();
  } catch (const EMovimentacaoEstoque& e) {
    falha.errorCount = 1;
    falha.message = QString::fromUtf8(e.what());
  }
  // The unit was undone; the datasets keep what the user typed.
  plat::ShowWarning(TextoFalhaGravacao(falha));
  return false;
}

// After a unit stored: the invoice and its lines as the database now holds them.
void TNotaFiscalSaida::Rele() {
  // Remembered so the row can return to edit mode at the end. An edit in which nothing was changed
  // is cancelled, since a row in edit mode would block the reload below.
  const bool editando = EstaEditando(Tb_NotaSaida);
  if (editando && !Tb_NotaSaida.Modified()) Tb_NotaSaida.Cancel();
  // Reloaded only with nothing typed or waiting to be applied, so no change of the user is lost.
  if (Tb_NotaSaida.Active() && !Tb_NotaSaida.UpdatesPending() && !EstaEditando(Tb_NotaSaida)) {
    const int cd = CdNota();
    Tb_NotaSaida.Close();
    // After a search by number the dataset may hold several rows; reopening by key leaves just the
    // current one.
    Tb_NotaSaida.SetCommandText(kSelectNota);
    Tb_NotaSaida.ParamByName(QStringLiteral("PCDNOTASAIDA")) = cd;
    Tb_NotaSaida.Open();
  }
  for (plat::ClientDataSet* d : {&Tb_ItensNota, &Tb_ItensNotaServ, &Tb_PedidoMostra, &Tb_OSMostra})
    if (d->Active() && !d->UpdatesPending() && !EstaEditando(*d)) d->Refresh();
  if (editando && !EstaEditando(Tb_NotaSaida) && !Tb_NotaSaida.IsEmpty()) Tb_NotaSaida.Edit();
}

// ---- Creation

bool TNotaFiscalSaida::CriaNota(int Numero, int CdFatura, const QString& TipoBaixaEstoque) {
  // A given number that is already in use brings a notice, not a refusal. The value 0 means the
  // number comes from the counter, so there is nothing to check yet.
  if (Numero != 0 && !conexao_
                          ->scalar("SELECT FIRST 1 CDNOTASAIDA FROM NOTASAIDA WHERE " + NumeroDaNotaSql() +
                                       " = :N AND BAIXADO_PROD = 'S'",
                                   {{"N", Numero}})
                          .isNull())
    plat::ShowInformation(AvisoNumeroExistente(Numero));
  Tb_NotaSaida.Close();
  Tb_NotaSaida.SetCommandText(kSelectNota);
  // A key no invoice should have: the dataset opens empty but with its columns, ready for Append.
  Tb_NotaSaida.ParamByName(QStringLiteral("PCDNOTASAIDA")) = -1;
  Tb_NotaSaida.Open();
  Tb_NotaSaida.Append();
  auto campo = [this](const char* c) -> plat::Field& { return Tb_NotaSaida.FieldByName(QString::fromLatin1(c)); };
  campo("SAIDAENTRADA").SetAsString(QStringLiteral("S"));
  // The 'N' here is what BaixaEstoqueNaUnidade looks for when it writes the stock off.
  campo("BAIXADO_PROD").SetAsString(QStringLiteral("N"));
  campo("CDFATURA").SetAsInteger(CdFatura);
  // Stays 'S' until ConfirmaNotaNaUnidade writes 'N'. RemoveNotasAbandonadas relies on it to
  // recognise an invoice that was not confirmed.
  campo("SITUACAO").SetAsString(QStringLiteral("S"));
  const QDateTime agora = plat::Clock::Now();
  campo("DTEMISSAO").SetValue(agora.date());
  campo("DTSAIDAENTRADA").SetValue(agora.date());
  campo("HSAIDA").SetValue(agora);
  campo("TIPOBAIXAESTOQUE").SetAsString(TipoBaixaEstoque);
  campo("SEQCARTACORRECAO").SetAsInteger(1);
  campo("CDTIPONFSAIDA").SetAsInteger(1);
  campo("FIXARTIPOCALCULO").SetAsString(QStringLiteral("N"));
  // The shop's defaults are cut to the size of the target field, or to 320 characters if it
  // reports no size. DADOSADICIONAIS is then cut again to 299 when the row is posted.
  for (const auto& [de, para] : {std::pair{"NFSAIDA_MARCA", "MARCATRANSP"}, std::pair{"NFSAIDA_ESPECIE", "ESPECIETRANSP"},
                                 std::pair{"NFSAIDA_DADOSADD", "DADOSADICIONAIS"}})
    if (plat::Field* f = Tb_config.FindField(QString::fromLatin1(de)); f && !f->IsNull())
      campo(para).SetAsString(f->AsString().left(campo(para).Size() > 0 ? campo(para).Size() : 320));
  if (ModoNotaCupons) campo("NATUREZA").SetAsString(QStringLiteral("VENDA A VISTA"));
  // The invoice shown before no longer keeps this connection alive; the new one does, from before
  // it is noted (each try of the unit takes its own key: those not stored are let go after it).
  LiberaNotaAberta();
  // Lives outside the unit, because undoing the database work does not let go the locks taken in a
  // failed try.
  std::vector<int> mantidas;
  const bool ok = Unidade([&] {
    // Key and number are taken inside the unit, together with the row that uses them. A given
    // number leaves the counter alone: 120 is stored as "120" and PROXIMO_NUMNOTAFISCAL is not
    // run.
    const int chave = int(conexao_->execute("EXECUTE PROCEDURE INCREMENTA_NOTASAIDA").outputs[0].asInt());
    const int numero = Numero != 0 ? Numero
                                   : int(conexao_->execute("EXECUTE PROCEDURE PROXIMO_NUMNOTAFISCAL").outputs[0].asInt());
    campo("CDNOTASAIDA").SetAsInteger(chave);
    campo("NUMNOTA").SetAsString(QString::number(numero));
    Aplica(Tb_NotaSaida);
    // Noted as held by this connection, which shows itself alive first: left empty by a program
    // that dies, it is removed and its number given back at the next start of any workstation
    // (RemoveNotasAbandonadas); while this connection lives, nobody takes it for abandoned.
    MantemConexaoViva(*conexao_, DocumentoNota(chave));
    mantidas.push_back(chave);
    conexao_->execute("INSERT INTO NOTASAIDAABERTA (CDNOTASAIDA, CONEXAO) VALUES (:C, CURRENT_CONNECTION)",
                      {{"C", chave}});
  });
  // Sorts out the locks of the tries: if key 51 met a conflict and key 52 was stored, 51 is let go
  // and 52 stays held. When the unit failed, criada is 0 and every key is let go.
  const int criada = ok ? CdNota() : 0;
  for (int cd : mantidas)
    if (cd != criada) LiberaConexaoViva(*conexao_, DocumentoNota(cd));
  notaAberta_ = criada;
  if (!ok) {
    // Aplica had posted the row, so it goes back into edit mode and the user can go on from what
    // was filled in.
    if (!EstaEditando(Tb_NotaSaida) && !Tb_NotaSaida.IsEmpty()) Tb_NotaSaida.Edit();
    return false;
  }
  CdNotaAtual = CdNota();
  // The parameter still holds -1 from the empty opening; with the real key a later refresh finds
  // this invoice.
  Tb_NotaSaida.ParamByName(QStringLiteral("PCDNOTASAIDA")) = CdNotaAtual;
  AbreLinhas();
  AbreDocumentosDaNota();
  Tb_NotaSaida.Edit();
  return true;
}

// ---- Stock

QString TNotaFiscalSaida::CfopDoCabecalho() const {
  const Value cd = Tb_NotaSaida.FieldByName(QStringLiteral("CDCFOP")).AsValue();
  // No CFOP on the header gives an empty text, which matches none of the codes the caller
  // compares.
  if (cd.isNull()) return {};
  return conexao_->scalar("SELECT CFOP FROM CFOP WHERE CDCFOP = :C", {{"C", cd}}).asString().trimmed();
}

// Sinal is -1 to take goods out and 1 to put them back: a line of 3 units moves -3 on write-off
// and 3 on return. Callers change BAIXADO_PROD first and call this only if that changed a row.
bool TNotaFiscalSaida::MoveEstoqueDasLinhas(int Sinal) {
  // For a return of a purchase nothing is taken out here; DevolveEstoqueNaUnidade skips the way
  // back for the same case.
  if (NotaDevolucaoCompra && Sinal < 0) return true;
  // 'M' moves the average stock; other values move the fiscal one. Write-off and return read the
  // same field, so goods go back to the stock they left.
  const bool medio = Tb_NotaSaida.FieldByName(QStringLiteral("TIPOBAIXAESTOQUE")).AsString() == QLatin1String("M");
  // The lines as stored in this unit (the dataset's own have just been applied).
  const std::vector<plat::Record> linhas = conexao_->query(
      "SELECT CDITENSNOTASAIDA, CDPRODUTO, QUANT, VALORUNIT FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :C "
      "AND PROD_OU_SERV = 'P' AND CDPRODUTO IS NOT NULL ORDER BY NUMITEM, CDITENSNOTASAIDA",
      {{"C", CdNota()}});
  // The lines' movements share their statements, prepared once for this write-off.
  TMovimentacaoEstoque estoque(*conexao_);
  for (const plat::Record& l : linhas) {
    TContextoMovimentacao ctx;
    ctx.Tipo = QStringLiteral("NF SAIDA");
    // The movement records the invoice and the line it came from.
    ctx.CdTabelaOriginada = CdNota();
    ctx.CdItemTabelaOriginada = l[0];
    ctx.NumDocumento = NumeroNota();
    ctx.CdClienteHist = Tb_NotaSaida.FieldByName(QStringLiteral("CDCLIENTE")).AsValue();
    ctx.PrecoVendeu = l[3];
    estoque.Movimenta(int(l[1].asInt()), ctx, medio ? TEstoqueMovimentado::Medio : TEstoqueMovimentado::Fiscal,
                      l[2].asDecimal() * Decimal(Sinal));
  }
  return true;
}

void TNotaFiscalSaida::BaixaEstoqueNaUnidade() {
  if (!Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return;
  const QString cfop = CfopDoCabecalho();
  // With either of these codes on the header the stock does not move and the mark stays unchanged,
  // so a later return finds nothing to undo. Entry invoices, below, are treated the same way.
  if (cfop == QLatin1String("5929") || cfop == QLatin1String("6929")) return;
  if (Tb_NotaSaida.FieldByName(QStringLiteral("SAIDAENTRADA")).AsString() == QLatin1String("E")) return;
  // Once: only the unit that turns the mark from 'N' to 'S' moves the stock.
  const auto r = conexao_->execute(
      "UPDATE NOTASAIDA SET BAIXADO_PROD = 'S' WHERE CDNOTASAIDA = :C AND COALESCE(BAIXADO_PROD, 'N') = 'N'",
      {{"C", CdNota()}});
  // A second call finds 'S' already stored, changes no row and moves nothing. A null mark counts
  // as 'N'.
  if (r.rowsAffected == 1) MoveEstoqueDasLinhas(-1);
}

void TNotaFiscalSaida::DevolveEstoqueNaUnidade() {
  if (!Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return;
  // The counterpart of the write-off: turning the mark back comes first, and its row count
  // decides. An invoice never written off changes no row, so no goods are added.
  const auto r = conexao_->execute(
      "UPDATE NOTASAIDA SET BAIXADO_PROD = 'N' WHERE CDNOTASAIDA = :C AND BAIXADO_PROD = 'S'", {{"C", CdNota()}});
  if (r.rowsAffected == 1 && !NotaDevolucaoCompra) MoveEstoqueDasLinhas(1);
}

bool TNotaFiscalSaida::BaixaEstoque() {
  const bool ok = Unidade([&] {
    // Header and lines are stored first because the movement reads the lines from the table, not
    // from the datasets.
    Aplica(Tb_NotaSaida);
    Aplica(Tb_ItensNota);
    BaixaEstoqueNaUnidade();
  });
  if (ok) Rele();
  return ok;
}

bool TNotaFiscalSaida::DevolveEstoque() {
  // Nothing is applied first: the goods go back by the lines as stored, not by changes still
  // pending on screen.
  const bool ok = Unidade([&] { DevolveEstoqueNaUnidade(); });
  if (ok) Rele();
  return ok;
}

// ---- Confirmation

std::optional<bool> TNotaFiscalSaida::PerguntaFrete() {
  // An empty answer means the question was not put, and the bill's freight then stays as it is. It
  // is asked before the unit starts, so no transaction waits for the user and a retry does not ask
  // again.
  if (!JanelaVisivel) return std::nullopt;
  const int fatura = int(Tb_NotaSaida.FieldByName(QStringLiteral("CDFATURA")).AsInteger());
  if (fatura <= 0) return std::nullopt;
  auto bill = conexao_->queryOne("SELECT VALORFRETE FROM FATURA WHERE CDFATURA = :C", {{"C", fatura}});
  if (!bill) return std::nullopt;
  const Decimal frete = Dec(Tb_NotaSaida.FieldByName(QStringLiteral("VALORFRETE")));
  // The bill already carries this freight, so there is nothing to decide.
  if (frete == (*bill)[0].asDecimal()) return std::nullopt;
  // Open means not marked paid and with an amount still missing. The next query counts duplicates
  // with any receipt; a partly received one belongs to both counts.
  const Value abertas = conexao_->scalar(
      "SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = :C AND COALESCE(PAGO, 'N') <> 'S' "
      "AND COALESCE(FALTA, 0) > 0",
      {{"C", fatura}});
  const Value recebidas = conexao_->scalar(
      "SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = :C AND (PAGO = 'S' OR COALESCE(FALTA, 0) < COALESCE(VALOR, 0))",
      {{"C", fatura}});
  // If two duplicates are both paid, the counts are 2 received and 0 open: no duplicate can take
  // the difference, so a notice replaces the question.
  if (recebidas.asInt() > 0 && abertas.asInt() == 0) {
    plat::ShowWarning(AvisoFaturaSemDuplicataAberta);
    return std::nullopt;
  }
  return plat::AskYesNo(PerguntaAtualizaFrete);
}

namespace {

// The freight of the invoice on its bill and the bill's duplicates, by the difference from the
// freight the bill holds. Without receipts the bill's value is shared again over the duplicates
// (to the cent, the last taking the remainder); with receipts only the open duplicates share the
// difference and no received amount changes.
void LancaFreteNaFatura(plat::Connection& c, int Fatura, const Decimal& Frete) {
  auto bill = c.queryOne("SELECT VALORFRETE, QUANTPARCELA FROM FATURA WHERE CDFATURA = :C", {{"C", Fatura}});
  if (!bill) return;
  // With 10 on the bill and 30 on the invoice the difference is 20; a lower freight makes it
  // negative and reduces the bill. At zero the function ends, so running it twice does not charge
  // twice.
  const Decimal diferenca = Frete - (*bill)[0].asDecimal();
  if (diferenca.isZero()) return;
  c.execute("UPDATE FATURA SET VALORFRETE = :F, VALOR = COALESCE(VALOR, 0) + :D, FALTA = COALESCE(FALTA, 0) + :D "
            "WHERE CDFATURA = :C",
            {{"F", Frete}, {"D", diferenca}, {"C", Fatura}});
  // Sorting by length before text puts "2" ahead of "10". The order matters because the last
  // duplicate takes the rounding remainder.
  const std::vector<plat::Record> dpl = c.query(
      "SELECT CDDUPLICATADAFATURA, VALOR, FALTA, PAGO FROM DUPLICATADAFATURA WHERE CDFATURA = :C "
      "ORDER BY CHAR_LENGTH(TRIM(NUMDUPLICATA)), NUMDUPLICATA, CDDUPLICATADAFATURA",
      {{"C", Fatura}});
  if (dpl.empty()) return;
  bool recebida = false;
  // One receipt, full or partial, is enough to rule out sharing the whole bill again.
  for (const plat::Record& d : dpl)
    recebida = recebida || d[3].asString() == QLatin1String("S") || d[2].asDecimal() < d[1].asDecimal();
  auto grava = [&](const Value& cd, const Decimal& valor, const Decimal& falta) {
    c.execute("UPDATE DUPLICATADAFATURA SET VALOR = :V, FALTA = :F WHERE CDDUPLICATADAFATURA = :C",
              {{"V", valor}, {"F", falta}, {"C", cd}});
  };
  if (!recebida) {
    // Read after the update above, so it already includes the new freight.
    const Decimal valor = c.scalar("SELECT VALOR FROM FATURA WHERE CDFATURA = :C", {{"C", Fatura}}).asDecimal();
    const std::int64_t parcelas = (*bill)[1].asInt() > 0 ? (*bill)[1].asInt() : std::int64_t(dpl.size());
    // A bill of 100 in three parts gives 33.33 each; the last duplicate gets 100 - 66.66 = 33.34,
    // so the sum matches the bill to the cent.
    const Decimal parte = valor.divide(Decimal(parcelas), 2, Rounding::HalfAwayFromZero);
    Decimal dado;
    for (std::size_t i = 0; i < dpl.size(); ++i) {
      const Decimal v = i + 1 < dpl.size() ? parte : valor - dado;
      dado += v;
      // Nothing was received, so the missing amount equals the full value.
      grava(dpl[i][0], v, v);
    }
    return;
  }
  std::vector<const plat::Record*> abertas;
  for (const plat::Record& d : dpl)
    if (d[3].asString() != QLatin1String("S") && d[2].asDecimal().sign() > 0) abertas.push_back(&d);
  // Raised after the bill was already updated; the exception makes the unit undo that as well, and
  // Unidade shows this text.
  if (abertas.empty()) throw plat::DbError(AvisoFaturaSemDuplicataAberta.toStdString());
  const Decimal parte = diferenca.divide(Decimal(std::int64_t(abertas.size())), 2, Rounding::HalfAwayFromZero);
  Decimal dado;
  for (std::size_t i = 0; i < abertas.size(); ++i) {
    // A difference of 10 over three open duplicates adds 3.33, 3.33 and 3.34.
    const Decimal p = i + 1 < abertas.size() ? parte : diferenca - dado;
    dado += p;
    // Value and missing amount grow by the same share, so what was received stands: 100 with 40
    // missing becomes 105 with 45 missing, still 60 received.
    grava((*abertas[i])[0], (*abertas[i])[1].asDecimal() + p, (*abertas[i])[2].asDecimal() + p);
  }
}

}  // namespace

void TNotaFiscalSaida::ConfirmaNotaNaUnidade(std::optional<bool> AtualizaFrete) {
  if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
  // When set, this text replaces the town in the row before it is stored; SalvaNota does the same.
  if (TextoMunicipio) Tb_NotaSaida.FieldByName(QStringLiteral("MUNICIPIO")).SetAsString(*TextoMunicipio);
  Aplica(Tb_NotaSaida);
  Aplica(Tb_ItensNota);
  Aplica(Tb_ItensNotaServ);
  // Written directly, after the header was applied, so the 'S' still held by the dataset cannot
  // overwrite it. The caller's Rele brings the new value to the screen.
  conexao_->execute("UPDATE NOTASAIDA SET SITUACAO = 'N' WHERE CDNOTASAIDA = :C", {{"C", CdNota()}});
  // Without the window on screen only the invoice is confirmed; the bill stays untouched.
  if (!JanelaVisivel) return;
  const int fatura = int(Tb_NotaSaida.FieldByName(QStringLiteral("CDFATURA")).AsInteger());
  if (fatura <= 0) return;
  conexao_->execute("UPDATE FATURA SET IMPRESSO = 'S', ACAO = 'N' WHERE CDFATURA = :C", {{"C", fatura}});
  // A question not asked counts as a no.
  if (AtualizaFrete.value_or(false))
    LancaFreteNaFatura(*conexao_, fatura, Dec(Tb_NotaSaida.FieldByName(QStringLiteral("VALORFRETE"))));
}

bool TNotaFiscalSaida::ConfirmaNota() {
  const std::optional<bool> frete = PerguntaFrete();
  const bool ok = Unidade([&] { ConfirmaNotaNaUnidade(frete); });
  if (ok) Rele();
  return ok;
}

// Writes the invoice number on the orders and service orders listed in the two linked datasets.
// They must be open on this invoice, since the lists decide which documents are marked.
void TNotaFiscalSaida::MarcaPedidosOSNaUnidade() {
  const QString numero = NumeroNota();
  if (Tb_PedidoMostra.Active())
    for (Tb_PedidoMostra.First(); !Tb_PedidoMostra.Eof(); Tb_PedidoMostra.Next())
      conexao_->execute("UPDATE PEDIDOVENDA SET NUMNOTAGRANDE = :N, JAIMPRESSONOTAGRANDE = 'S', MONTA = 'N' "
                        "WHERE CDPEDIDOVENDA = :C",
                        {{"N", numero}, {"C", Tb_PedidoMostra.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue()}});
  if (Tb_OSMostra.Active())
    for (Tb_OSMostra.First(); !Tb_OSMostra.Eof(); Tb_OSMostra.Next())
      conexao_->execute("UPDATE ORDEMSERVICO SET NUMNOTAGRANDE = :N, JAIMPRESSONOTAGRANDE = 'S', MONTA = 'N' "
                        "WHERE CDORDEMSERVICO = :C",
                        {{"N", numero}, {"C", Tb_OSMostra.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsValue()}});
}

bool TNotaFiscalSaida::MarcaPedidosOS() {
  const std::optional<bool> frete = PerguntaFrete();
  // The steps share one unit, so documents cannot end up marked while the stock stayed put. The
  // stock step follows the applies because it reads stored lines.
  const bool ok = Unidade([&] {
    MarcaPedidosOSNaUnidade();
    Aplica(Tb_NotaSaida);
    Aplica(Tb_ItensNota);
    BaixaEstoqueNaUnidade();
    ConfirmaNotaNaUnidade(frete);
  });
  if (ok) Rele();
  return ok;
}

bool TNotaFiscalSaida::ConcluiImpressao() {
  // A no ends here with nothing stored: no stock movement and no confirmation.
  if (!plat::AskYesNo(PerguntaNotaImpressa(NumeroNota()), plat::DialogKind::Information)) return false;
  const std::optional<bool> frete = PerguntaFrete();
  const bool ok = Unidade([&] {
    // Orders are marked here only for an invoice opened from the menu that is not in editable
    // mode.
    if (ModoNotaDoMenu && !ModoNotaEditavel) MarcaPedidosOSNaUnidade();
    // The lines as typed are stored first, so the write-off moves what the invoice shows.
    Aplica(Tb_NotaSaida);
    Aplica(Tb_ItensNota);
    Aplica(Tb_ItensNotaServ);
    BaixaEstoqueNaUnidade();
    ConfirmaNotaNaUnidade(frete);
    // The separate counter advances in the same unit as the confirmation, so a failed unit leaves
    // it where it was.
    if (NumeroNotaConfirmado == 1 && ClienteEspecifico == QLatin1String("FALGORIVANTERA"))
      conexao_->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL_FALGORIVA = COALESCE(NUMNOTAFISCAL_FALGORIVA, 0) + 1");
  });
  if (!ok) return false;
  Rele();
  NotaImpressa = 1;
  // False does not mean failure alone: a stored confirmation outside menu mode, or with
  // BaixaPelaNFe set, also gives false. NotaImpressa tells that the unit was stored.
  return ModoNotaDoMenu && !BaixaPelaNFe;
}

// ---- Discard and cancellation

void TNotaFiscalSaida::LiberaDocumentosNaUnidade() {
  // Undoes the marking and also clears the link to the invoice, so the documents can be invoiced
  // again. It has to run before the invoice is deleted, while the lists are loaded.
  if (Tb_PedidoMostra.Active())
    for (Tb_PedidoMostra.First(); !Tb_PedidoMostra.Eof(); Tb_PedidoMostra.Next())
      conexao_->execute("UPDATE PEDIDOVENDA SET NUMNOTAGRANDE = NULL, JAIMPRESSONOTAGRANDE = 'N', CDNOTASAIDA = NULL, "
                        "MONTA = 'N' WHERE CDPEDIDOVENDA = :C",
                        {{"C", Tb_PedidoMostra.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue()}});
  if (Tb_OSMostra.Active())
    for (Tb_OSMostra.First(); !Tb_OSMostra.Eof(); Tb_OSMostra.Next())
      conexao_->execute("UPDATE ORDEMSERVICO SET NUMNOTAGRANDE = NULL, JAIMPRESSONOTAGRANDE = 'N', CDNOTASAIDA = NULL, "
                        "MONTA = 'N' WHERE CDORDEMSERVICO = :C",
                        {{"C", Tb_OSMostra.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsValue()}});
}

bool TNotaFiscalSaida::DescartaNota() {
  // A row that was not stored yet has nothing to delete or give back in the database; the unit
  // then just frees the linked documents.
  const bool temNota = Tb_NotaSaida.Active() && !Tb_NotaSaida.IsEmpty() &&
                       Tb_NotaSaida.RecordUpdateStatus() != plat::UpdateStatus::Inserted;
  if (temNota && NumeroEnviado(SituacaoNFe(*conexao_, CdNota()))) {
    plat::ShowWarning(AvisoNFeTransmitida);
    return false;
  }
  const bool ok = Unidade([&] {
    LiberaDocumentosNaUnidade();
    if (!temNota) return;
    // The stock goes back before the delete, as the quantities are read from the stored lines.
    DevolveEstoqueNaUnidade();
    // The number goes back only when it is the counter's last; any other stays a gap.
    bool numerico = false;
    const int numero = NumeroNota().toInt(&numerico);
    // After giving out 120 the counter stands at 121 and goes back to 120. If it already stands at
    // 125, no row matches and 120 stays unused. A number that is not all digits skips this.
    if (numerico)
      conexao_->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = :N WHERE NUMNOTAFISCAL = :N + 1", {{"N", numero}});
    NotaAbertaGuardada();
    conexao_->execute("DELETE FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", CdNota()}});
  });
  if (!ok) return false;
  // Pending changes are dropped before closing, and the datasets stay closed, unlike after
  // ApagaNota.
  for (plat::ClientDataSet* d : {&Tb_NotaSaida, &Tb_ItensNota, &Tb_ItensNotaServ, &Tb_PedidoMostra, &Tb_OSMostra}) {
    if (d->Active()) d->CancelUpdates();
    d->Close();
  }
  CdNotaAtual = 0;
  return true;
}

void TNotaFiscalSaida::CancelaNotaNaUnidade() {
  // Comes before the lines are deleted: MoveEstoqueDasLinhas reads them from the table and would
  // otherwise find none to put back.
  DevolveEstoqueNaUnidade();
  conexao_->execute("DELETE FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", CdNota()}});
  MarcaCanceladaNaUnidade();
}

void TNotaFiscalSaida::MarcaCanceladaNaUnidade() {
  const int cd = CdNota();
  // Only this invoice's documents: those linked to its key, and those with no key that carry its
  // number (in any writing of it: "000123" is 123).
  const TBuscaNumeroNota numero = BuscaNumeroDaNota(NumeroNota(), "NUMNOTAGRANDE", "N");
  // The condition was built for the column NUMNOTAGRANDE and the parameter N, so both tables can
  // use it unchanged.
  for (const char* tabela : {"ORDEMSERVICO", "PEDIDOVENDA"})
    conexao_->execute(std::string("UPDATE ") + tabela +
                          " SET NUMNOTAGRANDE = NULL, CDNOTASAIDA = NULL, JAIMPRESSONOTAGRANDE = 'N', MONTA = 'N' "
                          "WHERE CDNOTASAIDA = :C OR (CDNOTASAIDA IS NULL AND " + numero.Condicao + ")",
                      {{"C", cd}, {"N", numero.Valor}});
  conexao_->execute("UPDATE NOTASAIDA SET SITUACAO = 'S', BAIXADO_PROD = 'N' WHERE CDNOTASAIDA = :C", {{"C", cd}});
}

bool TNotaFiscalSaida::CancelaNota() {
  if (!Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return false;
  // Only the authorised state is refused here. The stored state is asked, not the one in the
  // dataset.
  if (SituacaoNFe(*conexao_, CdNota()) == QLatin1String("A")) {
    plat::ShowWarning(AvisoNFeAutorizadaCancelamento);
    return false;
  }
  const bool ok = Unidade([&] {
    CancelaNotaNaUnidade();
    // The totals of an invoice without lines, written with the rest of the row.
    if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
    // Zeroed before the totals, since NotaDoRegistro reads the discount from this row and no
    // product is left to take it from.
    Tb_NotaSaida.FieldByName(QStringLiteral("DESCONTO")).SetValue(Decimal());
    EscreveTotais(::CalculaTotais(NotaDoRegistro(), {}, {}, ConfigFiscal(), *fonte_));
    Aplica(Tb_NotaSaida);
  });
  if (!ok) return false;
  // The stored lines are deleted, so changes still pending on them are dropped before the reload.
  for (plat::ClientDataSet* d : {&Tb_ItensNota, &Tb_ItensNotaServ})
    if (d->Active()) d->CancelUpdates();
  Rele();
  // Optional hook, called once the cancellation is stored.
  if (BloqueiaEdicao) BloqueiaEdicao();
  return true;
}

// Unlike CancelaNota, this keeps the lines and the totals; it returns the stock, frees the
// documents and marks the row.
bool TNotaFiscalSaida::CancelaNFeAutorizada(const std::function<void()>& NaMesmaUnidade) {
  if (!Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return false;
  const bool ok = Unidade([&] {
    // The caller's own writes go first and share the unit: a database error in them undoes
    // everything, and a failure in a later step undoes them too.
    if (NaMesmaUnidade) NaMesmaUnidade();
    DevolveEstoqueNaUnidade();
    MarcaCanceladaNaUnidade();
  });
  if (!ok) return false;
  // The cancellation was written directly to the tables. Pending edits are dropped so that Rele
  // can reload the rows, which it skips while changes wait.
  for (plat::ClientDataSet* d : {&Tb_NotaSaida, &Tb_ItensNota, &Tb_ItensNotaServ})
    if (d->Active()) d->CancelUpdates();
  Rele();
  if (BloqueiaEdicao) BloqueiaEdicao();
  return true;
}

bool TNotaFiscalSaida::SalvaNota() { return SalvaNota(nullptr); }

bool TNotaFiscalSaida::SalvaNota(const std::function<void()>& NaMesmaUnidade) {
  const bool ok = Unidade([&] {
    if (TextoMunicipio) {
      if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
      Tb_NotaSaida.FieldByName(QStringLiteral("MUNICIPIO")).SetAsString(*TextoMunicipio);
    }
    Aplica(Tb_NotaSaida);
    Aplica(Tb_ItensNota);
    Aplica(Tb_ItensNotaServ);
    // Runs after the three applies, so the caller's work finds the invoice and its lines stored,
    // and still before the unit ends.
    if (NaMesmaUnidade) NaMesmaUnidade();
    // Saved, the invoice is the shop's: no start takes it for abandoned any more.
    NotaAbertaGuardada();
  });
  if (ok) {
    Rele();
    // Saving does not end the editing: datasets that have a row return to edit mode, ready for
    // more typing.
    for (plat::ClientDataSet* d : {&Tb_NotaSaida, &Tb_ItensNota, &Tb_ItensNotaServ})
      if (d->Active() && !d->IsEmpty() && !EstaEditando(*d)) d->Edit();
  }
  return ok;
}

// Deletes a stored invoice after asking. In contrast to DescartaNota the counter is not touched,
// so the number stays a gap.
bool TNotaFiscalSaida::ApagaNota() {
  if (!Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return false;
  if (NumeroEnviado(SituacaoNFe(*conexao_, CdNota()))) {
    plat::ShowWarning(AvisoNFeTransmitida);
    return false;
  }
  if (!plat::AskYesNo(PerguntaApagaNota, plat::DialogKind::Warning)) return false;
  const bool ok = Unidade([&] {
    CancelaNotaNaUnidade();
    // Comes before the delete, so the note of the open invoice and its lock go in the same unit as
    // the invoice.
    NotaAbertaGuardada();
    conexao_->execute("DELETE FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", CdNota()}});
  });
  if (!ok) return false;
  for (plat::ClientDataSet* d : {&Tb_NotaSaida, &Tb_ItensNota, &Tb_ItensNotaServ, &Tb_PedidoMostra, &Tb_OSMostra})
    if (d->Active()) {
      // The rows are already gone from the database; dropping local changes first lets the refresh
      // show the datasets as they are now stored.
      d->CancelUpdates();
      d->Refresh();
    }
  return true;
}

int TNotaFiscalSaida::LeContadorFalgoriva() {
  return int(conexao_->scalar("SELECT NUMNOTAFISCAL_FALGORIVA FROM CONFIGURACAO").asInt());
}

bool TNotaFiscalSaida::AvancaContadorFalgoriva() {
  return Unidade([&] {
    // A counter still null counts as 0, so its first advance gives 1.
    conexao_->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL_FALGORIVA = COALESCE(NUMNOTAFISCAL_FALGORIVA, 0) + 1");
  });
}

// ---- Lines

namespace {

// A new line in the dataset of its kind, when insertion is allowed; outside an editable invoice
// the permission is spent by the line.
bool NovoItem(plat::ClientDataSet& Linhas) {
  try {
    // Append runs the BeforeInsert handler, which aborts when insertion is not allowed; that
    // refusal becomes a plain false, without a message.
    Linhas.Append();
  } catch (const plat::Abort&) {
    return false;
  }
  if (!ModoNotaEditavel) PermiteInserirItem = 0;
  return true;
}

}  // namespace

bool TNotaFiscalSaida::NovoItemProduto() { return NovoItem(Tb_ItensNota); }

bool TNotaFiscalSaida::NovoItemServico() { return NovoItem(Tb_ItensNotaServ); }

// Gathers the company's state and regime with the shop's tax settings. The company data are read
// from the database at each call, the settings from Tb_config as it was loaded.
TConfigFiscal TNotaFiscalSaida::ConfigFiscal() {
  TConfigFiscal c;
  c.UfEmpresa = fonte_->UfEmpresa();
  c.SimplesNacional = fonte_->SimplesNacional();
  if (!Tb_config.Active()) Tb_config.Open();
  auto texto = [this](const char* n) { return Tb_config.FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
  auto valor = [this](const char* n) { return Tb_config.FieldByName(QString::fromLatin1(n)).AsDecimal(); };
  c.UsaSubstTrib = texto("USA_SUBSTTRIB_NOTASAIDA") == QLatin1String("S");
  c.ImprimeServico = texto("IMPRIME_SERVICO_NF") == QLatin1String("S");
  c.ValorIss = valor("VALOR_ISS");
  c.IcmsInterestadualEstado = valor("ICMS_INTERESTADUAL_ESTADO");
  c.IcmsVendaPFisica = valor("ICMS_VENDA_PFISICA");
  c.CfopVendaDentro = texto("CFOP_VENDA_DENTRO");
  c.CfopVendaFora = texto("CFOP_VENDA_FORA");
  c.CfopVendaPFisicaDentro = texto("CFOP_VENDA_PFISICA_DENTRO");
  c.CfopVendaPFisica = texto("CFOP_VENDA_PFISICA");
  return c;
}

void TNotaFiscalSaida::PreencheItemProduto(int CdProduto, const Decimal& Preco) {
  if (!EstaEditando(Tb_ItensNota)) Tb_ItensNota.Edit();
  auto p = fonte_->ProdutoDaLinha(CdProduto);
  // An unknown product leaves the line's fields as they were, though already in edit mode.
  if (!p) return;
  auto campo = [this](const char* c) -> plat::Field& { return Tb_ItensNota.FieldByName(QString::fromLatin1(c)); };
  // Must be worked out before CDPRODUTO is filled below, or a new line would no longer look new.
  const bool nova = Tb_ItensNota.RecordUpdateStatus() == plat::UpdateStatus::Inserted &&
                    campo("CDPRODUTO").IsNull();
  campo("DESCRICAO").SetValue((*p)["DESCRICAO"]);
  campo("CDPRODUTO").SetValue((*p)["CDPRODUTO"]);
  campo("NUMORIGINAL").SetValue((*p)["NUMORIGINAL"]);
  campo("UNIDADE").SetValue((*p)["UNIDADE"]);
  // A price of 0 means "use the product's own": with 12.50 registered, 0 gives 12.50 and 11.00
  // stays 11.00.
  campo("VALORUNIT").SetValue(Preco.isZero() ? (*p)["PRECOVENDA"].asDecimal() : Preco);
  campo("SITTRIBUTARIA").SetValue((*p)["STRIBUTARIA"]);
  campo("IPI").SetValue((*p)["IPI"].asDecimal());
  campo("REDUCAOBASEICMS").SetValue((*p)["REDUCAO_BICMS"].asDecimal());
  campo("PESOBRUTO").SetValue((*p)["PESOBRUTO"]);
  campo("PESOLIQ").SetValue((*p)["PESOLIQ"]);
  campo("NCM").SetValue((*p)["NCM"]);
  TProdutoFiscal pf{DecOpc((*p)["ICMSDENTRO"]), DecOpc((*p)["ICMSFORA"]), IntOpc((*p)["CDCFOP"]),
                    IntOpc((*p)["CDCFOPFORA"])};
  // The customer's side comes from the header, so its state, customer type and CFOP should be
  // filled before the lines. The last value is true for a new line or one without an ICMS rate.
  TCasoLinha caso{Tb_NotaSaida.FieldByName(QStringLiteral("UF")).AsString().trimmed(),
                  Tb_NotaSaida.FieldByName(QStringLiteral("TIPOCLIENTE")).AsString().trimmed(),
                  IntOpc(Tb_NotaSaida.FieldByName(QStringLiteral("CDCFOP")).AsValue()), nova || campo("ICMS").IsNull()};
  const TIcmsECfop r = EscolheIcmsECfop(pf, caso, ConfigFiscal(), *fonte_);
  // Without a chosen rate the line keeps the one it has. The CFOP is written in either case and
  // becomes null when none was found.
  if (r.ICMS) campo("ICMS").SetValue(*r.ICMS);
  campo("CDCFOP").SetValue(r.CDCFOP ? Value(*r.CDCFOP) : Value());
}

void TNotaFiscalSaida::PreencheItemServico(int CdServico, const QString& Descricao, const Decimal& Preco) {
  if (!EstaEditando(Tb_ItensNotaServ)) Tb_ItensNotaServ.Edit();
  QString descricao = Descricao;
  Decimal preco = Preco;
  // The register only completes what the caller left out: an empty description and a zero price
  // are filled, given ones stand. Key 0 is a service typed freely.
  if (CdServico != 0)
    if (auto s = conexao_->queryOne("SELECT DESCRICAO, VALOR FROM SERVICO WHERE CDSERVICO = :C", {{"C", CdServico}})) {
      if (descricao.isEmpty()) descricao = (*s)[0].asString();
      if (preco.isZero()) preco = (*s)[1].asDecimal();
    }
  auto campo = [this](const char* c) -> plat::Field& { return Tb_ItensNotaServ.FieldByName(QString::fromLatin1(c)); };
  campo("DESCRICAO").SetAsString(descricao);
  // In a service line this column holds the service's key. The stock query therefore also asks for
  // PROD_OU_SERV 'P', or a service could move the product with the same key.
  campo("CDPRODUTO").SetValue(CdServico != 0 ? Value(CdServico) : Value());
  campo("VALORUNIT").SetValue(preco);
  campo("ICMS").SetValue(Decimal());
  campo("SITTRIBUTARIA").SetAsString(QStringLiteral("090"));
  campo("IPI").SetValue(Decimal());
  campo("VALIPI").SetValue(Decimal());
  campo("REDUCAOBASEICMS").SetValue(Decimal());
  // The code follows from the company's state and the customer's state on the header; if it is not
  // in the CFOP table, the line gets none.
  const QString cfop = CfopDoServico(ConfigFiscal().UfEmpresa, Tb_NotaSaida.FieldByName(QStringLiteral("UF")).AsString().trimmed());
  const std::optional<int> cd = fonte_->CdCfopPorTexto(cfop);
  campo("CDCFOP").SetValue(cd ? Value(*cd) : Value());
}

namespace {

// Copies the row the dataset stands on, so the fiscal functions work on plain values and do not
// move the dataset.
TLinhaProduto LinhaDe(const plat::ClientDataSet& d) {
  auto v = [&](const char* c) { return d.FieldByName(QString::fromLatin1(c)).AsDecimal(); };
  TLinhaProduto l;
  l.QUANT = v("QUANT");
  l.VALORUNIT = v("VALORUNIT");
  l.ICMS = v("ICMS");
  l.IPI = v("IPI");
  l.REDUCAOBASEICMS = v("REDUCAOBASEICMS");
  l.PESOBRUTO = v("PESOBRUTO");
  l.PESOLIQ = v("PESOLIQ");
  l.SITTRIBUTARIA = d.FieldByName(QStringLiteral("SITTRIBUTARIA")).AsString().trimmed();
  l.VALORTOTAL = v("VALORTOTAL");
  l.VALIPI = v("VALIPI");
  return l;
}

}  // namespace

bool TNotaFiscalSaida::CalculaItemProduto() {
  if (!EstaEditando(Tb_ItensNota)) Tb_ItensNota.Edit();
  TLinhaProduto l = LinhaDe(Tb_ItensNota);
  const QString erro = VerificaQuantidadeEPreco(l.QUANT, l.VALORUNIT);
  // A refused quantity or price leaves the line in edit mode with its old totals, so the user can
  // correct it.
  if (!erro.isEmpty()) {
    plat::ShowWarning(erro);
    return false;
  }
  ValoraLinhaProduto(l);
  Tb_ItensNota.FieldByName(QStringLiteral("VALORTOTAL")).SetValue(l.VALORTOTAL);
  Tb_ItensNota.FieldByName(QStringLiteral("VALIPI")).SetValue(l.VALIPI);
  // The post reaches the dataset only; the database gets the line when a unit applies it.
  Tb_ItensNota.Post();
  return true;
}

bool TNotaFiscalSaida::CalculaItemServico() {
  if (!EstaEditando(Tb_ItensNotaServ)) Tb_ItensNotaServ.Edit();
  TLinhaServico l;
  l.QUANT = Tb_ItensNotaServ.FieldByName(QStringLiteral("QUANT")).AsDecimal();
  l.VALORUNIT = Tb_ItensNotaServ.FieldByName(QStringLiteral("VALORUNIT")).AsDecimal();
  const QString erro = VerificaQuantidadeEPreco(l.QUANT, l.VALORUNIT);
  if (!erro.isEmpty()) {
    plat::ShowWarning(erro);
    return false;
  }
  ValoraLinhaServico(l);
  Tb_ItensNotaServ.FieldByName(QStringLiteral("VALORTOTAL")).SetValue(l.VALORTOTAL);
  Tb_ItensNotaServ.Post();
  return true;
}

// Recomputes the whole invoice from the lines on screen, stored or not, then writes line numbers
// and header totals back into the datasets. Nothing reaches the database until a unit applies
// them.
TTotaisNota TNotaFiscalSaida::CalculaTotais() {
  // An open edit is posted first, so the loops below count the values just typed.
  for (plat::ClientDataSet* d : {&Tb_ItensNota, &Tb_ItensNotaServ})
    if (EstaEditando(*d)) d->Post();
  std::vector<TLinhaProduto> produtos;
  std::vector<TLinhaServico> servicos;
  // The loops move the datasets; the bookmarks bring the user back to the line he was on. The 0
  // stands for a closed dataset and is not gone back to.
  const auto marcaP = Tb_ItensNota.Active() ? Tb_ItensNota.GetBookmark() : 0;
  const auto marcaS = Tb_ItensNotaServ.Active() ? Tb_ItensNotaServ.GetBookmark() : 0;
  if (Tb_ItensNota.Active())
    for (Tb_ItensNota.First(); !Tb_ItensNota.Eof(); Tb_ItensNota.Next()) produtos.push_back(LinhaDe(Tb_ItensNota));
  if (Tb_ItensNotaServ.Active())
    for (Tb_ItensNotaServ.First(); !Tb_ItensNotaServ.Eof(); Tb_ItensNotaServ.Next()) {
      TLinhaServico s;
      s.QUANT = Tb_ItensNotaServ.FieldByName(QStringLiteral("QUANT")).AsDecimal();
      s.VALORUNIT = Tb_ItensNotaServ.FieldByName(QStringLiteral("VALORUNIT")).AsDecimal();
      s.VALORTOTAL = Tb_ItensNotaServ.FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal();
      servicos.push_back(s);
    }
  // The free function of the same name does the arithmetic; this method collects its input and
  // distributes the result.
  const TTotaisNota t = ::CalculaTotais(NotaDoRegistro(), produtos, servicos, ConfigFiscal(), *fonte_);
  for (const QString& aviso : t.Avisos) plat::ShowWarning(aviso);
  // Line numbers: products first, then services.
  auto numera = [](plat::ClientDataSet& d, auto const& valores) {
    if (!d.Active()) return;
    std::size_t i = 0;
    // Results are matched to rows by position, which holds because the lines were collected in
    // this same dataset order.
    for (d.First(); !d.Eof() && i < valores.size(); d.Next(), ++i) {
      // A line already numbered right is not touched, so it does not become a pending change.
      if (d.FieldByName(QStringLiteral("NUMITEM")).AsInteger() == valores[i].NUMITEM) continue;
      d.Edit();
      d.FieldByName(QStringLiteral("NUMITEM")).SetAsInteger(valores[i].NUMITEM);
      d.Post();
    }
  };
  numera(Tb_ItensNota, t.Produtos);
  numera(Tb_ItensNotaServ, t.Servicos);
  if (Tb_ItensNota.Active() && marcaP) Tb_ItensNota.GotoBookmark(marcaP);
  if (Tb_ItensNotaServ.Active() && marcaS) Tb_ItensNotaServ.GotoBookmark(marcaS);
  EscreveTotais(t);
  // The footer messages of the type.
  Tb_Mensagem.Close();
  // The type is taken from the result, since the computation may choose another than the header
  // had.
  Tb_Mensagem.ParamByName(QStringLiteral("PCDTIPONFSAIDA")) = t.CDTIPONFSAIDA;
  Tb_Mensagem.Open();
  return t;
}

// Reads the dataset, so values typed but not yet stored count. A header without a customer keeps
// an empty key, not 0.
TNotaFiscal TNotaFiscalSaida::NotaDoRegistro() const {
  auto campo = [this](const char* c) -> plat::Field& { return Tb_NotaSaida.FieldByName(QString::fromLatin1(c)); };
  TNotaFiscal nota;
  nota.UF = campo("UF").AsString().trimmed();
  nota.NOME = campo("NOME").AsString();
  nota.CDCLIENTE = IntOpc(campo("CDCLIENTE").AsValue());
  nota.FIXARTIPOCALCULO = campo("FIXARTIPOCALCULO").AsString();
  nota.CDTIPONFSAIDA = campo("CDTIPONFSAIDA").AsInteger();
  nota.DESCONTO = campo("DESCONTO").AsDecimal();
  nota.DESCONTOSERV = campo("DESCONTOSERV").AsDecimal();
  nota.VALORFRETE = campo("VALORFRETE").AsDecimal();
  nota.VALORSEGURO = campo("VALORSEGURO").AsDecimal();
  nota.OUTRASDESPESAS = campo("OUTRASDESPESAS").AsDecimal();
  return nota;
}

void TNotaFiscalSaida::EscreveTotais(const TTotaisNota& t) {
  auto campo = [this](const char* c) -> plat::Field& { return Tb_NotaSaida.FieldByName(QString::fromLatin1(c)); };
  if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
  campo("CDTIPONFSAIDA").SetAsInteger(t.CDTIPONFSAIDA);
  campo("QUANTITENS").SetAsInteger(t.QUANTITENS);
  campo("BASECALCICMS").SetValue(t.BASECALCICMS);
  campo("VALORICMS").SetValue(t.VALORICMS);
  campo("VALORISS").SetValue(t.VALORISS);
  campo("BASECALCICMSSUBST").SetValue(t.BASECALCICMSSUBST);
  campo("VALORICMSSUBST").SetValue(t.VALORICMSSUBST);
  campo("VALORIPI").SetValue(t.VALORIPI);
  campo("VALORTOTALPRODUTOS").SetValue(t.VALORTOTALPRODUTOS);
  campo("VALORTOTALSERVICOS").SetValue(t.VALORTOTALSERVICOS);
  campo("VALORTOTALNOTA").SetValue(t.VALORTOTALNOTA);
  campo("PESOBRUTOTRANSP").SetValue(t.PESOBRUTOTRANSP);
  campo("PESOLIQUIDOTRANSP").SetValue(t.PESOLIQUIDOTRANSP);
  // The post makes the totals part of the pending changes; the edit that follows keeps the header
  // open for typing, as the callers expect.
  Tb_NotaSaida.Post();
  Tb_NotaSaida.Edit();
}

// Sums the line totals by CFOP and takes the header's discounts off. chaves and totais run in
// parallel: a key's position in one is its total's position in the other.
std::vector<TTotalCFOP> TNotaFiscalSaida::TotaisPorCFOP() {
  std::vector<TTotalCFOP> totais;
  if (!Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return totais;
  std::vector<int> chaves;
  for (plat::ClientDataSet* linhas : {&Tb_ItensNota, &Tb_ItensNotaServ}) {
    if (!linhas->Active()) continue;
    if (EstaEditando(*linhas)) linhas->Post();
    const plat::ClientDataSet::Bookmark volta = linhas->GetBookmark();
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
      const plat::Field& cfop = linhas->FieldByName(QStringLiteral("CDCFOP"));
      // A line without a CFOP has no group and is left out of the sums.
      if (cfop.IsNull()) continue;
      const int cd = int(cfop.AsInteger());
      // A CFOP seen for the first time is looked up once and added at the end, so groups keep the
      // order in which the lines bring them. One not registered gets empty texts but still sums.
      auto it = std::find(chaves.begin(), chaves.end(), cd);
      if (it == chaves.end()) {
        const std::optional<plat::Record> r =
            conexao_->queryOne("SELECT CFOP, DESCRICAO FROM CFOP WHERE CDCFOP = :C", {{"C", cd}});
        chaves.push_back(cd);
        totais.push_back({r ? (*r)[0].asString().trimmed() : QString(), r ? (*r)[1].asString().trimmed() : QString(),
                          Decimal()});
        it = chaves.end() - 1;
      }
      totais[std::size_t(it - chaves.begin())].Valor += Dec(linhas->FieldByName(QStringLiteral("VALORTOTAL")));
    }
    linhas->GotoBookmark(volta);
  }
  const Decimal desconto = Dec(Tb_NotaSaida.FieldByName(QStringLiteral("DESCONTO")));
  const Decimal descontoServ = Dec(Tb_NotaSaida.FieldByName(QStringLiteral("DESCONTOSERV")));
  // The value before the discount is the base for sharing it. With 180 after a discount of 20 the
  // base is 200, and a group of 50 loses 50 x 20 / 200 = 5, leaving 45.
  const Decimal bruto = Dec(Tb_NotaSaida.FieldByName(QStringLiteral("VALORTOTALPRODUTOS"))) + desconto;
  for (TTotalCFOP& t : totais) {
    // These two codes take the service discount whole; other groups take their share of the
    // product discount. A zero base skips the share, as it would divide by zero.
    if (t.CFOP == QLatin1String("5933") || t.CFOP == QLatin1String("6933"))
      t.Valor -= descontoServ;
    else if (!bruto.isZero())
      t.Valor -= (t.Valor * desconto).divide(bruto, 2, plat::Rounding::HalfAwayFromZero);
  }
  return totais;
}

// ---- Invoices left empty by a program that died

namespace {
// The constant exists for its initialiser, which registers the cleaning before the program's main
// code runs. The task itself looks for an open main connection only when it is called.
const bool notasAbandonadas = [] {
  RegistraTarefaDaPartida([] {
    if (FrmPrincipal && FrmPrincipal->DB_Norvane.isOpen()) RemoveNotasAbandonadas(FrmPrincipal->DB_Norvane);
  });
  return true;
}();
}  // namespace

// Settles invoices noted as open by connections that have ended and returns how many were deleted.
int RemoveNotasAbandonadas(plat::Connection& Conexao) {
  // The invoices noted by other connections; those of connections that are gone are settled.
  const std::vector<plat::Record> abertas = Conexao.query(
      "SELECT A.CDNOTASAIDA, N.NUMNOTA, A.CONEXAO FROM NOTASAIDAABERTA A LEFT JOIN NOTASAIDA N ON N.CDNOTASAIDA = A.CDNOTASAIDA "
      "WHERE A.CONEXAO <> CURRENT_CONNECTION ORDER BY A.CDNOTASAIDA DESC");
  // A connection is asked once, the way every database user gets right: one that still holds its
  // live-connection lock is a workstation filling its invoice in, whatever user either logged in as.
  std::map<std::int64_t, bool> encerrada;
  int removidas = 0;
  for (const plat::Record& r : abertas) {
    const std::int64_t conexao = r[2].asInt();
    auto e = encerrada.find(conexao);
    if (e == encerrada.end()) e = encerrada.emplace(conexao, ConexaoEncerrada(Conexao, conexao)).first;
    if (!e->second) continue;
    try {
      // One transaction for each invoice, so a failure affects that one alone. Leaving the scope
      // without commit, as the continue below does, undoes it.
      plat::TransactionScope unidade(Conexao);
      // Taken first: a note another workstation's start settles meanwhile is left to it.
      if (Conexao.execute("DELETE FROM NOTASAIDAABERTA WHERE CDNOTASAIDA = :C", {{"C", r[0]}}).rowsAffected != 1)
        continue;
      // Only an invoice still as it was made: nothing typed into it, nothing printed, signed,
      // sent, billed or linked. Anything else is the shop's and stays.
      const auto apagada = Conexao.execute(
          "DELETE FROM NOTASAIDA N WHERE N.CDNOTASAIDA = :C AND N.SITUACAONFE IS NULL AND N.XMLNFE IS NULL "
          "AND N.CHAVEACESSONFE IS NULL AND COALESCE(N.BAIXADO_PROD, 'N') = 'N' AND N.SITUACAO = 'S' "
          "AND N.CDCLIENTE IS NULL AND COALESCE(TRIM(N.NOME), '') = '' AND COALESCE(N.VALORTOTALNOTA, 0) = 0 "
          "AND COALESCE(N.CDFATURA, 0) = 0 "
          "AND NOT EXISTS (SELECT 1 FROM ITENSNOTASAIDA I WHERE I.CDNOTASAIDA = N.CDNOTASAIDA) "
          "AND NOT EXISTS (SELECT 1 FROM PEDIDOVENDA P WHERE P.CDNOTASAIDA = N.CDNOTASAIDA) "
          "AND NOT EXISTS (SELECT 1 FROM ORDEMSERVICO O WHERE O.CDNOTASAIDA = N.CDNOTASAIDA)",
          {{"C", r[0]}});
      // If the invoice had been worked on, the delete matches no row; the commit below still
      // removes its note, so later starts leave it alone.
      if (apagada.rowsAffected == 1) {
        // Its number goes back when it is the counter's last (the newest first, so a run of them
        // all go back).
        bool numerico = false;
        // With the counter at 123 and the numbers 122 and 121 abandoned, 122 brings it to 122 and
        // 121 then to 121. In ascending order 121 would not match and would stay a gap.
        const int numero = r[1].asString().trimmed().toInt(&numerico);
        if (numerico)
          Conexao.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = :N WHERE NUMNOTAFISCAL = :N + 1", {{"N", numero}});
        ++removidas;
      }
      unidade.commit();
    } catch (const std::exception&) {
      // One that cannot be removed (a row that refers to it) stays as it is; the others go on.
    }
  }
  return removidas;
}
