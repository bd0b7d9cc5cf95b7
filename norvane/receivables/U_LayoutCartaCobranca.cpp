/*
 * Builds the overdue-payment letter and sends it to a previewed text print job. DadosCartaCobranca
 * reads the customer and the open items into TDadosCarta, or refuses when there are too many;
 * LeEmpresaCarta reads the sender; ImprimeCartaCobranca hands both to EscreveCartaCobranca and
 * closes the job. The layout is a fixed grid of line and column numbers, so the table's rules,
 * bars, titles and cells have to be moved together. TTipoCarta chooses the wording, the query and
 * what an item shows.
 */
#include "norvane/receivables/U_LayoutCartaCobranca.h"

#include "norvane/core/U_Biblioteca.h"
#include "platform/db/Connection.h"
#include "platform/print/PrintError.h"
#include "platform/print/TextDocument.h"
#include "platform/print/TextPrintJob.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

using plat::TextStyle;

namespace {

const QString Mascara = QStringLiteral("##,#0.00");
// The letter's fonts: normal 10 cpi, expanded, compressed 12 and the narrowest the printer has.
constexpr TextStyle Normal = TextStyle::cpi10();
constexpr TextStyle Expandido = TextStyle::expanded();
constexpr TextStyle C12 = TextStyle::cpi12();
constexpr TextStyle C17 = TextStyle::compressed();

const QString RegraA = QStringLiteral(" ") + QString(80, QLatin1Char('-'));
const QString RegraB =
    QStringLiteral(" .-------------------------.--------------------------.--------------------------.");
const QString RegraC =
    QStringLiteral(" -------^---------^--------^-------^---------^--------^-------^---------^--------");

// The left edge takes the 12 cpi style of the horizontal rules it joins, while the other bars take
// the compressed style of the cells they separate.
void Barra(plat::TextDocument& d, int Linha, int Coluna) {
  d.write(Linha, Coluna, QStringLiteral("|"), Coluna == 1 ? C12 : C17);
}

// A name in expanded print and its address on the four lines from Linha.
void Endereco(plat::TextDocument& d, int Linha, const QString& Nome, const QString& Rua, const QString& Bairro,
              const QString& Cep, const QString& Cidade, const QString& Uf) {
  d.write(Linha, 2, Nome, Expandido);
  d.write(Linha + 1, 2, QStringLiteral("Endereço: ") + Rua, Normal);
  d.write(Linha + 2, 2, QStringLiteral("Bairro..: ") + Bairro, Normal);
  d.write(Linha + 2, 51, QStringLiteral("CEP: ") + Cep, Normal);
  d.write(Linha + 3, 2, QStringLiteral("Cidade..: ") + Cidade, Normal);
  d.write(Linha + 3, 51, Uf, Normal);
}

}  // namespace

TClienteCarta ClienteCartaCobranca;

// With no row in EMPRESA the fields stay empty, and the letter is still written with blanks in
// their place.
TEmpresaCarta LeEmpresaCarta(plat::Connection& c) {
  TEmpresaCarta e;
  if (const auto r = c.queryOne("SELECT FIRST 1 RAZAOSOCIAL, ENDERECO, BAIRRO, CEP, CIDADE, UF, TELEFONE FROM EMPRESA")) {
    e.RAZAOSOCIAL = (*r)["RAZAOSOCIAL"].asString();
    e.ENDERECO = (*r)["ENDERECO"].asString();
    e.BAIRRO = (*r)["BAIRRO"].asString();
    e.CEP = (*r)["CEP"].asString();
    e.CIDADE = (*r)["CIDADE"].asString();
    e.UF = (*r)["UF"].asString();
    e.TELEFONE = (*r)["TELEFONE"].asString();
  }
  return e;
}

// 66 lines at 6 lines per inch make an 11 inch page. The last line the letter writes is 54, so it
// stays on one page.
plat::TextPageSettings PaginaCartaCobranca() {
  plat::TextPageSettings p;
  p.lines = 66;
  p.columns = 99;
  p.linesPerInch = 6;
  p.defaultPitch = plat::Pitch::Cpi12;
  p.model = plat::PrinterModel::Epson;
  p.transliterate = true;
  p.title = QStringLiteral("IMPRESSÃO DE PEDIDOS");
  p.previewCaption = QStringLiteral("IMPRESÃO ORÇAMENTO - NORVANE");
  return p;
}

