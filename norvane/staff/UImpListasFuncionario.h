#pragma once
// The printouts of the employee lists (lists 1 to 10 of the register's "Consulta " tab), one
// layout each: TFrmImpFuncDebito, TFrmImpFuncSalario, TFrmImpFuncVtransp, TFrmImpFuncSalFam,
// TFrmImpFuncRegistrado, TFrmImpFuncNRegistrado, TFrmImpFuncFerias, Tfrm_Impvalesefetuados,
// TFrmImpFuncTotComissao and TFrmImpFuncTotComissaoAPagar. Every page starts with "NORVANE  -  "
// and the company's trade name, the print date and time, the title and the column header; the
// summary carries the list's totals, taken in the database under the list's own conditions.
#include <QDateTime>
#include <QString>

#include "norvane/staff/UFuncionarios.h"
#include "platform/print/LayoutDocument.h"

class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// The name of the printout of a list (empty for list 0, which has none).
QString ImpressaoDaLista(int Lista);

// The printout of the rows of the list shown, once.
plat::LayoutDocument MontaImpressaoListaFuncionario(plat::Connection& Conexao, int Lista, plat::ClientDataSet& Linhas,
                                                    const TFiltroListaFuncionario& Filtro, const QDateTime& Momento);
// The printout in the modal preview.
void ImprimeListaFuncionario(plat::Connection& Conexao, int Lista, plat::ClientDataSet& Linhas,
                             const TFiltroListaFuncionario& Filtro, QWidget* Pai = nullptr);
