#pragma once
// The print jobs of the code-drawn printer (the DANFE, the event printout and the number-voiding
// printout): the settings of one run, the page state while the pages are drawn, and the drawing
// routines the page layouts share (field boxes with their caption and value, rows of boxes, fonts,
// text heights, the Code 128 bar codes, the homologation mark and the footer of the event and
// voiding printouts). Positions in millimetres from the paper's top-left corner.
#include <QImage>
#include <QPointF>
#include <QString>
#include <string>
#include <vector>

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_services/NfxNFeDANFERaveCB.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutDocument.h"

namespace nfe {

// Borders a field box leaves out.
enum TBorda : unsigned { bTopo = 1, bBaixo = 2, bEsquerda = 4, bDireita = 8 };
enum TAlinhamento { alEsquerda = 0, alDireita = 1, alCentro = 2 };

class TInfEventoCollectionItem;
class TinutNFe;

// One box of a row: its caption, width, value and the value's alignment.
struct TCaixa {
  QString titulo;
  double largura;
  QString valor;
  TAlinhamento alinhamento = alEsquerda;
};

// What every print job of the code-drawn printer shares: the settings of the run, the page limits
// and the typeface, the document being drawn, and the drawing routines of the page layouts. The
// DANFE, event and voiding drivers derive from it.
class TRelatorioRave {
 public:
  // Every job's document is titled "DANFE".
  TRelatorioRave(TNfxNFeDANFERaveCB& impressora, QImage logo, plat::PageSetup pagina);
  virtual ~TRelatorioRave() = default;
  TRelatorioRave(const TRelatorioRave&) = delete;
  TRelatorioRave& operator=(const TRelatorioRave&) = delete;

  plat::LayoutDocument& Documento() { return doc_; }

  TNfxNFeDANFERaveCB& Impressora;
  QImage Logo;
  QColor CorDaLinha;  // header lines: white on continuous forms

  // Margins and limits of the page: left, top, right limit and bottom limit, in millimetres.
  double L = 6, T = 8, R = 204.9, B = 289;
  QString Face;
  double TamanhoBase = 10;
  double TamanhoDados = 10;
  double CursorX = 0, CursorY = 0;

  bool Courier() const { return Face.contains(QLatin1String("Courier")); }
  plat::LayoutCanvas Pagina() { return doc_.canvas(doc_.pageCount() - 1); }

  plat::LayoutFont FonteTitulo() const;
  plat::LayoutFont FonteDados() const;
  plat::LayoutFont Fonte(double pontos, bool negrito = false) const;
  plat::LayoutPen Caneta() const;
  double AlturaDoTexto(const plat::LayoutFont& f) const;
  double AlturaDaLinha(const plat::LayoutFont& f) const;

  // A field box; the cursor ends at its right edge (its bottom with proximaLinha).
  void DesenharCaixa(unsigned omitir, const QString& titulo, double x, double y, double w, double h,
                     const QString& valor, TAlinhamento alinhamento = alEsquerda, bool proximaLinha = false,
                     bool sombra = false, bool preencher = false);
  // Code 128 (set C) of the digits of the value, 10 high, centred on x with its top at y.
  // An odd number of digits, which set C cannot carry, is coded in the sets the digits need, so the
  // symbol still reads as the value; a value without digits draws nothing.
  void CodigoDeBarras(double xCentro, double y, const std::string& valor, double modulo = 0.254);
  // A row of boxes of one height from (x, y), each at the cursor the previous one left, the last
  // one closing the row; returns the top of the next row.
  double LinhaDeCaixas(double x, double y, const std::vector<TCaixa>& caixas, double altura = 5.8);

  // The row of boxes followed by an 80 x 11.6 box that spans it and the row under it, holding the
  // Code 128 of the digits of `codigo`; returns the top of the row under it.
  double LinhaComCodigoDeBarras(double y, const std::vector<TCaixa>& caixas, const std::string& codigo);

