/*
 * Turns chosen orders and service orders into the lines of an outgoing invoice. AbreListas loads
 * the two lists, the filters narrow them and the Marca methods set MONTA on rows in memory only.
 * Salva then gathers the marked rows and those already linked to the invoice, and in one
 * transaction links or releases the documents, groups their lines through two scratch tables,
 * rebuilds the invoice's lines through nota_ and stores them. If a step fails, TRetratoLinhas and
 * a copy of the header put the window back as it was.
 */
#include "norvane/invoicing/UEscolhaPedidosNota.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

const QString AvisoEscolhaVazia = QStringLiteral("Escolha algum Pedido ou O.S. para compor a Nota Fiscal!");
const QString AvisoNumeroSoDigitos =
    QStringLiteral("Digite somente números no Nº do Pedido ou O.S. para a pesquisa!");

namespace {

const QString kCampos = QStringLiteral(
    "D.CDCLIENTE, D.VALORCDESC, D.DATA, D.HORA, D.MONTA, D.VALORTOTAL, D.DESCONTOPRODUTOS, D.DESCONTO, "
    "D.NUMNOTAGRANDE, D.CDNOTASAIDA, D.NOMECLIENTE, D.NUMCUPOM, D.EFETIVADO, D.JAIMPRESSONOTA, "
    "D.JAIMPRESSONOTAGRANDE, D.CDFORMAPAG");

// The conditions of both lists: not invoiced, a payment form without 'N' (on account goes through
// bills); the orders mode takes closed documents without a coupon, the coupons mode those whose
// coupon was printed, of one client unless -1.
QString Condicoes(bool ModoCupons, int CdCliente) {
  // A null JAIMPRESSONOTAGRANDE counts as not invoiced. Any N within TIPO excludes the payment
  // form, not just a TIPO equal to N: POSITION gives 2 for 'AN' and the row is left out.
  QString w = QStringLiteral(
      " JOIN FORMAPAG F ON F.CDFORMAPAG = D.CDFORMAPAG WHERE COALESCE(D.JAIMPRESSONOTAGRANDE, 'N') <> 'S' "
      "AND POSITION('N' IN COALESCE(F.TIPO, '')) = 0 ");
  if (ModoCupons) {
    w += QStringLiteral("AND D.JAIMPRESSONOTA = 'S' ");
    // This and abre test the same two conditions: the parameter exists in the text only here, and
    // abre sets it only then.
    if (CdCliente != -1) w += QStringLiteral("AND D.CDCLIENTE = :PCDCLIENTE ");
  } else {
    w += QStringLiteral("AND D.EFETIVADO = 'S' AND COALESCE(D.JAIMPRESSONOTA, 'N') <> 'S' ");
  }
  return w;
}

bool Marcado(const plat::ClientDataSet& D) {
  return D.FieldByName(QStringLiteral("MONTA")).AsString().trimmed() == QLatin1String("S");
}

// A document another workstation linked meanwhile, or a failed step: the whole save is undone.
struct FalhaDaEscolha : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The header row's values, to put back when the save is undone.
std::vector<plat::Value> Valores(const plat::ClientDataSet& D) {
  std::vector<plat::Value> v;
  for (plat::Field* f : D.FieldList()) v.push_back(f->AsValue());
  return v;
}

// The lines of the invoice as the window shows them before the save, to put back when it is undone:
// the changes typed and not yet stored come back as changes still to store.
class TRetratoLinhas {
 public:
  // An open edit is posted first so that it belongs to the picture. Rows are copied only when
  // there are unsaved changes; without them, CancelUpdates alone is enough for Restaura. The walk
  // leaves the cursor at the end.
  explicit TRetratoLinhas(plat::ClientDataSet& D) : d_(D) {
    if (!d_.Active()) return;
    if (EstaEditando(d_)) d_.Post();
    pendente_ = d_.UpdatesPending();
    if (!pendente_) return;
    chave_ = d_.FieldByName(QStringLiteral("CDITENSNOTASAIDA")).Index();
    for (d_.First(); !d_.Eof(); d_.Next()) linhas_.push_back(Valores(d_));
  }
  // Works in two passes after going back to the stored rows: the first deletes rows the picture
  // lacks and corrects those that differ, the second appends the rows the picture has and the
  // table does not. With stored keys 1, 2, 3 and a picture of 1, 3, 4, row 2 is deleted, 1 and 3
  // are compared and 4 is appended.
  void Restaura() {
    if (!d_.Active()) return;
    if (EstaEditando(d_)) d_.Cancel();
    d_.CancelUpdates();
    if (!pendente_) return;
    auto achada = [this](const plat::Value& k) -> const std::vector<plat::Value>* {
      for (const std::vector<plat::Value>& l : linhas_)
        if (l[std::size_t(chave_)] == k) return &l;
      return nullptr;
    };
    std::vector<plat::Value> presentes;
    // No Next in the loop head: after Delete the cursor already stands on the following row, and a
    // Next would skip it.
    for (d_.First(); !d_.Eof();) {
      const plat::Value k = d_.Fields(chave_).AsValue();
      const std::vector<plat::Value>* l = achada(k);
      if (!l) {
        d_.Delete();
        continue;
      }
      presentes.push_back(k);
      if (Valores(d_) != *l) {
        d_.Edit();
        for (int f = 0; f < d_.FieldCount(); ++f)
          if (Gravavel(d_.Fields(f)) && !(d_.Fields(f).AsValue() == (*l)[std::size_t(f)]))
            d_.Fields(f).SetValue((*l)[std::size_t(f)]);
        d_.Post();
      }
      d_.Next();
    }
    // PermiteInserirItem is declared outside this class, so its value is kept before the loop, set
    // to 1 before each Append and put back at the end.
    const int permite = PermiteInserirItem;
    for (const std::vector<plat::Value>& l : linhas_) {
      if (std::find(presentes.begin(), presentes.end(), l[std::size_t(chave_)]) != presentes.end()) continue;
      PermiteInserirItem = 1;
      d_.Append();
      for (int f = 0; f < d_.FieldCount(); ++f)
        if (Gravavel(d_.Fields(f))) d_.Fields(f).SetValue(l[std::size_t(f)]);
      d_.Post();
    }
    PermiteInserirItem = permite;
    d_.First();
  }

