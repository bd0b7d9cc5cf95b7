/*
 * Works out what the lines of a purchase invoice really cost per unit and the sale prices that
 * follow, and carries the figures between datasets and plain structures. The calculation half runs
 * no query itself: settings, the MVA search and the warnings come in as parameters. The database
 * half loads header, lines and product margins, has the invoice recalculated and writes back lines
 * and totals. Line costs depend on the header totals, which a full pass replaces after its last
 * line. A separate path averages the fiscal cost of products and stores it in one transaction.
 */
#include "norvane/purchasing/UCustoNotaCompra.h"

#include <map>

#include "norvane/core/U_Codificacao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

namespace {

const Decimal Cem(100);

// An absent value counts as 0 in the arithmetic; where absent and 0 must differ, the optional
// itself is tested.
Decimal Valor(const std::optional<Decimal>& v) { return v.value_or(Decimal()); }

// Costs and prices per unit keep CasasPorUnidade places, while money amounts go through
// EmCentavos. Swapping the two would change the stored digits.
Decimal PorUnidade(const Decimal& v) { return v.rounded(CasasPorUnidade, ArredondamentoCusto); }
Decimal EmCentavos(const Decimal& v) { return v.rounded(CasasDinheiro, ArredondamentoCusto); }

// a / b at the working precision; 0 when b is 0 (a share of nothing is nothing).
Decimal Divide(const Decimal& a, const Decimal& b) {
  if (b.isZero()) return Decimal();
  return a.divide(b, CasasCalculoCusto, ArredondamentoCusto);
}
// Multiplies before dividing, so rounding happens once: 12 on 250 gives 3000 / 100 = 30.
Decimal Porcento(const Decimal& taxa, const Decimal& v) { return Divide(taxa * v, Cem); }

// (QA x antigo + Q x novo) / (Q + QA); the new value when the quantities add up to 0.
Decimal Media(const Decimal& QuantAntiga, const Decimal& Antigo, const Decimal& Quant, const Decimal& Novo) {
  const Decimal soma = Quant + QuantAntiga;
  if (soma.isZero()) return PorUnidade(Novo);
  // With 10 old units at 5 and 5 new ones at 8: (50 + 40) / 15 = 6.
  return (QuantAntiga * Antigo + Quant * Novo).divide(soma, CasasPorUnidade, ArredondamentoCusto);
}

// The rate as the warning writes it: shortest text with a decimal comma ("12", "7,5").
QString TaxaComoTexto(const Decimal& taxa) { return QString::fromStdString(taxa.toString()).replace('.', ','); }

}  // namespace

// The test for costing a line. Presence is what counts for quantity and unit price, so a 0 passes.
// The total is not asked for, since AtualizaTotaisItem can derive it from the other two.
bool LinhaCompleta(const TLinhaNotaCompra& l) {
  return l.CdProduto && *l.CdProduto != 0 && l.Quant && l.ValorUnitario && l.CdSitTributaria;
}

// Not the opposite of LinhaCompleta: a row without a product is neither complete nor incomplete,
// and a missing total makes a line incomplete here though it can still be costed.
bool LinhaIncompleta(const TLinhaNotaCompra& l) {
  if (!l.CdProduto || *l.CdProduto == 0) return false;
  return !l.Quant || !l.ValorUnitario || !l.ValorTotal || !l.CdSitTributaria;
}

std::vector<int> LinhasIncompletas(const TNotaCompraCusto& Nota) {
  std::vector<int> itens;
  for (const TLinhaNotaCompra& l : Nota.Linhas)
    if (LinhaIncompleta(l)) itens.push_back(l.NumItem);
  return itens;
}

QString MensagemLinhasIncompletas(const std::vector<int>& NumItens) {
  // An empty list gives an empty text rather than a sentence with no item numbers.
  if (NumItens.empty()) return {};
  QStringList itens;
  for (int n : NumItens) itens << QString::number(n);
  return QStringLiteral("Os itens %1 estão sem quantidade, valor unitário, valor total ou situação tributária.\r"
                        "Complete-os (marcados em vermelho) ou apague-os antes de gravar a nota.")
      .arg(itens.join(QStringLiteral(", ")));
}

bool ItemComSubstituicao(const QString& STributaria) {
  // The first character is dropped before comparing, so "010" and "110" both count as "10". A text
  // of one character or none leaves nothing to compare and gives false.
  const QString codigo = STributaria.mid(1);
  return codigo == QLatin1String("10") || codigo == QLatin1String("60") || codigo == QLatin1String("70");
}

// The reduction is a percentage of the line total, rounded to cents before it is subtracted: 40 on
// a total of 1000 takes 400 off the base.
Decimal ReducaoBaseICMS(const TLinhaNotaCompra& l) { return EmCentavos(Porcento(l.ReducaoBIcms, Valor(l.ValorTotal))); }

Decimal BaseIcmsLinha(const TLinhaNotaCompra& l) {
  // Without a positive ICMS rate the line adds nothing to the invoice's base, whatever its total.
  if (Valor(l.Icms) <= Decimal()) return Decimal();
  return Valor(l.ValorTotal) - ReducaoBaseICMS(l);
}

