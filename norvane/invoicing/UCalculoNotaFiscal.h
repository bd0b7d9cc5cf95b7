#pragma once
// The tax computation of an outgoing invoice, as plain functions over the invoice's lines: the
// ICMS rate and CFOP a product line takes, the valuation of a line, the calculation type of the
// tax substitution (ST) and the invoice's totals.
//
// Everything is computed in exact decimals, and every value that is stored or sent is rounded
// half away from zero to the cent at the line: the line's value, its share of the discount (the
// last line takes what the others leave, so the shares sum to the discount), its shares of the
// freight, insurance and other expenses (the same way), its ICMS base, ICMS and IPI, a service
// line's ISS. Freight charged to the buyer in the invoice is part of the ICMS base: a line with
// own ICMS has for base its value, less its base reduction and its discount share, plus its
// freight share (the invoice, its paper form, the NF-e and the Sintegra records 50 and 54 all
// follow this one rule). The totals are sums of those rounded line values, so an NF-e
// built from the lines adds up to the invoice's totals. The ST base and ST ICMS are computed once
// from the sum B of the charged ST lines and split over them in proportion to their parts of B
// (the last line takes the remainder).
//
// A line of CST 60 or CSOSN 500 had its ST withheld earlier in the chain: it is an ST line (it
// makes the invoice one with ST lines) but it is charged no ST again, and it has no own ICMS. Only the lines whose tax
// situation carries a charged ST (CST 10 and 70; CSOSN 201, 202 and 203) enter B and the split;
// without such a line the invoice has no ST base and no ST ICMS.
//
// The registers the computation reads (the destination state, the MVA table, the customer, the
// CFOP table) come through TFonteFiscal, so the functions run with or without a database.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

using plat::Decimal;

// The warnings of one computation, each text shown at most once.
class TAvisosCalculo {
 public:
  void Adiciona(const QString& Texto);
  const QStringList& Textos() const { return textos_; }
  bool Vazio() const { return textos_.isEmpty(); }

 private:
  QStringList textos_;
};

// The warning texts.
QString AvisoSemTipoCalculoST(const QString& NomeDestinatario);
QString AvisoSemICMSEstado(const QString& UF);
QString AvisoSemMVA(const QString& UF);

// The registers the computation looks up.
struct TEstadoFiscal {
  std::optional<Decimal> ICMSINTERNO;   // NULL: no rate typed yet
  QString USA_SUBSTTRIB_NOTASAIDA;
};
struct TClienteFiscal {
  QString TIPO;                         // 'F' person, 'J' company
  std::optional<int> CDTIPONFSAIDA;
};
class TFonteFiscal {
 public:
  virtual ~TFonteFiscal() = default;
  virtual std::optional<TEstadoFiscal> Estado(const QString& Sigla) = 0;
  // MVA of the pair of rates (exact equality); nullopt when the table has no such row.
  virtual std::optional<Decimal> Mva(const Decimal& IcmsInterestadual, const Decimal& IcmsInternoDestino) = 0;
  virtual std::optional<TClienteFiscal> Cliente(int CdCliente) = 0;
  // CDCFOP of the CFOP whose code text is given; nullopt when none.
  virtual std::optional<int> CdCfopPorTexto(const QString& Cfop) = 0;
};

// The settings of CONFIGURACAO the computation reads.
struct TConfigFiscal {
  QString UfEmpresa;                         // EMPRESA.UF
  bool SimplesNacional = false;              // EMPRESA.CRT_NFE = '1': the lines carry CSOSN codes
  bool UsaSubstTrib = false;                 // USA_SUBSTTRIB_NOTASAIDA = 'S'
  bool ImprimeServico = false;               // IMPRIME_SERVICO_NF = 'S'
  Decimal ValorIss;                          // VALOR_ISS (%)
  Decimal IcmsInterestadualEstado;           // ICMS_INTERESTADUAL_ESTADO (%)
  Decimal IcmsVendaPFisica;                  // ICMS_VENDA_PFISICA (%)
  QString CfopVendaDentro, CfopVendaFora, CfopVendaPFisicaDentro, CfopVendaPFisica;
};

// ---- Filling a product line

// The product as a line is filled from it (register rows missing give empty values).
struct TProdutoFiscal {
  std::optional<Decimal> IcmsDentro;   // ICMS.PERCENTUAL of CDICMS
  std::optional<Decimal> IcmsFora;     // of CDICMSFORA
  std::optional<int> CdCfop;           // CDCFOP
  std::optional<int> CdCfopFora;       // CDCFOPFORA
};
// The addressee and header as the window shows them.
struct TCasoLinha {
  QString UfDestinatario;
  QString TipoCliente;               // 'J' company; 'F' or empty a person
  std::optional<int> CdCfopCabecalho;  // the header CFOP box
  bool LinhaNova = true;             // a new line (false: a line filled again)
};
struct TIcmsECfop {
  std::optional<Decimal> ICMS;   // nullopt: the line keeps its rate
  std::optional<int> CDCFOP;     // nullopt: no CFOP found
};
// The ICMS rate and CFOP of a product line. With a header CFOP every line takes it; a new line
// then takes the rate of its state and person case, a line filled again keeps its rate.
TIcmsECfop EscolheIcmsECfop(const TProdutoFiscal& Produto, const TCasoLinha& Caso, const TConfigFiscal& Config,
                            TFonteFiscal& Fonte);
