#pragma once
// The payables report "RELATÓRIO DE CONTAS A PAGAR": under the company's name, the print date and
// the period, one line per listed instalment (document, history, instalment, payee, payment and due
// dates, value) and the three totals of the list. The simple list and the master list print on it,
// each with its own rows and its own payee column.
#include <QDate>
#include <QString>

#include "norvane/purchasing/U_ImpressaoCompras.h"
#include "platform/print/LayoutDocument.h"

class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// What the list hands to the report besides its rows.
struct TDadosImpContasaPagar {
  QDate DataInicial, DataFinal;
  QString TotalVencido, TotalAVencer, TotalQuitado;
  QString CampoFornecedor = QStringLiteral("NOMEFORNECEDOR");  // the list's field of the payee's name
};

class TFrmImpContasaPagar {
 public:
  // Linhas with the fields NUMDOCUMENTO, DESCRICAO, NUMPARCELA, FORNECEDOR, DTPGTO, DTVENCIMENTO,
  // VALOR as texts.
  static plat::LayoutDocument Monta(const TEmpresaImpressaoCompra& Empresa, const QDate& DataImpressao,
                                    const TDadosImpContasaPagar& Dados, const plat::TableRows& Linhas);
  // The rows the list shows.
  static plat::LayoutDocument MontaDaLista(plat::Connection& Conexao, plat::ClientDataSet& Lista,
                                           const TDadosImpContasaPagar& Dados);
};

// The preview of the list's rows; false (nothing shown) when the list is closed or empty.
bool ImprimeContasaPagar(plat::Connection& Conexao, plat::ClientDataSet& Lista, const TDadosImpContasaPagar& Dados,
                         QWidget* Pai);
