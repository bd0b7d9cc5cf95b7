/*
 * Writes what goes with a sales document (loyalty points, card payment, receipt, amount to be
 * billed to the customer) and keeps the datasets of the save consistent when it fails. The
 * functions run on the connection they are given and neither begin nor commit a transaction, so
 * the caller decides what is saved together. A refused apply leaves as an exception, which ends
 * the caller's sequence. TMemoriaDataSet takes its copy before the save and puts it back after a
 * failure, and TPercurso silences a dataset while its rows are walked.
 */
#include "norvane/sales/U_UnidadeGravacao.h"

#include <algorithm>
#include <memory>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Pontuacao.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"

using plat::ClientDataSet;

namespace {
// A row already being edited or inserted keeps its state, so several Troca calls gather in one
// edit that Posta closes.
void EmEdicao(ClientDataSet& ds) {
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
}
void Posta(ClientDataSet& ds) {
  if (EstaEditando(ds)) ds.Post();
}
// PontuaDocumento reads these columns by position, from r[0] for CDPONTFORMA to r[6] for
// FORMAPAGAMENTO, so a change in their order must be made there too.
const char* const kRegrasPontuacao =
    "SELECT CDPONTFORMA, PONTUACAO, DIASUTILPONT, CDPRODUTO, QUANTIDADE, VALOR, FORMAPAGAMENTO FROM PONTFORMA "
    "WHERE CDPONTEVENTO = :PCDPONTEVENTO AND HABILITADO = 'S' AND VALIDADE >= :PDATA ORDER BY CDPONTFORMA";
// Drops the fraction without rounding: 9.99 becomes 9.
plat::Decimal Inteiro(const plat::Decimal& v) { return v.rounded(0, plat::Rounding::Truncate); }
plat::Field& Coluna(ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
// Sets a column only when it changes (an apply then sends only what really changed).
void Troca(ClientDataSet& ds, const char* nome, const plat::Value& v) {
  plat::Field& f = Coluna(ds, nome);
  if (f.AsValue() == v) return;
  EmEdicao(ds);
  f.SetValue(v);
}
}  // namespace

// The open row is posted first so that its changes are among the pending ones. A null or closed
// dataset, or one without changes, counts as done. A refusal throws with the result and the
// dataset, so the caller can tell which one failed.
void AplicaNaUnidade(ClientDataSet* ds) {
  if (!ds || !ds->Active()) return;
  Posta(*ds);
  if (!ds->UpdatesPending()) return;
  plat::ApplyResult r = ds->ApplyUpdates();
  if (!r.ok()) throw EAplicacaoRecusada(std::move(r), ds);
}

// Gives an exception the same form as a refused apply, so both can be handled alike. Only a
// DbError brings codes; for other exceptions gdsCodes stays empty and ConflitoDeGravacao answers
// false.
plat::ApplyResult ResultadoDoErro(const std::exception& e) {
  plat::ApplyResult r;
  r.errorCount = 1;
  r.message = QString::fromUtf8(e.what());
  if (auto* db = dynamic_cast<const plat::DbError*>(&e)) {
    r.sqlCode = db->sqlCode();
    r.gdsCodes = db->gdsCodes();
  }
  return r;
}

bool ConflitoDeGravacao(const plat::ApplyResult& r) {
  // A temporary DbError is built just to use its own conflict test on the stored codes.
  return !r.gdsCodes.empty() && plat::DbError("", r.sqlCode, r.gdsCodes).isUpdateConflict();
}

// Takes the scroll handlers away and disables the controls until the object is destroyed, which
// also happens when an exception passes. The current row is not remembered: code that needs it
// back must keep a bookmark, as TMemoriaDataSet does.
TPercurso::TPercurso(ClientDataSet* ds) : ds_(ds) {
  if (!ds_) return;
  antes_ = std::move(ds_->BeforeScroll);
  depois_ = std::move(ds_->AfterScroll);
  ds_->BeforeScroll = nullptr;
  ds_->AfterScroll = nullptr;
  ds_->DisableControls();
}

TPercurso::~TPercurso() {
  if (!ds_) return;
  // Handlers assigned to the dataset during the walk are overwritten here by the ones kept at the
  // start.
  ds_->BeforeScroll = std::move(antes_);
  ds_->AfterScroll = std::move(depois_);
  ds_->EnableControls();
}

void TMemoriaDataSet::Guarda(ClientDataSet* ds) {
  ds_ = ds;
  linhas_.clear();
  if (!ds_ || !ds_->Active()) return;
  // Posted before the copy, so that what the user was still typing is part of it.
  Posta(*ds_);
  TPercurso p(ds_);
  // 0 stands for no current row, and both methods then skip the return to it.
  atual_ = ds_->IsEmpty() ? 0 : ds_->GetBookmark();
  for (ds_->First(); !ds_->Eof(); ds_->Next()) {
    Linha l;
    l.marca = ds_->GetBookmark();
    l.situacao = ds_->RecordUpdateStatus();
    for (plat::Field* f : ds_->FieldList())
      if (f->Kind() == plat::FieldKind::Data) l.valores.push_back(f->AsValue());
    linhas_.push_back(std::move(l));
  }
  if (atual_) ds_->GotoBookmark(atual_);
}

// Works in three passes: the open edit is cancelled, rows whose bookmark is not in the copy are
// reverted, then the known rows get their state or values back. It relies on bookmarks still
// naming the same rows as when Guarda ran.
void TMemoriaDataSet::Repoe() {
  if (!ds_ || !ds_->Active()) return;
  TPercurso p(ds_);
  if (EstaEditando(*ds_)) ds_->Cancel();
  // Rows the save added (a new card payment) go.
  std::vector<ClientDataSet::Bookmark> novas;
  for (ds_->First(); !ds_->Eof(); ds_->Next()) {
    const auto m = ds_->GetBookmark();
    bool conhecida = false;
    for (const Linha& l : linhas_) conhecida = conhecida || l.marca == m;
    if (!conhecida) novas.push_back(m);
  }
  // Reverting an added row removes it, which would disturb the walk above, so the bookmarks are
  // collected first and the rows reverted afterwards.
  for (auto m : novas)
    if (ds_->GotoBookmark(m)) ds_->RevertRecord();
  for (const Linha& l : linhas_) {
    if (!ds_->GotoBookmark(l.marca)) continue;
    // A row that had no changes is reverted and not rewritten, since writing the old values would
    // leave it marked as modified.
    if (l.situacao == plat::UpdateStatus::Unmodified) {
      if (ds_->RecordUpdateStatus() != plat::UpdateStatus::Unmodified) ds_->RevertRecord();
      continue;
    }
    // The index advances on data fields only, in step with Guarda: with data, calculated and data
    // fields, the third one takes valores[1]. The field list must therefore be the same in both
    // methods.
    std::size_t i = 0;
    for (plat::Field* f : ds_->FieldList()) {
      if (f->Kind() != plat::FieldKind::Data) continue;
      const plat::Value& v = l.valores[i++];
      if (!(f->AsValue() == v)) {
        EmEdicao(*ds_);
        f->SetValue(v);
      }
    }
    Posta(*ds_);
  }
  if (atual_) ds_->GotoBookmark(atual_);
}

bool PontuaDocumento(plat::Connection& c, const TDocumentoPontuado& d) {
  using plat::Decimal;
  bool gerou = false;
  // Today's date, not the document's, decides which rules are still valid and is the day from
  // which each rule's days are added.
  const QDate hoje = plat::Clock::Date();
  const QString numero = QString::number(d.CdDocumento);
  // a. Event 5: products in promotion, by the document's total quantity of each.
  const std::vector<plat::Record> regras5 = c.query(kRegrasPontuacao, {{"PCDPONTEVENTO", 5}, {"PDATA", hoje}});
  if (!regras5.empty()) {
    // Lines of the same product are added up before the rules apply. Two lines of 3 under a rule
    // for each 5 make 6 and earn once, while taken singly they would earn nothing.
    std::vector<TDocumentoPontuado::Produto> vendidos;
    for (const auto& p : d.Produtos) {
      auto it = std::find_if(vendidos.begin(), vendidos.end(), [&](const auto& v) { return v.CdProduto == p.CdProduto; });
      if (it == vendidos.end())
        vendidos.push_back(p);
      else
        it->Quantidade += p.Quantidade;
    }
    for (const auto& v : vendidos)
      for (const plat::Record& r : regras5) {
        if (r[3].isNull() || r[3].asInt() != v.CdProduto) continue;
        const Decimal por = Inteiro(r[4].asDecimal());
        // A rule whose quantity is empty, zero or below 1 after the cut is skipped, which also
        // keeps the division below from dividing by zero.
        if (por.sign() <= 0) continue;
        const long long vezes = Inteiro(v.Quantidade).divide(por, 0, plat::Rounding::Truncate).toInt64();
        if (vezes <= 0) continue;
        InserePontuacao(c, int(r[0].asInt()), EventoProduto,
                        d.Prefixo + numero + QStringLiteral(" - PRODUTO: ") + v.Descricao.left(20) +
                            QStringLiteral(" - CÓD: ") + QString::number(v.CdProduto) +
                            QStringLiteral(" - QUANT PROMOÇÕES: ") + QString::number(vezes),
                        d.CdDocumento, int(vezes * r[1].asInt()), hoje.addDays(int(r[2].asInt())), d.CdCliente,
                        d.TipoDocumento);
        gerou = true;
      }
  }
  // b. Event 6: by the amount of each kind of the form, and of the whole ('T').
  const std::vector<plat::Record> regras6 = c.query(kRegrasPontuacao, {{"PCDPONTEVENTO", 6}, {"PDATA", hoje}});
  if (!regras6.empty()) {
    // A form "DC" goes through cash, card and then the whole. Each letter in TipoForma is counted
    // as often as it appears, so it should appear once.
    for (const QChar letra : d.TipoForma + QLatin1Char('T')) {
      Decimal valor;
      QString sufixo;
      switch (letra.unicode()) {
        case 'D': valor = d.Dinheiro; sufixo = QStringLiteral(" - FORMA PAG: DINHEIRO"); break;
        case 'X': valor = d.Cheque; sufixo = QStringLiteral(" - FORMA PAG: CHEQUE"); break;
        case 'N': valor = d.Nota; sufixo = QStringLiteral(" - FORMA PAG: NOTA"); break;
        case 'C': valor = d.Cartao; sufixo = QStringLiteral(" - FORMA PAG: CARTÃO"); break;
        case 'T': valor = d.Total; break;
        // This continue belongs to the loop over the letters, so an unknown letter earns nothing.
        default: continue;
      }
      for (const plat::Record& r : regras6) {
        if (r[6].asString().trimmed() != QString(letra)) continue;
        const Decimal por = Inteiro(r[5].asDecimal());
        if (por.sign() <= 0) continue;
        // Whole units only: 259.90 under a rule of 5 points for each 100 gives 259 / 100 = 2
        // times, so 10 points.
        const long long vezes = Inteiro(valor).divide(por, 0, plat::Rounding::Truncate).toInt64();
        if (vezes <= 0) continue;
        InserePontuacao(c, int(r[0].asInt()), EventoValor,
                        d.Prefixo + numero + QStringLiteral(" - VALOR: ") + FormataValor(valor, 2).trimmed() + sufixo +
                            QStringLiteral(" - QUANT PROMOÇÕES: ") + QString::number(vezes),
                        d.CdDocumento, int(vezes * r[1].asInt()), hoje.addDays(int(r[2].asInt())), d.CdCliente,
                        d.TipoDocumento);
        gerou = true;
      }
    }
  }
  return gerou;
}

void GravaCartaoDocumento(plat::Connection& c, ClientDataSet* Cartao, const TCartaoDocumento& d) {
  std::unique_ptr<ClientDataSet> proprio;
  ClientDataSet* k = Cartao;
  // An open dataset of the caller is used so that it shows the saved row; otherwise a local one is
  // opened on the receipt and freed on return.
  if (!k || !k->Active()) {
    proprio = std::make_unique<ClientDataSet>(&c, QStringLiteral("Tb_PagamentoCartao"));
    proprio->SetCommandText(QStringLiteral("SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"));
    proprio->ParamByName(QStringLiteral("PCDRECEBIMENTO")) = d.Recebimento;
    proprio->Open();
    k = proprio.get();
  }
  // Declared after proprio, so it is destroyed first and gives the handlers back while the dataset
  // still exists.
  TPercurso percurso(k);
  Posta(*k);
  if (k->IsEmpty())
    k->Append();
  else
    k->First();
  // A new code is drawn only for a row without one; saving again keeps the code and updates the
  // same payment.
  if (Coluna(*k, "CDPAGAMENTOACARTAO").IsNull())
    Troca(*k, "CDPAGAMENTOACARTAO", c.execute("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID").outputs["ID"]);
  Troca(*k, "CDRECEBIMENTO", d.Recebimento);
  Troca(*k, d.ColunaDocumento, d.Documento);
  if (Coluna(*k, "VALORTOTAL").IsNull() || Coluna(*k, "VALORTOTAL").AsDecimal() != d.Valor) Troca(*k, "VALORTOTAL", plat::Value(d.Valor));
  Troca(*k, "CDCLIENTE", d.CdCliente > 0 ? plat::Value(d.CdCliente) : plat::Value());
  // While the document is not closed the receipt date is cleared, even if an earlier save had
  // filled it.
  Troca(*k, "DATARECEBIMENTO", d.Encerrado ? plat::Value(d.Data) : plat::Value());
  if (!d.CreditoDebito.isEmpty()) Troca(*k, "CREDITODEBITO", plat::Value(d.CreditoDebito));
  // These defaults, credit in one instalment, fill only empty columns, so a type or number already
  // stored stays.
  if (d.CreditoEmUmaParcelaSemDados && Coluna(*k, "CREDITODEBITO").IsNull()) Troca(*k, "CREDITODEBITO", plat::Value(QStringLiteral("C")));
  if (d.NumParcelas) Troca(*k, "NUMPARCELAS", plat::Value(*d.NumParcelas));
  if (d.CreditoEmUmaParcelaSemDados && Coluna(*k, "NUMPARCELAS").IsNull()) Troca(*k, "NUMPARCELAS", plat::Value(1));
  if (d.ValorParcela && (Coluna(*k, "VALORPARCELA").IsNull() || Coluna(*k, "VALORPARCELA").AsDecimal() != *d.ValorParcela))
    Troca(*k, "VALORPARCELA", plat::Value(*d.ValorParcela));
  Posta(*k);
  // Read back from the row and not from d, because d may leave the type or the number of
  // instalments unset and the stored ones then count.
  const plat::Value cartao = Coluna(*k, "CDPAGAMENTOACARTAO").AsValue();
  const bool credito = Coluna(*k, "CREDITODEBITO").AsString().trimmed() == QLatin1String("C");
  const int parcelas = Coluna(*k, "NUMPARCELAS").AsInteger();
  const plat::Decimal total = Coluna(*k, "VALORTOTAL").AsDecimal();
  AplicaNaUnidade(k);
  // The old instalments go on every save, so saving again does not double them, and a debit
  // payment or a document not closed ends with none. This comes after the apply, which throws when
  // the payment is refused.
  c.execute("DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO = :P", {{"P", cartao}});
  // The instalments add up to the card amount: the last takes the cents the cut leaves.
  if (credito && d.Encerrado) GravaParcelasCartao(c, cartao, total, parcelas, plat::Clock::Date());
}

bool PontuaDocumento(plat::Connection& c, ClientDataSet& Cabecalho, ClientDataSet& Linhas, const QString& TipoForma,
                     int CdDocumento, int CdCliente, const QString& Prefixo, const QString& TipoDocumento) {
  TDocumentoPontuado d;
  d.CdDocumento = CdDocumento;
  d.CdCliente = CdCliente;
  d.Prefixo = Prefixo;
  d.TipoDocumento = TipoDocumento;
  {
    // The block ends the silence before the points are written. The walk leaves Linhas at its end,
    // not on the row where it was.
    TPercurso percurso(&Linhas);
    for (Linhas.First(); !Linhas.Eof(); Linhas.Next())
      d.Produtos.push_back({Coluna(Linhas, "CDPRODUTO").AsInteger(), Coluna(Linhas, "QUANTIDADE").AsDecimal(),
                            Coluna(Linhas, "DESCRICAO").AsString()});
  }
  d.TipoForma = TipoForma;
  d.Dinheiro = Coluna(Cabecalho, "VALOREMDINHEIRO").AsDecimal();
  d.Cheque = Coluna(Cabecalho, "VALOREMCHEQUE").AsDecimal();
  d.Nota = Coluna(Cabecalho, "VALOREMNOTA").AsDecimal();
  d.Cartao = Coluna(Cabecalho, "VALOREMCARTAO").AsDecimal();
  d.Total = Coluna(Cabecalho, "VALORCDESC").AsDecimal();
  return PontuaDocumento(c, d);
}

// The receipt leaves out what stays on account, while its item carries the whole document. For
// 100.00 with 30.00 on a note, RECEBIMENTO.VALORTOTAL is 70.00 and ITENSRECEBIMENTO.VALOR is
// 100.00. Recebimento must already hold a new code, since it is not generated here.
void GravaRecebimentoDocumento(plat::Connection& c, ClientDataSet& h, const plat::Value& Recebimento,
                               const char* ColunaDocumento, const plat::Value& Documento, int CdCliente,
                               const QDate& Data, const QDate& DtPagamento, int CdUsuario) {
  c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, DATA, HORA, VALORTOTAL, CDFORMAPAG, CDUSUARIO, PEDIDO, "
            "VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMNOTA, VALOREMCARTAO, DTPAGAMENTO) VALUES (:PCDRECEBIMENTO, "
            ":PCDCLIENTE, :PDATA, :PHORA, :PVALORTOTAL, :PCDFORMAPAG, :PCDUSUARIO, 'S', :PDINHEIRO, :PCHEQUE, :PNOTA, "
            ":PCARTAO, :PDTPAGAMENTO)",
            {{"PCDRECEBIMENTO", Recebimento},
             {"PCDCLIENTE", CdCliente > 0 ? plat::Value(CdCliente) : plat::Value()},
             {"PDATA", Data},
             {"PHORA", plat::Clock::Time()},
             {"PVALORTOTAL", Coluna(h, "VALORCDESC").AsDecimal() - Coluna(h, "VALOREMNOTA").AsDecimal()},
             {"PCDFORMAPAG", Coluna(h, "CDFORMAPAG").AsValue()},
             {"PCDUSUARIO", CdUsuario},
             {"PDINHEIRO", Coluna(h, "VALOREMDINHEIRO").AsValue()},
             {"PCHEQUE", Coluna(h, "VALOREMCHEQUE").AsValue()},
             {"PNOTA", Coluna(h, "VALOREMNOTA").AsValue()},
             {"PCARTAO", Coluna(h, "VALOREMCARTAO").AsValue()},
             {"PDTPAGAMENTO", DtPagamento}});
  // The document's column is one of the program's own names, never a typed text.
  const std::string item = std::string("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, ") +
                           ColunaDocumento + ", VALOR) VALUES (:PCODIGO, :PCDRECEBIMENTO, :PDOCUMENTO, :PVALOR)";
  c.execute(item, {{"PCODIGO", c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSRECEBIMENTO").outputs["CODIGO"]},
                   {"PCDRECEBIMENTO", Recebimento},
                   {"PDOCUMENTO", Documento},
                   {"PVALOR", Coluna(h, "VALORCDESC").AsDecimal()}});
}

// The sum is made inside the UPDATE, so it does not depend on a balance read earlier, and an empty
// balance counts as 0. A negative Valor lowers it: 200 with -50 gives 150.
void MoveAFaturar(plat::Connection& c, const plat::Value& CdCliente, const plat::Decimal& Valor) {
  if (CdCliente.isNull() || CdCliente.asInt() <= 0 || Valor.isZero()) return;
  c.execute("UPDATE CLIENTE SET VALORAFATURAR = COALESCE(VALORAFATURAR, 0) + :VALORNOTA WHERE CDCLIENTE = :PCDCLIENTE",
            {{"VALORNOTA", Valor}, {"PCDCLIENTE", CdCliente}});
}

void ApagaNotaAFaturar(plat::Connection& c, const plat::Value& CdNota) {
  // The deletion itself returns what was still due, and the balance goes down by that and not by
  // the note's original amount: a note of 100 with 40 due takes off 40. When no note is deleted,
  // the balance stays.
  const plat::Record r = c.execute("DELETE FROM NOTA WHERE CDNOTA = :PCDNOTA RETURNING FALTA, CDCLIENTE", {{"PCDNOTA", CdNota}}).outputs;
  if (!r.empty()) MoveAFaturar(c, r[1], -r[0].asDecimal());
}