// Uses the reduced base: total 1000, reduction 40 and rate 12 give 12% of 600 = 72.
Decimal ValorIcmsLinha(const TLinhaNotaCompra& l) { return EmCentavos(Porcento(BaseIcmsLinha(l), Valor(l.Icms))); }

// IPI is taken on the whole total; the ICMS reduction does not lower it.
Decimal ValorIpiLinha(const TLinhaNotaCompra& l) { return EmCentavos(Porcento(Valor(l.ValorTotal), Valor(l.Ipi))); }

QString MensagemMvaNaoEncontrado(const Decimal& Icms, const Decimal& MvaUnico) {
  return QStringLiteral("Não foi encontrado MVA para este ICMS ") + TaxaComoTexto(Icms) + QStringLiteral("%.") +
         QStringLiteral("\r") +
         QStringLiteral("Por favor cadastre o ICMS e o MVA correspondente através do menu \"Cadastro > Nota "
                        "Fiscal(Estrada/Saida)\".") +
         QStringLiteral("\r\r") + QStringLiteral("Assumindo MVA Fixo para cálculo de impostos ") +
         QString::fromStdString(MvaUnico.toBr(2)) + QStringLiteral("%");
}

QString MensagemMargemInvalida() {
  return QStringLiteral("A soma das margens de imposto, despesa operacional e lucro chega a 100% ou mais.\r"
                        "Não é possível calcular o preço sobre o montante: os produtos afetados mantêm o preço "
                        "atual.\r\rConfira as margens em Configurações > Estoque.");
}

QString MensagemMetodoDesconhecido(const QString& Metodo) {
  return QStringLiteral("O método de cálculo do preço de venda (\"%1\") não é conhecido.\r"
                        "Os produtos mantêm o preço atual.\r\rEscolha o método em Configurações > Estoque.")
      .arg(Metodo);
}

// Finds the MVA for the line's ICMS rate and also stores it in the invoice, so after a full pass
// the header holds the MVA of the last line costed. The fixed MVA applies when the table is off,
// when the rate is 0 or absent, and when no row matches.
Decimal BuscaMVA(TNotaCompraCusto& Nota, const TLinhaNotaCompra& l, const TConfigCustoEntrada& Config,
                 TExecucaoCusto& Execucao) {
  Decimal mva = Config.MvaUnico;
  const Decimal icms = Valor(l.Icms);
  if (Config.UsaTabelaMva && !icms.isZero()) {
    std::optional<Decimal> daTabela = Execucao.ProcuraMva ? Execucao.ProcuraMva(icms) : std::nullopt;
    if (daTabela) {
      mva = *daTabela;
    } else if (Execucao.MvaSemTabelaAvisados.insert(icms.toString()).second && Execucao.Aviso) {
      // Reached once per rate in a run: insert reports true in second just for a rate not yet in
      // the set.
      Execucao.Aviso(MensagemMvaNaoEncontrado(icms, Config.MvaUnico));
    }
  }
  Nota.Mva = mva;
  return mva;
}

