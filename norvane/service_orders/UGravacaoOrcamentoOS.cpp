// The service-order quote and its save in one transaction: see UGravacaoOrcamentoOS.h.
#include "norvane/service_orders/UGravacaoOrcamentoOS.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

using plat::Decimal;

namespace {

// Serves both the lines removed during the edit and the stored service rows that are no longer on
// the quote. It matches the quote as well as the line, so a key belonging to another quote deletes
// nothing.
const char* const kApagaLinha = "DELETE FROM ITENSORCAMENTO WHERE CDITEMORCAMENTO = :PCDITEM AND CDORCAMENTO = :PCDORCAMENTO";

// Among the cash days still marked 'N' the newest one wins, so several open days still give a
// single date. With none open the scalar read comes back null, and ExecutaGravacao falls back to
// the clock.
const char* const kDiaDoCaixa = "SELECT FIRST 1 DATA FROM CAIXADIARIO WHERE LANCADO = 'N' ORDER BY DATA DESC";

const char* const kUltimaSaida = "UPDATE PRODUTO SET ULTDTSAIDA = :PDATA WHERE CDPRODUTO = :PCDPRODUTO";

const char* const kUltimoMovimento = "UPDATE CLIENTE SET DTULTIMOMOV = :PDATA WHERE CDCLIENTE = :PCDCLIENTE";

// MATCHING on CDORCAMENTO makes one statement serve the first save and the later ones: an existing
// row is updated, otherwise a row is inserted. ORCAMENTO_DE_OS is the literal 'S'; every other
// value is a named parameter filled by ParametrosCabecalhoOrcamentoOS, so a column added here
// needs its entry there too.
const char* const kCabecalho =
    "UPDATE OR INSERT INTO ORCAMENTO (CDORCAMENTO, ORCAMENTO_DE_OS, DATA, HORA, DATAVALIDADE, DATAENTRADA, CDCLIENTE, "
    "NOMECLIENTE, CPF_CNPJ, PLACA, MOTORISTA, FROTA, AUTORIZADOPOR, OBSERVACAOIMPRESSAO, CDFUNC, CDFORMAPAG, CDPRAZO, "
    "TIPOS_DESCONTOS_PC_VL, QUANTIDADEITENS, VALORTOTALSOPRODUTOS, VALORTOTALSOSERVICOS, VALORTOTALPRODUTOS, "
    "DESCONTOPRODUTOS, DESCONTOSERVICOS, VALORCDESCPRODUTOS, VALORCDESCSERVICOS, VALORTOTAL, DESCONTO, VALORTERCEIROS, "
    "VALORCDESC, VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, VALOREMNOTA) VALUES (:PCDORCAMENTO, 'S', :PDATA, :PHORA, "
    ":PDATAVALIDADE, :PDATAENTRADA, :PCDCLIENTE, :PNOMECLIENTE, :PCPF_CNPJ, :PPLACA, :PMOTORISTA, :PFROTA, "
    ":PAUTORIZADOPOR, :POBS, :PCDFUNC, :PCDFORMAPAG, :PCDPRAZO, :PTIPOS, :PQUANTIDADEITENS, :PSOPRODUTOS, :PSOSERVICOS, "
    ":PVALORTOTALPRODUTOS, :PDESCONTOPRODUTOS, :PDESCONTOSERVICOS, :PCDESCPRODUTOS, :PCDESCSERVICOS, :PVALORTOTAL, "
    ":PDESCONTO, :PVALORTERCEIROS, :PVALORCDESC, :PDINHEIRO, :PCHEQUE, :PCARTAO, :PNOTA) MATCHING (CDORCAMENTO)";

// Uses the same parameter names as kAlteraLinha, because GravaLinha binds one set of values to
// whichever of the two it is handed. A column added to one statement has to be added to the other
// and to GravaLinha.
const char* const kInsereLinha =
    "INSERT INTO ITENSORCAMENTO (QUANTIDADE, VALORUNITARIO, VALORTOTAL, CDPRODUTO, CDSERVICO, CDTIPO, DESCONTO, VALORCDESC, "
    "QUANTANTERIOR, DESCRICAO, TIPOESTOQUE, CDFUNC, NUMORIGINAL, CADASTRADO, CDITEMORCAMENTO, CDORCAMENTO) VALUES "
    "(:PQUANTIDADE, :PVALORUNITARIO, :PVALORTOTAL, :PCDPRODUTO, :PCDSERVICO, :PCDTIPO, :PDESCONTO, :PVALORCDESC, "
    ":PQUANTANTERIOR, :PDESCRICAO, :PTIPOESTOQUE, :PCDFUNC, :PNUMORIGINAL, :PCADASTRADO, :PCDITEM, :PCDORCAMENTO)";

// The line key and the quote key appear only in the WHERE, so an update never moves a line to
// another quote.
const char* const kAlteraLinha =
    "UPDATE ITENSORCAMENTO SET QUANTIDADE = :PQUANTIDADE, VALORUNITARIO = :PVALORUNITARIO, VALORTOTAL = :PVALORTOTAL, "
    "CDPRODUTO = :PCDPRODUTO, CDSERVICO = :PCDSERVICO, CDTIPO = :PCDTIPO, DESCONTO = :PDESCONTO, VALORCDESC = :PVALORCDESC, "
    "QUANTANTERIOR = :PQUANTANTERIOR, DESCRICAO = :PDESCRICAO, TIPOESTOQUE = :PTIPOESTOQUE, CDFUNC = :PCDFUNC, "
    "NUMORIGINAL = :PNUMORIGINAL, CADASTRADO = :PCADASTRADO WHERE CDITEMORCAMENTO = :PCDITEM AND CDORCAMENTO = :PCDORCAMENTO";

// The lines of the quote as stored: the key, and whether it is a service line.
const char* const kLinhasGravadas =
    "SELECT CDITEMORCAMENTO, IIF(CDPRODUTO IS NULL, 1, 0) FROM ITENSORCAMENTO WHERE CDORCAMENTO = :PCDORCAMENTO";

// Whether CDPRODUTO holds a value decides the kind of line, not the number in it: a typed-in
// product holds 0, which still counts as a product, so its service and type columns go in as NULL.
// On a service line CDPRODUTO is NULL and CDSERVICO is written even when it is 0, while a CDTIPO
// of 0 becomes NULL.
void GravaLinha(plat::Statement& Linha, int CdOrcamento, const TLinhaOrcamentoOS& L) {
  Linha
      .set({{"PCDITEM", L.CDITEMORCAMENTO},
            {"PCDORCAMENTO", CdOrcamento},
            {"PCDPRODUTO", L.CDPRODUTO},
            {"PCDSERVICO", L.CDPRODUTO ? plat::Value() : plat::Value(L.CDSERVICO)},
            {"PCDTIPO", L.CDPRODUTO ? plat::Value() : CodigoOuNulo(L.CDTIPO)},
            {"PQUANTIDADE", L.QUANTIDADE},
            {"PVALORUNITARIO", L.VALORUNITARIO},
            {"PVALORTOTAL", L.VALORTOTAL},
            {"PDESCONTO", L.DESCONTO},
            {"PVALORCDESC", L.VALORCDESC},
            {"PQUANTANTERIOR", L.QUANTANTERIOR},
            {"PDESCRICAO", L.DESCRICAO},
            {"PTIPOESTOQUE", L.TIPOESTOQUE.isEmpty() ? plat::Value() : plat::Value(L.TIPOESTOQUE)},
            {"PCDFUNC", CodigoOuNulo(L.CDFUNC)},
            {"PNUMORIGINAL", L.NUMORIGINAL},
            {"PCADASTRADO", L.CADASTRADO}})
      .execute();
}

// One run of the unit on a copy of the quote; the copy is handed back only after the commit.
TOrcamentoOS ExecutaGravacao(plat::Connection& Conexao, const TOrcamentoOS& Origem, const std::vector<int>& Removidos) {
  // All changes below go to this copy. An exception at any step leaves the caller's quote with its
  // old date, quantities and codes, which is also what lets GravaOrcamentoOS start again from the
  // same input.
  TOrcamentoOS O = Origem;
  // Opened before the first write, so that the deletions, product dates, header, customer and
  // lines stand or fall together.
  plat::TransactionScope Unidade(Conexao);

  // 3. The stored lines removed during the edit.
  if (!Removidos.empty()) {
    // Prepared once and run for each removed key. A key whose row was never stored simply matches
    // no row.
    plat::Statement Apaga = Conexao.prepare(kApagaLinha);
    for (int Item : Removidos) Apaga.set({{"PCDITEM", Item}, {"PCDORCAMENTO", O.CDORCAMENTO}}).execute();
  }
  // 4. The open cash day's date; today when no cash day is open.
  const plat::Value Dia = Conexao.scalar(kDiaDoCaixa);
  // Must come before the product, header and customer writes, which all use this date. It replaces
  // whatever DATA the quote had, so saving an older quote again moves it to the current cash day;
  // HORA, DATAENTRADA and DATAVALIDADE are left as they came.
  O.DATA = Dia.isNull() ? plat::Clock::Date() : Dia.asDate();

  // 5, 6. Last exits, last saved quantities, typed-in services.
  if (!O.Produtos.empty()) {
    // Prepared only when there are product lines, then reused for each of them.
    plat::Statement Saida = Conexao.prepare(kUltimaSaida);
    for (TLinhaOrcamentoOS& L : O.Produtos) {
      // Typed-in products, with code 0 or none, have no PRODUTO row to date and are skipped.
      if (L.CDPRODUTO.value_or(0) > 0) Saida.set({{"PDATA", O.DATA}, {"PCDPRODUTO", *L.CDPRODUTO}}).execute();
      // Remembers the quantity being saved now, so after the save QUANTANTERIOR equals QUANTIDADE
      // on the stored line and on the quote handed back.
      L.QUANTANTERIOR = L.QUANTIDADE;
      // A product line without a code gets 0 rather than NULL. Stored as NULL it would be taken
      // for a service row by kLinhasGravadas and would land among the services in LeOrcamentoOS.
      if (!L.CDPRODUTO) L.CDPRODUTO = 0;
    }
  }
  for (TLinhaOrcamentoOS& L : O.Servicos) {
    L.QUANTANTERIOR = L.QUANTIDADE;
    // The opposite rule for services: CDPRODUTO has to be empty so that the row is stored with
    // NULL and is recognised as a service line when it is read back.
    L.CDPRODUTO.reset();
    // A typed-in service drops any service code left on the line, so it is stored with 0.
    if (!L.Cadastrada()) L.CDSERVICO = 0;
  }
  // 7. The header with its summary.
  ResumoOrcamentoOS(O);
  // The parameters are taken from the copy at this moment, so the date and the summary must
  // already be in place.
  Conexao.execute(kCabecalho, ParametrosCabecalhoOrcamentoOS(O));
  // 8. The customer's last movement.
  if (O.CDCLIENTE != 0) Conexao.execute(kUltimoMovimento, {{"PDATA", O.DATA}, {"PCDCLIENTE", O.CDCLIENTE}});

  // 9, 10. Each line updated when its row is stored, else inserted; the stored service rows no
  // longer among the service lines go.
  std::vector<int> Gravadas, ServicosGravados;
  // Read after the removals of step 3 and inside the same transaction, so a line deleted above is
  // no longer listed as stored. The second column is 1 for a row with NULL in CDPRODUTO, that is a
  // service row; a typed-in product with 0 gives 0.
  for (const plat::Record& R : Conexao.query(kLinhasGravadas, {{"PCDORCAMENTO", O.CDORCAMENTO}})) {
    Gravadas.push_back(int(R[0].asInt()));
    if (R[1].asInt() == 1) ServicosGravados.push_back(int(R[0].asInt()));
  }
  auto Contem = [](const std::vector<int>& Lista, int Item) {
    return std::find(Lista.begin(), Lista.end(), Item) != Lista.end();
  };
  // Both start empty and are prepared on first use, so a quote with only new lines never prepares
  // the update, and one with only stored lines never prepares the insert.
  plat::Statement Insere, Altera;
  auto Grava = [&](const TLinhaOrcamentoOS& L) {
    plat::Statement& S = Contem(Gravadas, L.CDITEMORCAMENTO) ? Altera : Insere;
    if (!S.isValid()) S = Conexao.prepare(&S == &Altera ? kAlteraLinha : kInsereLinha);
    GravaLinha(S, O.CDORCAMENTO, L);
  };
  // Product rows are not compared with the stored set: one missing from Produtos stays in the
  // table unless its key was given in Removidos.
  for (const TLinhaOrcamentoOS& L : O.Produtos) Grava(L);
  std::vector<int> Atuais;
  for (const TLinhaOrcamentoOS& L : O.Servicos) Atuais.push_back(L.CDITEMORCAMENTO);
  // Services are compared as a set instead, so the caller need not report their removal. With
  // services 21 and 22 stored and 22 and 23 on the quote, 21 is deleted here, then 22 is updated
  // and 23 inserted below.
  for (int Item : ServicosGravados)
    if (!Contem(Atuais, Item)) Conexao.execute(kApagaLinha, {{"PCDITEM", Item}, {"PCDORCAMENTO", O.CDORCAMENTO}});
  for (const TLinhaOrcamentoOS& L : O.Servicos) Grava(L);
  // Last step of the unit: an exception in any line above leaves the scope uncommitted. The copy
  // is returned only once this has succeeded.
  Unidade.commit();
  return O;
}

// Turns one ITENSORCAMENTO row into a line, the reverse of GravaLinha.
TLinhaOrcamentoOS LinhaLida(const plat::Record& R) {
  TLinhaOrcamentoOS L;
  L.CDITEMORCAMENTO = int(R["CDITEMORCAMENTO"].asInt());
  // NULL leaves the optional empty and marks a service line; a stored 0 is kept as a value and
  // marks a typed-in product. LeOrcamentoOS sorts the lines by this difference.
  if (!R["CDPRODUTO"].isNull()) L.CDPRODUTO = int(R["CDPRODUTO"].asInt());
  L.CDSERVICO = int(R["CDSERVICO"].asInt());
  L.CDTIPO = int(R["CDTIPO"].asInt());
  L.DESCRICAO = R["DESCRICAO"].asString();
  L.NUMORIGINAL = R["NUMORIGINAL"].asString();
  L.TIPOESTOQUE = R["TIPOESTOQUE"].asString().trimmed();
  // A row with NULL here counts as registered. The trimming matters because Cadastrada() compares
  // with exactly "N", which a value padded with blanks would not equal.
  L.CADASTRADO = R["CADASTRADO"].isNull() ? QStringLiteral("S") : R["CADASTRADO"].asString().trimmed();
  L.QUANTIDADE = R["QUANTIDADE"].asDecimal();
  L.VALORUNITARIO = R["VALORUNITARIO"].asDecimal();
  L.VALORTOTAL = R["VALORTOTAL"].asDecimal();
  L.DESCONTO = R["DESCONTO"].asDecimal();
  L.VALORCDESC = R["VALORCDESC"].asDecimal();
  L.QUANTANTERIOR = R["QUANTANTERIOR"].asDecimal();
  L.CDFUNC = int(R["CDFUNC"].asInt());
  return L;
}

}  // namespace

