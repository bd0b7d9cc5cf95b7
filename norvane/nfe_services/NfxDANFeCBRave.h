#pragma once
// The DANFE job of the code-drawn printer: the settings of one run, the page state while the notes
// are drawn, and the drawing routines the page layouts share (field boxes with their caption and
// value, fonts, text heights, the Code 128 bar codes). Positions in millimetres from the paper's
// top-left corner.
#include <QImage>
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

class TDANFeRave {
 public:
  TDANFeRave(TNfxNFeDANFERaveCB& impressora, std::vector<const TNFe*> notas, QImage logo);

  // Draws every note, each on its own pages numbered "k/N" within the note.
  void Gerar();
  plat::LayoutDocument& Documento() { return doc_; }

  // Settings of the run.
  TNfxNFeDANFERaveCB& Impressora;
  std::vector<const TNFe*> Notas;
  QImage Logo;
  QColor CorDaLinha;  // header lines: white on continuous forms

  // Page state.
  int NotaAtual = 0;
  int PaginasDaNota = 0;
  int PaginasDoTrabalho = 0;
  int ProximoItem = 0;
  QString Chave, NumeroTexto, SerieTexto;
  double L = 6, T = 8, R = 204.9, B = 289;
  QString Face;
  double TamanhoBase = 10;
  double TamanhoDados = 10;
  double CursorX = 0, CursorY = 0;

  const TNFe& Nota() const { return *Notas[NotaAtual]; }
  plat::LayoutCanvas Pagina() { return doc_.canvas(doc_.pageCount() - 1); }
  void NovaPagina();
  // The placeholder of the current page's "k/N".
  QString MarcadorDaPagina() const;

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
  void CodigoDeBarras(double xCentro, double y, const std::string& valor);

 private:
  plat::LayoutDocument doc_;
};

// Texts of the note as the pages print them.
QString Q(const std::string& texto);
QString Valor(const plat::Decimal& v, const char* mascara = "#,##0.00");
QString Data(TDateTime d);
QString DataHoraTexto(TDateTime d);
QString Hora(TDateTime d);
QString CnpjOuCpf(const std::string& doc);

}  // namespace nfe
