#pragma once
// "Escolha o Cliente": the customer picker by the beginning of the CPF/CNPJ, for the service order
// and its quote. The caller searches with the typed text, sets CpfCnpjClienteEscolhido and the
// edit to it and shows the picker modally; afterwards CdClienteEscolhido holds the chosen
// customer (0 when nothing was chosen) and CpfCnpjClienteEscolhido his CPF/CNPJ.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
}  // namespace plat

// Set by the caller before showing the picker: start with the focus in the list.
extern int IniciaNaListaCPF_CNPJ;

class TFrmImportarCPF_CNPJ : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmImportarCPF_CNPJ(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet TB_CLIENTE;  // the customers whose CPF/CNPJ begins with the text
  plat::DataSource* Dts_Cliente;
  QLineEdit* EDIT_CLIENTE_IMPORTAR;
  plat::DBGrid* Grid_RelacaoProd;
  QPushButton* bt_OK;
  QPushButton* bt_Cancelar;

  // Reopens the list on the customers whose CPF/CNPJ begins with Texto.
  void PesquisaCPF_CNPJ(const QString& Texto);

 public slots:
  void GravarClick();  // "OK"
  void CancelarClick();

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
