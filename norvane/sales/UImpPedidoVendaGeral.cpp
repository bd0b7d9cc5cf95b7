/*
 * Builds the text pages of a sales order and sends them to the preview or the printer.
 * ImprimePedido reads the order into a TPedidoImpressao, MontaPedido hands it to a TMontagem, and
 * Monta writes headers, rows and totals in that order. The writing position travels as a line
 * number: Cabecalhos returns the first free line, the row loop advances it, and Totais and
 * Parcelas place their blocks relative to the line they are given. The document and the page
 * number are the only members that change during the build.
 */
#include "norvane/sales/UImpPedidoVendaGeral.h"

#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_Biblioteca.h"
#include "platform/data/ClientDataSet.h"

namespace {

using plat::TextStyle;

// The leading blank keeps column 1 free: written at column 1, the dashes cover columns 2 to 93 and
// end under the last bar.
const QString kTracos = QLatin1Char(' ') + QString(92, QLatin1Char('-'));
constexpr TextStyle k12 = TextStyle::cpi12();
constexpr TextStyle k12Negrito = TextStyle::cpi12(true);
constexpr TextStyle k10 = TextStyle::cpi10();
constexpr TextStyle kExpandido = TextStyle::expanded();
// The column separators of the table of lines, from the widths of its titles (the unit's column
// of 4 taken from the description's).
constexpr int kBarrasTabela[] = {1, 14, 20, 24, 47, 53, 63, 72, 82, 93};
// Characters of the description in its column.
constexpr int kDescricao = 21;
// The instalments, two to a line inside the frame: where each starts and its width.
constexpr int kColunasParcelas[] = {3, 48};
// Cells of 44 from columns 3 and 48 cover 3 to 46 and 48 to 91, so both stay between the bars at 1
// and 93.
constexpr int kLarguraParcela = 44;

// Holds references to the order, the company, the header and the options, so they must outlive it.
// It serves for one printout, because Monta moves the document out at the end.
class TMontagem {
 public:
  TMontagem(const TPedidoImpressao& P, const TEmpresaImpressao& E, const TCabecalhoImpressao& C,
            const TOpcoesImpressaoPedido& O)
      : p_(P), e_(E), c_(C), o_(O), doc_(Configuracao()) {}

  static plat::TextPageSettings Configuracao() { return PaginaTextoPedido(); }

  plat::TextDocument Monta() {
    int linha = Cabecalhos();  // the line of the first row
    std::vector<const TLinhaImpressao*> linhas;
    // Only pointers are gathered; they stay valid because p_ is not changed during the build.
    for (const TLinhaImpressao& l : p_.Itens) linhas.push_back(&l);
    for (const TLinhaImpressao& l : p_.NaoCadastrados) linhas.push_back(&l);
    const int total = int(linhas.size());
    for (int k = 1; k <= total; ++k) {
      Linha(linha, *linhas[std::size_t(k - 1)]);
      // The k < total test keeps a full last page from opening an empty one: 15 rows stay on one
      // page with the totals below, while 16 break after the fifteenth.
      if (k % TFrmImpPedidoVendaGeral::LinhasPorPagina == 0 && k < total) {
        doc_.write(linha + 1, 1, kTracos, k12);
        doc_.write(linha + 2, 16, QStringLiteral("    CONTINUACAO NA PROXIMA PAG.  -------------------> "), k12);
        doc_.newPage();
        // Must come before Cabecalhos, which prints pagina_ in the company line.
        ++pagina_;
        linha = Cabecalhos();
      } else {
        ++linha;
      }
    }
    // The last row never takes the page-break branch, so linha is one past it here.
    Totais(linha);
    return std::move(doc_);
  }

 private:
  void Barras(int De, int Ate, std::initializer_list<int> Colunas) {
    for (int l = De; l <= Ate; ++l)
      for (int c : Colunas) doc_.write(l, c, QStringLiteral("|"), k12);
  }
  void Valor(int Linha, int Coluna, const plat::Decimal& V, TextStyle Estilo = k12) {
    doc_.writeNumber(Linha, Coluna, V, MascaraValor, Estilo);
  }