// Costs one line from its own figures, the invoice totals and the settings, and writes the results
// into the line; of the header it changes only the MVA. The current prices are read but not
// replaced by the new ones, so costing a line twice does not average an average. An index out of
// range throws from at().
void CalculaCustosItem(TNotaCompraCusto& Nota, std::size_t Indice, const TConfigCustoEntrada& Config,
                       TExecucaoCusto& Execucao) {
  TLinhaNotaCompra& l = Nota.Linhas.at(Indice);
  const Decimal U = Valor(l.ValorUnitario), Q = Valor(l.Quant), T = Valor(l.ValorTotal);
  const Decimal P = Nota.ValorTotalProdutos;

  // 1. Margins: the product's own unless both are 0.
  Decimal ML = Config.MargemLucro, MN = Config.MargemLucroPMin;
  // One margin different from 0 is enough to take both from the product: with 30 and 0, the
  // minimum price gets a margin of 0 and not the configured one.
  if (Config.UsaMargemIndividual && !(l.MargemLucroProduto.isZero() && l.MargemLucroPMinProduto.isZero())) {
    ML = l.MargemLucroProduto;
    MN = l.MargemLucroPMinProduto;
  }

  // 2. The line's share of the invoice per unit; nothing when P or Q is 0.
  const Decimal despesas = Nota.ValorFrete + Nota.OutrasDespesas - Nota.Desconto;
  // T / P is the line's part of the invoice, and dividing by Q brings it to one unit. With T 200,
  // P 1000, Q 4 and net expenses of 50, E is 200 * 50 / 4000 = 2.50, or 10 for the four units.
  const Decimal PQ = P * Q;
  const Decimal F = Divide(T, PQ);
  const Decimal E = Divide(T * despesas, PQ);
  // R divides by the total of the substitution lines instead of P, because it is used just for
  // those lines.
  const Decimal R = Nota.ValorTotalProdutosSubst > Decimal() ? Divide(T * Nota.ValorIcmsSub, Nota.ValorTotalProdutosSubst * Q)
                                                             : Decimal();

  // 3-4. MVA, the estimated ST and the IPI per unit.
  const Decimal mva = BuscaMVA(Nota, l, Config, Execucao);
  const Decimal icms = Valor(l.Icms);
  // Tax at DebitoIcms on the price raised by the MVA, less the ICMS of the purchase. With U 100,
  // MVA 40, DebitoIcms 18 and ICMS 12: 18% of 140 = 25.20, minus 12 = 13.20. The result can be
  // negative and then lowers the cost.
  const Decimal S = Divide(Nota.DebitoIcms * (Divide(U * mva, Cem) + U), Cem) - Porcento(icms, U);
  const Decimal I = Porcento(Valor(l.Ipi), U);

  // 5. The real cost.
  const bool substituicao = ItemComSubstituicao(l);
  // R and S exclude each other: a substitution line bears its share of the tax on the invoice, the
  // others the estimate. A discount larger than freight and other expenses makes E negative.
  const Decimal C = PorUnidade(U + E + (substituicao ? R : S) + I);

  // 6-7. The new prices by the method.
  const Decimal M1 = Config.MargemImposto + Config.MargemDespOperac + ML;
  const Decimal M2 = Config.MargemImposto + Config.MargemDespOperac + MN;
  // The current prices stand unless a method below replaces them, so an unknown method leaves both
  // as they were.
  Decimal venda = l.PrecoVendaAtual, minimo = l.PrecoMinimoAtual;
  const QString metodo = Config.MontanteOuPCusto.trimmed().toUpper();
  if (metodo == QLatin1String("M")) {
    // The margins are a part of the sale price, not an addition to the cost: C 60 with margins
    // adding up to 40 gives 60 * 100 / 60 = 100. At 100 the divisor would be 0 and above it the
    // price negative. Sale and minimum price are guarded separately, so one may change while the
    // other stays.
    if (M1 < Cem) venda = (C * Cem).divide(Cem - M1, CasasPorUnidade, ArredondamentoCusto);
    if (M2 < Cem) minimo = (C * Cem).divide(Cem - M2, CasasPorUnidade, ArredondamentoCusto);
    if ((M1 >= Cem || M2 >= Cem) && !Execucao.AvisouMargem) {
      Execucao.AvisouMargem = true;
      if (Execucao.Aviso) Execucao.Aviso(MensagemMargemInvalida());
    }
  } else if (metodo == QLatin1String("P")) {
    // Based on the unit price U, without freight, taxes or expenses: U 50 with a margin of 30
    // gives 65.
    venda = PorUnidade(Porcento(U, ML) + U);
    minimo = PorUnidade(Porcento(U, MN) + U);
  } else if (metodo == QLatin1String("C")) {
    // A markup on the real cost with the profit margin alone; the tax and operating margins do not
    // enter. C 60 with a margin of 40 gives 84, against the 100 that method M gives for a sum of
    // 40.
    venda = PorUnidade(C + Porcento(ML, C));
    minimo = PorUnidade(C + Porcento(C, MN));
  } else if (!Execucao.AvisouMetodo) {
    Execucao.AvisouMetodo = true;
    if (Execucao.Aviso) Execucao.Aviso(MensagemMetodoDesconhecido(Config.MontanteOuPCusto));
  }

  // 8-9. Averages with the stock when the line was entered (a negative stock counts as none).
  if (l.QuantAnt < Decimal()) l.QuantAnt = Decimal();
  const Decimal QA = l.QuantAnt;
  const Decimal QMA = l.QuantMedioAnt < Decimal() ? Decimal() : l.QuantMedioAnt;
  // Cost, sale and minimum price are weighed by the old stock QA; the average cost further down
  // has its own quantity, QMA. With no old stock the new value is taken as it is.
  l.PrecoCustoMp = Media(QA, l.PrecoCustoAtual, Q, C);
  l.PrecoVendaMp = Media(QA, l.PrecoVendaAtual, Q, venda);
  // The proposed sale price is what the shop will charge: the average to the cent, so the price
  // the screens show is the one the order lines multiply (the average itself keeps its digits).
  l.PrecoVendaNovo = l.PrecoVendaMp.rounded(2, plat::Rounding::HalfAwayFromZero);
  l.PrecoMinimoMp = Media(QA, l.PrecoMinimoAtual, Q, minimo);
  l.PrecoCustoMedioMp = Media(QMA, l.PrecoCustoMedioAtual, Q, C);

  // 10. Per-unit shares.
  l.ValIcmsCompra = EmCentavos(substituicao ? R : S);
  l.ValIpiCompra = EmCentavos(I);
  // F is one unit's fraction of the invoice. With T 200, P 1000 and Q 4 it is 0.05, so a freight
  // of 50 gives 2.50 a unit and a discount of 20 takes 1 off U below.
  l.ValFreteCompra = EmCentavos(Nota.ValorFrete * F);
  l.ValOutroCompra = EmCentavos(Nota.OutrasDespesas * F);
  l.ValImpostoVenda = EmCentavos(Porcento(Config.MargemImposto, C));
  l.ValCompraCDesc = EmCentavos(U - Nota.Desconto * F);

  // 11. The results.
  l.PCustoReal = C;
  l.PrecoVenda = venda;
  l.PrecoMinimo = minimo;
  // Encodes the averaged cost, not C, so it must come after the averages above.
  l.PrecoCustoMpCript = CodificaPreco(Config.ChavePrecoCusto, l.PrecoCustoMp);
}

