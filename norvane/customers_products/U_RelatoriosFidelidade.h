#pragma once
// The printouts of the loyalty programme's windows: report projects of the report folder read by
// their file names ("FrmSaldoPontuacao.rav" ...), given their parameters and the rows of the
// windows' lists, run and shown in the print preview, from which the user prints. A project
// missing from the folder stops the print with the report layer's error.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/print/LayoutDocument.h"
#include "platform/print/ReportDataConnection.h"

namespace plat {
class ClientDataSet;
}

// The rows of a dataset as a report's data connection named Nome, with the fields given, as texts
// (dates as dd/MM/yyyy); the dataset's current row stays where it was.
std::unique_ptr<plat::ReportTableConnection> ConexaoDoDataSet(const QString& Nome, plat::ClientDataSet& DataSet,
                                                              const QStringList& Campos);

// Runs the first report of the project `Arquivo` with the parameters and connections and shows
// it in the preview (or hands it to the viewer set for the tests).
void ImprimeRelatorioFidelidade(const QString& Arquivo, const QHash<QString, QString>& Parametros,
                                const std::vector<plat::ReportDataConnection*>& Conexoes);

// Where the printouts go instead of the preview (tests); empty: the preview again.
using TVisualizadorRelatorio = std::function<void(const QString& Arquivo, const plat::LayoutDocument& Documento)>;
void DefineVisualizadorRelatorio(TVisualizadorRelatorio Visualizador);

// A points figure as the windows show it (",0.##": thousands with a dot, no decimals).
QString FormataPontos(long long Pontos);
