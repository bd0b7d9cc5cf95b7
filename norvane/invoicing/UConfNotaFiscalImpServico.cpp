/*
 * Shows one check box bound to IMPRIME_SERVICO_NF, which the base class stores as S or N;
 * TEscolhaPedidosNota reads that column to decide whether service lines go on the invoice.
 */
#include "norvane/invoicing/UConfNotaFiscalImpServico.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBCheckBox.h"

REGISTRA_FORMULARIO(TFrmConfNotaFiscalImpServico);

TFrmConfNotaFiscalImpServico::TFrmConfNotaFiscalImpServico(plat::Connection* Conexao, QWidget* parent)
    : TFrmConfiguracaoNotaBase(Conexao, QStringLiteral("FrmConfNotaFiscalImpServico"), parent) {
  CK_ImprimeServico = Check(Grupo(QStringLiteral("CONFIGURAÇÃO IMPRESSÃO SERVIÇOS")), "CK_ImprimeServico",
                            QStringLiteral("Imprime Serviços na Nota Fiscal"), "IMPRIME_SERVICO_NF");
}