void EscreveCartaCobranca(plat::TextDocument& d, TTipoCarta Tipo, const TDadosCarta& Dados, const TEmpresaCarta& e,
                          const QDate& Hoje) {
  const bool dup = Tipo == TTipoCarta::Duplicatas;
  const TClienteCarta& c = Dados.Cliente;
  // The customer.
  d.write(1, 2, QStringLiteral("Ilmo(a). sr(a)."), Normal);
  Endereco(d, 2, c.NOME, c.ENDERECO, c.BAIRRO, c.CEP, c.CIDADE, c.ESTADO);
  d.write(9, 1, RegraA, C12);
  // The notice.
  d.write(12, 36, QStringLiteral("PRIMEIRO AVISO"), Normal);
  d.write(13, 2, QStringLiteral("PREZADO(A) CLIENTE"), Normal);
  d.write(15, 2,
          dup ? QStringLiteral("A(S)  DUPLICATA(S)  ABAIXO RELACIONADA(S),  NEGOCIADA(S)  COM O ")
              : QStringLiteral("O(S)  PEDIDO(S) E O.S.  ABAIXO RELACIONADO(S),  NEGOCIADO(S)  COM O "),
          Normal);
  d.write(16, 2, QStringLiteral("BANCO_________________,ENCONTRA(M)-SE SEM REGISTRO DE PAGAMENTO."), Normal);
  // The items table: three groups of five lines.
  d.write(17, 1, RegraB, C12);
  const TextStyle titulo = C17.withBold();
  // The groups stand 27 columns apart: DOCTO falls on 3, 30 and 57, VENCIMENTO on 11, 38 and 65,
  // VALOR R$ on 21, 48 and 75. The bars at 1, 28, 55 and 82 enclose them.
  for (int g = 0; g < 3; ++g) {
    d.write(18, 3 + 27 * g, QStringLiteral("DOCTO"), titulo);
    d.write(18, 11 + 27 * g, QStringLiteral("VENCIMENTO"), titulo);
    d.write(18, 21 + 27 * g, QStringLiteral("VALOR R$"), titulo);
  }
  for (int col : {1, 28, 55, 82}) Barra(d, 18, col);
  d.write(19, 1, RegraA, C12);
  for (int col : {1, 28, 55, 82}) Barra(d, 19, col);
  for (int linha = 20; linha <= 24; ++linha)
    for (int col : {1, 9, 19, 28, 36, 46, 55, 63, 73, 82}) Barra(d, linha, col);
  // The cap also keeps the group index below within 0 to 2, the rows that colunas has. A caller
  // that fills Dados itself may pass more items; those past the fifteenth are left out, though
  // Dados.Total is printed as given.
  const int n = std::min<int>(int(Dados.Itens.size()), MaximoItensCarta);
  for (int k = 1; k <= n; ++k) {
    const TItemCarta& item = Dados.Itens[std::size_t(k - 1)];
    const int linha = 20 + (k - 1) % 5;
    const int grupo = (k - 1) / 5;
    // The document, due date and value columns of each group.
    static constexpr int colunas[3][3] = {{4, 12, 22}, {30, 38, 48}, {57, 65, 75}};
    // The columns come from a table because their steps are uneven: from 4 to 30 is 26 columns,
    // from 30 to 57 is 27.
    d.write(linha, colunas[grupo][0], item.Documento, C17);
    d.write(linha, colunas[grupo][1], item.Vencimento.toString(QStringLiteral("dd/MM/yyyy")), C17);
    d.writeNumber(linha, colunas[grupo][2], item.Valor, Mascara, C17);
  }
  d.write(25, 1, RegraC, C12);
  d.write(26, 1, QStringLiteral("|"), C12);
  d.write(26, 82, QStringLiteral("|"), C12);
  d.write(26, 2, dup ? QStringLiteral(" TOTAL DA(S) DUP(S) EM ATRASO: ") : QStringLiteral(" TOTAL DO(S) PEDIDO(S) OU O.S. EM ATRASO: "),
          C12);
  // The total is taken from Dados and not summed from the printed values, which can differ from it
  // for duplicates paid in part.
  d.writeNumber(26, 36, Dados.Total, Mascara, C12.withBold());
  d.write(27, 1, RegraA, C12);
  // The request.
  d.write(29, 2, QStringLiteral("SOLICITAMOS, PORTANTO, PROVIDENCIAS URGENTES PARA A LIQUIDAÇÃO "), Normal);
  d.write(30, 2, QStringLiteral("DO(S) TITULO(S) EM QUESTÃO."), Normal);
  d.write(32, 2, QStringLiteral("LEMBRAMOS QUE,  O PAGAMENTO EM DIA, NOS PERMITE OFERECER-LHE  "), Normal);
  d.write(33, 2, QStringLiteral("SEMPRE MELHORES PREÇOS E CONDIÇOES PARA SUAS NECESSIDADES DE  "), Normal);
  d.write(34, 2, QStringLiteral("PEÇAS."), Normal);
  d.write(36, 2,
          dup ? QStringLiteral("CASO A(S) DUPLICATA(S) ESTIVER(EM) PAGA(S), FAVOR DESCONSIDERAR")
              : QStringLiteral("CASO O(S) PEDIDOS(S) E O.S. ESTIVER(EM) PAGO(S), FAVOR DESCONSIDERAR"),
          Normal);
  d.write(37, 2, QStringLiteral("ESTA."), Normal);
  d.write(39, 2, QStringLiteral("Atenciosamente,"), Normal);
  d.write(41, 2, QString(46, QLatin1Char('-')), Normal);
  d.write(42, 2, QStringLiteral("    ") + e.RAZAOSOCIAL, Normal);
  d.write(45, 2, QStringLiteral(" ") + e.CIDADE + QStringLiteral(",") + DataPorExtenso(Hoje), Normal);
  d.write(47, 1, RegraA, C12);
  // The company.
  Endereco(d, 50, e.RAZAOSOCIAL, e.ENDERECO, e.BAIRRO, e.CEP, e.CIDADE, e.UF);
  d.write(54, 2, QStringLiteral("Fone/Fax: ") + e.TELEFONE, Normal);
}

