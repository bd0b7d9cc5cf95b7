#pragma once
// The printout of the attendance report (TFrmImpRelPontoEletronico): the rows of the list shown,
// once, with "NORVANE  -  " and the company's trade name, the print date and time, the title with
// the employee's name, the day-by-day punches with their hours, and the three sums as on screen.
#include <QDateTime>
#include <QString>
#include <vector>

#include "norvane/staff/UPontoEletronico.h"
#include "platform/print/LayoutDocument.h"

class QWidget;

namespace plat {
class Connection;
}

plat::LayoutDocument MontaImpressaoPontoEletronico(plat::Connection& Conexao, const QString& Funcionario,
                                                   const TExpediente& Expediente,
                                                   const std::vector<TFolhaPonto>& Folhas, const QDateTime& Momento);
// The printout in the modal preview.
void ImprimePontoEletronico(plat::Connection& Conexao, const QString& Funcionario, const TExpediente& Expediente,
                            const std::vector<TFolhaPonto>& Folhas, QWidget* Pai = nullptr);