  // B1 and B2; the line where the rows begin.
  int Cabecalhos() {
    int r = 1;
    if (o_.UsaPlaca) {
      doc_.write(1, 14, QStringLiteral("PLACA: ") + p_.Placa, kExpandido);
      r = 2;
    }
    doc_.write(r, 14,
               e_.NomeFantasia + QStringLiteral("  -  ") + e_.Telefone + QStringLiteral("  -  Pag:") +
                   QString::number(pagina_),
               kExpandido);
    doc_.write(r + 1, 1, kTracos, k12);
    doc_.write(r + 2, 2, QStringLiteral(" PEDIDO: "), k10);
    doc_.write(r + 2, 13, QString::number(p_.CdPedidoVenda), kExpandido);
    doc_.write(r + 2, 26,
               QStringLiteral(" DATA: ") + p_.Data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("     HORA ") +
                   p_.Hora.toString(QStringLiteral("hh:mm:ss")),
               k12);
    doc_.write(r + 3, 1, kTracos, k12);
    doc_.write(r + 4, 2, QStringLiteral("CLIENTE: "), k12);
    QString nome = Esquerda(c_.NomeCliente, 50);
    if (!p_.NomeDependente.isEmpty()) nome += QStringLiteral(" - ") + Esquerda(p_.NomeDependente, 20);
    doc_.write(r + 4, 11, nome, k12Negrito);
    doc_.write(r + 5, 2, QStringLiteral("NOME FANTASIA: ") + Esquerda(c_.NomeFantasia, 50), k12);
    doc_.write(r + 5, 71, QStringLiteral("FONE: ") + c_.Fone, k12);
    doc_.write(r + 6, 2, QStringLiteral("END: ") + c_.Endereco, k12);
    doc_.write(r + 6, 51, QStringLiteral("CIDADE: ") + c_.Cidade, k12);
    int fim = r + 6;
    if (o_.TituloCompleto) {
      fim = r + 7;
      doc_.write(fim, 2, QStringLiteral("CPF/CNPJ: ") + c_.CpfCnpj, k12);
      doc_.write(fim, 36, QStringLiteral("BAIRRO: ") + c_.Bairro, k12);
      doc_.write(fim, 71, QStringLiteral("VD: ") + Esquerda(p_.NomeFunc, 12), k12);
    }
    // Drawn once fim is known, so the side bars reach the optional CPF/CNPJ line too.
    Barras(r + 2, fim, {1, 93});
    // B2
    const int t = fim + 1;
    doc_.write(t, 1, kTracos, k12);
    // Each title starts one column after its bar in kBarrasTabela, and the cells in Linha sit
    // between the same bars, so a moved bar needs all three changed together.
    const std::pair<int, QString> titulos[] = {
        {2, o_.QuelaMoti ? QStringLiteral("   CODIGO   ") : QStringLiteral(" N. ORIGINAL")},
        {15, QStringLiteral(" QTDE")},
        {21, QStringLiteral("UN ")},
        {25, QStringLiteral(" DESCRICAO PRODUTO    ")},
        {48, QStringLiteral("LOCAL")},
        {54, QStringLiteral(" VL UNIT ")},
        {64, QStringLiteral("DESCONTO")},
        {73, QStringLiteral("VL C/DESC")},
        {83, QStringLiteral(" VL TOTAL ")},
    };
    for (const auto& [coluna, titulo] : titulos) doc_.write(t + 1, coluna, titulo, k12Negrito);
    BarrasTabela(t + 1);
    doc_.write(t + 2, 1, kTracos, k12);
    return t + 3;
  }

  void BarrasTabela(int Linha) {
    for (int c : kBarrasTabela) doc_.write(Linha, c, QStringLiteral("|"), k12);
  }

  // B3: one row.
  void Linha(int L, const TLinhaImpressao& x) {
    if (x.Cadastrado && o_.QuelaMoti)
      doc_.writeRight(L, 8, QString::number(x.CdProduto), k12);
    else
      doc_.writeRight(L, 13, x.NumOriginal, k12);
    doc_.writeCentered(L, 17, x.Quantidade, k12);
    doc_.write(L, 21, Esquerda(x.Unidade.trimmed(), 3), k12);
    // Twenty-one characters from column 25 end at 45, which leaves a blank before the bar at 47.
    doc_.write(L, 25, Esquerda(x.Descricao, kDescricao), k12);
    doc_.write(L, 48, x.Localizacao, k12);
    Valor(L, 54, x.ValorUnitario);
    Valor(L, 64, x.DescontoUnit);
    Valor(L, 73, x.ValorUnitarioCDesc);
    Valor(L, 84, x.Cadastrado ? x.ValorCDesc : x.ValorTotal);
    BarrasTabela(L);
  }

