/*
 * Lays out a quote as fixed-column text pages. LeOrcamentoImpressao copies the quote and its items
 * from the data sets into a plain record, LeOpcoesImpressaoOrcamento reads the layout switches,
 * and ImprimeOrcamento passes both with the company and the shared print header to Monta, then
 * sends the pages. The layout work is done by TMontagem, whose steps take a starting line and
 * mostly return the next free one, so a block that grows moves those below it. Column bars,
 * captions and cell positions depend on one list of stops and must be changed together.
 */
#include "norvane/sales/UImpOrcamento.h"

#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Principal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"

using plat::Decimal;

namespace {

using plat::TextStyle;

// One blank and 94 hyphens reach column 95, which leaves columns 1 and 96 free for the frame bars.
const QString kTracos = QLatin1Char(' ') + QString(94, QLatin1Char('-'));
constexpr TextStyle k12 = TextStyle::cpi12();
constexpr TextStyle k12Negrito = TextStyle::cpi12(true);
constexpr TextStyle k10 = TextStyle::cpi10();
constexpr TextStyle kExpandido = TextStyle::expanded();

// The column stops: the running sums of the lengths of the stop captions.
std::vector<int> Paradas(bool QuelaMoti) {
  const char* const padrao[] = {"N. ORIGINAL  ", " QTDE ", " DISP ", "DESCRICAO PRODUTO        ", " LOCAL ",
                                " VL UNIT ", "DESCONTO ", " VL C/DESC", " VL TOTAL  "};
  const char* const quela[] = {" CODIGO  ", "QTDE   ", " DISP ", "DESCRICAO PRODUTO        ", " LOCAL ",
                               " VL UNIT ", " TOT BRUTO  ", "DESCONTO  ", "VL TOTAL  "};
  std::vector<int> r;
  int soma = 0;
  // Adds up the caption lengths: the standard set gives 13, 19, 25, 50, 57, 66, 75, 85, 96, and
  // the other set starts 9, 16, 22. Spaces inside the captions count, so trimming one shifts the
  // stops after it. Both tables need the same number of entries, or the conditional no longer
  // yields an array to loop over.
  for (const char* t : QuelaMoti ? quela : padrao) r.push_back(soma += int(QString::fromLatin1(t).size()));
  return r;
}

// The caption line is written from column 2 and spaced so that the bars fall on blanks: "N.
// ORIGINAL " has 12 characters, fills columns 2 to 13, and its last blank lies at the first stop,
// 13. The texts differ in spacing from those in Paradas, so a change in one needs a check of the
// other.
QString Legendas(bool QuelaMoti) {
  return QuelaMoti ? QStringLiteral("CODIGO  ") + QStringLiteral(" QTDE ") + QStringLiteral(" DISP ") +
                         QStringLiteral(" DESCRICAO PRODUTO       ") + QStringLiteral(" LOCAL ") +
                         QStringLiteral("  VL UNIT ") + QStringLiteral(" TOT BRUTO ") + QStringLiteral(" DESCONTO ") +
                         QStringLiteral("  VL TOTAL")
                   : QStringLiteral("N. ORIGINAL ") + QStringLiteral(" QTDE ") + QStringLiteral(" DISP ") +
                         QStringLiteral(" DESCRICAO PRODUTO      ") + QStringLiteral(" LOCAL ") +
                         QStringLiteral(" VL UNIT ") + QStringLiteral(" DESCONTO") + QStringLiteral(" VL C/DESC") +
                         QStringLiteral("  VL TOTAL ");
}

// Lays out one quote. It keeps references to the four arguments, which must outlive it, and Monta
// moves the document out at the end, so an object serves for a single call.
class TMontagem {
 public:
  TMontagem(const TOrcamentoImpressao& O, const TEmpresaImpressao& E, const TCabecalhoImpressao& C,
            const TOpcoesImpressaoOrcamento& Op)
      : o_(O), e_(E), c_(C), op_(Op), s_(Paradas(Op.QuelaMoti)), doc_(Configuracao()) {}

  static plat::TextPageSettings Configuracao() {
    plat::TextPageSettings s;
    s.lines = 33;
    s.columns = 105;
    s.linesPerInch = 6;
    s.defaultPitch = plat::Pitch::Cpi12;
    s.model = plat::PrinterModel::Epson;
    s.transliterate = true;
    s.title = QStringLiteral("IMPRESSÃO DE ORÇAMENTOS");
    s.previewCaption = QStringLiteral("IMPRESÃO ORÇAMENTO - NORVANE");
    return s;
  }

