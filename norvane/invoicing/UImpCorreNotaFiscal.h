#pragma once
// The paper correction letter on one A4 page: the company's town and the date, the addressee, the
// reference to the invoice, the list of the 36 correctable items in three columns, the box of the
// corrections typed (code beside text, in the order typed, empty rows left empty), the closing
// texts and the acknowledgement strip.
#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/print/LayoutDocument.h"

class QWidget;

// The items a correction letter may point to, code "01" to "36".
const QStringList& ItensCartaCorrecao();

class TFrmImpCorreNotaFiscal {
 public:
  QString CidadeEmpresa, UFEmpresa;
  QDate DataImpressao;
  QString Cliente, LinhaEndereco, LinhaCidade;
  QString NumNota, Serie;
  QDate Emissao;
  std::vector<std::pair<QString, QString>> Correcoes;  // code, text

  plat::LayoutDocument Relatorio() const;
  void Visualiza(QWidget* Pai = nullptr) const;
};
