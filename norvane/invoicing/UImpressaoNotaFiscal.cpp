/*
 * Prints an invoice as text at line and column positions kept in the database, in a goods layout
 * or a services layout. LeNotaParaImpressao gathers header, items, limits and positions into one
 * TNotaParaImpressao, and TImpressaoNotaFiscal then prints from it without further queries. The
 * printer keeps its place in produto_ and servico_, while Pagina and PaginaContinuada tell the
 * goods foot which page it closes. A page's foot must be written before novaPagina, since later
 * writes go to the next page.
 */
#include "norvane/invoicing/UImpressaoNotaFiscal.h"

#include <algorithm>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "platform/db/Connection.h"
#include "platform/print/TextDocument.h"

namespace {

// Printed in place of a total on a page that continues, so only the last page shows the totals.
const QString kXis = QStringLiteral("XXXXXXX");
// The value is appended straight after this text, so its blanks and dots set where the number
// falls on the line.
const QString kTextoDescontoProdutos = QStringLiteral("          VALOR TOTAL DO DESCONTO PRODUTOS .........   ");
const QString kTextoDescontoServicos = QStringLiteral("          VALOR TOTAL DO DESCONTO SERVIÇOS ........   ");

// 5, 12 and 20 each pick their own pitch; other numbers, such as 10, give 10 characters per inch.
plat::TextStyle Estilo(int Pitch, bool Negrito) {
  plat::TextStyle s;
  switch (Pitch) {
    case 5: s.pitch = plat::Pitch::Expanded; break;
    case 12: s.pitch = plat::Pitch::Cpi12; break;
    case 20: s.pitch = plat::Pitch::Compressed; break;
    default: s.pitch = plat::Pitch::Cpi10; break;
  }
  s.bold = Negrito;
  return s;
}

// Two decimals (or the given ones), decimal comma, no thousands separator.
QString Num(const plat::Decimal& V, int Decimais = 2) { return FormataValor(V, Decimais).trimmed(); }

// ceil(Linhas / Capacidade)
int Teto(std::size_t Linhas, int Capacidade) {
  // Without this test a zero capacity would divide by zero. Otherwise 23 rows at 11 a page give
  // (23 + 10) / 11 = 3.
  if (Capacidade <= 0 || Linhas == 0) return 0;
  return int((Linhas + std::size_t(Capacidade) - 1) / std::size_t(Capacidade));
}

plat::TextPageSettings Pagina(int Linhas, const QString& Titulo) {
  plat::TextPageSettings s;
  s.lines = Linhas;
  s.columns = 136;
  s.defaultPitch = plat::Pitch::Cpi10;
  s.title = Titulo;
  return s;
}

}  // namespace

// ---- Positions

TPosicoesNota TPosicoesNota::Le(plat::Connection& Conexao, const QString& Tipo) {
  TPosicoesNota p;
  for (const plat::Record& r :
       Conexao.query("SELECT DESCRICAO, LINHA, COLUNA, IMPRIME FROM CONFIGNOTAFISCAL WHERE TIPO = :T ORDER BY CDCONFNOTA",
                     {{"T", Tipo}})) {
    const QString chave = r[0].asString();
    // The first row of a key stands (the grid keeps them in key order).
    if (p.posicoes_.contains(chave)) continue;
    // A row whose IMPRIME is not S is still kept, since Linha has to find it.
    p.posicoes_.insert(chave, {int(r[1].asInt()), int(r[2].asInt()), r[3].asString().trimmed() == QLatin1String("S")});
  }
  return p;
}

// Replaces an entry that already exists, whereas Le keeps the first one.
void TPosicoesNota::Define(const QString& Chave, int Linha, int Coluna, bool Imprime) {
  posicoes_.insert(Chave, {Linha, Coluna, Imprime});
}

