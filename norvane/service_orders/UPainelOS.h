#pragma once
// The panel "Ordens de Serviço em Aberto": a small window at the right edge of the main window with
// one button per open service order (newest first), under the two fixed buttons "Criar Nova Ordem
// de Serviço" and "Consultar Ordens de Serviço Abertas". Every activation rebuilds the buttons
// from the database, up to CONFIGURACAO.LIMITE_BOTOES_PN_PEDIDO_OS buttons (at most 500); four
// CONFIGUSA switches choose what a button's caption shows besides the order number.
#include <QString>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QPushButton;
class QScrollArea;

// The caption of an order's button: the number, then " - " and each piece that is shown and
// present (plate; fleet, first 18 characters; mechanic, first 20; customer name, first 20).
struct TLegendaBotaoOS {
  bool VePlaca = false, VeFrota = false, VeFuncionario = false, VeCliente = false;
};
QString LegendaBotaoOS(int CdOrdemServico, const QString& Placa, const QString& Frota, const QString& Mecanico,
                       const QString& Cliente, const TLegendaBotaoOS& Ve);

// The table of buttons holds 500 (the two fixed ones included).
constexpr int MaximoBotoesPainelOS = 500;

class TFrmPainelOS : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmPainelOS(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmPainelOS() override;

  plat::ClientDataSet Q_OS;
  QScrollArea* Rolagem;
  QWidget* Area;
  // Button 1, button 2 and the order buttons, in their order (the table of buttons).
  std::vector<QPushButton*> Botoes;
  QPushButton* bt_CriarOS = nullptr;
  QPushButton* bt_ConsultarOS = nullptr;

  // The order number a button carries (0 for the fixed buttons).
  static int OrdemDoBotao(const QPushButton* Botao);

 public slots:
  void FormActivate();
  void bt_CriarOSClick();
  void bt_ConsultarOSClick();
  void bt_EscondidoClick();
  void AbreOSDoBotao(QPushButton* Botao);

 protected:
  void formActivate() override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void changeEvent(QEvent* Evento) override;

 private:
  QPushButton* NovoBotao(const QString& Legenda, int Numero, bool Fixo);
  void Colore(QPushButton* Botao, bool Destaque);
  void RestauraCores();
};
