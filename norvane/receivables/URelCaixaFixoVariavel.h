#pragma once
// "Demonstração de Movimentos Custo Fixo/Variavel": the cash-book movements of a period on the
// accounts marked as fixed cost or as variable cost, and their printout TFrmImpCaixaFixoVariavel.
#include "norvane/receivables/U_RelMovimentosConta.h"

class QRadioButton;

class TFrmRelCaixaFixoVariavel : public TFrmRelMovimentosConta {
  Q_OBJECT
 public:
  explicit TFrmRelCaixaFixoVariavel(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  QRadioButton* RB_FIXO;      // "CUSTO FIXO", chosen at start
  QRadioButton* RB_VARIAVEL;  // "CUSTO VARIAVEL"

  // 'F' or 'V'.
  QString TipoCusto() const;

 protected:
  QString CondicaoDaEscolha(TEscolhaContaRelatorio Escolha, plat::Params& Parametros) override;
  QString MensagemDatas() const override;
  QString NomeDaImpressao() const override;
  plat::LayoutDocument Documento(const TDadosCaixaGeralDiario& Dados) override;
};
