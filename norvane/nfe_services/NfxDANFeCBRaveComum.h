#pragma once
// What the portrait and the landscape DANFE pages share: the texts taken from the note (addresses,
// CEP, the additional information, the item description and discount, the protocol), the start of
// each note, the watermarks, the emitter / DANFE / access-key header, the footer, the additional
// information text of one page and the items table. Where the two pages differ the routine takes
// the page's figures (positions, widths, sizes) or the page kind.
#include <QPointF>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "norvane/nfe_services/NfxDANFeCBRave.h"

namespace nfe {

enum class TPaginaDANFE { Retrato, Paisagem };

bool EmBranco(const std::string& s);
// xLgr, " " + nro unless blank or "SN", ", " + xCpl unless blank.
QString Endereco(const std::string& xLgr, const std::string& nro, const std::string& xCpl);
// Eight digits: five, a hyphen and three.
QString Cep(int cep);
// The address of a pick-up or delivery place on one line, with district, town and state.
QString EnderecoDoLocal(const TLocal& l);
// "0-EMITENTE", "1-DEST/REM", "2-TERCEIROS" or "9-SEM FRETE".
QString TextoDoFrete(TdfeModalidadeFrete modFrete);
// The hour of entry or exit: hSaiEnt on layout 2.00 notes, the time of dSaiEnt on later ones; empty
// when it is midnight.
QString HoraDeSaidaEntrada(const TNFe& n);
// Caption and value of the tax-approximation box ("V.Aprox.Tributos", the total and its percentage).
QString TituloDaAproximacao(const TDANFeRave& d);
QString ValorDaAproximacao(const TDANFeRave& d);

// The additional information of the note, one entry per line (fiscal remarks, taxpayer remarks,
// complementary information and, in contingency, the contingency sentence, start and reason).
QString DadosAdicionais(const TNFe& n);
// The number format of a quantity or unit value: the printer's mask, or "0" and the decimals.
std::string Mascara(const std::string& mascara, int casas);
// The description column of an item: xProd and, with the specific detail, the vehicle lines and
// the medicine batches (the landscape page leaves the batch quantity out), then infAdProd.
QString Descricao(const TDANFeRave& d, const TDetCollectionItem& item, TPaginaDANFE pagina);
// The lines the landscape page counts for an item when it decides whether the item fits: 6 for a
// vehicle, one per medicine batch, one plus the ";" of infAdProd; 0 for a plain description.
int LinhasContadasDoItem(const TDANFeRave& d, const TDetCollectionItem& item);
bool Cancelada(const TDANFeRave& d);
// The printer's ProtocoloNFe, or the note's protocol number and its reception date and time.
QString TextoDoProtocolo(const TDANFeRave& d);

// Sets the per-note state (data size, item counter, key, number and series texts) and gives the
// additional information wrapped to `largura` millimetres, the lines the pages will consume.
QStringList IniciarNota(TDANFeRave& d, double largura);

// Where and how the page puts its watermarks.
struct TEstiloMarcas {
  double pontos;            // homologation, cancelled, denied and not-authorised marks
  double graus;             // their rotation
  QPointF aviso;            // start of the homologation and not-authorised marks
  QPointF situacao;         // start of the cancelled and denied marks
  double grausMensagem;     // rotation of the printer's own watermark text
  bool contingencia;        // the two contingency lines
  double xContingencia;     // their left limit (centred from there to R)
  double alcance = 0;       // when set, the width the diagonal marks keep within (smaller when longer)
};
void MarcasDagua(TDANFeRave& d, const TEstiloMarcas& estilo);

// The figures of the emitter, DANFE and access-key header of a page.
struct TLayoutCabecalho {
  double x0;                // left edge of the header
  double larguraEmitente;
  double larguraDanfe;
  QString serieFolha;       // between the series and the page number
  double tamanhoChave;      // point size of the key digits (smaller when they would not fit)
  double moduloBarras;      // bar module of both bar codes
  bool contingenciaSvc;     // SVC-AN and SVC-RS notes print the contingency data as FS notes do
  bool consultaEmDuasLinhas;
  double larguraIEST;       // width of the ST-registration box
  bool folhaNoBloco = false;  // the number and sheet lines are kept inside the DANFE block
};
// Emitter, DANFE and key blocks, protocol, operation and registration rows from y; the right edge
// is the driver's right limit. Returns the Y below them.
double Cabecalho(TDANFeRave& d, double y, const TLayoutCabecalho& layout);

// The footer line ending at yf, the printing date at x0 and the software at the right limit;
// returns its top.
double Rodape(TDANFeRave& d, double x0, double yf);

// Prints, from the top of the additional-information box at (x, topo) down to yb, the lines of
// `resto` that this page holds (the whole text heights less the whole part of h / divisor, at least
// one) and takes them from `resto`.
void TextoDosDadosAdicionais(TDANFeRave& d, double x, double topo, double yb, double h, double divisor,
                             QStringList& resto);
// The height of the additional-information box grown from h until `linhas` lines fit, never above
// `limite`.
double AlturaDosDadosAdicionais(TDANFeRave& d, double h, double limite, double divisor, int linhas);

// One column of the items table: its two header lines (already cut to the column), width and the
// alignment of its values.
struct TColunaDeItens {
  QString linha1, linha2;
  double largura;
  TAlinhamento alinhamento;
};

// What the items table of a note keeps on every page: the columns with the widths of the page kind
// adjusted by the printer's settings, their left edges from x0 (the last edge at the right limit)
// and the number formats of the quantity and the unit value.
struct TTabelaDeItens {
  TPaginaDANFE pagina;
  std::vector<TColunaDeItens> colunas;
  std::vector<double> x;
  std::string mascaraQuantidade, mascaraValor;
};
// The table of the driver's current note from x0 to `direita`, worked out once for all its pages.
TTabelaDeItens PrepararTabelaDeItens(const TDANFeRave& d, double x0, double direita, TPaginaDANFE pagina);

// The headers and vertical lines of the columns, and the item lines from the next item not yet
// printed, inside a frame the page has drawn from the table's left edge at y to the right limit and
// down to yi.
void TabelaDeItens(TDANFeRave& d, const TTabelaDeItens& tabela, double y, double yi);

}  // namespace nfe
