#pragma once
// The stand-alone receipt on A4: the town and date in words at the top right, "RECIBO", the
// receipt's sentence, "Atenciosamente," and the signature line with the company's trade name.
#include <QString>

#include "platform/print/LayoutDocument.h"

class TFrmImpReciboGeral {
 public:
  // MEMO_TEXTO: the sentence; Lb_Data: town + ", " + date in words; Lb_Assinado: the trade name.
  TFrmImpReciboGeral(QString MEMO_TEXTO, QString Lb_Data, QString Lb_Assinado);
  plat::LayoutDocument Documento() const;
  void Preview() const;

 private:
  QString texto_, data_, assinado_;
};
