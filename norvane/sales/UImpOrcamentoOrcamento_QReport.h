#pragma once
// The page layout of a quote for ink-jet and laser printers (A4 portrait, margins 10 mm at top and
// bottom, 4 mm at the left and 1 mm at the right): the company and the quote's header on every page,
// the title "ORÇAMENTO", the column captions once, one band per line and the summary with the
// remark, the totals, the payment form and the thanks. Shown in a preview.
#include <QString>

#include "norvane/sales/UImpOrcamento.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/LayoutDocument.h"

class TFrmImpOrcamentoOrcamento_QReport {
 public:
  // EnderecoEmpresa: the company address label (ENDERECO + ", " + NUMERO + " - " + BAIRRO).
  static plat::LayoutDocument Monta(const TOrcamentoImpressao& Orcamento, const TEmpresaImpressao& Empresa,
                                    const QString& EnderecoEmpresa, const TLabelsPedido& Labels);
  static void Mostra(const TOrcamentoImpressao& Orcamento, const TEmpresaImpressao& Empresa,
                     const QString& EnderecoEmpresa, const TLabelsPedido& Labels);
};