  plat::TextDocument Monta() {
    int linha = CabecalhoColunas(CabecalhoPagina(1));
    // The smaller of the header's count and the loaded rows, so the index stays inside Itens when
    // the two differ. With no items the totals follow the column titles directly.
    const int total = std::min(o_.QuantidadeItens, int(o_.Itens.size()));
    int k = 0;
    for (int i = 0; i < total; ++i) {
      ImprimeLinha(linha, o_.Itens[std::size_t(i)]);
      ++linha;
      if (++k == TFrm_ImpOrcamento::LinhasPorPagina && i + 1 < total) {
        doc_.write(linha, 1, kTracos, k12);
        doc_.write(linha + 1, 16, QStringLiteral("    CONTINUACAO NA PROXIMA PAG.  -------------------> "), k12);
        doc_.newPage();
        // Raised before the header is written, because CabecalhoPagina prints the number.
        ++pagina_;
        linha = CabecalhoColunas(CabecalhoPagina(1));
        k = 0;
      }
    }
    doc_.write(linha, 1, kTracos, k12);
    ImprimeRodape(ImprimeTotais(linha + 1));
    // doc_ is a member, so without the move it would be copied on return.
    return std::move(doc_);
  }

 private:
  void Barra(int L, int C) { doc_.write(L, C, QStringLiteral("|"), k12); }
  void Valor(int L, int C, const Decimal& V, TextStyle Estilo = k12) { doc_.writeNumber(L, C, V, MascaraValor, Estilo); }

  // Writes the page header from line L and returns the line after it. The complete title adds one
  // line for CPF/CNPJ and district: from L = 1 the result is 7 without it and 8 with it.
  int CabecalhoPagina(int L) {
    doc_.write(L, 14, e_.NomeFantasia + QStringLiteral("  -  ") + e_.Telefone + QStringLiteral("  -  Pag:") +
                          QString::number(pagina_),
               kExpandido);
    doc_.write(L + 1, 1, kTracos, k12);
    doc_.write(L + 2, 2, QStringLiteral(" ORCAMENTO: "), k10);
    doc_.write(L + 2, 18, QString::number(o_.CdOrcamento), kExpandido);
    doc_.write(L + 2, 34,
               QStringLiteral(" DATA: ") + o_.Data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  HORA ") +
                   o_.Hora.toString(QStringLiteral("hh:mm:ss")),
               k12);
    doc_.write(L + 2, 74, QStringLiteral(" VD: ") + Esquerda(o_.NomeFunc, 12), k12);
    doc_.write(L + 3, 1, kTracos, k12);
    doc_.write(L + 4, 2, QStringLiteral("CLIENTE: "), k12);
    doc_.write(L + 4, 11, c_.NomeCliente, k12Negrito);
    doc_.write(L + 4, 74, QStringLiteral(" FONE: ") + c_.Fone, k12);
    doc_.write(L + 5, 2, QStringLiteral("END: ") + c_.Endereco, k12);
    doc_.write(L + 5, 51, QStringLiteral("CIDADE: ") + c_.Cidade, k12);
    int fim = L + 5;
    if (op_.TituloCompleto) {
      fim = L + 6;
      doc_.write(fim, 2, QStringLiteral("CPF/CNPJ: ") + c_.CpfCnpj, k12);
      doc_.write(fim, 51, QStringLiteral("BAIRRO: ") + c_.Bairro, k12);
    }
    // Runs to fim, so the frame takes in the optional line; the rule at L + 3 gets its bars here
    // as well.
    for (int l = L + 2; l <= fim; ++l) {
      Barra(l, 1);
      Barra(l, 96);
    }
    return fim + 1;
  }

  // Uses three lines, a rule, the captions and a rule, and returns the first line for items: 10
  // when H is 7.
  int CabecalhoColunas(int H) {
    doc_.write(H, 1, kTracos, k12);
    doc_.write(H + 1, 2, Legendas(op_.QuelaMoti), k12Negrito);
    Barra(H + 1, 1);
    for (int s : s_) Barra(H + 1, s);
    doc_.write(H + 2, 1, kTracos, k12);
    return H + 3;
  }

  // Writes one item, placing its cells relative to the stops, so the same code serves both column
  // layouts.
  void ImprimeLinha(int R, const TLinhaOrcamentoImpressao& x) {
    if (op_.QuelaMoti)
      doc_.writeRight(R, s_[0] - 3, QString::number(x.CdProduto), k12);
    else
      doc_.writeRight(R, s_[0] - 1, x.NumOriginal, k12);
    doc_.writeCentered(R, s_[0] + 3, TextoDecimal(x.Quantidade), k12);
    // The availability column shows the stock for the Bravelo profile alone; otherwise the ordered
    // quantity is printed again.
    doc_.writeCentered(R, s_[1] + 3, TextoDecimal(op_.Bravelo ? x.Disponivel : x.Quantidade), k12);
    // The column is 25 wide in both layouts, so 24 characters fit before its bar: in the standard
    // one, columns 26 to 49 with the bar at 50.
    doc_.write(R, s_[2] + 1, Esquerda(x.Descricao, 24), k12);
    doc_.write(R, s_[3] + 2, x.Localizacao, k12);
    Valor(R, s_[4] + 1, x.ValorUnitario);
    Valor(R, s_[5] + 1, x.DescontoUnit);
    Valor(R, s_[6] + 2, x.ValorUnitarioCDesc);
    Valor(R, s_[7] + 2, x.ValorCDesc);
    for (int s : s_) Barra(R, s);
    // A first stop of 13 identifies the standard layout. Changing the length of the first caption
    // in Paradas would make this test fail and drop the left bar.
    if (s_[0] == 13) Barra(R, 1);
  }

