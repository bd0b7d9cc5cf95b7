#pragma once
// "Serviços Efetuados" (TFrmRelServicosEfetuados): the base rows of every kind (services, sales,
// receipts) of a search, with their totals and the employees who share the current row, and the
// printout TFrmimpRelServicosEfetuados. Read only.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"
#include "norvane/staff/URegrasComissao.h"

class QLabel;
class QPushButton;
class TBuscaServicosEfetuados;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataGrid;
class DataSource;
class Panel;
}  // namespace plat

class TFrmRelServicosEfetuados : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelServicosEfetuados(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelServicosEfetuados() override;

  plat::ClientDataSet Tb_servicosEfetuados;
  plat::ClientDataSet Tb_ComissaoServico;
  plat::ClientDataSet Tb_Servico;
  plat::ClientDataSet Tb_Tipo;
  plat::Panel* Painel_Titulo;
  QLabel* lb_tit;
  plat::DBDateEdit* Edit_DataInicial;
  plat::DBDateEdit* Edit_DataFinal;
  TBuscaServicosEfetuados* Busca;
  QPushButton* Localizar;
  QPushButton* Imprimir;
  QPushButton* Abandonar;
  plat::DBGrid* Grid;
  QLabel* lb_TotalServico;
  QLabel* lb_TotalComissao;
  plat::DataGrid* Grid_Funcionarios;  // "FUNCIONÁRIOS DO SERVIÇO "

  const TTotaisComissao& Totais() const { return totais_; }

 public slots:
  void LocalizarClick();
  void ImprimirClick();
  void AbandonarClick() { close(); }
  void Tb_servicosEfetuadosAfterScroll();
  // The two totals of the selection.
  void AtualizaTotais();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void Executa(TModoBuscaComissao Modo, const TParametrosBusca& Parametros);
  plat::Connection* conexao_;
  TModoBuscaComissao modo_ = TModoBuscaComissao::Data;
  TParametrosBusca parametros_;
  TTotaisComissao totais_;
};