// Each name has to match a placeholder of kCabecalho. Customer, salesman and term go through
// CodigoOuNulo and become NULL at 0, while CDFORMAPAG is passed as it is. The summary fields are
// taken as they stand, so ResumoOrcamentoOS has to run first when the lines have changed.
plat::Params ParametrosCabecalhoOrcamentoOS(const TOrcamentoOS& O) {
  return {{"PCDORCAMENTO", O.CDORCAMENTO},
          {"PDATA", O.DATA},
          {"PHORA", O.HORA},
          {"PDATAVALIDADE", O.DATAVALIDADE},
          {"PDATAENTRADA", O.DATAENTRADA},
          {"PCDCLIENTE", CodigoOuNulo(O.CDCLIENTE)},
          {"PNOMECLIENTE", O.NOMECLIENTE},
          {"PCPF_CNPJ", O.CPF_CNPJ},
          {"PPLACA", O.PLACA},
          {"PMOTORISTA", O.MOTORISTA},
          {"PFROTA", O.FROTA},
          {"PAUTORIZADOPOR", O.AUTORIZADOPOR},
          {"POBS", O.OBSERVACAOIMPRESSAO},
          {"PCDFUNC", CodigoOuNulo(O.CDFUNC)},
          {"PCDFORMAPAG", O.CDFORMAPAG},
          {"PCDPRAZO", CodigoOuNulo(O.CDPRAZO)},
          {"PTIPOS", O.TIPOS_DESCONTOS_PC_VL},
          {"PQUANTIDADEITENS", O.QUANTIDADEITENS},
          {"PSOPRODUTOS", O.VALORTOTALSOPRODUTOS},
          {"PSOSERVICOS", O.VALORTOTALSOSERVICOS},
          {"PVALORTOTALPRODUTOS", O.VALORTOTALPRODUTOS},
          {"PDESCONTOPRODUTOS", O.DESCONTOPRODUTOS},
          {"PDESCONTOSERVICOS", O.DESCONTOSERVICOS},
          {"PCDESCPRODUTOS", O.VALORCDESCPRODUTOS},
          {"PCDESCSERVICOS", O.VALORCDESCSERVICOS},
          {"PVALORTOTAL", O.VALORTOTAL},
          {"PDESCONTO", O.DESCONTO},
          {"PVALORTERCEIROS", O.VALORTERCEIROS},
          {"PVALORCDESC", O.VALORCDESC},
          {"PDINHEIRO", O.VALOREMDINHEIRO},
          {"PCHEQUE", O.VALOREMCHEQUE},
          {"PCARTAO", O.VALOREMCARTAO},
          {"PNOTA", O.VALOREMNOTA}};
}

