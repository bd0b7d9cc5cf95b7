#pragma once
// "Inserir/Alterar/Estornar Duplicatas": the current open duplicate of the reversal window with its
// due date, value and open amount. "Gravar" stores the insert or alteration (GravaDuplicata) or, in
// delete mode, the deletion (ApagaDuplicata); value and open amount may be changed by master users
// only. Closing throws away what was not stored.
#include <QDate>
#include <QString>

#include "norvane/invoicing/UFaturamento.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace plat {
class Connection;
}

class TFrmInserAltEstornarDuplicatas : public plat::Form {
  Q_OBJECT
 public:
  TFrmInserAltEstornarDuplicatas(plat::Connection* Conexao, int CdFatura, const TEdicaoDuplicata& Duplicata,
                                 bool Apagar, bool Master, QWidget* parent = nullptr);

  QLineEdit* EDIT_NUMDUPLICATA;
  QLineEdit* EDIT_VENCIMENTO;
  QLineEdit* EDIT_VALOR;
  QLineEdit* EDIT_FALTA;
  QPushButton* Bt_GravarAlteracaesDuplicata;
  QLabel* Lb_Deletar;
  bool Gravado = false;

 public slots:
  void Bt_GravarAlteracaesDuplicataClick();
  bool DeletarDuplicata();

 private:
  plat::Connection* conexao_;
  int cdFatura_;
  TEdicaoDuplicata duplicata_;
  bool apagar_;
};