 private:
  static bool Gravavel(const plat::Field& F) { return !F.IsCalculated() && !F.IsLookup(); }
  plat::ClientDataSet& d_;
  bool pendente_ = false;
  int chave_ = 0;
  std::vector<std::vector<plat::Value>> linhas_;
};

}  // namespace

// The heading shares the first line with the first 11 numbers, and each later line takes up to 11.
// With 25 numbers there are three lines, of 11, 11 and 3; with 22 there are two, because the line
// is empty after the last cut. No numbers gives the heading alone, and no heading with no numbers
// gives an empty list.
QStringList ListagemDeNumeros(const QString& Cabecalho, const QStringList& Numeros) {
  QStringList linhas;
  QString linha = Cabecalho;
  int n = 0;
  for (const QString& num : Numeros) {
    linha += QStringLiteral("  ") + num;
    if (++n == 11) {
      linhas << linha;
      linha.clear();
      n = 0;
    }
  }
  if (!linha.isEmpty()) linhas << linha;
  return linhas;
}

// Splits the general discount of a service order in proportion to the goods and services after
// their own discounts. A discount of 10 with 60 of goods, 40 of services and a total of 100 gives
// 6 and 4; with TudoParaProdutos the goods take all 10. Eight decimals are kept because the caller
// adds up several documents before rounding.
TDivisaoDesconto DivideDescontoOS(const Decimal& Desconto, const Decimal& ProdutosMenosDesconto,
                                  const Decimal& ServicosMenosDesconto, const Decimal& ValorTotal,
                                  bool TudoParaProdutos) {
  if (TudoParaProdutos) return {Desconto, Decimal()};
  if (ValorTotal.isZero()) return {};
  return {(ProdutosMenosDesconto * Desconto).divide(ValorTotal, 8, plat::Rounding::HalfAwayFromZero),
          (ServicosMenosDesconto * Desconto).divide(ValorTotal, 8, plat::Rounding::HalfAwayFromZero)};
}