// Returns the very constant the save executes, so statements run by hand cannot drift from it. The
// text is static and the caller does not free it.
const char* SqlCabecalhoOrcamentoOS() { return kCabecalho; }

const char* SqlLinhasGravadasOrcamentoOS() { return kLinhasGravadas; }

// Not meant for CDPRODUTO or a typed-in CDSERVICO, where 0 is itself the value to store.
plat::Value CodigoOuNulo(int Codigo) { return Codigo != 0 ? plat::Value(Codigo) : plat::Value(); }

TOrcamentoOS NovoOrcamentoOS(int CdOrcamento, const QDate& Hoje, const QTime& Agora, int ValidadeDias, int CdFunc) {
  TOrcamentoOS O;
  O.CDORCAMENTO = CdOrcamento;
  O.DATA = O.DATAENTRADA = Hoje;
  // With ValidadeDias 0 the quote is valid for today only: the searches keep it while DATAVALIDADE
  // is not before the current day.
  O.DATAVALIDADE = Hoje.addDays(ValidadeDias);
  O.HORA = Agora;
  O.CDFUNC = CdFunc;
  O.CDFORMAPAG = 1;
  return O;
}

// Works only from the VALORTOTAL and DESCONTO of the lines. For products of 100.00 with 10.00 off
// and services of 50.00 with 5.00 off it gives a gross VALORTOTALPRODUTOS of 150.00, which covers
// both kinds, and nets of 90.00 and 45.00.
void ResumoOrcamentoOS(TOrcamentoOS& O) {
  O.QUANTIDADEITENS = int(O.Produtos.size() + O.Servicos.size());
  // Cleared first because the loops add onto these fields; otherwise a second save of the same
  // quote would count its lines twice.
  O.VALORTOTALSOPRODUTOS = O.VALORTOTALSOSERVICOS = O.DESCONTOPRODUTOS = O.DESCONTOSERVICOS = Decimal();
  for (const TLinhaOrcamentoOS& L : O.Produtos) {
    O.VALORTOTALSOPRODUTOS = O.VALORTOTALSOPRODUTOS + L.VALORTOTAL;
    O.DESCONTOPRODUTOS = O.DESCONTOPRODUTOS + L.DESCONTO;
  }
  for (const TLinhaOrcamentoOS& L : O.Servicos) {
    O.VALORTOTALSOSERVICOS = O.VALORTOTALSOSERVICOS + L.VALORTOTAL;
    O.DESCONTOSERVICOS = O.DESCONTOSERVICOS + L.DESCONTO;
  }
  O.VALORTOTALPRODUTOS = O.VALORTOTALSOPRODUTOS + O.VALORTOTALSOSERVICOS;
  O.VALORCDESCPRODUTOS = O.VALORTOTALSOPRODUTOS - O.DESCONTOPRODUTOS;
  O.VALORCDESCSERVICOS = O.VALORTOTALSOSERVICOS - O.DESCONTOSERVICOS;
  O.TIPOS_DESCONTOS_PC_VL = QStringLiteral("VV");
}