  // Writes the totals from line T and returns T + 3, the line after the closing rule. The last
  // stop, s_[8], serves as the right edge of the frame.
  int ImprimeTotais(int T) {
    for (int l : {T, T + 1}) {
      Barra(l, 1);
      Barra(l, s_[8]);
    }
    doc_.write(T + 1, 9, QStringLiteral(" SUB TOTAL:  "), k12);
    Valor(T + 1, 22, o_.ValorTotalProdutos, k12Negrito);
    doc_.write(T + 1, 37, QStringLiteral(" DESCONTO:   "), k12);
    // Adds the discount on the whole quote and the discounts on its products, so 5 and 3 print as
    // 8.
    Valor(T + 1, 47, o_.Desconto + o_.DescontoProdutos, k12Negrito);
    doc_.write(T + 1, 61, QStringLiteral(" VALOR TOTAL: "), k12);
    Valor(T + 1, 76, o_.ValorCDesc, k12Negrito);
    doc_.write(T + 2, 1, kTracos, k12);
    return T + 3;
  }

  void ImprimeRodape(int F) {
    // Begins at F - 1, the rule ImprimeTotais has just written, so the frame continues without a
    // gap from the totals to the last rule at F + 5.
    for (int l = F - 1; l <= F + 5; ++l) {
      Barra(l, 1);
      Barra(l, s_[8]);
    }
    QString obs = QStringLiteral("OBS: ");
    // One weight other than zero is enough to print both; when both are zero the line holds the
    // caption alone.
    if (!o_.PesoTotalBruto.isZero() || !o_.PesoTotalLiq.isZero())
      obs = QStringLiteral("OBS: PESO TOTAL BRUTO: ") + FormataMascara(o_.PesoTotalBruto).trimmed() + QStringLiteral("Kg, ") +
            QStringLiteral(" PESO TOTAL LIQ: ") + FormataMascara(o_.PesoTotalLiq).trimmed() + QStringLiteral("Kg.");
    doc_.write(F, 2, obs, k12);
    doc_.write(F + 2, 4,
               QStringLiteral("VALIDADE: ") + o_.DataValidade.toString(QStringLiteral("dd/MM/yyyy")) +
                   QStringLiteral("   PRAZO ENTREGA :_______     CONDIÇÕES:") + Esquerda(o_.Prazo, 9) +
                   QStringLiteral("    VISTO: ") + QStringLiteral("___________"),
               k12);
    doc_.write(F + 3, 1, kTracos, k12);
    doc_.write(F + 4, 17, Esquerda(e_.NomeFantasia, 25) + QStringLiteral(" - ") + e_.Telefone +
                              QStringLiteral("  AGRADECEMOS A PREFERENCIA!"),
               k12);
    doc_.write(F + 5, 1, kTracos, k12);
  }

  const TOrcamentoImpressao& o_;
  const TEmpresaImpressao& e_;
  const TCabecalhoImpressao& c_;
  const TOpcoesImpressaoOrcamento& op_;
  const std::vector<int> s_;
  plat::TextDocument doc_;
  int pagina_ = 1;
};

// Returns an empty text when the data set has no such column, so a caller may ask for optional
// ones. The overload below returns zero in that case.
QString Campo(plat::ClientDataSet& ds, const char* c) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(c));
  return f ? f->AsString() : QString();
}
Decimal Valor(plat::ClientDataSet& ds, const char* c) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(c));
  return f ? f->AsDecimal() : Decimal();
}

}  // namespace

