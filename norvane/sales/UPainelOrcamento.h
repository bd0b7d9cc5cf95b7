#pragma once
// "Orçamentos em Aberto": the panel of the quotes still valid, newest first (a user who is not a
// master user sees only his own; service-order quotes included, opened in their own window),
// headed by "Criar Novo Orçamento". It stands left of the panels of open service orders and open
// orders when those show.
#include "norvane/sales/UPainelDocumentos.h"

class TFrmPainelOrcamento : public TFrmPainelDocumentos {
  Q_OBJECT
 public:
  explicit TFrmPainelOrcamento(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  void CriaNovoDocumento() override;  // bt_CriarOSClick

 protected:
  QString LegendaNovo() const override;
  QColor CorDosBotoes() const override;
  QString ComandoDaLista() const override;
  bool& Ativo() const override;
  int Recuo() const override;
  QWidget* JanelaDoDocumento(int Numero) const override;
  void AbreNovaJanela(int Numero) override;
};