// Adds up the net VALORCDESC of the lines, unlike ResumoOrcamentoOS, which starts from the gross.
// Nets of 90.00 and 45.00 give a VALORTOTAL of 135.00; with a DESCONTO of 15.00 and a
// VALORTERCEIROS of 30.00, VALORCDESC becomes 150.00. The save does not call this, so both totals
// must be current before GravaOrcamentoOS.
void RecalculaTotaisOrcamentoOS(TOrcamentoOS& O) {
  Decimal Total;
  for (const TLinhaOrcamentoOS& L : O.Produtos) Total = Total + L.VALORCDESC;
  for (const TLinhaOrcamentoOS& L : O.Servicos) Total = Total + L.VALORCDESC;
  O.VALORTOTAL = Total;
  O.VALORCDESC = O.VALORTOTAL - O.DESCONTO + O.VALORTERCEIROS;
}

void GravaOrcamentoOS(plat::Connection& Conexao, TOrcamentoOS& Orcamento, const std::vector<int>& Removidos) {
  // Counts from 1, so with a limit of 4 the fourth conflict is thrown. The next attempt follows at
  // once, without a pause. When the connection is still in a transaction after the failure, the
  // conflict goes straight to the caller, who has to restart the whole of that work.
  for (int Tentativa = 1;; ++Tentativa) {
    try {
      // The assignment happens only when the unit returns, which is after its commit, so a failed
      // attempt hands the next one an unchanged quote.
      Orcamento = ExecutaGravacao(Conexao, Orcamento, Removidos);
      return;
    } catch (const plat::DbError& e) {
      // Another workstation held a row of the quote, a product or the customer: run it again.
      if (!e.isUpdateConflict() || Tentativa >= TentativasGravacaoOrcamentoOS || Conexao.inTransaction()) throw;
    }
  }
}

