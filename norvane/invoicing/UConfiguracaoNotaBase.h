#pragma once
// The settings dialog of the invoice columns of CONFIGURACAO: data-aware edits on the one row,
// "Salvar" and "Cancelar" (Esc cancels, Enter goes to the next field). The save sends only the
// columns changed in the dialog, and only while they still hold what the dialog read: a value
// another workstation changed meanwhile (the invoice counter) is refused with the save warning and
// read again, and the dialog stays open with it. After a save or a cancel the main window's
// settings are read again, so every form sees the new values.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QFormLayout;
class QPushButton;

namespace plat {
class Connection;
class DataSource;
class DBCheckBox;
class DBEdit;
}  // namespace plat

class TFrmConfiguracaoNotaBase : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmConfiguracaoNotaBase() override;

  plat::ClientDataSet Tb_Configuracao;
  plat::DataSource* Dts_Configuracao;
  QPushButton* BT_SALVAR;
  QPushButton* BT_CANCELAR;

 public slots:
  virtual void SalvarClick();
  void CancelarClick();

 protected:
  TFrmConfiguracaoNotaBase(plat::Connection* Conexao, const QString& Nome, QWidget* parent);
  // A group of fields (a box with a title) in the dialog, or in Pai when given.
  QFormLayout* Grupo(const QString& Titulo, QWidget* Pai = nullptr);
  plat::DBEdit* Edit(QFormLayout* Grupo, const char* Nome, const QString& Rotulo, const char* Campo,
                     bool Maiusculas = true);
  plat::DBCheckBox* Check(QFormLayout* Grupo, const char* Nome, const QString& Texto, const char* Campo);
  // The checks of the dialog before it saves; false keeps it open.
  virtual bool Verifica() { return true; }
  // The layout the groups go into (the dialog's own, or a tab's).
  void DefineArea(QWidget* Area);
  void formKeyDown(plat::FormKey& Key) override;
  void formActivate() override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void RelePrincipal();
  QWidget* area_;
};
