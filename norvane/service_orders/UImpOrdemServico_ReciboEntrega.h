#pragma once
// "Impressão de Ordem de Serviço" as the delivery receipt of a service order, on Letter paper: the
// heading of the alternative-panel layout without the exit date, the receipt's title
// (CONFIGURACAO.RECIBOOSTITULO), the signature, the remark, who authorised, the expected delivery
// date and the receipt message (CONFIGURACAO.MENSG_RECBO_ENTRG_OS). No line tables.
#include "norvane/service_orders/U_ImpressaoOS.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpOrdemServico_ReciboEntrega {
 public:
  TFrmImpOrdemServico_ReciboEntrega(plat::Connection& Conexao, plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos,
                                    plat::ClientDataSet& Servicos, const QString& Titulo, const QString& Mensagem);

  TOSImpressao OS;
  TEmpresaOS Empresa;
  QString Titulo, Mensagem;

  plat::LayoutDocument Monta() const;
  bool Imprime() const;  // the modal preview; true when printed from it

  static plat::LayoutDocument Monta(const TOSImpressao& OS, const TEmpresaOS& Empresa, const TCabecalhoImpressao& Cab,
                                    const QString& Titulo, const QString& Mensagem);
};
