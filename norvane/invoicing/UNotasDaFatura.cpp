/*
 * Turns the items of a bill into outgoing invoices, or reopens and reprints those the bill already
 * has. MontaNotaDaFatura is the entry: it looks for existing invoices, reads the page sizes and
 * starts the build with an adapter around the invoice window. ConstroiNotasDaFatura reads the bill
 * once, then fills, closes and hands over one invoice at a time through that adapter, so printing
 * or showing stays outside the build. The globals PermiteInserirItem and TotalNotasDaFatura carry
 * state during a build: the first allows a line to be appended, the second sums the invoices for
 * the final correction.
 */
#include "norvane/invoicing/UNotasDaFatura.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UEscolhaPedidosNota.h"
#include "norvane/invoicing/UFaturamento.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;
using plat::Record;
using plat::Rounding;

namespace {

Decimal Dec(const plat::Value& v) { return v.asDecimal(); }
// Halves round away from zero on both sides: 0.005 gives 0.01 and -0.005 gives -0.01.
Decimal Cents(const Decimal& v) { return v.rounded(2, Rounding::HalfAwayFromZero); }

// One bill line. The field order matters, because the item reader fills it by position.
struct TItem {
  int Cd = 0;
  QString Descricao;
  Decimal Quant, Unitario;
};

plat::Field& Campo(TNotaFiscalSaida& n, const char* c) { return n.Tb_NotaSaida.FieldByName(QString::fromLatin1(c)); }

// Client choice and totals can change the row's state between writes, so callers repeat this
// before setting fields. A row already in edit is left alone and keeps its pending values.
void EmEdicao(plat::ClientDataSet& d) {
  if (!EstaEditando(d)) d.Edit();
}

}  // namespace

// Numbering starts at 1 and follows the order of the list. An empty list gives an empty text, and
// the cut at Largura may fall inside an entry.
QString TextoFaturaDasDuplicatas(const std::vector<std::pair<QDate, Decimal>>& Duplicatas, int Largura) {
  QString t;
  int k = 0;
  for (const auto& [venc, falta] : Duplicatas)
    t += QStringLiteral("[") + QString::number(++k) + QStringLiteral("- ") + venc.toString(QStringLiteral("dd/MM/yyyy")) +
         QStringLiteral("  R$") + QString::fromStdString(falta.toBr(2, false)) + QStringLiteral("]") + QStringLiteral(" | ");
  return t.left(Largura);
}

// Must follow the same page breaks as ConstroiNotasDaFatura, since the show mode limit relies on
// it. With 20 per page, 42 products make 2 invoices and 43 make 3, as (43 + 20) / 21 = 3.
int QuantidadeNotasDaFatura(int Produtos, int Servicos, bool ImprimeServicos, int ItensPorPagina,
                            int ItensServicoPorPagina) {
  const int porNota = ItensPorPagina + 1, porNotaServ = ItensServicoPorPagina + 1;
  int notas = Produtos > 0 ? (Produtos + porNota - 1) / porNota : 0;
  if (!ImprimeServicos || Servicos == 0) return notas;
  // Every full product invoice takes up to ItensServicoPorPagina + 2 services; the last product
  // invoice takes the rest of them while they fit; the others go on services-only invoices.
  int restantes = Servicos;
  // With 30 products, 50 services and 20 per page there are 2 product invoices: the full one takes
  // 22 services, the last takes 21, and the remaining 7 need a third invoice.
  if (notas > 1) restantes -= std::min(restantes, (notas - 1) * (ItensServicoPorPagina + 2));
  if (notas > 0) restantes -= std::min(restantes, porNotaServ);
  return notas + (restantes + porNotaServ - 1) / porNotaServ;
}

std::vector<int> NotasExistentesDaFatura(plat::Connection& Conexao, int CdFatura) {
  std::vector<int> out;
  // COALESCE keeps rows whose SITUACAO is null; a bare comparison with NULL would drop them.
  for (const Record& r : Conexao.query("SELECT CDNOTASAIDA FROM NOTASAIDA WHERE CDFATURA = :F AND "
                                       "COALESCE(SITUACAO, 'S') <> 'C' ORDER BY CDNOTASAIDA",
                                       {{"F", CdFatura}}))
    out.push_back(int(r[0].asInt()));
  return out;
}

