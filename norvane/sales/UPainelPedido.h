#pragma once
// "Pedidos em Aberto": the panel of the sales orders not closed yet, newest number first (a user
// who is not a master user sees only his own), headed by "Criar Nova Pré-Venda".
#include "norvane/sales/UPainelDocumentos.h"

class TFrmPainelPedido : public TFrmPainelDocumentos {
  Q_OBJECT
 public:
  explicit TFrmPainelPedido(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  void CriaNovoDocumento() override;  // bt_CriarPedidoClick

 protected:
  QString LegendaNovo() const override;
  QColor CorDosBotoes() const override;
  QString ComandoDaLista() const override;
  bool& Ativo() const override;
  QWidget* JanelaDoDocumento(int Numero) const override;
  void AbreNovaJanela(int Numero) override;
};