// Costs one line or the whole invoice. The single-line form leaves the totals alone; the full form
// rebuilds them from the complete lines, so incomplete ones add nothing to the sums.
void RecalculaNota(TNotaCompraCusto& Nota, TFormaRecalculo Forma, std::size_t Indice, const TConfigCustoEntrada& Config,
                   TExecucaoCusto& Execucao) {
  if (Nota.Linhas.empty()) return;
  // Marks the run as soon as the invoice has lines, before checking whether a line can be costed.
  if (!Execucao.ModoSintegra) Execucao.CustosRecalculados = true;
  if (Forma == TFormaRecalculo::UmaLinha) {
    if (Indice < Nota.Linhas.size() && LinhaCompleta(Nota.Linhas[Indice])) CalculaCustosItem(Nota, Indice, Config, Execucao);
    return;
  }
  // Every line is costed with the totals as they stood before the pass; the sums are stored after.
  Decimal produtos, produtosSubst, ipi, base, icms;
  int contador = 0;
  for (std::size_t i = 0; i < Nota.Linhas.size(); ++i) {
    // Counted before the check, so incomplete lines take up a number: if the second of three is
    // incomplete, the others become 1 and 3.
    ++contador;
    TLinhaNotaCompra& l = Nota.Linhas[i];
    if (!LinhaCompleta(l)) continue;
    CalculaCustosItem(Nota, i, Config, Execucao);
    l.NumItem = contador;
    const Decimal total = Valor(l.ValorTotal);
    produtos += total;
    if (ItemComSubstituicao(l)) produtosSubst += total;
    ipi += ValorIpiLinha(l);
    base += BaseIcmsLinha(l);
    icms += ValorIcmsLinha(l);
  }
  // Stored after the loop because CalculaCustosItem divides by these totals; changing them midway
  // would give the first and last lines shares of different invoices.
  Nota.ValorTotalProdutos = produtos;
  Nota.ValorTotalProdutosSubst = produtosSubst;
  Nota.BaseIcms = base;
  Nota.ValIcms = icms;
  Nota.ValorIpi = ipi;
}

// A snapshot of what the line adds to the invoice, which AtualizaTotaisItem subtracts from a later
// one.
TValoresAnterioresLinha ValoresAnterioresLinha(const TLinhaNotaCompra& l) {
  return {Valor(l.ValorTotal), BaseIcmsLinha(l), ValorIcmsLinha(l), ValorIpiLinha(l)};
}

// Completes a changed line, corrects the invoice totals and then has the costs recalculated, in
// that order, since the costs use the totals. Anteriores must hold what the totals already include
// for this line. A false result means that nothing was touched.
bool AtualizaTotaisItem(TNotaCompraCusto& Nota, std::size_t Indice, TValoresAnterioresLinha& Anteriores,
                        const TSituacaoAtualizacao& Situacao, const TConfigCustoEntrada& Config,
                        TExecucaoCusto& Execucao) {
  TLinhaNotaCompra& l = Nota.Linhas.at(Indice);
  // 1. On the ICMS column the typed total stands and the unit price follows from it.
  bool peloTotal = false;
  if (Situacao.LinhaAlterada && Situacao.NaColunaIcms && l.CdProduto && *l.CdProduto != 0 && l.Quant && l.ValorTotal &&
      l.CdSitTributaria && !l.Quant->isZero()) {
    // A typed total of 10 for 4 units gives a unit price of 2.50. The condition above rules out a
    // quantity of 0, which could not divide.
    l.ValorUnitario = l.ValorTotal->divide(*l.Quant, CasasPorUnidade, ArredondamentoCusto);
    peloTotal = true;
  }
  // 2.
  if (!Situacao.LinhaAlterada || !LinhaCompleta(l)) return false;
  // Skipped when the price came from the total: multiplying the rounded price back could move the
  // typed total by some cents.
  if (!peloTotal) l.ValorTotal = EmCentavos(*l.Quant * *l.ValorUnitario);
  if (!l.Icms) l.Icms = Decimal();
  if (!l.Ipi) l.Ipi = Decimal();
  if (!Execucao.ModoSintegra) l.ListaComparativa = QStringLiteral("S");
  // 3. The invoice by differences against the line as the cursor found it.
  const TValoresAnterioresLinha agora = ValoresAnterioresLinha(l);
  Nota.QuantItens = int(Nota.Linhas.size());
  // A line that went from 100 to 120 adds 20, and the other lines need not be read again.
  Nota.ValorTotalProdutos += agora.Total - Anteriores.Total;
  Nota.BaseIcms += agora.Base - Anteriores.Base;
  Nota.ValIcms += agora.Icms - Anteriores.Icms;
  Nota.ValorIpi += agora.Ipi - Anteriores.Ipi;
  // The new state becomes the base of the next difference; without this a second call would add
  // the same change twice.
  Anteriores = agora;
  // 4.
  RecalculaNota(Nota, Situacao.RecalculaTudo ? TFormaRecalculo::Completa : TFormaRecalculo::UmaLinha, Indice, Config,
                Execucao);
  return true;
}

// Takes the invoice's quantity out of the stock to find the old units, then averages. Stock 15,
// quantity 5, last cost 5 and real cost 8 leave 10 old units: (50 + 40) / 15 = 6. When the stock
// is below the quantity, the old part is 0 and the real cost stands alone.
Decimal PrecoCustoFiscal(const Decimal& UltimoCusto, const Decimal& Estoque, const Decimal& Quant, const Decimal& PCustoReal) {
  Decimal antigo = Estoque - Quant;
  if (antigo < Decimal()) antigo = Decimal();
  return Media(antigo, UltimoCusto, Quant, PCustoReal);
}