int ConstroiNotasDaFatura(plat::Connection& c, int CdFatura, const TOpcoesNotasDaFatura& Opcoes) {
  // The outer join still returns the bill when its customer row is not found. Columns are read by
  // position below, so a change to this list shifts every f[n].
  const auto fr = c.queryOne("SELECT F.CDCLIENTE, F.NUMERO, F.VALOR, F.VALORTOTALBRUTOPROD, F.DESCONTOGERALPROD, "
                             "F.VALORTOTALBRUTOSERV, F.DESCONTOGERALSERV, F.DIVIDEDESCONTO, F.TIPOBAIXAESTOQUE, C.NOME, "
                             "C.ESTADO, C.TIPO FROM FATURA F LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE "
                             "WHERE F.CDFATURA = :F",
                             {{"F", CdFatura}});
  if (!fr) return 0;
  const Record& f = *fr;
  const int cliente = int(f[0].asInt());
  const Decimal valor = Dec(f[2]), brutoProd = Dec(f[3]), descProd = Dec(f[4]), brutoServ = Dec(f[5]),
                descServ = Dec(f[6]);
  const bool divide = f[7].asString().trimmed() == QLatin1String("S");
  const QString tipoBaixa = f[8].asString().trimmed();
  auto itens = [&](const char* ps) {
    std::vector<TItem> v;
    for (const Record& r : c.query("SELECT CDPRODUTO, DESCRICAO, QUANT, VALORUNITARIO FROM ITENSFATURA WHERE CDFATURA = :F "
                                   "AND PROD_OU_SERV = :P ORDER BY CDITENSFATURA",
                                   {{"F", CdFatura}, {"P", ps}}))
      v.push_back({int(r[0].asInt()), r[1].asString(), Dec(r[2]), Dec(r[3])});
    return v;
  };
  const std::vector<TItem> produtos = itens("P"), servicos = itens("S");
  if (produtos.empty() && servicos.empty()) return 0;

  const Record cfg = *c.queryOne("SELECT IMPRIME_SERVICO_NF, CFOP_VENDA_DENTRO, CFOP_VENDA_FORA, CFOP_VENDA_PFISICA, "
                                 "CFOP_VENDA_PFISICA_DENTRO, NFSAIDA_ESPECIE, NFSAIDA_MARCA, NFSAIDA_DADOSADD FROM CONFIGURACAO");
  const bool imprimeServ = cfg[0].asString().trimmed() == QLatin1String("S");
  // With this setting on, the difference in the closing step is forced to zero and the last
  // invoice is not corrected to the bill.
  const bool tabela =
      c.scalar("SELECT COUNT(*) FROM CONFIGUSA WHERE NOMECAMPO = 'NF_usa_tabela_preco' AND VER = 'S'").asInt() > 0;
  // CFOP by the addressee's state and person type.
  const QString ufEmpresa = c.scalar("SELECT FIRST 1 UF FROM EMPRESA").asString().trimmed();
  const bool pessoaJuridica = f[11].asString().trimmed() == QLatin1String("J");
  const bool fora = f[10].asString().trimmed() != ufEmpresa;
  // Out of state takes CFOP_VENDA_FORA for a company and CFOP_VENDA_PFISICA for others; in state,
  // CFOP_VENDA_DENTRO and CFOP_VENDA_PFISICA_DENTRO.
  const QString cfop = (fora ? (pessoaJuridica ? cfg[2] : cfg[3]) : (pessoaJuridica ? cfg[1] : cfg[4])).asString().trimmed();
  const plat::Value cdCfop = c.scalar("SELECT FIRST 1 CDCFOP FROM CFOP WHERE CFOP = :C", {{"C", cfop}});
  // The duplicates and the documents of the bill.
  std::vector<std::pair<QDate, Decimal>> dpls;
  for (const Record& r : c.query("SELECT DTVENCIMENTO, FALTA FROM DUPLICATADAFATURA WHERE CDFATURA = :F "
                                 "ORDER BY CDDUPLICATADAFATURA",
                                 {{"F", CdFatura}}))
    dpls.emplace_back(r[0].asDate(), Dec(r[1]));
  QStringList pedidos, ordens, cupons;
  QString ultimaOS;
  for (const Record& r : c.query("SELECT CDPEDIDOVENDA, CDORDEMSERVICO, NUMEROOS, NUMNOTA FROM NOTA WHERE CDFATURA = :F "
                                 "ORDER BY CDNOTA",
                                 {{"F", CdFatura}})) {
    if (!r[0].isNull()) pedidos << r[0].asString();
    // Rows are in key order, and only a number equal to the one just before is skipped, so a
    // service order spread over adjacent rows is listed once.
    if (!r[1].isNull() && r[2].asString() != ultimaOS) ordens << r[2].asString();
    if (!r[1].isNull()) ultimaOS = r[2].asString();
    cupons << r[3].asString().rightJustified(6, QLatin1Char('0'));
  }
  // The fraction taken off each unit price, zero unless the discount is divided; the sign test
  // also prevents a division by zero. A discount of 10 on 300 gives 0.03333333, so a price of
  // 15.00 becomes 14.50.
  const Decimal shareProd = divide && brutoProd.sign() > 0 ? descProd.divide(brutoProd, 8, Rounding::HalfAwayFromZero) : Decimal();
  const Decimal shareServ = divide && brutoServ.sign() > 0 ? descServ.divide(brutoServ, 8, Rounding::HalfAwayFromZero) : Decimal();

  // Reset for each build, because the closing step adds every invoice to it and compares the sum
  // with the bill.
  TotalNotasDaFatura = Decimal();
  std::size_t ip = 0, is = 0;
  int indice = 0, numero = int(f[1].asInt());
  TAlvoNotaDaFatura* alvo = nullptr;

  auto linhaServico = [&](TNotaFiscalSaida& n) {
    const TItem& i = servicos[is++];
    // Set again before each line, because an append can clear it.
    PermiteInserirItem = 1;
    if (!n.NovoItemServico()) return;
    n.PreencheItemServico(i.Cd, i.Descricao, Cents(i.Unitario - i.Unitario * shareServ));
    n.Tb_ItensNotaServ.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(i.Quant);
    n.CalculaItemServico();
  };
  // Closes the current invoice: totals, discount, correction on the last one, transport and notes,
  // then the handover. It works on whatever alvo points to, so the target must be set first.
  auto fecha = [&](bool Ultima) {
    TNotaFiscalSaida& n = alvo->Nota();
    EmEdicao(n.Tb_NotaSaida);
    // Discounts are cleared first so that the totals show this invoice's lines before any
    // discount, which is the base for its share.
    Campo(n, "DESCONTO").SetAsDecimal(Decimal());
    Campo(n, "DESCONTOSERV").SetAsDecimal(Decimal());
    TTotaisNota t = n.CalculaTotais();
    if (!divide) {
      EmEdicao(n.Tb_NotaSaida);
      // The share follows the invoice's part of the gross: with products of 200 out of 300 and a
      // discount of 30, it gets 200 * 30 / 300 = 20.00. Multiplying before dividing avoids
      // rounding the ratio first.
      if (brutoProd.sign() > 0)
        Campo(n, "DESCONTO").SetAsDecimal(Cents((t.VALORTOTALPRODUTOS * descProd).divide(brutoProd, 8, Rounding::HalfAwayFromZero)));
      if (imprimeServ && brutoServ.sign() > 0)
        Campo(n, "DESCONTOSERV").SetAsDecimal(Cents((t.VALORTOTALSERVICOS * descServ).divide(brutoServ, 8, Rounding::HalfAwayFromZero)));
      t = n.CalculaTotais();
    }
    // Substitution ICMS stays out of the sum; otherwise it would look like an excess over the bill
    // and be corrected away.
    Decimal contribuicao = t.VALORTOTALNOTA - t.VALORICMSSUBST;
    TotalNotasDaFatura += contribuicao;
    // Only the last invoice is corrected. A discount absorbs the difference in one pass, while a
    // changed unit price goes through the quantity and rounding and may need another.
    for (int correcao = 0; Ultima && correcao < (divide ? 3 : 1); ++correcao) {
      // When services are not printed they are on no invoice, so the target is only the products
      // net of their discount.
      const Decimal alvoValor = imprimeServ ? valor : brutoProd - descProd;
      // Positive when the invoices exceed the bill: 100.01 against 100.00 gives 0.01, which lowers
      // the last price or raises the discount. A negative difference works the other way.
      const Decimal diferenca = tabela ? Decimal() : Cents(TotalNotasDaFatura) - Cents(alvoValor);
      if (diferenca.isZero()) break;
      // With the discount in the prices the last line takes it: the last product line, or the last
      // service line of a services-only invoice.
      plat::ClientDataSet& linhas = n.Tb_ItensNota.Active() && !n.Tb_ItensNota.IsEmpty() ? n.Tb_ItensNota : n.Tb_ItensNotaServ;
      if (divide && linhas.Active() && !linhas.IsEmpty()) {
        linhas.Last();
        linhas.Edit();
        plat::Field& unit = linhas.FieldByName(QStringLiteral("VALORUNIT"));
        const Decimal q = linhas.FieldByName(QStringLiteral("QUANT")).AsDecimal();
        // The difference is spread over the quantity: 0.03 on 4 units takes 0.0075 off the price.
        // A zero quantity counts as 1 to avoid dividing by zero.
        unit.SetAsDecimal(unit.AsDecimal() - diferenca.divide(q.isZero() ? Decimal(1) : q, 8, Rounding::HalfAwayFromZero));
        if (&linhas == &n.Tb_ItensNota) n.CalculaItemProduto(); else n.CalculaItemServico();
      } else {
        EmEdicao(n.Tb_NotaSaida);
        Campo(n, "DESCONTO").SetAsDecimal(Campo(n, "DESCONTO").AsDecimal() + diferenca);
      }
      t = n.CalculaTotais();
      // Swaps this invoice's old contribution for the recalculated one, so the next pass compares
      // an up-to-date sum.
      TotalNotasDaFatura = TotalNotasDaFatura - contribuicao + (t.VALORTOTALNOTA - t.VALORICMSSUBST);
      contribuicao = t.VALORTOTALNOTA - t.VALORICMSSUBST;
    }
    EmEdicao(n.Tb_NotaSaida);
    const bool falgoriva = ClienteEspecifico == QLatin1String("FALGORIVANTERA");
    Campo(n, "NOMETRANSP").SetAsString(falgoriva ? QString() : f[9].asString().left(60));
    Campo(n, "FRETEPORCONTATRANSP").SetAsString(falgoriva ? QStringLiteral("0") : QStringLiteral("1"));
    Campo(n, "ESPECIETRANSP").SetAsString(cfg[5].asString().left(20));
    Campo(n, "MARCATRANSP").SetAsString(cfg[6].asString().left(20));
    QStringList memo;
    if (!pedidos.isEmpty()) memo << ListagemDeNumeros(QStringLiteral("RELACAO DE PEDIDOS:"), pedidos);
    if (!ordens.isEmpty()) memo << ListagemDeNumeros(QStringLiteral("RELACAO DE OS:"), ordens);
    if ((cfop == QLatin1String("5929") || cfop == QLatin1String("6929")) && !cupons.isEmpty())
      memo << ListagemDeNumeros(QStringLiteral("RELACAO DE CUPONS:"), cupons);
    memo << QStringLiteral("   FORMA PGTO: ") + cfg[7].asString();
    // The payment text comes last, so long listings push it out first when the memo is cut to 320
    // characters.
    Campo(n, "DADOSADICIONAIS").SetAsString(memo.join(QStringLiteral("\r\n")).left(320));
    // The target receives a row whose values are posted but which is open for editing again.
    n.Tb_NotaSaida.Post();
    n.Tb_NotaSaida.Edit();
    alvo->NotaCompleta(indice, Ultima);
  };

  // One pass per invoice. It ends after the last one is closed, or early when there is no target
  // or CriaNota refuses.
  for (;;) {
    // The head of an invoice.
    alvo = Opcoes.Alvo(indice);
    if (!alvo) break;
    TNotaFiscalSaida& n = alvo->Nota();
    if (!n.CriaNota(numero, CdFatura, tipoBaixa)) break;
    EmEdicao(n.Tb_NotaSaida);
    Campo(n, "SAIDAENTRADA").SetAsString(QStringLiteral("S"));
    Campo(n, "NATUREZA").SetAsString(QStringLiteral("VENDA A PRAZO"));
    alvo->EscolheCliente(cliente);
    EmEdicao(n.Tb_NotaSaida);
    // Written after the client choice, so the bill's customer key and name win over what that
    // choice filled in.
    Campo(n, "CDCLIENTE").SetAsInteger(cliente);
    Campo(n, "NOME").SetAsString(f[9].asString());
    if (!cdCfop.isNull()) Campo(n, "CDCFOP").SetValue(cdCfop);
    // A single clock reading keeps the dates and the exit time consistent around midnight.
    const QDateTime agora = plat::Clock::Now();
    Campo(n, "DTEMISSAO").SetValue(agora.date());
    Campo(n, "DTSAIDAENTRADA").SetValue(agora.date());
    Campo(n, "HSAIDA").SetValue(agora);
    Campo(n, "FATURA").SetAsString(TextoFaturaDasDuplicatas(dpls));
    // Product lines until the page is full.
    int conta = 0;
    bool cheia = false;
    while (ip < produtos.size()) {
      const TItem& i = produtos[ip++];
      PermiteInserirItem = 1;
      if (n.NovoItemProduto()) {
        n.PreencheItemProduto(i.Cd, Cents(i.Unitario - i.Unitario * shareProd));
        n.Tb_ItensNota.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(i.Quant);
        n.CalculaItemProduto();
      }
      ++conta;
      // The page closes at ItensPorPagina + 1 lines, and only if products remain, so exactly 21
      // products at 20 per page stay on one invoice. Without the conta != 1 test, the first line
      // would already close it, since 0 % 20 is 0.
      if (conta != 1 && (conta - 1) % Opcoes.ItensPorPagina == 0 && ip < produtos.size()) {
        cheia = true;
        break;
      }
    }
    if (cheia) {
      if (imprimeServ)
        for (int k = 0; k < Opcoes.ItensServicoPorPagina + 2 && is < servicos.size(); ++k) linhaServico(n);
      fecha(false);
      ++indice;
      // Only the first invoice carries the bill's number; zero makes the next one take its number
      // from the counter.
      numero = 0;
      continue;
    }
    if (imprimeServ) {
      conta = 0;
      bool cheiaServ = false;
      // Also runs on passes with no products left, which is how services-only invoices arise.
      while (is < servicos.size()) {
        linhaServico(n);
        ++conta;
        if (conta != 1 && (conta - 1) % Opcoes.ItensServicoPorPagina == 0 && is < servicos.size()) {
          cheiaServ = true;
          break;
        }
      }
      if (cheiaServ) {
        fecha(false);
        ++indice;
        numero = 0;
        continue;
      }
    }
    fecha(true);
    break;
  }
  PermiteInserirItem = 0;
  return indice + 1;
}