  // B5 and B6, from the line after the last row.
  void Totais(int d) {
    doc_.write(d, 1, kTracos, k12);
    doc_.write(d + 1, 9, QStringLiteral(" SUB TOTAL:  "), k12);
    Valor(d + 1, 22, p_.ValorTotalProdutos, k12Negrito);
    doc_.write(d + 1, 37, QStringLiteral(" DESCONTO:   "), k12);
    // Both discounts go into one figure: a Desconto of 5,00 and a DescontoProdutos of 3,00 print
    // as 8,00.
    Valor(d + 1, 47, p_.Desconto + p_.DescontoProdutos, k12Negrito);
    doc_.write(d + 1, 61, QStringLiteral(" VALOR TOTAL: "), k12);
    Valor(d + 1, 76, p_.ValorCDesc, k12Negrito);
    Barras(d, d + 1, {1, 93});
    doc_.write(d + 2, 1, kTracos, k12);
    const int f = d + 3;
    doc_.write(f, 60, QStringLiteral(" FORMA PGTO: ") + p_.FormaPag, k12);
    doc_.write(f + 1, 2, QStringLiteral(" ASSINATURA: ________________________________________"), k12);
    // Without weights the remark has two lines, and its first 50 characters end at column 57,
    // clear of the amounts at 60. A weight other than zero takes the first line, so the remark
    // keeps only 70 characters on the second.
    if (p_.PesoTotalBruto.isZero() && p_.PesoTotalLiq.isZero()) {
      doc_.write(f + 3, 2, QStringLiteral(" OBS: ") + Esquerda(p_.Observacao, 50), k12);
      doc_.write(f + 4, 7, TextoAPartirDe(p_.Observacao, 50), k12);
    } else {
      doc_.write(f + 3, 2,
                 QStringLiteral(" OBS:  PESO BRUTO: ") + TextoDecimal(p_.PesoTotalBruto) + QStringLiteral("Kg.") +
                     QStringLiteral(" PESO LIQ: ") + TextoDecimal(p_.PesoTotalLiq) + QStringLiteral("Kg."),
                 k12);
      doc_.write(f + 4, 7, Esquerda(p_.Observacao, 70), k12);
    }
    const std::pair<QString, const plat::Decimal*> valores[] = {
        {QStringLiteral(" VALOR EM DINHEIRO: "), &p_.ValorEmDinheiro},
        {QStringLiteral(" VALOR EM NOTA: "), &p_.ValorEmNota},
        {QStringLiteral(" VALOR EM CARTÃO: "), &p_.ValorEmCartao},
        {QStringLiteral(" VALOR EM CHEQUE: "), &p_.ValorEmCheque},
    };
    // The amounts share lines with the signature and the remark, starting at f + 1. Only positive
    // ones take a line, so cash and card alone land on f + 1 and f + 2; all four end on f + 4, the
    // last framed line.
    int l = f + 1;
    for (const auto& [legenda, valor] : valores) {
      if (valor->sign() <= 0) continue;
      doc_.write(l, 60, legenda, k12);
      Valor(l, 84, *valor, k12Negrito);
      ++l;
    }
    Barras(f - 1, f + 4, {1, 93});
    doc_.write(f + 5, 1, kTracos, k12);
    Parcelas(f + 6);
  }

  // The instalments under the footer, framed: the title, then two to a line.
  void Parcelas(int g) {
    if (p_.Parcelas.empty()) return;
    doc_.write(g, 2, QStringLiteral(" PARCELAS:"), k12Negrito);
    // Rounded up so that an odd last instalment gets its own line: three instalments give 2 lines,
    // the third at g + 2 in the left column.
    const int linhas = (int(p_.Parcelas.size()) + 1) / 2;
    for (std::size_t i = 0; i < p_.Parcelas.size(); ++i)
      doc_.write(g + 1 + int(i / 2), kColunasParcelas[i % 2], LinhaParcela(p_.Parcelas[i], kLarguraParcela), k12);
    Barras(g, g + linhas, {1, 93});
    doc_.write(g + linhas + 1, 1, kTracos, k12);
  }

  const TPedidoImpressao& p_;
  const TEmpresaImpressao& e_;
  const TCabecalhoImpressao& c_;
  const TOpcoesImpressaoPedido& o_;
  plat::TextDocument doc_;
  int pagina_ = 1;
};

}  // namespace

plat::TextDocument TFrmImpPedidoVendaGeral::MontaPedido(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                                        const TCabecalhoImpressao& Cabecalho,
                                                        const TOpcoesImpressaoPedido& Opcoes) {
  return TMontagem(Pedido, Empresa, Cabecalho, Opcoes).Monta();
}

void TFrmImpPedidoVendaGeral::ImprimePedido(plat::ClientDataSet& Pedido, plat::ClientDataSet& Itens,
                                            plat::ClientDataSet* ItensNaoCadastrados) {
  const TPedidoImpressao p =
      LePedidoImpressao(conexao_, Pedido, &Itens, ItensNaoCadastrados, Forma);
  // An order with neither registered nor typed lines sends nothing, not even a preview.
  if (p.Itens.empty() && p.NaoCadastrados.empty()) return;
  const plat::TextDocument doc =
      MontaPedido(p, LeEmpresaImpressao(conexao_), CabecalhoImpressao, LeOpcoesImpressaoPedido());
  EnviaTexto(doc, Visualizar ? TSaidaImpressao::Previa : TSaidaImpressao::Impressora,
             ImpressoraDoDocumento(QStringLiteral("PEDIDO/OS")));
}
