/*
 * Serves report projects to the print code from one shared source, pointing it at the report
 * folder on each request and asking the user through a yes/no box.
 */
#include "norvane/core/U_Relatorios.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"

QString PastaDeRelatorios() { return plat::ProgramFile(QStringLiteral("Rave/")); }

plat::ReportProjectSource& FonteDeRelatorios() {
  static plat::ReportProjectSource fonte;
  fonte.setFolder(PastaDeRelatorios());
  return fonte;
}

QString CarregaRelatorio(plat::ReportProject& Projeto, const QString& Arquivo) {
  return FonteDeRelatorios().load(Projeto, Arquivo, [](const QString& pergunta) { return plat::AskYesNo(pergunta); });
}
