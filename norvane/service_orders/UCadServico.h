#pragma once
// The register of services ("Manutenção de Serviço") over SERVICO: description, price and service
// type (from the active types only; the type's commission percentage is shown beside it). Keys
// from INCREMENTA_SERVICO, taken when a service is started. Five CONFIGUSA switches, read once at
// creation, decide whether the price is required or a price per metre, and whether the type and
// the percentage are shown and the type required. A service is not deleted while a commission on
// a service done of it is unpaid. The service documents open it hidden and modal to add one
// service (AdicionarClick).
#include "norvane/core/UCadastroBase.h"

class QAction;
class QLabel;

namespace plat {
class DBLookupCombo;
}

class TFrmCadServico : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadServico(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Servico;
  plat::ClientDataSet& Tb_Tipo;  // the active types, by description
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_Valor;
  plat::DBLookupCombo* Lkp_Tipo;
  plat::DBEdit* Edit_Porcentagem;
  QLabel* Lb_Valor = nullptr;
  QAction* CadastrarTipoServico;  // popup item of the type box

  // The switches as read at creation.
  bool ObrigaValor = false;
  bool ServicoPorMetro = false;
  bool VerTipo = false;
  bool ObrigaTipo = false;
  bool VerPorcentagem = false;

 public slots:
  void GridDblClick() override;
  void GridTitleButtonClick(const QString& Campo) override;
  // "Cadastrar Tipo Serviço": the type register as a modal dialog, then the active types again.
  void CadastrarTipoServicoClick();

 protected:
  void AbreTabelasAuxiliares() override;

 private:
  QString filtroBase_, textoBase_;
};