namespace {

// The invoice window as the target of the build.
class TAlvoJanela : public TAlvoNotaDaFatura {
 public:
  TAlvoJanela(plat::Connection& c, bool Impressao) : c_(c), impressao_(Impressao) {}
  // Must run before Nota or EscolheCliente, which use janela_ unchecked. In print mode the window
  // is registered but not shown.
  TFrmNotaFiscalEditavel* Nova() {
    auto* w = new TFrmNotaFiscalEditavel(&c_);
    ModoNotaDoMenu = 0;
    ModoNotaEditavel = 1;
    w->Bt_Limpar->setVisible(false);
    if (FrmPrincipal) {
      FrmPrincipal->RegistraJanela(w);
      FrmPrincipal->RegistraNotaAberta(w);
    }
    if (!impressao_) {
      if (FrmPrincipal) FrmPrincipal->MostraFilha(w, true); else w->show();
    }
    janela_ = w;
    return w;
  }
  TNotaFiscalSaida& Nota() override { return janela_->Nota(); }
  void EscolheCliente(int CdCliente) override { janela_->AplicaCliente(CdCliente); }
  void NotaCompleta(int, bool Ultima) override {
    if (impressao_) {
      if (!(FrmPrincipal && FrmPrincipal->VersaoCompacta)) janela_->Bt_ImprimirClick();
      // One window serves all invoices in print mode, so it closes only after the last.
      if (Ultima) janela_->close();
    }
  }
  // Becomes null by itself if the window is destroyed.
  QPointer<TFrmNotaFiscalEditavel> janela_;

