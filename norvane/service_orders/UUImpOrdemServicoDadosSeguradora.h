#pragma once
// "Impressão Dados de Ordem de Serviço": the insurer sheet of a service order on Letter paper: the
// vehicle with its fuel gauge, the entry and exit dates, the insured person and driver, the hours,
// the photo checklist at entry and exit with their taken and sent marks, the working hours and the
// remark. It reads the order row of the order window that asks for it.
#include <QString>

#include "norvane/service_orders/U_ImpressaoOS.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// The order row's insurer columns, as printed.
struct TDadosSeguradoraOS {
  int CdOrdemServico = 0;
  QString DataEntrada, DataSaida, Placa, Observacao;
  QString Veiculo, Cor, Km, Combustivel, Chassi, TipoVeiculo, Segurado, Cpf, Condutor, Endereco, Cep, Fone;
  QString HEntrada, HSaida, HInicio, HFim;
  struct Foto {
    QString Rotulo, Referencia;
    bool Ok = false, Enviada = false;
  };
  Foto Entrada[5], Saida[5];
};

class TFrmUImpOrdemServicoDadosSeguradora {
 public:
  TFrmUImpOrdemServicoDadosSeguradora(plat::Connection& Conexao, plat::ClientDataSet& Ordem);

  TDadosSeguradoraOS Dados;
  TEmpresaOS Empresa;

  plat::LayoutDocument Monta() const { return Monta(Dados, Empresa); }
  bool Imprime() const;  // the modal preview; true when printed from it

  static TDadosSeguradoraOS LeDados(plat::ClientDataSet& Ordem);
  static plat::LayoutDocument Monta(const TDadosSeguradoraOS& Dados, const TEmpresaOS& Empresa);
};