// Gives a place only if the key exists, is switched on and has a line and column of at least 1.
// Both write helpers ask here, so switching a key off or setting its position to 0 hides the item.
std::optional<TPosicoesNota::Posicao> TPosicoesNota::Impressa(const QString& Chave) const {
  auto it = posicoes_.constFind(Chave);
  if (it == posicoes_.constEnd() || !it->Imprime || it->Linha < 1 || it->Coluna < 1) return std::nullopt;
  return *it;
}

// Unlike Impressa, returns an entry that is switched off, so fechamento can tell a hidden LEI from
// one not configured.
std::optional<TPosicoesNota::Posicao> TPosicoesNota::Linha(const QString& Chave) const {
  auto it = posicoes_.constFind(Chave);
  if (it == posicoes_.constEnd()) return std::nullopt;
  return *it;
}

// ---- The invoice as printed

QString TNotaParaImpressao::Texto(const QString& Campo) const { return Campos.value(Campo).asString(); }

// Field names must be given in capitals, here and in Texto, because LeNotaParaImpressao stores
// them that way.
plat::Decimal TNotaParaImpressao::Valor(const QString& Campo) const { return Campos.value(Campo).asDecimal(); }

QStringList TNotaParaImpressao::DadosAdicionais() const {
  QString t = Texto(QStringLiteral("DADOSADICIONAIS"));
  // Replacing the pair before the lone \r keeps a Windows line end from counting twice:
  // "a\r\nb\rc" becomes three lines. An empty text returns an empty list, where split would give
  // one empty line.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

namespace {

QString TextoCfop(plat::Connection& C, const plat::Value& Cd) {
  if (Cd.isNull()) return QString();
  return C.scalar("SELECT CFOP FROM CFOP WHERE CDCFOP = :C", {{"C", Cd}}).asString().trimmed();
}

// Copies the item rows into plain structs, looking up the CFOP and, for goods, the NCM. An
// inactive dataset gives no lines. The dataset is left on its first row, not on the one it came
// from.
std::vector<TLinhaNotaImpressa> LeLinhas(plat::ClientDataSet& D, plat::Connection& C, bool Produtos) {
  std::vector<TLinhaNotaImpressa> out;
  if (!D.Active()) return out;
  // A row still being edited is posted first, so that its values are printed.
  if (EstaEditando(D)) D.Post();
  // CFOP texts already read, so a code shared by many items costs one query.
  QHash<qint64, QString> cfops;
  for (D.First(); !D.Eof(); D.Next()) {
    TLinhaNotaImpressa l;
    auto f = [&D](const char* n) -> const plat::Value& { return D.FieldByName(QString::fromLatin1(n)).AsValue(); };
    l.Codigo = f("NUMORIGINAL").asString();
    l.Descricao = f("DESCRICAO").asString();
    l.Situacao = f("SITTRIBUTARIA").asString();
    l.Unidade = f("UNIDADE").asString();
    const plat::Value& cd = f("CDCFOP");
    if (!cd.isNull()) {
      auto it = cfops.constFind(cd.asInt());
      if (it == cfops.constEnd()) it = cfops.insert(cd.asInt(), TextoCfop(C, cd));
      l.CFOP = *it;
    }
    l.Quant = f("QUANT").asDecimal();
    l.ValorUnit = f("VALORUNIT").asDecimal();
    l.ValorTotal = f("VALORTOTAL").asDecimal();
    l.ICMS = f("ICMS").asDecimal();
    l.IPI = f("IPI").asDecimal();
    l.ValIPI = f("VALIPI").asDecimal();
    if (Produtos && !f("CDPRODUTO").isNull())
      l.NCM = C.scalar("SELECT NCM FROM PRODUTO WHERE CDPRODUTO = :C", {{"C", f("CDPRODUTO")}}).asString().trimmed();
    out.push_back(std::move(l));
  }
  D.First();
  return out;
}

}  // namespace

// Builds the snapshot that the print routines work from. The header fields must come first,
// because the CFOP and message queries take their keys from n.Campos. Reading the items may post a
// pending edit and moves the cursor of both item datasets.
TNotaParaImpressao LeNotaParaImpressao(TNotaFiscalSaida& Nota, plat::Connection& Conexao) {
  TNotaParaImpressao n;
  plat::ClientDataSet& cab = Nota.Tb_NotaSaida;
  if (cab.Active() && !cab.IsEmpty())
    for (plat::Field* f : cab.FieldList()) n.Campos.insert(f->FieldName().toUpper(), f->AsValue());
  n.CFOPCabecalho = TextoCfop(Conexao, n.Campos.value(QStringLiteral("CDCFOP")));
  n.Produtos = LeLinhas(Nota.Tb_ItensNota, Conexao, true);
  n.Servicos = LeLinhas(Nota.Tb_ItensNotaServ, Conexao, false);
  const std::optional<plat::Record> cfg = Conexao.queryOne(
      "SELECT QUANT_ITENS_IMP_NF, QUANT_ITENS_IMP_NF_SERVICO, USANFE, VALOR_ISS FROM CONFIGURACAO");
  // Without a CONFIGURACAO row the limits and the ISS rate keep the struct's defaults.
  if (cfg) {
    // With USANFE at S the goods limit is 999 and QUANT_ITENS_IMP_NF is ignored; the services
    // limit does not change.
    n.ItensPorPagina = (*cfg)[2].asString().trimmed() == QLatin1String("S") ? 999 : int((*cfg)[0].asInt());
    n.ItensServicoPorPagina = int((*cfg)[1].asInt());
    n.AliquotaISS = (*cfg)[3].asDecimal();
  }
  const plat::Value tipo = n.Campos.value(QStringLiteral("CDTIPONFSAIDA"));
  // The message with the lowest CDMSG for this invoice type is taken.
  if (const std::optional<plat::Record> m = Conexao.queryOne(
          "SELECT FIRST 1 LINHA1, LINHA2, LINHA3 FROM MENSAGEMNFSAIDA WHERE CDTIPONFSAIDA = :T ORDER BY CDMSG",
          {{"T", tipo}}))
    n.MensagemLei = {(*m)[0].asString(), (*m)[1].asString(), (*m)[2].asString()};
  n.PosicoesProdutos = TPosicoesNota::Le(Conexao, QStringLiteral("NG"));
  n.PosicoesServicos = TPosicoesNota::Le(Conexao, QStringLiteral("NS"));
  return n;
}

// Returns the message to show, or an empty text if the limits allow printing. A negative limit
// would never equal the row counter, which starts at 0, so the page would never break. The print
// routines do not test this themselves. SoServicos skips the goods limit, which the services
// layout does not use.
QString ConfereItensPorPagina(const TNotaParaImpressao& Nota, bool SoServicos) {
  if (!SoServicos && Nota.ItensPorPagina <= 0)
    return QStringLiteral("A quantidade de itens por página da Nota Fiscal (QUANT_ITENS_IMP_NF) deve ser maior que "
                          "zero. Corrija a configuração: a Nota Fiscal não foi impressa.");
  if (Nota.ItensServicoPorPagina <= 0)
    return QStringLiteral("A quantidade de serviços por página da Nota Fiscal (QUANT_ITENS_IMP_NF_SERVICO) deve ser "
                          "maior que zero. Corrija a configuração: a Nota Fiscal não foi impressa.");
  return QString();
}

// ---- The printout

TImpressaoNotaFiscal::TImpressaoNotaFiscal(plat::TextDocument& Documento, const TNotaParaImpressao& Nota)
    : doc_(Documento), nota_(Nota) {}

void TImpressaoNotaFiscal::escreve(const TPosicoesNota& P, const QString& Chave, int Desvio, const QString& Texto,
                                   int Pitch, bool Negrito) {
  const std::optional<TPosicoesNota::Posicao> pos = P.Impressa(Chave);
  if (!pos || Texto.isEmpty()) return;
  doc_.write(pos->Linha + Desvio, pos->Coluna, Texto, Estilo(Pitch, Negrito));
}

// Same rules as escreve, but the column goes to writeRight, so numbers of different lengths line
// up on the right.
void TImpressaoNotaFiscal::escreveDireita(const TPosicoesNota& P, const QString& Chave, int Desvio,
                                          const QString& Texto, int Pitch, bool Negrito) {
  const std::optional<TPosicoesNota::Posicao> pos = P.Impressa(Chave);
  if (!pos || Texto.isEmpty()) return;
  doc_.writeRight(pos->Linha + Desvio, pos->Coluna, Texto, Estilo(Pitch, Negrito));
}

// Call it only after the old page's foot is written: fechamento prints Pagina and tests
// PaginaContinuada, which stays false for the first page and is true from here on.
void TImpressaoNotaFiscal::novaPagina() {
  doc_.newPage();
  PaginaContinuada = true;
  ++Pagina;
}

void TImpressaoNotaFiscal::cabecalhoProdutos() {
  const TPosicoesNota& p = nota_.PosicoesProdutos;
  const QString numero = ZerosAEsquerda(7, nota_.Texto(QStringLiteral("NUMNOTA")));
  escreve(p, QStringLiteral("NOTA FISCAL CIMA"), 0, numero, 5);
  // Only E puts the X at ENTRADA; any other value, even an empty one, puts it at SAIDA.
  escreve(p, nota_.Texto(QStringLiteral("SAIDAENTRADA")) == QLatin1String("E") ? QStringLiteral("ENTRADA")
                                                                              : QStringLiteral("SAIDA"),
          0, QStringLiteral("X"), 10);
  escreve(p, QStringLiteral("NATUREZA"), 0, nota_.Texto(QStringLiteral("NATUREZA")), 12);
  QString cfop = nota_.CFOPCabecalho;
  // The CFOP of the next service to print follows the header's after a slash. Once all are printed
  // servico_ equals the size, so the index is held at the last one: with 3 services and servico_
  // at 3 it reads index 2.
  if (!nota_.Servicos.empty())
    cfop += QLatin1Char('/') + nota_.Servicos[std::min(servico_, nota_.Servicos.size() - 1)].CFOP;
  escreve(p, QStringLiteral("CFOP"), 0, cfop, 12);
  escreve(p, QStringLiteral("IE SUBST TRIB"), 0, nota_.Texto(QStringLiteral("IE_SUBTRIB")), 12);
  escreve(p, QStringLiteral("NOME"), 0, nota_.Texto(QStringLiteral("NOME")).left(54), 12);
  for (const char* c : {"CNPJ", "ENDERECO", "BAIRRO", "CEP", "FONE", "UF", "IE", "MUNICIPIO"})
    escreve(p, QString::fromLatin1(c), 0, nota_.Texto(QString::fromLatin1(c)), 12);
  // An invalid date gives an empty text, which escreve leaves out.
  escreve(p, QStringLiteral("DT EMI"), 0,
          nota_.Campos.value(QStringLiteral("DTEMISSAO")).asDate().toString(QStringLiteral("dd/MM/yyyy")), 12);
  escreve(p, QStringLiteral("DT SAI/ENT"), 0,
          nota_.Campos.value(QStringLiteral("DTSAIDAENTRADA")).asDate().toString(QStringLiteral("dd/MM/yyyy")), 12);
  const QDateTime hora = nota_.Campos.value(QStringLiteral("HSAIDA")).asDateTime();
  if (hora.isValid()) escreve(p, QStringLiteral("H SAI"), 0, hora.time().toString(QStringLiteral("hh:mm")), 12);
  escreve(p, QStringLiteral("FATURA"), 0, nota_.Texto(QStringLiteral("FATURA")), 20);
}

// L is the row on the page, counted from 0 and added to the line of each key.
void TImpressaoNotaFiscal::linhaProduto(int L, const TLinhaNotaImpressa& i) {
  const TPosicoesNota& p = nota_.PosicoesProdutos;
  escreve(p, QStringLiteral("CODIGO"), L, i.Codigo, 12);
  escreve(p, QStringLiteral("DESCRICAO"), L, i.Descricao.left(23), 12);
  if (!i.NCM.isEmpty()) escreve(p, QStringLiteral("NCM"), L, i.NCM.left(10), 12);
  escreve(p, QStringLiteral("SITUACAO"), L, i.Situacao, 12);
  escreve(p, QStringLiteral("UNIDADE"), L, i.Unidade, 12);
  escreve(p, QStringLiteral("CFOP ITEM"), L, i.CFOP, 12);
  escreveDireita(p, QStringLiteral("QUANTIDADE"), L, Num(i.Quant), 12);
  escreveDireita(p, QStringLiteral("UNITARIO"), L, Num(i.ValorUnit), 12);
  escreveDireita(p, QStringLiteral("TOTAL"), L, Num(i.ValorTotal), 12);
  escreveDireita(p, QStringLiteral("ALIQUOTA ICMS"), L, Num(i.ICMS), 20);
  escreveDireita(p, QStringLiteral("ALIQUOTA IPI"), L, Num(i.IPI), 20);
  escreveDireita(p, QStringLiteral("VAL IPI"), L, Num(i.ValIPI), 20);
}

// Quantities of services show one decimal, against two for goods.
void TImpressaoNotaFiscal::linhaServico(const TPosicoesNota& p, int L, const TLinhaNotaImpressa& i) {
  escreve(p, QStringLiteral("DESCRICAO SERV"), L, i.Descricao, 12);
  escreveDireita(p, QStringLiteral("QUANT SERV"), L, Num(i.Quant, 1), 12);
  escreveDireita(p, QStringLiteral("VALOR SERV UNIT"), L, Num(i.ValorUnit), 12);
  escreveDireita(p, QStringLiteral("VALOR SERV"), L, Num(i.ValorTotal), 12);
}

// Written even when the discount is zero, unlike the services discount below.
void TImpressaoNotaFiscal::descontoProdutos() {
  escreve(nota_.PosicoesProdutos, QStringLiteral("DESCONTO"), 0,
          kTextoDescontoProdutos + Num(nota_.Valor(QStringLiteral("DESCONTO"))), 12);
}

// The positions are a parameter because both layouts print this discount.
void TImpressaoNotaFiscal::descontoServicos(const TPosicoesNota& p) {
  const plat::Decimal d = nota_.Valor(QStringLiteral("DESCONTOSERV"));
  if (d > plat::Decimal()) escreve(p, QStringLiteral("DESCONTO SERV"), 0, kTextoDescontoServicos + Num(d), 12);
}

// The foot of a goods page: the last page's values (Final), or the struck-out totals of a page that
// continues.
void TImpressaoNotaFiscal::fechamento(bool Final) {
  const TPosicoesNota& p = nota_.PosicoesProdutos;
  // Runs on continuing pages too, so a services discount shows its real value on each goods page.
  descontoServicos(p);
  struct Total {
    const char* Chave;
    const char* Campo;
    bool Reais;
    bool Negrito;
  };
  static const Total totais[] = {
      {"ISS", "VALORISS", false, false},
      {"TOTAL SERVICOS", "VALORTOTALSERVICOS", false, true},
      {"BASE ICMS", "BASECALCICMS", true, false},
      {"ICMS", "VALORICMS", false, false},
      {"BASE ICMS SUB", "BASECALCICMSSUBST", true, false},
      {"ICMS SUB", "VALORICMSSUBST", false, false},
      {"FRETE", "VALORFRETE", false, false},
      {"SEGURO", "VALORSEGURO", false, false},
      {"DESPESAS", "OUTRASDESPESAS", true, false},
      {"TOTAL IPI", "VALORIPI", false, false},
      {"TOTAL PRODUTOS", "VALORTOTALPRODUTOS", false, true},
      {"TOTAL NOTA", "VALORTOTALNOTA", false, true},
  };
  for (const Total& t : totais) {
    // With Final, a BASECALCICMS of 1500 prints as "R$ 1500,00" and a VALORICMS of 270 as
    // "270,00"; otherwise both print as X marks.
    const QString texto = Final ? (t.Reais ? QStringLiteral("R$ ") : QString()) + Num(nota_.Valor(QString::fromLatin1(t.Campo)))
                                : kXis;
    escreve(p, QString::fromLatin1(t.Chave), 0, texto, 12, t.Negrito);
  }
  // The carrier's data holds no totals, so it is printed on continuing pages as well.
  static const std::pair<const char*, const char*> transportadora[] = {
      {"T NOME", "NOMETRANSP"},       {"T FRETE", "FRETEPORCONTATRANSP"}, {"T PLACA", "PLACATRANSP"},
      {"T UF PLACA", "UFTRANSP1"},    {"T CNPJ", "CNPJTRANSP"},           {"T ENDERECO", "ENDERECOTRANSP"},
      {"T MUNICIPIO", "MUNICIPIOTRANSP"}, {"T UF", "UFTRANSP2"},          {"T IE", "IETRANSP"},
      {"T ESPECIE", "ESPECIETRANSP"}, {"T MARCA", "MARCATRANSP"},         {"T NUMERO", "NUMEROTRANSP"}};
  for (const auto& [chave, campo] : transportadora)
    escreve(p, QString::fromLatin1(chave), 0, nota_.Texto(QString::fromLatin1(campo)), 12);
  // A null quantity leaves its place blank; the weights below are printed without such a test.
  if (!nota_.Campos.value(QStringLiteral("QUANTTRANSP")).isNull())
    escreve(p, QStringLiteral("T QUANTIDADE"), 0, Num(nota_.Valor(QStringLiteral("QUANTTRANSP"))), 12);
  escreve(p, QStringLiteral("T PESO BRUTO"), 0, Num(nota_.Valor(QStringLiteral("PESOBRUTOTRANSP"))) + QStringLiteral("Kg"), 12);
  escreve(p, QStringLiteral("T PESO LIQUIDO"), 0,
          Num(nota_.Valor(QStringLiteral("PESOLIQUIDOTRANSP"))) + QStringLiteral("Kg"), 12);
  // The additional data: three lines, five when the footer message is not printed; four on a page
  // that continues.
  const QStringList dados = nota_.DadosAdicionais();
  // Linha and not Impressa, because a LEI that is switched off gives five lines while a missing
  // one gives three.
  const std::optional<TPosicoesNota::Posicao> lei = p.Linha(QStringLiteral("LEI"));
  const int linhasNotas = !Final ? 4 : (lei && !lei->Imprime ? 5 : 3);
  for (int i = 0; i < linhasNotas && i < dados.size(); ++i) escreve(p, QStringLiteral("NOTAS"), i, dados[i], 20);
  const QString numero = ZerosAEsquerda(7, nota_.Texto(QStringLiteral("NUMNOTA")));
  // From the second page on, X marks go at RISCO NOTA FISCAL NUM and the invoice number at NOTA
  // FISCAL NUM, the latter not with FaturaAutomatica.
  if (PaginaContinuada) {
    escreve(p, QStringLiteral("RISCO NOTA FISCAL NUM"), 0, QStringLiteral("XXXXXX"), 5, true);
    if (!nota_.FaturaAutomatica) escreve(p, QStringLiteral("NOTA FISCAL NUM"), 0, numero, 5, true);
  }
  for (int i = 0; i < 3 && i < nota_.MensagemLei.size(); ++i)
    escreve(p, QStringLiteral("LEI"), i, nota_.MensagemLei[i], 20);
  // Reads like "Folha 2/3", so Pagina must still be that of the page being closed.
  escreve(p, QStringLiteral("FOLHA"), 0,
          QStringLiteral("Folha ") + QString::number(Pagina) + QLatin1Char('/') + QString::number(TotalPaginas), 12);
  if (!nota_.FaturaAutomatica) escreve(p, QStringLiteral("NOTA FISCAL"), 0, numero, 5);
}

void TImpressaoNotaFiscal::FechaPaginaProdutos() { fechamento(false); }

// Fills the services part of a goods page about to close. It goes on from servico_ and moves it
// forward, so the next page continues with the next service and none is printed twice.
void TImpressaoNotaFiscal::ImprimeServicosDaPagina() {
  const TPosicoesNota& p = nota_.PosicoesProdutos;
  for (int s = 0; s < nota_.ItensServicoPorPagina + 2 && servico_ < nota_.Servicos.size(); ++s, ++servico_)
    linhaServico(p, s, nota_.Servicos[servico_]);
  escreve(p, QStringLiteral("ISS"), 0, kXis, 12);
  escreve(p, QStringLiteral("TOTAL SERVICOS"), 0, kXis, 12, true);
}

// Goods and services share the same pages. While goods remain, each page that closes also takes
// some of the services; after the last goods row, the remaining services go on that page and on
// further ones.
void TImpressaoNotaFiscal::ImprimeNotaProdutos() {
  produto_ = 0;
  servico_ = 0;
  PaginaContinuada = false;
  Pagina = 1;
  // Rows count from 0 and the break comes at r == ItensPorPagina, so a page holds one row more
  // than the limit: 10 gives 11, and 23 goods need 3 pages. The larger count is taken because
  // goods and services share pages, and an invoice without items still has one.
  TotalPaginas = std::max({1, Teto(nota_.Produtos.size(), nota_.ItensPorPagina + 1),
                           Teto(nota_.Servicos.size(), nota_.ItensServicoPorPagina + 1)});
  cabecalhoProdutos();
  for (int r = 0; produto_ < nota_.Produtos.size();) {
    linhaProduto(r, nota_.Produtos[produto_]);
    ++produto_;
    // The page breaks only if more goods follow, so a page filled exactly by the last row is not
    // followed by an empty one.
    if (r == nota_.ItensPorPagina && produto_ < nota_.Produtos.size()) {
      // Foot and services belong to the old page, so they come before novaPagina. The continue
      // then skips ++r, and the new page starts at row 0.
      FechaPaginaProdutos();
      ImprimeServicosDaPagina();
      novaPagina();
      cabecalhoProdutos();
      r = 0;
      continue;
    }
    ++r;
  }
  descontoProdutos();
  // No service has been written on this page yet, so the rows start at 0 whatever servico_ is.
  for (int s = 0; servico_ < nota_.Servicos.size();) {
    linhaServico(nota_.PosicoesProdutos, s, nota_.Servicos[servico_]);
    ++servico_;
    if (s == nota_.ItensServicoPorPagina && servico_ < nota_.Servicos.size()) {
      FechaPaginaProdutos();
      novaPagina();
      cabecalhoProdutos();
      descontoProdutos();
      s = 0;
      continue;
    }
    ++s;
  }
  // The page still open here is the last one, so it gets the real totals.
  fechamento(true);
}

// Top of a services page, at the NS positions; name and address may take 70 characters each.
void TImpressaoNotaFiscal::cabecalhoServicos() {
  const TPosicoesNota& p = nota_.PosicoesServicos;
  escreve(p, QStringLiteral("NOTA FISCAL CIMA"), 0, ZerosAEsquerda(7, nota_.Texto(QStringLiteral("NUMNOTA"))), 5);
  escreve(p, QStringLiteral("DT EMI"), 0,
          nota_.Campos.value(QStringLiteral("DTEMISSAO")).asDate().toString(QStringLiteral("dd/MM/yyyy")), 12);
  escreve(p, QStringLiteral("NOME"), 0, nota_.Texto(QStringLiteral("NOME")).left(70), 12);
  escreve(p, QStringLiteral("ENDERECO"), 0, nota_.Texto(QStringLiteral("ENDERECO")).left(70), 12);
  for (const char* c : {"BAIRRO", "MUNICIPIO", "UF", "CNPJ", "IE"})
    escreve(p, QString::fromLatin1(c), 0, nota_.Texto(QString::fromLatin1(c)), 12);
  escreve(p, QStringLiteral("FATURA"), 0, nota_.Texto(QStringLiteral("FATURA")), 20);
}

// Foot of a services page that continues: X marks for the totals and the rate, and up to four
// lines of additional data, which the last page repeats.
void TImpressaoNotaFiscal::FechaPaginaServicos() {
  const TPosicoesNota& p = nota_.PosicoesServicos;
  escreve(p, QStringLiteral("TOTAL NOTA"), 0, kXis, 12, true);
  escreve(p, QStringLiteral("ALIQUOTA ISS"), 0, QStringLiteral("XX"), 12);
  escreve(p, QStringLiteral("ISS"), 0, kXis, 12);
  const QStringList dados = nota_.DadosAdicionais();
  for (int i = 0; i < 4 && i < dados.size(); ++i) escreve(p, QStringLiteral("OBS"), i, dados[i], 20);
}

// Prints the services alone, paged like the goods: with a limit of 5 a page takes 6 rows, so 13
// services give pages of 6, 6 and 1.
void TImpressaoNotaFiscal::ImprimeNotaServicos() {
  const TPosicoesNota& p = nota_.PosicoesServicos;
  servico_ = 0;
  PaginaContinuada = false;
  Pagina = 1;
  TotalPaginas = std::max(1, Teto(nota_.Servicos.size(), nota_.ItensServicoPorPagina + 1));
  cabecalhoServicos();
  for (int s = 0; servico_ < nota_.Servicos.size();) {
    const TLinhaNotaImpressa& i = nota_.Servicos[servico_];
    escreveDireita(p, QStringLiteral("QUANT SERV"), s, Num(i.Quant, 1), 12);
    escreve(p, QStringLiteral("DESCRICAO SERV"), s, i.Descricao, 12);
    escreveDireita(p, QStringLiteral("VALOR SERV UNIT"), s, Num(i.ValorUnit), 12);
    escreveDireita(p, QStringLiteral("VALOR SERV"), s, Num(i.ValorTotal), 12);
    ++servico_;
    if (s == nota_.ItensServicoPorPagina && servico_ < nota_.Servicos.size()) {
      FechaPaginaServicos();
      novaPagina();
      cabecalhoServicos();
      s = 0;
      continue;
    }
    ++s;
  }
  descontoServicos(p);
  // TOTAL NOTA shows the services total in this layout, not VALORTOTALNOTA, so goods on the same
  // invoice are not counted.
  escreve(p, QStringLiteral("TOTAL NOTA"), 0, Num(nota_.Valor(QStringLiteral("VALORTOTALSERVICOS"))), 12, true);
  // The rate comes from CONFIGURACAO, while the ISS amount below is the one stored with the
  // invoice.
  escreve(p, QStringLiteral("ALIQUOTA ISS"), 0, Num(nota_.AliquotaISS), 12);
  escreve(p, QStringLiteral("ISS"), 0, Num(nota_.Valor(QStringLiteral("VALORISS"))), 12);
  const QStringList dados = nota_.DadosAdicionais();
  for (int i = 0; i < 4 && i < dados.size(); ++i) escreve(p, QStringLiteral("OBS"), i, dados[i], 20);
}

// The goods layout is for a page of 72 lines and the services layout for 36; the configured
// positions plus the item rows must fit in them.
plat::TextPageSettings PaginaNotaProdutos() { return Pagina(72, QStringLiteral("Nota Fiscal")); }

plat::TextPageSettings PaginaNotaServicos() { return Pagina(36, QStringLiteral("Nota Fiscal")); }

// Each call uses a new TImpressaoNotaFiscal, so no page or item counter carries over from an
// earlier printout.
void ImprimeNotaProdutos(plat::TextDocument& Documento, const TNotaParaImpressao& Nota) {
  TImpressaoNotaFiscal(Documento, Nota).ImprimeNotaProdutos();
}

void ImprimeNotaServicos(plat::TextDocument& Documento, const TNotaParaImpressao& Nota) {
  TImpressaoNotaFiscal(Documento, Nota).ImprimeNotaServicos();
}
