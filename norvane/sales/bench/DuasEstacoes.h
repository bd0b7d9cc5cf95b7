#pragma once
// Two workstations at the counter of one shop, as the stress program and its short version in the
// tests run them: each round a workstation types a sales order of two lines (each line takes its
// stock at once, as the order window does), closes it paid half in cash and half on account, pays
// that note at the receipts, and takes an invoice number; in the middle of the run one of them
// closes the cash day and opens the next. Every refusal is counted by its kind, and the run's
// figures are checked against what the database holds: stock never negative and equal to what the
// stored lines took, each cash day equal to its receipts, no note paid twice, invoice numbers
// without gap or repeat, no money stored on the closed day after its closing.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "norvane/core/U_Globais.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/receivables/U_FechamentoCaixa.h"
#include "norvane/receivables/U_Recebimento.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

namespace duas_estacoes {

using plat::Decimal;

inline const QDate kPrimeiroDia(2026, 12, 14);
inline constexpr int kProdutos = 4;
inline constexpr int kEstoqueInicial = 100000;
inline constexpr int kCliente = 10;

// The boxes a workstation would show: counted by their text, never shown.
class TDialogosContados : public plat::DialogService {
 public:
  plat::DialogResult message(plat::DialogKind kind, const QString& text, const QString&, plat::DialogButtons) override {
    if (kind != plat::DialogKind::Information) Textos << text;
    return plat::DialogResult::No;  // "Deseja Imprimir o Pedido?" and the like: no
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
  QStringList Textos;
};

// The shop: products with stock, the customer, the payment form cash + on account, the open day.
inline void PreparaBanco(plat::Connection& c) {
  plat::TransactionScope t(c);
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", kPrimeiroDia}});
  c.execute("DELETE FROM FORMAPAG");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (4, 4, 'DINHEIRO E PRAZO', 'DN')");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (1, 1, 'DINHEIRO', 'D')");
  for (int p = 1; p <= kProdutos; ++p)
    c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO) "
              "VALUES (:P, 'PRODUTO DE TESTE', 10, 4, :E)",
              {{"P", p}, {"E", kEstoqueInicial}});
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, PRAZOPEDIDO, VALORAFATURAR, VALORFATURADO) "
            "VALUES (:C, 'CLIENTE', 'ATIVO', 30, 0, 0)",
            {{"C", kCliente}});
  t.commit();
}

// One sales order as the order window holds it: the header stored at its creation, the lines
// typed into the window's dataset (each one's stock taken at once), the save.
struct TPedidoDigitado {
  plat::Connection& c;
  int Numero = 0, Recebimento = 0;
  plat::ClientDataSet Pedido, Itens, NaoCad, Cartao;
  TPagamentoPedido Pagamento;
  bool Gravando = false, Registra = true;
  Decimal Total;

  TPedidoDigitado(plat::Connection& Conexao, const QDate& Dia) : c(Conexao) {
    for (plat::ClientDataSet* d : {&Pedido, &Itens, &NaoCad, &Cartao}) d->SetConnection(&c);
    Pedido.SetCommandText(QStringLiteral("SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA"));
    Itens.SetCommandText(QStringLiteral("SELECT * FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA "
                                        "ORDER BY CDITEMPEDIDOVENDA"));
    Itens.SetUpdateTable(QStringLiteral("ITENSPEDIDOVENDA"));
    NaoCad.SetCommandText(QStringLiteral("SELECT * FROM ITENSPVNAOCAD WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA"));
    Cartao.SetCommandText(QStringLiteral("SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"));
    plat::retryOnUpdateConflict(c, TentativasUnidadeCaixa, [&](plat::Connection& u) {
      Numero = int(u.execute("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA").outputs["CODIGO"].asInt());
      Recebimento = int(u.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"].asInt());
      u.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDRECEBIMENTO, DATA, CDCLIENTE, NOMECLIENTE, CDFUNC, CDFORMAPAG, "
                "CDFORMAPAGDITO, EFETIVADO, VALORTOTAL, DESCONTO, VALORCDESC, VALORTOTALPRODUTOS, DESCONTOTOTAL, "
                "TIPOS_DESCONTOS_PC_VL) VALUES (:N, :R, :D, :C, 'CLIENTE', 1, 4, 4, 'N', 0, 0, 0, 0, 0, 'VV')",
                {{"N", Numero}, {"R", Recebimento}, {"D", Dia}, {"C", kCliente}});
    });
    for (plat::ClientDataSet* d : {&Pedido, &Itens, &NaoCad}) {
      d->ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = Numero;
      d->Open();
    }
    Cartao.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = Recebimento;
    Cartao.Open();
  }