// ---- The database side.

namespace {

Decimal DecimalDe(const plat::Value& v) { return v.isNull() ? Decimal() : v.asDecimal(); }

// Keeps null apart from 0, a difference LinhaCompleta relies on.
std::optional<Decimal> OpcionalDe(const plat::Field& f) {
  if (f.IsNull()) return std::nullopt;
  return f.AsDecimal();
}
void GravaOpcional(plat::Field& f, const std::optional<Decimal>& v) {
  if (v) f.SetAsDecimal(*v);
  else f.Clear();
}
// Reads a field the dataset may not hold (a lookup or a column the query left out) as 0.
Decimal Campo(const plat::ClientDataSet& ds, const QString& nome) {
  const plat::Field* f = ds.FindField(nome);
  return f ? f->AsDecimal() : Decimal();
}
// The writing counterpart of Campo: a field the dataset lacks is skipped without an error.
void Grava(plat::ClientDataSet& ds, const QString& nome, const Decimal& v) {
  if (plat::Field* f = ds.FindField(nome)) f->SetAsDecimal(v);
}

}  // namespace

// Null margins and rates become 0, and an empty table gives the structure's own defaults.
TConfigCustoEntrada LeConfigCustoEntrada(plat::Connection& Conexao) {
  TConfigCustoEntrada c;
  const auto linhas = Conexao.query(
      "SELECT FIRST 1 MONTANTE_OU_PCUSTO, MARGEM_LUCRO, MARGEM_LUCROPMIN, MARGEM_IMPOSTO, MARGEM_DESPOPERAC, "
      "USA_MARGEM_LUCRO_INDIVID_PROD, USA_TABELA_MVA_ENTRDA, MVAUNICO, CRIPTOGRAFIA_PRECOCUSTO FROM CONFIGURACAO");
  if (linhas.empty()) return c;
  const auto& r = linhas.front();
  c.MontanteOuPCusto = r[0].isNull() ? QString() : r[0].asString().trimmed();
  c.MargemLucro = DecimalDe(r[1]);
  c.MargemLucroPMin = DecimalDe(r[2]);
  c.MargemImposto = DecimalDe(r[3]);
  c.MargemDespOperac = DecimalDe(r[4]);
  c.UsaMargemIndividual = !r[5].isNull() && r[5].asString().trimmed() == QLatin1String("S");
  c.UsaTabelaMva = !r[6].isNull() && r[6].asString().trimmed() == QLatin1String("S");
  c.MvaUnico = DecimalDe(r[7]);
  c.ChavePrecoCusto = r[8].isNull() ? QString() : r[8].asString();
  return c;
}

// The returned function keeps a reference to the connection, so the connection must outlive it. No
// row and a null MVA both give nullopt, and BuscaMVA then falls back to the fixed value.
std::function<std::optional<Decimal>(const Decimal&)> ProcuraMvaNoBanco(plat::Connection& Conexao) {
  return [&Conexao](const Decimal& Icms) -> std::optional<Decimal> {
    const auto linhas =
        Conexao.query("SELECT FIRST 1 MVA FROM MVA WHERE ICMSINTERESTADUAL = :PICMS", {{"PICMS", Icms}});
    if (linhas.empty() || linhas.front()[0].isNull()) return std::nullopt;
    return linhas.front()[0].asDecimal();
  };
}

// Adds the three product figures that LeLinhaNotaCompra does not read, so it must run before the
// costing; the reduction also changes the line's ICMS base. Without a product code or a matching
// row the line keeps the values it had.
void LeMargensProduto(plat::Connection& Conexao, TLinhaNotaCompra& Linha) {
  if (!Linha.CdProduto) return;
  const auto linhas = Conexao.query(
      "SELECT MARGEM_LUCRO, MARGEM_LUCROPMIN, REDUCAO_BICMS FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO",
      {{"PCDPRODUTO", *Linha.CdProduto}});
  if (linhas.empty()) return;
  Linha.MargemLucroProduto = DecimalDe(linhas.front()[0]);
  Linha.MargemLucroPMinProduto = DecimalDe(linhas.front()[1]);
  Linha.ReducaoBIcms = DecimalDe(linhas.front()[2]);
}

