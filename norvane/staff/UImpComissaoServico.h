#pragma once
// The printout of the service and sales commission entry (TFrmImpComissaoServico): "NORVANE  -  "
// and the company's trade name with the print date and time, the title and the selection line of
// the window that prints, one line per listed base row and the two totals as shown on screen.
//
// The commission printouts share its sheet (MontaImpressaoComissao): a page header, the title and
// its selection lines, an optional block of label/value lines printed once, the column header, one
// line per row of the window's dataset and the summary lines.
#include <QDateTime>
#include <QString>
#include <utility>
#include <vector>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

// How a column prints its field: as text (the field's display text), money ("1.234,50"), a rate
// with its decimals, or a plain number (a quantity).
enum class TFormatoColunaImpressa { Texto, Valor, Taxa, Numero };
struct TColunaImpressa {
  QString Titulo;
  QString Campo;
  double Largura;  // mm
  TFormatoColunaImpressa Formato = TFormatoColunaImpressa::Texto;
};

struct TImpressaoComissao {
  QString Titulo;
  std::vector<QString> Selecao;                     // lines under the title
  bool DataAntesDoNome = false;                     // the page header starts with "Data"
  std::vector<std::pair<QString, QString>> Bloco;   // label and value, printed once
  std::vector<TColunaImpressa> Colunas;
  std::vector<std::pair<QString, QString>> Resumo;  // label and value text
};

// The sheet of a commission printout over the rows of the dataset (its cursor is put back).
plat::LayoutDocument MontaImpressaoComissao(const QString& Relatorio, const QString& Empresa,
                                            const TImpressaoComissao& Impressao, plat::ClientDataSet& Linhas,
                                            const QDateTime& Momento);
// A text of a value as the printouts show it ("1.234,50").
QString TextoDoCampoImpresso(const plat::ClientDataSet& Linhas, const TColunaImpressa& Coluna);

// ---- TFrmImpComissaoServico

// What the entry window gives its printout.
struct TDadosImpComissaoServico {
  bool Venda = false;         // the sales captions
  QString Selecao;            // "NUM OS", "SERVIÇO" or "DATA"
  QString Numero;             // the number typed
  QDate Inicio, Fim;
  QString Servico;            // the description box
  QString CampoNumero = QStringLiteral("NUMORDEMSERVICO");
  QString CampoTaxa = QStringLiteral("PORCENT");
  QString TotalServico;       // as shown
  QString TotalComissao;
};
// The selection line of a search kind: "Nº O.S.: " and the number; "Inicio: ", "Fim: " with the
// dates and, for "SERVIÇO", "Serviço: " and the description.
std::vector<QString> LinhasSelecaoComissao(const QString& Selecao, const QString& Numero, const QDate& Inicio,
                                           const QDate& Fim, const QString& Servico);
// The sheet of the service (or sales) list as the entry window prints it.
TImpressaoComissao ImpressaoComissaoServico(const TDadosImpComissaoServico& Dados);
plat::LayoutDocument MontaImpComissaoServico(const QString& Empresa, const TDadosImpComissaoServico& Dados,
                                             plat::ClientDataSet& Linhas, const QDateTime& Momento);
extern const QString RelatorioImpComissaoServico;  // "TFrmImpComissaoServico"