TEscolhaPedidosNota::TEscolhaPedidosNota(TNotaFiscalSaida& Nota, plat::Connection& Conexao)
    : Tb_Pedido(&Conexao, QStringLiteral("Tb_Pedido")),
      Tb_OS(&Conexao, QStringLiteral("Tb_OS")),
      nota_(Nota),
      conexao_(Conexao) {}

int TEscolhaPedidosNota::CdNota() const {
  return nota_.Tb_NotaSaida.Active() && !nota_.Tb_NotaSaida.IsEmpty()
             ? int(nota_.Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger())
             : 0;
}

void TEscolhaPedidosNota::abre(plat::ClientDataSet& D, const QString& Sql, bool ModoCupons, int CdCliente) {
  D.Close();
  D.SetCommandText(Sql);
  if (ModoCupons && CdCliente != -1) D.ParamByName(QStringLiteral("PCDCLIENTE")) = CdCliente;
  D.Open();
}

// The mode is kept because Salva needs it to decide on the coupon listing. Calling this again
// closes and reopens both lists, so marks not yet saved are lost.
void TEscolhaPedidosNota::AbreListas(bool ModoCupons, int CdCliente) {
  modoCupons_ = ModoCupons;
  const QString w = Condicoes(ModoCupons, CdCliente);
  abre(Tb_Pedido,
       QStringLiteral("SELECT D.CDPEDIDOVENDA, ") + kCampos + QStringLiteral(" FROM PEDIDOVENDA D") + w +
           QStringLiteral("ORDER BY D.CDPEDIDOVENDA, D.DATA, D.HORA"),
       ModoCupons, CdCliente);
  const bool servicos = conexao_.scalar("SELECT IMPRIME_SERVICO_NF FROM CONFIGURACAO").asString().trimmed() ==
                        QLatin1String("S");
  // The value shown for a service order: all of it when services go on invoices, else its goods.
  const QString valor =
      servicos ? QStringLiteral("COALESCE(D.VALORCDESC, 0)")
               : QStringLiteral("COALESCE(D.VALORTOTALSOPRODUTOS, 0) - COALESCE(D.DESCONTOPRODUTOS, 0) - "
                                "COALESCE(D.DESCONTO, 0)");
  // With goods of 100, DESCONTOPRODUTOS of 10 and DESCONTO of 5, VALORCDESCCALC is 85 when
  // services stay off the invoice. The orders mode also drops service orders without goods; the
  // coupons mode keeps them.
  abre(Tb_OS,
       QStringLiteral("SELECT D.CDORDEMSERVICO, D.NUMEROOS, D.VALORTOTALSOPRODUTOS, D.VALORTOTALSOSERVICOS, "
                      "D.DESCONTOSERVICOS, CAST(") +
           valor + QStringLiteral(" AS NUMERIC(15,2)) AS VALORCDESCCALC, ") + kCampos +
           QStringLiteral(" FROM ORDEMSERVICO D") + w +
           (ModoCupons ? QString() : QStringLiteral("AND D.VALORTOTALSOPRODUTOS > 0 ")) +
           QStringLiteral("ORDER BY D.CDORDEMSERVICO, D.DATA, D.HORA"),
       ModoCupons, CdCliente);
}

void TEscolhaPedidosNota::filtra(const QString& Pedidos, const QString& OS) {
  for (auto [d, f] : {std::pair{&Tb_Pedido, Pedidos}, std::pair{&Tb_OS, OS}}) {
    if (!d->Active()) continue;
    if (EstaEditando(*d)) d->Post();
    if (f.isEmpty()) {
      d->SetFiltered(false);
    } else {
      d->SetFilter(f);
      d->SetFiltered(true);
    }
  }
}

void TEscolhaPedidosNota::FiltraTodos() { filtra(QString(), QString()); }

void TEscolhaPedidosNota::FiltraCliente(int CdCliente) {
  const QString f = QStringLiteral("CDCLIENTE = ") + QString::number(CdCliente);
  filtra(f, f);
}

