#pragma once
// "RELATÓRIO DE FATURAS PAGAS": the paid duplicates listed, one line each, with the date line and
// the total paid.
#include <QDateTime>
#include <QString>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

class TFrmImpFaturasPagas {
 public:
  static plat::LayoutDocument Documento(plat::ClientDataSet& Faturas, const QString& NomeFantasia,
                                        const QString& Datas, const QString& Total, const QDateTime& Impressao);
};
