#pragma once
// The taxes of the function being edited ("Cadastro  de  Impostos"): the grid of its taxes, the
// picker of the taxes not attached yet ("ESCOLHA O IMPOSTO"), "&INSERIR", "&Remover" and "&Sair". It
// works on the function register's datasets: what it adds or removes is saved or dropped with the
// function.
#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace plat {
class ClientDataSet;
class DBGrid;
}  // namespace plat

class TFrmInsereImposto : public plat::Form {
  Q_OBJECT
 public:
  TFrmInsereImposto(plat::ClientDataSet& ImpostosDaFuncao, plat::ClientDataSet& Impostos, int CdFuncao,
                    QWidget* parent = nullptr);

  plat::DBGrid* Grid_Impostos;
  QComboBox* Cb_Imposto;  // "ESCOLHA O IMPOSTO": shown by "&INSERIR"
  QPushButton* Bt_Inserir;
  QPushButton* Bt_Remover;
  QPushButton* Bt_Sair;

 public slots:
  void Bt_InserirClick();
  void Cb_ImpostoEscolhido(int Indice);
  void Bt_RemoverClick();

 private:
  plat::ClientDataSet& daFuncao_;
  plat::ClientDataSet& impostos_;
  int cdFuncao_;
};