// Copies the dataset's current row without moving the cursor. Entry values stay optional so that a
// blank is not taken for 0; current prices and stock go through Campo and become 0 when their
// column is missing.
TLinhaNotaCompra LeLinhaNotaCompra(const plat::ClientDataSet& ds, const QString& STributaria) {
  TLinhaNotaCompra l;
  const plat::Field& produto = ds.FieldByName(QStringLiteral("CDPRODUTO"));
  if (!produto.IsNull()) l.CdProduto = produto.AsInteger();
  l.Quant = OpcionalDe(ds.FieldByName(QStringLiteral("QUANT")));
  l.ValorUnitario = OpcionalDe(ds.FieldByName(QStringLiteral("VALORUNITARIO")));
  l.ValorTotal = OpcionalDe(ds.FieldByName(QStringLiteral("VALORTOTAL")));
  l.Icms = OpcionalDe(ds.FieldByName(QStringLiteral("ICMS")));
  l.Ipi = OpcionalDe(ds.FieldByName(QStringLiteral("IPI")));
  const plat::Field& sit = ds.FieldByName(QStringLiteral("CDSITTRIBUTARIA"));
  if (!sit.IsNull()) l.CdSitTributaria = sit.AsInteger();
  l.STributaria = STributaria;
  l.PrecoCustoAtual = Campo(ds, QStringLiteral("PRECOCUSTO_ATUAL"));
  l.PrecoCustoMedioAtual = Campo(ds, QStringLiteral("PRECOCUSTOMEDIO_ATUAL"));
  l.PrecoVendaAtual = Campo(ds, QStringLiteral("PRECOVENDA_ATUAL"));
  l.PrecoMinimoAtual = Campo(ds, QStringLiteral("PRECOMINIMO_ATUAL"));
  l.QuantAnt = Campo(ds, QStringLiteral("QUANT_ANT"));
  l.QuantMedioAnt = Campo(ds, QStringLiteral("QUANTMEDIO_ANT"));
  l.NumItem = ds.FieldByName(QStringLiteral("NUMITEM")).AsInteger();
  l.ListaComparativa = ds.FieldByName(QStringLiteral("LISTA_COMPARATIVA")).AsString();
  return l;
}

namespace {

// The fields the costing writes on a line, in the order it writes them, with their values.
const QString kQuant = QStringLiteral("QUANT"), kValorUnitario = QStringLiteral("VALORUNITARIO"),
              kValorTotal = QStringLiteral("VALORTOTAL"), kIcms = QStringLiteral("ICMS"), kIpi = QStringLiteral("IPI"),
              kNumItem = QStringLiteral("NUMITEM"), kListaComparativa = QStringLiteral("LISTA_COMPARATIVA"),
              kPrecoCustoMpCript = QStringLiteral("PRECOCUSTO_MP_CRIPT");

using TEntradaLinha = std::optional<Decimal> TLinhaNotaCompra::*;
// Field and member pairs walked by both the writer and the change test, so the two agree on the
// entry values.
const std::pair<const QString*, TEntradaLinha> kEntradasGravadas[] = {
    {&kQuant, &TLinhaNotaCompra::Quant}, {&kValorUnitario, &TLinhaNotaCompra::ValorUnitario},
    {&kValorTotal, &TLinhaNotaCompra::ValorTotal}, {&kIcms, &TLinhaNotaCompra::Icms}, {&kIpi, &TLinhaNotaCompra::Ipi}};

struct TResultadoLinha {
  QString Campo;
  Decimal TLinhaNotaCompra::*Valor;
};
// One table serves writing and comparing, and its order is the order of writing. The entry with a
// null member marks the place of the coded cost, which is text and cannot be reached through a
// Decimal pointer.
const TResultadoLinha* ResultadosGravados(std::size_t& Quantos) {
  static const TResultadoLinha r[] = {
      {QStringLiteral("QUANT_ANT"), &TLinhaNotaCompra::QuantAnt},
      {QStringLiteral("PCUSTO_REAL"), &TLinhaNotaCompra::PCustoReal},
      {QStringLiteral("PRECOVENDA"), &TLinhaNotaCompra::PrecoVenda},
      {QStringLiteral("PRECOMINIMO"), &TLinhaNotaCompra::PrecoMinimo},
      {QStringLiteral("PRECOCUSTO_MP"), &TLinhaNotaCompra::PrecoCustoMp},
      {QStringLiteral("PRECOCUSTOMEDIO_MP"), &TLinhaNotaCompra::PrecoCustoMedioMp},
      {QStringLiteral("PRECOVENDA_MP"), &TLinhaNotaCompra::PrecoVendaMp},
      {QStringLiteral("PRECOMINIMO_MP"), &TLinhaNotaCompra::PrecoMinimoMp},
      {QStringLiteral("PRECOVENDA_NOVO"), &TLinhaNotaCompra::PrecoVendaNovo},
      {QString(), nullptr},  // the coded cost goes here
      {QStringLiteral("VALICMSCOMPRA"), &TLinhaNotaCompra::ValIcmsCompra},
      {QStringLiteral("VALIPICOMPRA"), &TLinhaNotaCompra::ValIpiCompra},
      {QStringLiteral("VALFRETECOMPRA"), &TLinhaNotaCompra::ValFreteCompra},
      {QStringLiteral("VALOUTROCOMPRA"), &TLinhaNotaCompra::ValOutroCompra},
      {QStringLiteral("VALIMPOSTOVENDA"), &TLinhaNotaCompra::ValImpostoVenda},
      {QStringLiteral("VALCOMPRACDESC"), &TLinhaNotaCompra::ValCompraCDesc}};
  Quantos = std::size(r);
  return r;
}

// Null against a value is a change in either direction, so a blank and a stored 0 are not equal.
bool OpcionalMuda(const plat::Field& f, const std::optional<Decimal>& v) {
  if (!v) return !f.IsNull();
  return f.IsNull() || f.AsDecimal() != *v;
}
// A missing field counts as no change. This also guards the write in
// GravaResultadosLinhaNotaCompra, which uses the pointer once this has returned true.
bool DecimalMuda(const plat::Field* f, const Decimal& v) { return f && (f->IsNull() || f->AsDecimal() != v); }

}  // namespace

