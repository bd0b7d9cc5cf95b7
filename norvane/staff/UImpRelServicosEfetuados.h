#pragma once
// The printout of the report "Serviços Efetuados" (TFrmimpRelServicosEfetuados): the sheet of the
// service commission list with the print date first in the page header, over the rows of every
// kind that the report lists.
#include <QDateTime>

#include "norvane/staff/UImpComissaoServico.h"

extern const QString RelatorioImpRelServicosEfetuados;  // "TFrmimpRelServicosEfetuados"
plat::LayoutDocument MontaImpRelServicosEfetuados(const QString& Empresa, const TDadosImpComissaoServico& Dados,
                                                  plat::ClientDataSet& Linhas, const QDateTime& Momento);
