#pragma once
// "Recebimento Apurado de Pedidos": how much money of sales orders was realised in a period, by
// origin (at the order, orders on credit, bill duplicates) and by payment kind, with the fifteen
// lists, their totals, the origins' totals, the general total and the printout of the totals.
#include <array>
#include <vector>

#include "norvane/receivables/U_RecebimentoApurado.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
class PageControl;
}  // namespace plat

class TFrmRelRecebimentoApuradinhoPedido : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelRecebimentoApuradinhoPedido(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelRecebimentoApuradinhoPedido() override;

  // The fifteen lists, by IndiceApurado(origin, kind), and their grids and total labels.
  std::array<plat::ClientDataSet, QtdListasApurado> Listas;
  std::array<plat::DBGrid*, QtdListasApurado> Grades{};
  std::array<QLabel*, QtdListasApurado> Lb_Totais{};       // "TOTAL DINHEIRO:" ... under each list
  std::array<QLabel*, QtdOrigensApurado> Lb_TotaisOrigem{};  // "TOTAL REC. A VISTA" ...
  QLabel* Lb_TotalGeral;                                     // "TOTAL GERAL: "
  std::array<plat::Decimal, QtdListasApurado> Totais;
  plat::DBDateEdit* DT_INICIAL;
  plat::DBDateEdit* DT_FINAL;
  QPushButton *Pesquisa, *Imprimir, *bt_sair;
  plat::PageControl* PageControl;                             // the origins
  std::array<plat::PageControl*, QtdOrigensApurado> PageControl1{};  // the kinds of each origin

  // "Pesquisa"; false when a date is missing (the message shown).
  bool PesquisaClick();
  // The fifteen lists with the period, in the order at the order, orders, duplicates.
  void AbreConsultas();
  // The fifteen totals, then those of the origins and the general total.
  void CalculaTotais();
  // "Imprimir Totais"; false (the message shown) before a search.
  bool ImprimirClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;

 private:
  plat::Connection* conexao_;
  std::array<std::vector<plat::Record>, QtdListasApurado> pares_;
  std::array<plat::DataSource*, QtdListasApurado> fontes_{};
  QString periodo_;  // the dates of the last search, for the printout
};