  // A line typed: its stock taken (recorded as not stored yet), the row kept in the window.
  void DigitaLinha(int Produto, const Decimal& Quantidade) {
    TLinhaEstoque l;
    l.CdProduto = Produto;
    l.Quantidade = Quantidade;
    l.Inserindo = true;
    l.Documento = DocumentoPedido(Numero);
    const TRespostaEstoque r = VerificaEstoqueLinha(c, l);
    if (r.Resultado != TResultadoEstoque::Aceito) throw std::runtime_error("estoque recusou a linha");
    const int chave = int(c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA").outputs["CODIGO"].asInt());
    const Decimal valor = Quantidade * Decimal(10);
    Itens.Append();
    auto f = [&](const char* n) -> plat::Field& { return Itens.FieldByName(QString::fromLatin1(n)); };
    f("CDITEMPEDIDOVENDA").SetAsInteger(chave);
    f("CDPEDIDOVENDA").SetAsInteger(Numero);
    f("CDPRODUTO").SetAsInteger(Produto);
    f("DESCRICAO").SetAsString(QStringLiteral("PRODUTO DE TESTE"));
    f("QUANTIDADE").SetAsDecimal(Quantidade);
    f("QUANTANTERIOR").SetAsDecimal(Decimal());
    f("DEVOLVIDOS").SetAsDecimal(Decimal());
    f("VALORUNITARIO").SetAsDecimal(Decimal(10));
    f("VALORTOTAL").SetAsDecimal(valor);
    f("DESCONTO").SetAsDecimal(Decimal());
    f("VALORCDESC").SetAsDecimal(valor);
    f("TENTARDESCONTOMAIOR").SetAsString(QStringLiteral("N"));
    Itens.Post();
    Total += valor;
  }

  // The record of the save: closed, half in cash and half on account, on the day given.
  TGravacaoPedido Gravacao(const QDate& Dia) {
    Pedido.Edit();
    for (const char* n : {"VALORTOTAL", "VALORCDESC", "VALORTOTALPRODUTOS"})
      Pedido.FieldByName(QString::fromLatin1(n)).SetAsDecimal(Total);
    Pedido.Post();
    Pagamento = TPagamentoPedido{};
    Pagamento.VALORCDESC = Total;
    Pagamento.VALOREMDINHEIRO = Total.divide(2, 2, plat::Rounding::HalfAwayFromZero);
    Pagamento.VALOREMNOTA = Total - *Pagamento.VALOREMDINHEIRO;
    TGravacaoPedido G;
    G.Conexao = &c;
    G.Pedido = &Pedido;
    G.Itens = &Itens;
    G.ItensNaoCad = &NaoCad;
    G.Cartao = &Cartao;
    G.Pagamento = &Pagamento;
    G.DataCaixa = Dia;
    G.CdUsuarioLogado = 1;
    G.EncerrarAoGravar = true;
    G.GravandoPedido = &Gravando;
    G.RegistraHistorico = &Registra;
    return G;
  }
};

// What one workstation's run did.
struct TContagem {
  int Pedidos = 0, Recebimentos = 0, Numeros = 0, Encerramentos = 0;
  int RecusasCaixaEncerrado = 0;  // refusals of money on a day closed meanwhile: the right answer
  int RecusasJaPago = 0;          // "already paid" while nobody else paid that note: must stay 0
  int RecusasOutras = 0;          // any other refusal or failure
  std::vector<int> NumerosNota;
  QStringList Mensagens;