// Loads the header and then the lines with a second query. The totals are taken as stored and not
// recalculated from the lines.
std::optional<TOrcamentoOS> LeOrcamentoOS(plat::Connection& Conexao, int CdOrcamento) {
  const std::vector<plat::Record> C =
      Conexao.query("SELECT * FROM ORCAMENTO WHERE CDORCAMENTO = :PCDORCAMENTO", {{"PCDORCAMENTO", CdOrcamento}});
  if (C.empty()) return std::nullopt;
  // R refers to a row inside C, so C has to stay alive while the fields are copied.
  const plat::Record& R = C.front();
  TOrcamentoOS O;
  O.CDORCAMENTO = CdOrcamento;
  O.DATA = R["DATA"].asDate();
  O.HORA = R["HORA"].asTime();
  O.DATAVALIDADE = R["DATAVALIDADE"].asDate();
  O.DATAENTRADA = R["DATAENTRADA"].asDate();
  O.CDCLIENTE = int(R["CDCLIENTE"].asInt());
  O.NOMECLIENTE = R["NOMECLIENTE"].asString();
  O.CPF_CNPJ = R["CPF_CNPJ"].asString();
  O.PLACA = R["PLACA"].asString();
  O.MOTORISTA = R["MOTORISTA"].asString();
  O.FROTA = R["FROTA"].asString();
  O.AUTORIZADOPOR = R["AUTORIZADOPOR"].asString();
  O.OBSERVACAOIMPRESSAO = R["OBSERVACAOIMPRESSAO"].asString();
  O.CDFUNC = int(R["CDFUNC"].asInt());
  O.CDFORMAPAG = int(R["CDFORMAPAG"].asInt());
  O.CDPRAZO = int(R["CDPRAZO"].asInt());
  O.TIPOS_DESCONTOS_PC_VL = R["TIPOS_DESCONTOS_PC_VL"].asString();
  O.QUANTIDADEITENS = int(R["QUANTIDADEITENS"].asInt());
  O.VALORTOTALSOPRODUTOS = R["VALORTOTALSOPRODUTOS"].asDecimal();
  O.VALORTOTALSOSERVICOS = R["VALORTOTALSOSERVICOS"].asDecimal();
  O.VALORTOTALPRODUTOS = R["VALORTOTALPRODUTOS"].asDecimal();
  O.DESCONTOPRODUTOS = R["DESCONTOPRODUTOS"].asDecimal();
  O.DESCONTOSERVICOS = R["DESCONTOSERVICOS"].asDecimal();
  O.VALORCDESCPRODUTOS = R["VALORCDESCPRODUTOS"].asDecimal();
  O.VALORCDESCSERVICOS = R["VALORCDESCSERVICOS"].asDecimal();
  O.VALORTOTAL = R["VALORTOTAL"].asDecimal();
  O.DESCONTO = R["DESCONTO"].asDecimal();
  O.VALORTERCEIROS = R["VALORTERCEIROS"].asDecimal();
  O.VALORCDESC = R["VALORCDESC"].asDecimal();
  O.VALOREMDINHEIRO = R["VALOREMDINHEIRO"].asDecimal();
  O.VALOREMCHEQUE = R["VALOREMCHEQUE"].asDecimal();
  O.VALOREMCARTAO = R["VALOREMCARTAO"].asDecimal();
  O.VALOREMNOTA = R["VALOREMNOTA"].asDecimal();
  for (const plat::Record& L : Conexao.query(
           "SELECT * FROM ITENSORCAMENTO WHERE CDORCAMENTO = :PCDORCAMENTO ORDER BY CDITEMORCAMENTO",
           {{"PCDORCAMENTO", CdOrcamento}})) {
    // The key order of the query carries over into each list, since the lines are appended as they
    // arrive.
    TLinhaOrcamentoOS Linha = LinhaLida(L);
    (Linha.CDPRODUTO ? O.Produtos : O.Servicos).push_back(Linha);
  }
  return O;
}

