/*
 * Copies dataset rows into report connections as text, then runs a report project with them and
 * shows the result. A window first builds its connections with ConexaoDoDataSet and then passes
 * them, still owned by the caller, to ImprimeRelatorioFidelidade. One viewer shared by the whole
 * process decides whether the finished document goes to a callback or to the preview.
 */
#include "norvane/customers_products/U_RelatoriosFidelidade.h"

#include <QLocale>

#include "norvane/core/U_Relatorios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/ReportProject.h"

namespace {

TVisualizadorRelatorio& Visualizador() {
  static TVisualizadorRelatorio v;
  return v;
}

// Every value as the windows show it: dates dd/MM/yyyy, moments with their time, numbers as typed.
QVariant ValorDoCampo(const plat::Field& Campo) {
  const plat::Value& v = Campo.AsValue();
  // A null stays an invalid QVariant, so it is told apart from an empty text.
  if (v.isNull()) return QVariant();
  switch (v.kind()) {
    case plat::Value::Kind::Date: return v.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    case plat::Value::Kind::DateTime: return v.toDateTime()->toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    default: return Campo.AsString();
  }
}

}  // namespace

std::unique_ptr<plat::ReportTableConnection> ConexaoDoDataSet(const QString& Nome, plat::ClientDataSet& DataSet,
                                                              const QStringList& Campos) {
  std::vector<plat::ReportColumn> colunas;
  for (const QString& c : Campos) colunas.push_back({c, plat::ReportFieldType::Text, 0});
  auto conexao = std::make_unique<plat::ReportTableConnection>(Nome, colunas);
  // The columns are already declared here, so an empty dataset still yields a usable connection
  // with zero rows.
  if (DataSet.IsEmpty()) return conexao;
  const plat::ClientDataSet::Bookmark marca = DataSet.GetBookmark();
  DataSet.DisableControls();
  for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
    QVariantList linha;
    for (const QString& c : Campos) linha << ValorDoCampo(DataSet.FieldByName(c));
    conexao->addRow(linha);
  }
  // The row is restored before the controls are enabled again, so bound controls do not follow the
  // walk.
  DataSet.GotoBookmark(marca);
  DataSet.EnableControls();
  return conexao;
}

void ImprimeRelatorioFidelidade(const QString& Arquivo, const QHash<QString, QString>& Parametros,
                                const std::vector<plat::ReportDataConnection*>& Conexoes) {
  plat::ReportProject projeto;
  CarregaRelatorio(projeto, Arquivo);
  for (auto it = Parametros.begin(); it != Parametros.end(); ++it) projeto.setParameter(it.key(), it.value());
  // The pointers are only borrowed, so the connections must stay alive until run() returns.
  for (plat::ReportDataConnection* c : Conexoes) projeto.setConnection(c);
  const plat::LayoutDocument documento = projeto.run();
  // An empty std::function tests false and falls through to the preview.
  if (const TVisualizadorRelatorio& v = Visualizador()) {
    v(Arquivo, documento);
    return;
  }
  plat::LayoutOutput::preview(documento);
}

void DefineVisualizadorRelatorio(TVisualizadorRelatorio V) { Visualizador() = std::move(V); }

// The locale is fixed, so 1234567 gives "1.234.567" whatever the system's settings.
QString FormataPontos(long long Pontos) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(Pontos); }