  std::string Linha() const {
    std::string n;
    for (int x : NumerosNota) n += (n.empty() ? "" : ",") + std::to_string(x);
    return "pedidos=" + std::to_string(Pedidos) + " recebimentos=" + std::to_string(Recebimentos) +
           " numeros=" + std::to_string(Numeros) + " encerramentos=" + std::to_string(Encerramentos) +
           " recusas_caixa_encerrado=" + std::to_string(RecusasCaixaEncerrado) +
           " recusas_ja_pago=" + std::to_string(RecusasJaPago) + " recusas_outras=" + std::to_string(RecusasOutras) +
           " lista_numeros=" + n;
  }
  static TContagem DaLinha(const std::string& Texto) {
    TContagem t;
    const QStringList partes = QString::fromStdString(Texto).split(' ', Qt::SkipEmptyParts);
    for (const QString& p : partes) {
      const QString nome = p.section('=', 0, 0), valor = p.section('=', 1);
      if (nome == "pedidos") t.Pedidos = valor.toInt();
      if (nome == "recebimentos") t.Recebimentos = valor.toInt();
      if (nome == "numeros") t.Numeros = valor.toInt();
      if (nome == "encerramentos") t.Encerramentos = valor.toInt();
      if (nome == "recusas_caixa_encerrado") t.RecusasCaixaEncerrado = valor.toInt();
      if (nome == "recusas_ja_pago") t.RecusasJaPago = valor.toInt();
      if (nome == "recusas_outras") t.RecusasOutras = valor.toInt();
      if (nome == "lista_numeros")
        for (const QString& n : valor.split(',', Qt::SkipEmptyParts)) t.NumerosNota.push_back(n.toInt());
    }
    return t;
  }
};

// The day this workstation works on: the open one, waited for while another closes and opens.
inline QDate DiaAberto(plat::Connection& c) {
  for (int i = 0; i < 400; ++i) {
    if (const auto d = CaixaAberto(c)) return *d;
    QThread::msleep(10);
  }
  throw std::runtime_error("nenhum caixa aberto");
}

// The rounds of one workstation. EncerraNaRodada: the round after which it closes the day and
// opens the next (-1: never).
inline TContagem RodaEstacao(plat::Connection& c, int Rodadas, int EncerraNaRodada) {
  TContagem t;
  TDialogosContados dialogos;
  plat::DialogService* antes = plat::SetDialogService(&dialogos);
  CdUsuarioLogado = 1;
  TConfigRecebimento cfg = LeConfigRecebimento(c);
  QDate dia = DiaAberto(c);
  for (int r = 1; r <= Rodadas; ++r) {
    // 1. The order, typed and closed; a day closed meanwhile refuses it, and it is saved again on
    // the open day read again.
    TPedidoDigitado pedido(c, dia);
    pedido.DigitaLinha(1 + (r % kProdutos), Decimal(1));
    pedido.DigitaLinha(1 + ((r + 1) % kProdutos), Decimal(2));
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
      dialogos.Textos.clear();
      TGravacaoPedido G = pedido.Gravacao(dia);
      const TResultadoGravacaoPedido R = GravaPedidoVenda(G);
      if (R.Gravado) {
        ++t.Pedidos;
        break;
      }
      if (R.CaixaFechado) {
        ++t.RecusasCaixaEncerrado;
        dia = DiaAberto(c);
        continue;
      }
      ++t.RecusasOutras;
      t.Mensagens << dialogos.Textos;
      break;
    }
    // 2. The note of that order paid at the receipts, by document.
    const auto nota = c.queryOne("SELECT CDNOTA FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", pedido.Numero}});
    if (nota) {
      for (int tentativa = 0; tentativa < 5; ++tentativa) {
        const auto item = LeItem(c, 'N', int((*nota)[0].asInt()));
        if (!item) break;
        TItemRecebimento pago = *item;
        TomaJurosDocumento(pago, *item);
        TPagamento p;
        p.CdFormaPag = 1;
        p.Formas = IdentificaFormasPagamento(c, QStringLiteral("DINHEIRO"));
        p.P = pago.E.Falta;
        p.Data = dia;
        p.Hora = QTime(10, 0);
        p.CdUsuario = 1;
        try {
          PagaPorDocumento(c, p, pago, cfg);
          ++t.Recebimentos;
          break;
        } catch (const TCaixaFechado&) {
          ++t.RecusasCaixaEncerrado;
          dia = DiaAberto(c);
        } catch (const TItemAlterado&) {
          ++t.RecusasJaPago;  // nobody else pays this note
          break;
        } catch (const std::exception& e) {
          ++t.RecusasOutras;
          t.Mensagens << QString::fromUtf8(e.what());
          break;
        }
      }
    }
    // 3. An invoice number.
    try {
      RepeteUnidadeDeCaixa(c, [&] {
        plat::TransactionScope u(c);
        const int n = int(c.execute("EXECUTE PROCEDURE PROXIMO_NUMNOTAFISCAL").outputs[0].asInt());
        u.commit();
        t.NumerosNota.push_back(n);
        return n;
      });
      ++t.Numeros;
    } catch (const std::exception& e) {
      ++t.RecusasOutras;
      t.Mensagens << QString::fromUtf8(e.what());
    }
    // 4. The day closed in the middle, and the next one opened.
    if (r == EncerraNaRodada) {
      try {
        if (EncerraCaixa(c, dia, false) == TResultadoEncerramento::Encerrado) ++t.Encerramentos;
        IniciaCaixa(c, dia.addDays(1));
      } catch (const std::exception& e) {
        ++t.RecusasOutras;
        t.Mensagens << QString::fromUtf8(e.what());
      }
      dia = DiaAberto(c);
    }
  }
  plat::SetDialogService(antes);
  return t;
}

