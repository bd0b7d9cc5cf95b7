#pragma once
// The receipts a customer takes after a payment: the page receipt "RECIBO DE PAGAMENTO" (preview
// first) and the short text receipt of the small counter printer ("COMPROVANTE DE PAGAMENTO"), both
// filled from the receipt just stored and the items it settled.
#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

#include "norvane/receivables/U_Recebimento.h"
#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

class QWidget;

namespace plat {
class Connection;
class TextDocument;
}  // namespace plat

struct TDadosRecibo {
  QString Titulo;  // "Norvane - " + EMPRESA.NOMEFANTASIA
  QString NomeFantasia, Email;
  QString Cliente, FormaPag;
  QDate Data;
  QTime Hora;
  plat::Decimal ValorSemAcerto, Desconto, Juros, ValorTotal;
  struct Nota {
    QString Pedido, OS;
    QDate Data;
    plat::Decimal Valor, Falta;  // FALTA left after the payment
  };
  struct Duplicata {
    QString Numero;
    QDate Vencimento;
    plat::Decimal Valor, Falta;
  };
  std::vector<Nota> Notas;
  std::vector<Duplicata> Duplicatas;
  // The text receipt: the orders of the notes and the numbers of the duplicates, joined by " | " (a
  // note of a service order adds an empty entry to the orders).
  QString TextoPedidos() const;
  QString TextoDuplicatas() const;
};

// The receipt's row (with its payment form's DESCRICAO and its customer's name), the company, and
// the items it settled as they stand after it.
TDadosRecibo LeDadosRecibo(plat::Connection& Conexao, int CdRecebimento, const TItens& Liquidados);

// The page receipt: page header with the print date and time around the title, the receipt's
// captions and values, then the notes and the duplicates settled (a part without items takes no
// room).
class TFrmImpRecibo {
 public:
  static plat::LayoutDocument Monta(const TDadosRecibo& Dados, const QDateTime& Impressao);
  // The page receipt in the modal preview.
  static void Visualiza(const TDadosRecibo& Dados, QWidget* Pai = nullptr);
};

// The text receipt of the small printer on a page of 80 columns and 50 lines.
class TFrmImpReciboRDprint {
 public:
  static void Monta(plat::TextDocument& Documento, const TDadosRecibo& Dados, const QString& Operador);
};

// The text receipt printed: the printer of kind "RECIBO" made the program's printer for the job when
// one is named (the one in force put back afterwards), the mode of the small printer, the printer
// setup asked first (cancelling it prints nothing). False when nothing was printed.
bool ImprimeReciboTexto(const TDadosRecibo& Dados, QWidget* Pai = nullptr);