// Writes the entry values as well as the results; an absent entry value clears its field. The
// dataset must already be in edit, as nothing here opens or posts it.
void GravaLinhaNotaCompra(plat::ClientDataSet& ds, const TLinhaNotaCompra& l) {
  for (const auto& [campo, valor] : kEntradasGravadas) GravaOpcional(ds.FieldByName(*campo), l.*valor);
  // An item number of 0 and an empty comparison mark mean not set, and the stored value stays.
  if (l.NumItem != 0) ds.FieldByName(kNumItem).SetAsInteger(l.NumItem);
  if (!l.ListaComparativa.isEmpty()) ds.FieldByName(kListaComparativa).SetAsString(l.ListaComparativa);
  GravaResultadosLinhaNotaCompra(ds, l);
}

void GravaResultadosLinhaNotaCompra(plat::ClientDataSet& ds, const TLinhaNotaCompra& l) {
  // A field written only when it changes, so that the window's change marks stay as they are.
  std::size_t n = 0;
  const TResultadoLinha* r = ResultadosGravados(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!r[i].Valor) {
      if (plat::Field* f = ds.FindField(kPrecoCustoMpCript); f && f->AsString() != l.PrecoCustoMpCript)
        f->SetAsString(l.PrecoCustoMpCript);
      continue;
    }
    plat::Field* f = ds.FindField(r[i].Campo);
    if (DecimalMuda(f, l.*r[i].Valor)) f->SetAsDecimal(l.*r[i].Valor);
  }
}

// Tells whether GravaLinhaNotaCompra would change the row, without writing to it. A field or
// exception added to that method must be added here too, or the answers drift apart.
bool GravaLinhaNotaCompraMuda(const plat::ClientDataSet& ds, const TLinhaNotaCompra& l) {
  for (const auto& [campo, valor] : kEntradasGravadas)
    if (OpcionalMuda(ds.FieldByName(*campo), l.*valor)) return true;
  if (l.NumItem != 0) {
    const plat::Field& f = ds.FieldByName(kNumItem);
    if (f.IsNull() || f.AsInteger() != l.NumItem) return true;
  }
  if (!l.ListaComparativa.isEmpty() && ds.FieldByName(kListaComparativa).AsString() != l.ListaComparativa) return true;
  std::size_t n = 0;
  const TResultadoLinha* r = ResultadosGravados(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!r[i].Valor) {
      const plat::Field* f = ds.FindField(kPrecoCustoMpCript);
      if (f && f->AsString() != l.PrecoCustoMpCript) return true;
      continue;
    }
    if (DecimalMuda(ds.FindField(r[i].Campo), l.*r[i].Valor)) return true;
  }
  return false;
}

// Fills the amounts and leaves Linhas as it is, so the caller adds the lines separately.
void LeCabecalhoNotaCompra(const plat::ClientDataSet& ds, TNotaCompraCusto& c) {
  c.ValorFrete = Campo(ds, QStringLiteral("VALORFRETE"));
  c.OutrasDespesas = Campo(ds, QStringLiteral("OUTRASDESPESAS"));
  c.Desconto = Campo(ds, QStringLiteral("DESCONTO"));
  c.ValorIcmsSub = Campo(ds, QStringLiteral("VALORICMSSUB"));
  c.DebitoIcms = Campo(ds, QStringLiteral("DEBITOICMS"));
  c.QuantItens = ds.FieldByName(QStringLiteral("QUANTITENS")).AsInteger();
  c.ValorTotalProdutos = Campo(ds, QStringLiteral("VALORTOTALPRODUTOS"));
  c.ValorTotalProdutosSubst = Campo(ds, QStringLiteral("VALORTOTALPRODUTOSSUBST"));
  c.BaseIcms = Campo(ds, QStringLiteral("BASEICMS"));
  c.ValIcms = Campo(ds, QStringLiteral("VALICMS"));
  c.ValorIpi = Campo(ds, QStringLiteral("VALORIPI"));
  c.Mva = Campo(ds, QStringLiteral("MVA"));
}

// Freight, discount and the other typed amounts are left out, as the calculation reads them but
// does not change them.
void GravaTotaisNotaCompra(plat::ClientDataSet& ds, const TNotaCompraCusto& c) {
  ds.FieldByName(QStringLiteral("QUANTITENS")).SetAsInteger(c.QuantItens);
  Grava(ds, QStringLiteral("VALORTOTALPRODUTOS"), c.ValorTotalProdutos);
  Grava(ds, QStringLiteral("VALORTOTALPRODUTOSSUBST"), c.ValorTotalProdutosSubst);
  Grava(ds, QStringLiteral("BASEICMS"), c.BaseIcms);
  Grava(ds, QStringLiteral("VALICMS"), c.ValIcms);
  Grava(ds, QStringLiteral("VALORIPI"), c.ValorIpi);
  Grava(ds, QStringLiteral("MVA"), EmCentavos(c.Mva));
}