// The run checked against the database: the failures found, empty when all holds.
inline QStringList ConfereBanco(plat::Connection& c, const std::vector<TContagem>& Estacoes) {
  QStringList falhas;
  // Stock: never negative, equal to the start less what the stored lines hold, nothing pending.
  for (int p = 1; p <= kProdutos; ++p) {
    const Decimal estoque = c.scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", p}}).asDecimal();
    const Decimal vendido =
        c.scalar("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM ITENSPEDIDOVENDA WHERE CDPRODUTO = :P", {{"P", p}}).asDecimal();
    if (estoque.sign() < 0) falhas << QStringLiteral("estoque negativo do produto %1").arg(p);
    if (estoque != Decimal(kEstoqueInicial) - vendido)
      falhas << QStringLiteral("estoque do produto %1: %2, as linhas gravadas levaram %3")
                    .arg(p)
                    .arg(QString::fromStdString(estoque.toFixed(2)), QString::fromStdString(vendido.toFixed(2)));
  }
  if (const long long n = c.scalar("SELECT COUNT(*) FROM ESTOQUEPENDENTE").asInt(); n > 0)
    falhas << QStringLiteral("%1 movimentos de linhas não gravadas ficaram pendentes").arg(n);
  // Each day: its receipts' total equals what the day holds; a closed day's totals equal its rows.
  for (const plat::Record& d : c.query("SELECT DATA, LANCADO, COALESCE(RECEBIMENTO, 0), COALESCE(VALOREMDINHEIRO, 0) "
                                       "FROM CAIXADIARIO ORDER BY DATA")) {
    const QDate dia = d[0].asDate();
    const Decimal recebido = c.scalar("SELECT COALESCE(SUM(VALORTOTAL), 0) FROM RECEBIMENTO WHERE DATA = :D AND "
                                      "PEDIDO = 'N'",
                                      {{"D", dia}})
                                 .asDecimal();
    if (recebido != d[2].asDecimal())
      falhas << QStringLiteral("caixa de %1: recebimentos %2, o dia guarda %3")
                    .arg(dia.toString(Qt::ISODate), QString::fromStdString(recebido.toFixed(2)),
                         QString::fromStdString(d[2].asDecimal().toFixed(2)));
    if (d[1].asString().trimmed() == QLatin1String("S")) {
      const TTotaisCaixa agora = CalculaTotaisCaixa(c, dia);
      if (agora.VALOREMDINHEIRO != d[3].asDecimal())
        falhas << QStringLiteral("caixa encerrado de %1: dinheiro %2 depois do encerramento, %3 nele")
                      .arg(dia.toString(Qt::ISODate), QString::fromStdString(agora.VALOREMDINHEIRO.toFixed(2)),
                           QString::fromStdString(d[3].asDecimal().toFixed(2)));
    }
  }
  // No note paid twice, and every paid note paid by one receipt line.
  if (const long long n = c.scalar("SELECT COUNT(*) FROM (SELECT CDNOTA FROM ITENSRECEBIMENTO WHERE CDNOTA IS NOT NULL "
                                   "GROUP BY CDNOTA HAVING COUNT(*) > 1)")
                              .asInt();
      n > 0)
    falhas << QStringLiteral("%1 notas pagas mais de uma vez").arg(n);
  // Invoice numbers: no repeat, no gap.
  std::set<int> numeros;
  std::size_t total = 0;
  for (const TContagem& t : Estacoes) {
    numeros.insert(t.NumerosNota.begin(), t.NumerosNota.end());
    total += t.NumerosNota.size();
  }
  if (numeros.size() != total) falhas << QStringLiteral("números de nota repetidos");
  if (!numeros.empty() && int(numeros.size()) != *numeros.rbegin() - *numeros.begin() + 1)
    falhas << QStringLiteral("números de nota com falha");
  for (const TContagem& t : Estacoes)
    if (t.RecusasJaPago > 0)
      falhas << QStringLiteral("%1 recusas de item já pago sem outro pagamento").arg(t.RecusasJaPago);
  return falhas;
}

