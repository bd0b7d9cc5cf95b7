#pragma once
// The report projects of the program's windows. A window that carries a project registers its copy
// once (CarregaRelatorio then prints from it, or from a newer file of the report folder when the
// user agrees); a project the program does not carry is read from the report folder "Rave/" of the
// program folder by its file name, and a missing file stops the print with the report layer's
// error.
#include <QDateTime>
#include <QString>

#include "platform/print/ReportProject.h"
#include "platform/print/ReportProjectSource.h"

// The report folder: the program folder's "Rave/".
QString PastaDeRelatorios();

// The program's source of report projects (one for the whole run); its folder follows the program
// folder.
plat::ReportProjectSource& FonteDeRelatorios();

// Loads the project `Arquivo` ("FrmSaldoPontuacao.rav") into `Projeto`; a newer file of the report
// folder than the carried copy is asked about in a confirmation box. Returns the file read, or an
// empty text when the carried copy served.
QString CarregaRelatorio(plat::ReportProject& Projeto, const QString& Arquivo);