// Builds only the pieces of the query and touches no database. The caller must look at Erro first:
// after a bad number the condition still holds just the validity test and would list all valid
// quotes.
TFiltroBuscaOS FiltroBuscaOrcamentosOS(TBuscaOrcamentoOS Busca, const QString& Texto, const QDate& Hoje) {
  TFiltroBuscaOS F;
  // The common start of all searches; the cases below append to it with " AND ", so it must never
  // be empty.
  F.Condicao = "DATAVALIDADE >= :PHOJE";
  F.Ordem = "CDORCAMENTO DESC";
  F.Parametros = {{"PHOJE", Hoje}};
  switch (Busca) {
    case TBuscaOrcamentoOS::Abertura:
      F.Ordem = "DATA DESC, CDORCAMENTO DESC";
      break;
    case TBuscaOrcamentoOS::Numero: {
      bool Inteiro = false;
      // Blanks around the number are accepted. Empty text, "12a" or a number too large for an int
      // leaves Inteiro false.
      const int Numero = Texto.trimmed().toInt(&Inteiro);
      if (!Inteiro) {
        F.Erro = QStringLiteral("Deve ser digitado um número inteiro!");
        break;
      }
      F.Condicao += " AND CDORCAMENTO = :PCDORCAMENTO";
      F.Parametros.push_back({"PCDORCAMENTO", Numero});
      break;
    }
    case TBuscaOrcamentoOS::Cliente:
    case TBuscaOrcamentoOS::Placa:
      // STARTING WITH compares the beginning of the column literally, so % and _ in the text are
      // ordinary characters, not wildcards. The text is not trimmed, so a leading blank takes part
      // in the comparison.
      F.Condicao += Busca == TBuscaOrcamentoOS::Cliente ? " AND NOMECLIENTE STARTING WITH :PTEXTO" : " AND PLACA STARTING WITH :PTEXTO";
      F.Parametros.push_back({"PTEXTO", Texto});
      break;
    case TBuscaOrcamentoOS::Todas:
      break;
  }
  return F;
}

TResultadoBuscaOS BuscaOrcamentosOS(plat::Connection& Conexao, TBuscaOrcamentoOS Busca, const QString& Texto,
                                    const QDate& Hoje) {
  TResultadoBuscaOS R;
  const TFiltroBuscaOS F = FiltroBuscaOrcamentosOS(Busca, Texto, Hoje);
  R.Erro = F.Erro;
  // Leaves before the query, with an empty list and the message for the window.
  if (!F.Erro.isEmpty()) return R;
  // Only the fixed fragments of FiltroBuscaOrcamentosOS are joined into the SQL; what the user
  // typed stays in F.Parametros.
  for (const plat::Record& L : Conexao.query("SELECT CDORCAMENTO FROM ORCAMENTO WHERE " + F.Condicao + " ORDER BY " + F.Ordem,
                                             F.Parametros))
    R.Orcamentos.push_back(int(L[0].asInt()));
  return R;
}
