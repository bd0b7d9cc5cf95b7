#pragma once
// The print entry of the invoice window ("&Imprimir", F10) and of the reprint: the coupon CFOP
// question, the menu window's question, then the text printout on the invoice printer (after its
// setup is confirmed) or, for a shop without a dot-matrix invoice printer, the page layout's
// preview; last the question whether the invoice was printed, and what a Yes commits.
//
// A cancelled printer setup prints nothing and asks nothing: a Yes to "foi impressa com Sucesso ?"
// would write off the stock of a print that never happened. A page setting of 0 or below is
// refused with a message naming it.
#include <QWidget>
#include <functional>

class TFrmNotaFiscalEditavel;
namespace plat {
class TextPrintJob;
}

// The invoice window's print entry, reached through the form factory by the window's F10.
class TFrmNotaFiscalEditavelImpressao : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmNotaFiscalEditavelImpressao(QWidget* parent = nullptr);

  // Prints the invoice of the current invoice window (its form variable) and frees this object.
  Q_INVOKABLE void ImprimeNota();

  // The print routine shared by F10 and the reprint; false when it stopped before the question
  // after the print.
  static bool ImprimeNotaDaJanela(TFrmNotaFiscalEditavel& Janela);

  // The printer setup shown before a text printout: true when confirmed (the job then carries the
  // printer chosen). The default shows the setup dialog on the printer of "NFSAIDA"; an empty
  // function restores it.
  using TConfiguraImpressora = std::function<bool(plat::TextPrintJob& Job, QWidget* Pai)>;
  static void DefineConfiguraImpressora(TConfiguraImpressora Configura);
};

// The question about invoices of coupons (CFOP 5929 or 6929) and the menu window's question.
extern const QString PerguntaCfopCupons;
extern const QString PerguntaDadosCorretos;
