#pragma once
// Runs a report of a loaded project onto layout pages: pages in order (repeated while their regions
// have rows), regions filled with bands, bands over the rows of data views, texts with fields,
// parameters and page numbers, components grown to their text.
#include <QHash>
#include <QString>
#include <optional>

#include "platform/print/LayoutDocument.h"
#include "platform/print/ReportDataConnection.h"
#include "platform/print/ReportModel.h"

namespace plat {

struct ReportRunInput {
  const ReportModel* model = nullptr;
  const ReportDefinition* report = nullptr;
  // The orientation of the run: page references take the global pages of this variant.
  Orientation orientation = Orientation::Portrait;
  QHash<QString, QString> parameters;                   // by lower-cased name
  QHash<QString, ReportDataConnection*> connections;    // by lower-cased name
};

// The paper of a report, margins 0.
PageSetup reportPageSetup(const ReportModel& model, const ReportDefinition& report,
                          std::optional<Orientation> orientation);

// Adds the report's pages to `doc`; returns how many. Throws PrintError (a missing connection or
// field, before anything is drawn; bar-code data the symbology cannot carry).
int runReport(const ReportRunInput& input, LayoutDocument& doc);

}  // namespace plat