 private:
  plat::Connection& c_;
  bool impressao_;
};

// A column name cannot be bound as a query parameter, so it is joined into the text; callers pass
// fixed literals.
int ItensPorPaginaConfigurados(plat::Connection& c, const char* Coluna) {
  const int n = int(c.scalar(std::string("SELECT ") + Coluna + " FROM CONFIGURACAO").asInt());
  // Zero or less falls back to 20, which also keeps the page tests from taking a remainder by
  // zero.
  return n > 0 ? n : 20;
}

}  // namespace

void MontaNotaDaFatura(plat::Connection& Conexao, int CdFatura, bool Impressao) {
  TAlvoJanela alvo(Conexao, Impressao);
  // The bill's invoices exist: they are reprinted or opened, never made a second time.
  const std::vector<int> existentes = NotasExistentesDaFatura(Conexao, CdFatura);
  if (!existentes.empty()) {
    for (int cd : existentes) {
      TFrmNotaFiscalEditavel* w = alvo.Nova();
      w->AbreNota(cd);
      if (Impressao) {
        w->Bt_ImprimirClick();
        w->close();
      }
    }
    return;
  }
  TOpcoesNotasDaFatura o;
  o.ItensPorPagina = ItensPorPaginaConfigurados(Conexao, "QUANT_ITENS_IMP_NF");
  o.ItensServicoPorPagina = ItensPorPaginaConfigurados(Conexao, "QUANT_ITENS_IMP_NF_SERVICO");
  // Only show mode counts ahead, as it opens one window per invoice. Nothing has been created yet,
  // so refusing leaves no trace, and accepting restarts in print mode, which skips this check.
  if (!Impressao) {
    const int p = int(Conexao.scalar("SELECT COUNT(*) FROM ITENSFATURA WHERE CDFATURA = :F AND PROD_OU_SERV = 'P'",
                                     {{"F", CdFatura}}).asInt());
    const int s = int(Conexao.scalar("SELECT COUNT(*) FROM ITENSFATURA WHERE CDFATURA = :F AND PROD_OU_SERV = 'S'",
                                     {{"F", CdFatura}}).asInt());
    const bool serv = Conexao.scalar("SELECT IMPRIME_SERVICO_NF FROM CONFIGURACAO").asString().trimmed() == QLatin1String("S");
    if (QuantidadeNotasDaFatura(p, s, serv, o.ItensPorPagina, o.ItensServicoPorPagina) > 10) {
      if (!plat::AskYesNo(QStringLiteral("Esta fatura precisa de mais de 10 notas fiscais e não pode ser visualizada "
                                         "em janelas. Deseja imprimir as notas fiscais agora?")))
        return;
      MontaNotaDaFatura(Conexao, CdFatura, true);
      return;
    }
  }
  NotasAbertas.Quantidade = 0;
  o.Alvo = [&](int Indice) -> TAlvoNotaDaFatura* {
    // Show mode makes a new window for each invoice, print mode only for the first. The same
    // adapter is returned each time, pointing to the newest window.
    if (Indice == 0 || !Impressao) alvo.Nova();
    return &alvo;
  };
  ConstroiNotasDaFatura(Conexao, CdFatura, o);
}