std::optional<TDadosCarta> DadosCartaCobranca(plat::Connection& c, TTipoCarta Tipo, int CdCliente,
                                              const QDate& DataFinal, QString* Recusa) {
  TDadosCarta d;
  // A customer that is not found leaves the address fields empty and does not stop the letter. The
  // braces fill TClienteCarta by position, so their order must follow its declaration, with CIDADE
  // ahead of ESTADO.
  if (const auto r = c.queryOne("SELECT NOME, ENDERECO, ESTADO, CIDADE, BAIRRO, CEP FROM CLIENTE WHERE CDCLIENTE = :C",
                                {{"C", CdCliente}})) {
    d.Cliente = {(*r)["NOME"].asString(),   (*r)["ENDERECO"].asString(), (*r)["BAIRRO"].asString(),
                 (*r)["CEP"].asString(),    (*r)["CIDADE"].asString(),   (*r)["ESTADO"].asString()};
  }
  const plat::Params p{{"C", CdCliente}, {"D", DataFinal}};
  const bool dup = Tipo == TTipoCarta::Duplicatas;
  // NULL marks are tested apart because a comparison with NULL is not true in SQL, and such rows
  // count as open. Items due on DataFinal itself are included. Notes that already belong to a bill
  // are left out of the order letter.
  const std::vector<plat::Record> linhas =
      dup ? c.query("SELECT D.NUMDUPLICATA, D.DTVENCIMENTO, D.VALOR, D.FALTA FROM DUPLICATADAFATURA D"
                    " JOIN FATURA F ON F.CDFATURA = D.CDFATURA WHERE F.CDCLIENTE = :C"
                    " AND (D.PAGO = 'N' OR D.PAGO IS NULL) AND (D.DPL_PEDIDO_A_VISTA <> 'S' OR D.DPL_PEDIDO_A_VISTA IS NULL)"
                    " AND D.DTVENCIMENTO <= :D ORDER BY D.DTVENCIMENTO, D.NUMDUPLICATA",
                    p)
          : c.query("SELECT NUMEROOS, CDPEDIDOVENDA, DTVENCIMENTO, FALTA FROM NOTA WHERE CDCLIENTE = :C"
                    " AND (PAGO <> 'S' OR PAGO IS NULL) AND CDFATURA IS NULL AND DTVENCIMENTO <= :D"
                    " ORDER BY DTNOTA, CDPEDIDOVENDA, CDORDEMSERVICO",
                    p);
  // Fifteen items pass and sixteen are refused, before any item is built, so the caller never gets
  // a shortened letter from here. Recusa may be null when the caller does not want the reason.
  if (int(linhas.size()) > MaximoItensCarta) {
    if (Recusa)
      *Recusa = dup ? QStringLiteral("Este Cliente tem mais de 15 Duplicatas atrasadas, diminua a data final para "
                                     "imprimir Corretamente ")
                    : QStringLiteral("Este Cliente tem mais de 15 Pedidos ou O.S. atrasadas, diminua a data final "
                                     "para imprimir Corretamente ");
    return std::nullopt;
  }
  for (const plat::Record& r : linhas) {
    TItemCarta item;
    item.Vencimento = r["DTVENCIMENTO"].asDate();
    if (dup) {
      item.Documento = r["NUMDUPLICATA"].asString();
      item.Valor = r["VALOR"].asDecimal();
    } else {
      // The service order's number comes first; when it is empty or only blanks, the sales order's
      // number is shown.
      const QString os = r["NUMEROOS"].asString().trimmed();
      item.Documento = os.isEmpty() ? QString::number(r["CDPEDIDOVENDA"].asInt()) : os;
      item.Valor = r["FALTA"].asDecimal();
    }
    // The total adds what is still open, also for duplicates whose line shows the full VALOR. A
    // duplicate of 100.00 with 40.00 still open prints 100.00 in its cell and adds 40.00 here.
    d.Total += r["FALTA"].asDecimal();
    d.Itens.push_back(item);
  }
  return d;
}

bool ImprimeCartaCobranca(TTipoCarta Tipo, const TDadosCarta& Dados, const TEmpresaCarta& Empresa, QWidget* Pai) {
  plat::TextPrintJob job(PaginaCartaCobranca());
  job.setPreview(true);
  // The whole text is written before close, which is the call guarded for printer errors. Today's
  // date is read here and passed on, so the layout function itself does not depend on the clock.
  EscreveCartaCobranca(job.document(), Tipo, Dados, Empresa, plat::Clock::Date());
  try {
    job.close(Pai);
  } catch (const plat::PrintError& e) {
    plat::ShowError(e.message());
    return false;
  }
  return true;
}