// Copies the current row of Orcamento, which must already be on the wanted quote, and then all
// rows of Itens in their present order. The record holds copies, so later edits in the data sets
// do not reach the printout.
TOrcamentoImpressao LeOrcamentoImpressao(plat::Connection& Conexao, plat::ClientDataSet& Orcamento,
                                         plat::ClientDataSet& Itens, const QString& Prazo) {
  TOrcamentoImpressao o;
  auto& h = Orcamento;
  o.CdOrcamento = int(h.FieldByName(QStringLiteral("CDORCAMENTO")).AsInteger());
  o.Data = h.FieldByName(QStringLiteral("DATA")).AsDate();
  o.Hora = h.FieldByName(QStringLiteral("HORA")).AsTime();
  o.DataValidade = h.FieldByName(QStringLiteral("DATAVALIDADE")).AsDate();
  o.NomeFunc = Conexao.scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :P", {{"P", h.FieldByName(QStringLiteral("CDFUNC")).AsValue()}})
                   .asString();
  o.FormaPag =
      Conexao.scalar("SELECT DESCRICAO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", h.FieldByName(QStringLiteral("CDFORMAPAG")).AsValue()}})
          .asString();
  o.Prazo = Prazo;
  o.Observacao = Campo(h, "OBSERVACAOIMPRESSAO");
  // Looks at the second character: "VP" gives true, while "PV" or a text of one character gives
  // false.
  o.DescontoPercentual = Campo(h, "TIPOS_DESCONTOS_PC_VL").mid(1, 1) == QLatin1String("P");
  o.QuantidadeItens = int(h.FieldByName(QStringLiteral("QUANTIDADEITENS")).AsInteger());
  o.ValorTotal = Valor(h, "VALORTOTAL");
  o.ValorTotalProdutos = Valor(h, "VALORTOTALPRODUTOS");
  o.Desconto = Valor(h, "DESCONTO");
  o.DescontoProdutos = Valor(h, "DESCONTOPRODUTOS");
  o.ValorCDesc = Valor(h, "VALORCDESC");
  // Derived from the two totals instead of being read: products of 100.00 and a discounted value
  // of 90.00 give 10.00.
  o.DescontoTotal = o.ValorTotalProdutos - o.ValorCDesc;
  o.PesoTotalBruto = Valor(h, "PESOTOTALBRUTO");
  o.PesoTotalLiq = Valor(h, "PESOTOTALLIQ");
  // The loop moves the cursor of a data set that belongs to the caller, so the position is saved
  // here and restored afterwards if the bookmark is still valid.
  const auto marca = Itens.GetBookmark();
  for (Itens.First(); !Itens.Eof(); Itens.Next()) {
    TLinhaOrcamentoImpressao l;
    l.CdProduto = int(Itens.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
    l.NumOriginal = Campo(Itens, "NUMORIGINAL");
    l.Descricao = Campo(Itens, "DESCRICAO");
    l.Localizacao = Campo(Itens, "LOCALIZACAO");
    l.Unidade = Campo(Itens, "UNIDADE");
    l.Quantidade = Valor(Itens, "QUANTIDADE");
    l.Disponivel = Valor(Itens, "ESTOQUEDISPONIVEL");
    l.ValorUnitario = Valor(Itens, "VALORUNITARIO");
    l.Desconto = Valor(Itens, "DESCONTO");
    l.DescontoUnit = Valor(Itens, "DESCONTOUNIT");
    l.ValorUnitarioCDesc = Valor(Itens, "VALORUNITARIOCDESC");
    l.ValorTotal = Valor(Itens, "VALORTOTAL");
    l.ValorCDesc = Valor(Itens, "VALORCDESC");
    o.Itens.push_back(l);
  }
  if (Itens.BookmarkValid(marca)) Itens.GotoBookmark(marca);
  return o;
}

TOpcoesImpressaoOrcamento LeOpcoesImpressaoOrcamento() {
  TOpcoesImpressaoOrcamento o;
  // Without a main form the switch cannot be read and the short title is used.
  o.TituloCompleto =
      FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Imprime_Pedido_Titulo_Completo")) == QLatin1String("S");
  o.QuelaMoti = ClienteEspecifico == QLatin1String("QUELA_MOTI");
  o.Bravelo = ClienteEspecifico == QLatin1String("BRAVELO");
  return o;
}

plat::TextDocument TFrm_ImpOrcamento::Monta(const TOrcamentoImpressao& Orcamento, const TEmpresaImpressao& Empresa,
                                            const TCabecalhoImpressao& Cabecalho, const TOpcoesImpressaoOrcamento& Opcoes) {
  // The temporary TMontagem lives until the end of this statement, long enough for its references
  // to the arguments.
  return TMontagem(Orcamento, Empresa, Cabecalho, Opcoes).Monta();
}

// The customer's data come from the shared print header, which the caller must have loaded for
// this quote. The company and the layout switches are read again on each call.
void TFrm_ImpOrcamento::ImprimeOrcamento(const TOrcamentoImpressao& Orcamento) {
  EnviaTexto(Monta(Orcamento, LeEmpresaImpressao(conexao_), CabecalhoImpressao, LeOpcoesImpressaoOrcamento()),
             Visualizar ? TSaidaImpressao::Previa : TSaidaImpressao::Impressora,
             ImpressoraDoDocumento(QStringLiteral("PEDIDO/OS")));
}