bool TEscolhaPedidosNota::FiltraNumero(const QString& Texto) {
  const QString t = Texto.trimmed();
  bool ok = false;
  const qlonglong n = t.toLongLong(&ok);
  // Rejects blanks, text that is not numeric and numbers too large for 64 bits; the filters in
  // force then stay as they were.
  if (t.isEmpty() || !EhNumerico(t) || !ok) return false;
  // The number as the digits give it (leading zeros dropped), quoted by the dataset's routine.
  const QString valor = plat::QuotedFilterValue(QString::number(n));
  filtra(QStringLiteral("CDPEDIDOVENDA = ") + valor, QStringLiteral("NUMEROOS = ") + valor);
  return true;
}

void TEscolhaPedidosNota::MarcaPedido(bool Marca) {
  if (!Tb_Pedido.Active() || Tb_Pedido.IsEmpty()) return;
  Tb_Pedido.Edit();
  Tb_Pedido.FieldByName(QStringLiteral("MONTA")).SetAsString(Marca ? QStringLiteral("S") : QStringLiteral("N"));
  Tb_Pedido.Post();
}

void TEscolhaPedidosNota::MarcaOS(bool Marca) {
  if (!Tb_OS.Active() || Tb_OS.IsEmpty()) return;
  Tb_OS.Edit();
  Tb_OS.FieldByName(QStringLiteral("MONTA")).SetAsString(Marca ? QStringLiteral("S") : QStringLiteral("N"));
  Tb_OS.Post();
}

void TEscolhaPedidosNota::marcaTodos(plat::ClientDataSet& D, bool Marca) {
  if (!D.Active()) return;
  // Covers the rows the current filter shows. The filters here test client and number, not MONTA,
  // so changing the mark does not take a row out of the walk.
  for (D.First(); !D.Eof(); D.Next()) {
    D.Edit();
    D.FieldByName(QStringLiteral("MONTA")).SetAsString(Marca ? QStringLiteral("S") : QStringLiteral("N"));
    D.Post();
  }
  D.First();
}

void TEscolhaPedidosNota::MarcaTodosPedidos(bool Marca) { marcaTodos(Tb_Pedido, Marca); }
void TEscolhaPedidosNota::MarcaTodasOS(bool Marca) { marcaTodos(Tb_OS, Marca); }

Decimal TEscolhaPedidosNota::ValorPedidoAtual() const {
  return Tb_Pedido.Active() && !Tb_Pedido.IsEmpty() ? Tb_Pedido.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal()
                                                    : Decimal();
}

Decimal TEscolhaPedidosNota::ValorOSAtual() const {
  return Tb_OS.Active() && !Tb_OS.IsEmpty() ? Tb_OS.FieldByName(QStringLiteral("VALORCDESCCALC")).AsDecimal()
                                            : Decimal();
}

Decimal TEscolhaPedidosNota::SomaMarcados() {
  Decimal total;
  for (auto [d, campo] : {std::pair{&Tb_Pedido, "VALORCDESC"}, std::pair{&Tb_OS, "VALORCDESCCALC"}}) {
    if (!d->Active() || d->IsEmpty()) continue;
    // Posts an open edit so that a mark just changed is counted; the bookmark then brings the
    // cursor back to the user's row.
    if (EstaEditando(*d)) d->Post();
    const plat::ClientDataSet::Bookmark marca = d->GetBookmark();
    for (d->First(); !d->Eof(); d->Next())
      if (Marcado(*d)) total += d->FieldByName(QString::fromLatin1(campo)).AsDecimal();
    d->GotoBookmark(marca);
  }
  return total;
}

// ---- The save

struct TEscolhaPedidosNota::Documento {
  plat::Value Chave;   // CDPEDIDOVENDA / CDORDEMSERVICO
  QString Numero;      // as listed: the order's key, the service order's NUMEROOS
  QString Cupom;
  // False for a row that is here only because an earlier save linked it; Salva releases such a
  // document.
  bool Marcado = false;
  Decimal DescontoProdutos, DescontoServicos;
};

