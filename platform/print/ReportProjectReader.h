#pragma once
// Reads the text of a report project (the XML described in ReportProject.h) into a ReportModel,
// checking names and references; a malformed project raises PrintError naming its line.
#include <QByteArray>
#include <QString>

#include "platform/print/ReportModel.h"

namespace plat {

// `model.source` and `model.baseDir` are set by the caller; the rest is filled in. The bytes of a
// file are decoded as its XML declaration says (UTF-8 without one).
void readReportProject(const QString& xml, ReportModel& model);
void readReportProject(const QByteArray& xml, ReportModel& model);

}  // namespace plat