  // What the event and voiding printouts share.
  // "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL" in large silver letters, turned by `graus`.
  void MarcaDeHomologacao(QPointF origem, double graus);
  // The title box at (10, 10), 190 x 18, with the title and the two sentences under it, centred
  // on X 105; returns the bottom of the box.
  double CaixaDeTitulo(const QString& titulo, const QString& frase);
  // A heading in 12 points bold at X 10 whose baseline lies `linhas` lines of the data font below
  // y; returns the top of what follows it (2 below the heading's baseline).
  double Secao(const QString& titulo, double y, double linhas = 3);
  // The lowest Y the content of an event or voiding page may reach: the footer lies below it.
  double LimiteDoConteudo() const;
  // "DATA E HORA DA IMPRESSÃO: " with the user, at (10, B); "Desenvolvido por " and the system
  // name right-aligned at R - 5.
  void RodapeDaImpressao();

  // The texts of every footer: "DATA E HORA DA IMPRESSÃO: " with the current date and time and
  // " - " and the user unless blank; "Desenvolvido por " and the system name, empty when it is blank.
  QString TextoDaImpressao() const;
  QString TextoDoSistema() const;

 protected:
  plat::LayoutDocument doc_;
};

class TDANFeRave : public TRelatorioRave {
 public:
  // Landscape pages unless the printer's TipoDANFE is tiRetrato.
  TDANFeRave(TNfxNFeDANFERaveCB& impressora, std::vector<const TNFe*> notas, QImage logo);

  // Draws every note, each on its own pages numbered "k/N" within the note.
  void Gerar();
  bool Paisagem() const { return paisagem_; }

  std::vector<const TNFe*> Notas;

  // Page state.
  int NotaAtual = 0;
  int PaginasDaNota = 0;
  int PaginasDoTrabalho = 0;
  int ProximoItem = 0;
  QString Chave, NumeroTexto, SerieTexto;

  const TNFe& Nota() const { return *Notas[NotaAtual]; }
  void NovaPagina();
  // The placeholder of the current page's "k/N".
  QString MarcadorDaPagina() const;

 private:
  bool paisagem_;
};

// The event printout of the NF-e component's event batch: one page per event, in batch order. The
// paper follows the batch's first event: a correction letter prints on A4 with the job's
// orientation (portrait only with TipoDANFE tiRetrato), any other event on A5 in landscape.
class TEventoRave : public TRelatorioRave {
 public:
  explicit TEventoRave(TNfxNFeDANFERaveCB& impressora, QImage logo);

  // Draws every event; an event without organ code or of a type without code or description
  // raises the event model's exception (EventoException).
  void Gerar();

  int EventoAtual = 0;
  int QuantidadeDeEventos() const;
  const TInfEventoCollectionItem& Evento() const;
  // The note of the component's list the page describes (its first note), or none.
  const TNFe* Nota() const;
};

// The printout of the NF-e component's number-voiding record, one page on A4 with the job's
// orientation.
class TInutilizacaoRave : public TRelatorioRave {
 public:
  explicit TInutilizacaoRave(TNfxNFeDANFERaveCB& impressora, QImage logo);

  void Gerar();
  const TinutNFe& Inutilizacao() const;
};

// A4 in the orientation of the printer's jobs: portrait only with TipoDANFE tiRetrato.
plat::PageSetup PapelDaImpressora(const TNfxNFeDANFEClass& impressora);

// Texts of the note as the pages print them.
QString Q(const std::string& texto);
QString Valor(const plat::Decimal& v, const char* mascara = "#,##0.00");
QString Data(TDateTime d);
QString DataHoraTexto(TDateTime d);
QString Hora(TDateTime d);
QString CnpjOuCpf(const std::string& doc);
// The authority's answer as "cStat - xMotivo"; empty before any answer.
QString TextoDoStatus(int cStat, const std::string& xMotivo);
// "HOMOLOGAÇÃO - SEM VALOR FISCAL" or "PRODUÇÃO".
QString TextoDoAmbiente(TdfeTipoAmbiente ambiente);

}  // namespace nfe