namespace {

// One line of the future invoice. Codigo is a product code when Tipo is P and a service code when
// it is S.
struct ItemAgrupado {
  plat::Value Codigo;
  QString Descricao, Tipo;
  Decimal Quant, ValorUnitario;
};

// The rows of a list that matter for this invoice: marked, or linked to it by an earlier save.
template <class F>
void ParaCadaDocumento(plat::ClientDataSet& D, int CdNota, F&& Faz) {
  if (!D.Active()) return;
  if (EstaEditando(D)) D.Post();
  // The filter is lifted so that marked rows it hides are saved too, and its state is put back
  // afterwards. The cursor is not brought back to the row it was on.
  const bool filtrado = D.Filtered();
  D.SetFiltered(false);
  for (D.First(); !D.Eof(); D.Next()) {
    const plat::Field& nota = D.FieldByName(QStringLiteral("CDNOTASAIDA"));
    if (Marcado(D) || (!nota.IsNull() && nota.AsInteger() == CdNota)) Faz(D);
  }
  D.SetFiltered(filtrado);
}

}  // namespace

// Returns true only after the commit. It answers false without a message when there is no invoice,
// and false with a message when nothing is chosen or a step fails; in the last case database and
// window go back to the state before the call.
bool TEscolhaPedidosNota::Salva() {
  const int cd = CdNota();
  if (cd == 0) return false;
  const bool tudoParaProdutos =
      conexao_.scalar("SELECT DESCONTO_OS_GERAL_PRODUTOS FROM CONFIGURACAO").asString().trimmed() == QLatin1String("P");
  const bool servicosNaNota =
      conexao_.scalar("SELECT IMPRIME_SERVICO_NF FROM CONFIGURACAO").asString().trimmed() == QLatin1String("S");

  std::vector<Documento> pedidos, ordens;
  Decimal descontoProdutos, descontoServicos;
  ParaCadaDocumento(Tb_Pedido, cd, [&](plat::ClientDataSet& d) {
    Documento doc;
    doc.Chave = d.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue();
    doc.Numero = d.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsString();
    doc.Cupom = d.FieldByName(QStringLiteral("NUMCUPOM")).AsString();
    doc.Marcado = Marcado(d);
    // Rows that are only linked bring no discount, since they are about to leave the invoice.
    if (doc.Marcado)
      descontoProdutos += d.FieldByName(QStringLiteral("DESCONTO")).AsDecimal() +
                          d.FieldByName(QStringLiteral("DESCONTOPRODUTOS")).AsDecimal();
    pedidos.push_back(doc);
  });
  ParaCadaDocumento(Tb_OS, cd, [&](plat::ClientDataSet& d) {
    Documento doc;
    doc.Chave = d.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsValue();
    doc.Numero = d.FieldByName(QStringLiteral("NUMEROOS")).AsString();
    doc.Cupom = d.FieldByName(QStringLiteral("NUMCUPOM")).AsString();
    doc.Marcado = Marcado(d);
    if (doc.Marcado) {
      auto v = [&d](const char* c) { return d.FieldByName(QString::fromLatin1(c)).AsDecimal(); };
      // Goods and services go in net of their own discounts; those discounts are then added to the
      // shares, since the invoice has one total per kind.
      const TDivisaoDesconto parte =
          DivideDescontoOS(v("DESCONTO"), v("VALORTOTALSOPRODUTOS") - v("DESCONTOPRODUTOS"),
                           v("VALORTOTALSOSERVICOS") - v("DESCONTOSERVICOS"), v("VALORTOTAL"), tudoParaProdutos);
      descontoProdutos += v("DESCONTOPRODUTOS") + parte.Produtos;
      descontoServicos += v("DESCONTOSERVICOS") + parte.Servicos;
    }
    ordens.push_back(doc);
  });
  // Unmarking every linked document does not stop here: the rows are still in the vectors, so the
  // save goes on, releases them and rebuilds the lines without them.
  if (pedidos.empty() && ordens.empty()) {
    FiltraTodos();
    plat::ShowInformation(AvisoEscolhaVazia);
    return false;
  }

  // The additional data: the listings of the marked documents.
  QStringList memo;
  // Unmarked documents are in the vectors but stay out of the listings. Order coupons go through
  // ZerosAEsquerda with 6, service-order coupons are listed as stored.
  auto numeros = [](const std::vector<Documento>& docs, bool Cupom, bool Zeros) {
    QStringList n;
    for (const Documento& d : docs)
      if (d.Marcado) n << (Cupom ? (Zeros ? ZerosAEsquerda(6, d.Cupom) : d.Cupom) : d.Numero);
    return n;
  };
  if (!pedidos.empty()) memo << ListagemDeNumeros(QStringLiteral("RELACAO DE PEDIDO:"), numeros(pedidos, false, false));
  if (!ordens.empty()) memo << ListagemDeNumeros(QStringLiteral("RELACAO DE O.S.:"), numeros(ordens, false, false));
  if (modoCupons_) {
    QStringList cupons = ListagemDeNumeros(QStringLiteral("RELACAO DE CUPONS:"),
                                           pedidos.empty() ? QStringList() : numeros(pedidos, true, true));
    if (!ordens.empty()) cupons << ListagemDeNumeros(QString(), numeros(ordens, true, false));
    memo << cupons;
  }

  plat::ClientDataSet& cab = nota_.Tb_NotaSaida;
  // Posted first so that the copy of the header holds what the user typed.
  if (EstaEditando(cab) && !cab.IsEmpty()) cab.Post();
  const std::vector<plat::Value> cabecalhoAntes = Valores(cab);
  TRetratoLinhas produtosAntes(nota_.Tb_ItensNota), servicosAntes(nota_.Tb_ItensNotaServ);

  QString falha;
  try {
    // Declared inside the try, so it ends before the handlers run: without commit() the work is
    // undone by the time the rows are restored and the warning waits for the user.
    plat::TransactionScope unidade(conexao_);
    // Each statement prepared once for all the documents of its kind.
    auto escreveLinks = [&](const std::vector<Documento>& docs, const char* Tabela, const char* Chave,
                            const char* Nome, const std::string& Copia) {
      const std::string t = Tabela, k = Chave;
      // Takes the document only if it is not invoiced and is free, already linked to this invoice,
      // or linked to one that no longer exists. The test and the write are one statement, so when
      // another workstation got there first no row changes and the zero count stops the save.
      plat::Statement liga = conexao_.prepare(
          "UPDATE " + t + " SET CDNOTASAIDA = :N, MONTA = 'S' WHERE " + k +
          " = :C AND COALESCE(JAIMPRESSONOTAGRANDE, 'N') <> 'S' AND (CDNOTASAIDA IS NULL OR CDNOTASAIDA = :N "
          "OR NOT EXISTS (SELECT 1 FROM NOTASAIDA X WHERE X.CDNOTASAIDA = " + t + ".CDNOTASAIDA))");
      // Releases only a link to this invoice, so one that meanwhile points elsewhere is left
      // alone.
      plat::Statement solta = conexao_.prepare("UPDATE " + t + " SET CDNOTASAIDA = NULL, MONTA = 'N' WHERE " + k +
                                               " = :C AND CDNOTASAIDA = :N AND COALESCE(JAIMPRESSONOTAGRANDE, 'N') <> 'S'");
      plat::Statement copia = conexao_.prepare(Copia);
      for (const Documento& d : docs) {
        if (!d.Marcado) {
          solta.set("N", cd).set("C", d.Chave).execute();
          continue;
        }
        if (liga.set("N", cd).set("C", d.Chave).execute().rowsAffected == 0)
          throw FalhaDaEscolha((QString::fromUtf8(Nome) + QStringLiteral(" Nº [") + d.Numero +
                                QStringLiteral("] já foi escolhido para outra Nota Fiscal em outro terminal.\r"
                                               "Nada foi gravado: escolha os documentos novamente."))
                                   .toStdString());
        copia.set("N", cd).set("C", d.Chave).execute();
      }
    };
    // The scratch rows this save makes get keys above these (the database assigns them).
    const plat::Value antesFatura = conexao_.scalar("SELECT GEN_ID(GEN_ITENSFATURATEMP, 0) FROM RDB$DATABASE");
    // CopiaItensPedido: an order's lines by product, its description and unit price.
    escreveLinks(pedidos, "PEDIDOVENDA", "CDPEDIDOVENDA", "O Pedido",
                 "INSERT INTO ITENSFATURATEMP (CDITENSFATURA, CDFATURA, CDPRODUTO, VALORTOTAL, QUANT, VALORUNITARIO, "
                 "DESCRICAO, PROD_OU_SERV) SELECT 1, :N, I.CDPRODUTO, SUM(I.VALORTOTAL), SUM(I.QUANTIDADE), "
                 "I.VALORUNITARIO, P.DESCRICAO, 'P' FROM ITENSPEDIDOVENDA I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
                 "WHERE I.CDPEDIDOVENDA = :C GROUP BY I.CDPRODUTO, P.DESCRICAO, I.VALORUNITARIO");
    // CopiaItensOS: a service order's lines by product or service, their own description and price.
    escreveLinks(ordens, "ORDEMSERVICO", "CDORDEMSERVICO", "A O.S.",
                 "INSERT INTO ITENSFATURATEMP (CDITENSFATURA, CDFATURA, CDPRODUTO, VALORTOTAL, QUANT, VALORUNITARIO, "
                 "DESCRICAO, PROD_OU_SERV) SELECT 1, :N, COALESCE(I.CDPRODUTO, I.CDSERVICO), SUM(I.VALORTOTAL), "
                 "SUM(I.QUANTIDADE), I.VALORUNITARIO, I.DESCRICAO, IIF(I.CDPRODUTO IS NULL, 'S', 'P') "
                 "FROM ITENSORDEMSERVICO I WHERE I.CDORDEMSERVICO = :C "
                 "GROUP BY I.CDPRODUTO, I.CDSERVICO, I.DESCRICAO, I.VALORUNITARIO");
    // AgrupaItens: one item per code, description, unit price and kind over this invoice's rows.
    const plat::Value antesNota = conexao_.scalar("SELECT GEN_ID(GEN_ITENSNOTASAIDATEMP, 0) FROM RDB$DATABASE");
    // Rows are picked by invoice and by key above the value read before the inserts; GEN_ID with 0
    // reads the generator without advancing it. With 500 read, only this invoice's rows from 501
    // up count, so leftovers of an earlier save are not summed.
    const plat::Params meus{{"N", cd}, {"A", antesFatura}};
    // Lines of different documents merge here: 2 and 3 units of one product at the same price and
    // description become one row of 5, while a different price keeps its own row.
    conexao_.execute(
        "INSERT INTO ITENSNOTASAIDATEMP (CDITENSNOTASAIDA, CDNOTASAIDA, CDPRODUTO, VALORTOTAL, QUANT, VALORUNITARIO, "
        "DESCRICAO, PROD_OU_SERV) SELECT 1, :N, CDPRODUTO, SUM(VALORTOTAL), SUM(QUANT), VALORUNITARIO, DESCRICAO, "
        "PROD_OU_SERV FROM ITENSFATURATEMP WHERE CDFATURA = :N AND CDITENSFATURA > :A "
        "GROUP BY CDPRODUTO, DESCRICAO, VALORUNITARIO, PROD_OU_SERV",
        meus);
    std::vector<ItemAgrupado> itens;
    for (const plat::Record& r : conexao_.query(
             "SELECT CDPRODUTO, DESCRICAO, PROD_OU_SERV, QUANT, VALORUNITARIO FROM ITENSNOTASAIDATEMP "
             "WHERE CDNOTASAIDA = :N AND CDITENSNOTASAIDA > :A ORDER BY CDITENSNOTASAIDA",
             {{"N", cd}, {"A", antesNota}}))
      itens.push_back({r[0], r[1].asString(), r[2].asString().trimmed(), r[3].asDecimal(), r[4].asDecimal()});
    conexao_.execute("DELETE FROM ITENSFATURATEMP WHERE CDFATURA = :N AND CDITENSFATURA > :A", meus);
    conexao_.execute("DELETE FROM ITENSNOTASAIDATEMP WHERE CDNOTASAIDA = :N AND CDITENSNOTASAIDA > :A",
                     {{"N", cd}, {"A", antesNota}});

    // TransfereItensParaNota: the goods items rebuilt, and the service items when services go on
    // invoices (every line of an invoice made from orders comes from here).
    cab.Edit();
    // Rounded once, after adding up. Three service orders with a goods share of 0.33333333 sum to
    // 0.99999999, stored as 1.00; rounding each first would give 0.99.
    cab.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(descontoProdutos.rounded(2, plat::Rounding::HalfAwayFromZero));
    cab.FieldByName(QStringLiteral("DESCONTOSERV"))
        .SetAsDecimal(descontoServicos.rounded(2, plat::Rounding::HalfAwayFromZero));
    std::vector<plat::ClientDataSet*> refeitas{&nota_.Tb_ItensNota};
    // When services stay off invoices, the service lines already there are not touched.
    if (servicosNaNota) refeitas.push_back(&nota_.Tb_ItensNotaServ);
    for (plat::ClientDataSet* d : refeitas) {
      if (EstaEditando(*d)) d->Cancel();
      while (!d->IsEmpty()) {
        d->First();
        d->Delete();
      }
    }
    for (const ItemAgrupado& i : itens) {
      const bool produto = i.Tipo == QLatin1String("P");
      if (!produto && !servicosNaNota) continue;
      PermiteInserirItem = 1;
      if (produto) {
        if (!nota_.NovoItemProduto()) throw FalhaDaEscolha("item");
        nota_.PreencheItemProduto(int(i.Codigo.asInt()), i.ValorUnitario);
        // Set between the fill and the calculation, so that the line is worked out with the
        // grouped quantity.
        nota_.Tb_ItensNota.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(i.Quant);
        if (!nota_.CalculaItemProduto()) throw FalhaDaEscolha(std::string());
      } else {
        if (!nota_.NovoItemServico()) throw FalhaDaEscolha("item");
        nota_.PreencheItemServico(int(i.Codigo.asInt()), i.Descricao, i.ValorUnitario);
        nota_.Tb_ItensNotaServ.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(i.Quant);
        if (!nota_.CalculaItemServico()) throw FalhaDaEscolha(std::string());
      }
    }
    // Runs once the discounts and the new lines are in place; the header may come out of it
    // posted, hence the check before the next field is set.
    nota_.CalculaTotais();
    if (!EstaEditando(cab)) cab.Edit();
    cab.FieldByName(QStringLiteral("DADOSADICIONAIS")).SetAsString(memo.join(QStringLiteral("\r\n")));
    cab.Post();
    // The header goes first, then its lines, and a refusal by one throws before commit(), so no
    // part of the invoice is stored alone.
    for (plat::ClientDataSet* d : {&cab, &nota_.Tb_ItensNota, &nota_.Tb_ItensNotaServ}) {
      if (!d->Active()) continue;
      if (EstaEditando(*d)) d->Post();
      const plat::ApplyResult r = d->ApplyUpdates();
      if (!r.ok()) throw FalhaDaEscolha((TextoFalhaGravacao(r)).toStdString());
    }
    unidade.commit();
  } catch (const FalhaDaEscolha& e) {
    falha = QString::fromStdString(e.what());
  } catch (const plat::DbError& e) {
    // A database error is put into the shape of a refused update, so both kinds of failure get
    // their text from TextoFalhaGravacao; the server's message is preferred when there is one.
    plat::ApplyResult r;
    r.errorCount = 1;
    r.message = QString::fromStdString(e.serverMessage().empty() ? std::string(e.what()) : e.serverMessage());
    r.sqlCode = e.sqlCode();
    r.gdsCodes = e.gdsCodes();
    falha = TextoFalhaGravacao(r);
  }
  // Null means no failure. An empty text still counts as one and is shown as
  // MensagemFalhaGravacao.
  if (!falha.isNull()) {
    // Undone: the invoice's lines and row as they were before the save.
    produtosAntes.Restaura();
    servicosAntes.Restaura();
    if (EstaEditando(cab)) cab.Cancel();
    cab.Edit();
    for (std::size_t i = 0; i < cabecalhoAntes.size() && i < cab.FieldList().size(); ++i) {
      plat::Field* f = cab.FieldList()[i];
      if (!(f->AsValue() == cabecalhoAntes[i])) f->SetValue(cabecalhoAntes[i]);
    }
    nota_.AbreDocumentosDaNota();
    plat::ShowWarning(falha.isEmpty() ? MensagemFalhaGravacao : falha);
    return false;
  }
  // AtualizaPedidosDaNota; the invoice row goes back in edit (its lines stay as stored).
  nota_.AbreDocumentosDaNota();
  if (!EstaEditando(cab) && !cab.IsEmpty()) cab.Edit();
  return true;
}
