#pragma once
// "Demonstração de Movimentos por Conta": the cash-book movements of a period of one account (any
// level of the chart) or of all accounts, optionally of one cost centre, and their printout
// TFrmImpcaixaGeralDiario.
#include "norvane/receivables/U_RelMovimentosConta.h"

class QWidget;

class TFrmrelCaixaGeral : public TFrmRelMovimentosConta {
  Q_OBJECT
 public:
  explicit TFrmrelCaixaGeral(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  QWidget* Grupo_CentroDeCusto;  // shown when the switch Escolhe_Contas_ContasAPagar is on
  QComboBox* LKP_CENTRODECUSTO;  // "CENTRO DE CUSTO"; the empty first line clears it

  // The cost centre chosen (0 for none).
  int CentroDeCustoEscolhido() const;
  // Keeps the rows of the chosen cost centre (a filter on the list); all rows without one.
  void Filtro();

 protected:
  QString CondicaoDaEscolha(TEscolhaContaRelatorio Escolha, plat::Params& Parametros) override;
  QString MensagemDatas() const override;
  void AntesDaBusca() override;
  void DepoisDaBusca() override;
  QString NomeDaImpressao() const override;
  plat::LayoutDocument Documento(const TDadosCaixaGeralDiario& Dados) override;
};