// The figures printed at the end of a run.
inline std::string Resumo(plat::Connection& c, const std::vector<TContagem>& Estacoes) {
  std::string s;
  int e = 0;
  for (const TContagem& t : Estacoes) s += "estacao " + std::to_string(++e) + ": " + t.Linha() + "\n";
  for (int p = 1; p <= kProdutos; ++p)
    s += "estoque produto " + std::to_string(p) + ": " +
         c.scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", p}}).asDecimal().toFixed(2) +
         " (linhas gravadas: " +
         c.scalar("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM ITENSPEDIDOVENDA WHERE CDPRODUTO = :P", {{"P", p}})
             .asDecimal()
             .toFixed(2) +
         ")\n";
  for (const plat::Record& d : c.query("SELECT DATA, LANCADO, COALESCE(RECEBIMENTO, 0), COALESCE(VALOREMDINHEIRO, 0), "
                                       "COALESCE(VENDADODIA, 0) FROM CAIXADIARIO ORDER BY DATA"))
    s += "caixa " + d[0].asDate().toString(Qt::ISODate).toStdString() + " encerrado=" + d[1].asString().toStdString() +
         " recebimento=" + d[2].asDecimal().toFixed(2) + " dinheiro=" + d[3].asDecimal().toFixed(2) +
         " venda=" + d[4].asDecimal().toFixed(2) + "\n";
  return s;
}

}  // namespace duas_estacoes
