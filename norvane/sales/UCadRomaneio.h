#pragma once
// The delivery manifests window ("Controle de Romaneios"): the manifests issued from a date on
// (today minus 10 days when it opens), a manifest's data with its vehicle and crew, its bills and
// product lines; adding, altering, saving (issue date and vehicle required), deleting (its bills
// freed), and the delivery marks and the reversal of its bills through the manifest routines.
#include <QDate>
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QDateEdit;
class QLabel;

namespace plat {
class Connection;
class DataGrid;
class DataSource;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class PageControl;
}  // namespace plat

class TFrmCadRomaneio : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCadRomaneio(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCadRomaneio() override;

  plat::ClientDataSet Tb_Romaneio;
  plat::ClientDataSet TB_FaturasDoRom;
  plat::ClientDataSet Tb_ItensRomaneio;
  plat::ClientDataSet Tb_veiculoRom;

  plat::PageControl* PageControl;
  QWidget* TabSheet_Consulta;
  QWidget* TabSheet_Cadastro;
  QDateEdit* Edit_DataBusInicio;
  plat::DataGrid* Grid_Romaneio;
  plat::DBLookupCombo* Lkp_veiculo;
  plat::DBDateEdit* edit_dataEMISSAO;
  plat::DBDateEdit* edit_dtCarregamento;
  plat::DBEdit* Edit_Motorista;
  plat::DBEdit* Edit_Ajudante;
  plat::DBEdit* Edit_Conferente;
  plat::DBMemo* Memo_OBS;
  plat::DataGrid* Grid_Fatura;
  plat::DataGrid* Grid_Itens;
  QWidget* Painel_Dados;

  bool Editando() const;

 public slots:
  void Edit_DataBusInicioCloseUp();
  void AdicionarClick();
  void AlterarClick();
  void GravarClick();
  void CancelarClick();
  void DeletarClick();
  void Lkp_veiculoCloseUp();
  // Saves the manifest as Gravar does, puts it back in edit and shows the bill picker modally;
  // afterwards its bills and product lines are read again.
  void LB_EscolheFaturaClick();
  // Marks ('S') or unmarks ('N') the current bill delivered.
  void MarcaEntregue(const QString& Marca);
  void marcarentregueClick() { MarcaEntregue(QStringLiteral("S")); }
  void DescarcarFaturaComoEntrgueClick() { MarcaEntregue(QStringLiteral("N")); }
  void EstornarFaturaClick();

 protected:
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::Connection& Banco() const;
  void AbreLista();
  void Tb_RomaneioAfterScroll();
  // The current manifest's bills and product lines read again.
  void ReabreListas();
  void HabilitaPaineis(bool Sim);
  void MostraFalha(const std::exception& e);
  // Cancels the written-off invoice of the bill number through the invoice window; true when there
  // is none or it was cancelled.
  bool CancelaNotaDaFatura(const QString& Numero);

  plat::Connection* conexao_;
  plat::DataSource* dtsRomaneio_;
  plat::DataSource* dtsFaturas_;
  plat::DataSource* dtsItens_;
  plat::DataSource* dtsVeiculos_;
};

// The first date of the list when the window opens: today minus 10 days.
QDate DataInicialRomaneios(const QDate& Hoje);