// The CFOP text of a service line: "5933" inside the company's state, "6933" outside.
QString CfopDoServico(const QString& UfEmpresa, const QString& UfDestinatario);

// ---- Lines

struct TLinhaProduto {
  Decimal QUANT, VALORUNIT, ICMS, IPI, REDUCAOBASEICMS, PESOBRUTO, PESOLIQ;
  QString SITTRIBUTARIA;
  Decimal VALORTOTAL;  // set by ValoraLinhaProduto
  Decimal VALIPI;      // set by ValoraLinhaProduto
};
struct TLinhaServico {
  Decimal QUANT, VALORUNIT;
  Decimal VALORTOTAL;  // set by ValoraLinhaServico
};

// What is wrong with a line's quantity or price, in the invoice window's words; empty when fine.
// A quantity not above 0 is "A Quantidade do Item não pode ser Vazia!", a negative unit price
// "O Valor Unitário do Item não pode ser Vazio!".
QString VerificaQuantidadeEPreco(const Decimal& Quant, const Decimal& ValorUnit);

Decimal Centavos(const Decimal& Valor);  // rounded half away from zero to the cent
// Shares of a total over parts in proportion to them, to the cent; the last part takes the
// remainder, so the shares sum to the total (all of it to the last part when the parts sum to 0).
std::vector<Decimal> Reparte(const Decimal& Total, const std::vector<Decimal>& Partes);
// VALORTOTAL := QUANT x VALORUNIT; VALIPI := IPI / 100 x VALORTOTAL (both to the cent).
void ValoraLinhaProduto(TLinhaProduto& Linha);
void ValoraLinhaServico(TLinhaServico& Linha);

// A product line under tax substitution (with the setting on): CST 10, 60 or 70 after the origin
// digit, or CSOSN 201, 202, 203 or 500.
bool EhLinhaST(const QString& SitTributaria, bool UsaSubstTrib);
// An ST line whose ST is charged on this invoice (not CST 60 nor CSOSN 500).
bool CobraST(const QString& SitTributaria, bool UsaSubstTrib);
// Goods of CST 60 (CSOSN 500) had their ICMS withheld earlier in the chain: whatever rate the line
// shows, it carries no own ICMS on this sale (no ICMS base, no ICMS in the invoice's totals, in the
// NF-e or in the fiscal records). Every other line is valued at its rate. For a company of the
// Simples Nacional (SimplesNacional) the code is its CSOSN, and only CSOSN 900 carries an ICMS of
// its own in the NF-e: the invoice records ICMS for no other, as its note does.
bool TemICMSProprio(const QString& SitTributaria, bool SimplesNacional = false);

// ---- Calculation type and the looked-up rates

struct TNotaFiscal {
  QString UF;                       // the addressee's state
  QString NOME;                     // the addressee's name
  std::optional<int> CDCLIENTE;
  QString FIXARTIPOCALCULO;         // 'S' keeps the type chosen by hand
  int CDTIPONFSAIDA = 1;
  Decimal DESCONTO, DESCONTOSERV, VALORFRETE, VALORSEGURO, OUTRASDESPESAS;
};
int BuscaTipoCalculoST(const TNotaFiscal& Nota, const TConfigFiscal& Config, TFonteFiscal& Fonte,
                       TAvisosCalculo& Avisos);
Decimal BuscaICMSEstado(const TNotaFiscal& Nota, TFonteFiscal& Fonte, TAvisosCalculo& Avisos);
Decimal BuscaMVA(const TNotaFiscal& Nota, const TConfigFiscal& Config, TFonteFiscal& Fonte, TAvisosCalculo& Avisos);

// ---- Totals

struct TValoresLinhaProduto {
  int NUMITEM = 0;
  Decimal VALORTOTAL, DESCONTO, BASEICMS, VALORICMS, VALIPI, BASEICMSST, VALORICMSST;
  Decimal FRETE, SEGURO, OUTRAS;  // the line's shares of the invoice's freight, insurance, other expenses
  bool LinhaST = false;     // an ST line
  bool STCobrado = false;   // its ST is charged here
};
struct TValoresLinhaServico {
  int NUMITEM = 0;
  Decimal VALORTOTAL, DESCONTO, VALORISS;
};
struct TTotaisNota {
  int CDTIPONFSAIDA = 1;
  int QUANTITENS = 0;
  Decimal BASECALCICMS, VALORICMS, VALORISS, BASECALCICMSSUBST, VALORICMSSUBST, VALORIPI;
  Decimal VALORTOTALPRODUTOS, VALORTOTALSERVICOS, VALORTOTALNOTA, PESOBRUTOTRANSP, PESOLIQUIDOTRANSP;
  std::vector<TValoresLinhaProduto> Produtos;
  std::vector<TValoresLinhaServico> Servicos;
  QStringList Avisos;
};
// Every total of the invoice from its lines (already valued), with the per-line values.
TTotaisNota CalculaTotais(const TNotaFiscal& Nota, const std::vector<TLinhaProduto>& Produtos,
                          const std::vector<TLinhaServico>& Servicos, const TConfigFiscal& Config, TFonteFiscal& Fonte);