// Loads the invoice from the datasets, recalculates it in memory and writes the rows back by
// bookmark. STributaria turns the tax situation's code into its text; when it is empty, the text
// is blank and no line counts as substitution. Without lines the header is not touched.
void RecalculaNotaNosDataSets(plat::Connection& Conexao, plat::ClientDataSet& Nota, plat::ClientDataSet& Itens,
                              const std::function<QString(int)>& STributaria, TFormaRecalculo Forma,
                              const TConfigCustoEntrada& Config, TExecucaoCusto& Execucao) {
  if (Itens.State() != plat::DataSetState::Browse) Itens.Post();
  if (Itens.IsEmpty()) return;
  TNotaCompraCusto custo;
  LeCabecalhoNotaCompra(Nota, custo);
  const plat::ClientDataSet::Bookmark atual = Itens.GetBookmark();
  std::vector<plat::ClientDataSet::Bookmark> linhas;
  std::size_t indice = 0;
  std::map<int, TLinhaNotaCompra> margens;  // the product's margins and reduction, read once
  for (Itens.First(); !Itens.Eof(); Itens.Next()) {
    const plat::Field& sit = Itens.FieldByName(QStringLiteral("CDSITTRIBUTARIA"));
    TLinhaNotaCompra l = LeLinhaNotaCompra(Itens, sit.IsNull() || !STributaria ? QString() : STributaria(sit.AsInteger()));
    if (l.CdProduto) {
      auto m = margens.find(*l.CdProduto);
      if (m == margens.end()) {
        TLinhaNotaCompra lida;
        lida.CdProduto = l.CdProduto;
        LeMargensProduto(Conexao, lida);
        m = margens.emplace(*l.CdProduto, lida).first;
      }
      l.MargemLucroProduto = m->second.MargemLucroProduto;
      l.MargemLucroPMinProduto = m->second.MargemLucroPMinProduto;
      l.ReducaoBIcms = m->second.ReducaoBIcms;
    }
    // linhas and custo.Linhas grow together, so indice and the write loop below refer to the same
    // row in both.
    if (Itens.GetBookmark() == atual) indice = linhas.size();
    linhas.push_back(Itens.GetBookmark());
    custo.Linhas.push_back(std::move(l));
  }
  RecalculaNota(custo, Forma, indice, Config, Execucao);
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    if (Forma == TFormaRecalculo::UmaLinha && i != indice) continue;
    // Rows that were not costed are not written back, so their blanks stay blank.
    if (!LinhaCompleta(custo.Linhas[i]) || !Itens.GotoBookmark(linhas[i])) continue;
    Itens.Edit();
    GravaLinhaNotaCompra(Itens, custo.Linhas[i]);
    Itens.Post();
  }
  Itens.GotoBookmark(atual);
  if (Nota.State() == plat::DataSetState::Browse) Nota.Edit();
  // After a single-line pass the sums are still those read from the header, which leaves the MVA
  // as the one value to store.
  if (Forma == TFormaRecalculo::Completa) GravaTotaisNotaCompra(Nota, custo);
  else Grava(Nota, QStringLiteral("MVA"), EmCentavos(custo.Mva));
  Nota.Post();
}

// Averages and stores the fiscal cost of the given products. The commit comes after the last one,
// so an exception on the way leaves before it. Products not found are skipped and not counted in
// the result.
int AtualizaPrecoCustoFiscal(plat::Connection& Conexao, const std::vector<TLinhaCustoFiscal>& Linhas) {
  int atualizados = 0;
  plat::TransactionScope unidade(Conexao);
  plat::Statement le = Conexao.prepare("SELECT ULTIMOCUSTO, ESTOQUE FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO");
  plat::Statement grava =
      Conexao.prepare("UPDATE PRODUTO SET PRECOCUSTOFISCAL = :PPRECO WHERE CDPRODUTO = :PCDPRODUTO");
  for (const TLinhaCustoFiscal& l : Linhas) {
    const auto linhas = le.set("PCDPRODUTO", l.CdProduto).fetchAll();
    if (linhas.empty()) continue;
    const Decimal preco = PrecoCustoFiscal(DecimalDe(linhas.front()[0]), DecimalDe(linhas.front()[1]), l.Quant, l.PCustoReal);
    atualizados += int(grava.set("PPRECO", preco).set("PCDPRODUTO", l.CdProduto).execute().rowsAffected);
  }
  unidade.commit();
  return atualizados;
}

// Puts the questions and messages around AtualizaPrecoCustoFiscal. A grouped invoice is refused
// before the confirmation, one without lines after it. True means the update ran through to its
// commit; a refusal, a "no" and an error all give false.
bool AtualizarPCustoFiscal(plat::Connection& Conexao, bool AgruparProdutos, const std::vector<TLinhaCustoFiscal>& Linhas) {
  if (AgruparProdutos) {
    plat::ShowError(QStringLiteral("Não é possivel atualizar Preço de custo do estoque!\rEsta NOTA está marcada como: "
                                   "AGRUPAR PRODUTOS."));
    return false;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente atualizar o Preço de Custo Fiscal dos produtos?"))) return false;
  if (Linhas.empty()) {
    plat::ShowInformation(QStringLiteral("Não existem itens na nota!"));
    return false;
  }
  try {
    AtualizaPrecoCustoFiscal(Conexao, Linhas);
  } catch (const std::exception& e) {
    plat::ShowError(QStringLiteral("O Preço de Custo Fiscal não foi atualizado; nenhum produto foi alterado.\r\r") +
                    QString::fromStdString(e.what()));
    return false;
  }
  return true;
}
