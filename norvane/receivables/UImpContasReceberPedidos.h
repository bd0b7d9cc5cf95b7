#pragma once
// "RELATÓRIO DE CONTAS A RECEBER - PEDIDOS": the notes listed by the notes receivables window, one
// line each, with the situation as subtitle and the total.
#include <QDateTime>
#include <QString>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

class TFrmImpContasReceberPedidos {
 public:
  // NomeFantasia goes into the title "Norvane - "; Subtitulo is the situation's line.
  static plat::LayoutDocument Documento(plat::ClientDataSet& Notas, const QString& NomeFantasia,
                                        const QString& Subtitulo, const QString& Total, const QDateTime& Impressao);
};
