#pragma once
// "Gerar lista para Pedido": proposes a new purchase list from the stock levels, below the minimum
// stock or below a percentage of the ideal stock, with the product filter when one is chosen; or,
// while a list is open, only offers to reopen it ("Alterar Lista de Pedido Existente !"). The list
// is stored in one transaction that checks once more that no list was opened elsewhere meanwhile.
#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace plat {
class Connection;
}

class TFrmChama_GeraPedido : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmChama_GeraPedido(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmChama_GeraPedido() override;

  QLabel* Lb_ListaExistente;
  QPushButton* Bt_AbaixoMinimo;
  QPushButton* Bt_AbaixoIdeal;
  QPushButton* Bt_Filtro;
  QPushButton* Bt_OK;
  QProgressBar* Progresso;

  // The open list found when the window opened (0: none).
  int ListaExistente() const { return listaExistente_; }

 public slots:
  void Bt_AbaixoMinimoClick();
  void Bt_AbaixoIdealClick();
  void Bt_FiltroClick();
  void Bt_OKClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void Propoe(int Criterio, const QString& Nenhum, const QString& Porcentagem = QString());
  void AbreLista(int CdCotacao);

  plat::Connection* conexao_;
  int listaExistente_ = 0;
};
