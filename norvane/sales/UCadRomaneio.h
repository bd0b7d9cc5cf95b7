#pragma once
// The delivery manifests window ("Controle de Romaneios"), on the register form: the manifests
// issued from a date on (today minus 10 days when it opens), a manifest's data with its vehicle and
// crew, its bills and product lines with their totals; adding (a number from the manifest key
// procedure), altering, saving (issue date and vehicle required), deleting (its bills freed), the
// bill picker, the delivery marks and the reversal of its bills through the manifest routines, and
// the two printouts. Keys, search, navigation and the questions are those of every register.
#include <QDate>
#include <QString>

#include "norvane/core/UCadastroBase.h"

class QDateEdit;
class QMenu;

namespace plat {
class DBCheckBox;
class DBDateEdit;
class DBLookupCombo;
class DBMemo;
class DataGrid;
}  // namespace plat

class TFrmCadRomaneio : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadRomaneio(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCadRomaneio() override;

  plat::ClientDataSet& Tb_Romaneio;
  plat::ClientDataSet& TB_FaturasDoRom;
  plat::ClientDataSet& Tb_ItensRomaneio;
  plat::ClientDataSet& Tb_veiculoRom;

  QDateEdit* Edit_DataBusInicio;
  plat::DBLookupCombo* Lkp_veiculo;
  plat::DBDateEdit* edit_dataEMISSAO;
  plat::DBDateEdit* edit_dtCarregamento;
  plat::DBEdit* Edit_Motorista;
  plat::DBEdit* Edit_Ajudante;
  plat::DBEdit* Edit_Conferente;
  plat::DBMemo* Memo_OBS;
  plat::PageControl* PageControl_Dados;
  QWidget* TabSheet_Dados;
  QWidget* TabSheet_Itens;
  plat::DataGrid* Grid_Fatura;
  plat::DataGrid* Grid_Itens;
  plat::DBCheckBox* CK_Fechado;
  QMenu* PM_Faturas;
  QMenu* PM_Veiculo;
  plat::NavButton* Imprimir;        // the list tab's "Imprimir"
  plat::NavButton* ImprimirDados;   // the data tab's "&Imprimir"

 public slots:
  void Edit_DataBusInicioCloseUp();
  void AdicionarClick() override;
  void AlterarClick() override;
  void GravarClick() override;
  void DeletarClick() override;
  void Lkp_veiculoCloseUp();
  // "Cadastrar Veículo": the vehicle register as a dialog, then the vehicles read again.
  void MenuItem1Click();
  // Saves the manifest as Gravar does, puts it back in edit and shows the bill picker modally;
  // afterwards the manifest, its bills and product lines are read again.
  void LB_EscolheFaturaClick();
  // Marks ('S') or unmarks ('N') the current bill delivered.
  void MarcaEntregue(const QString& Marca);
  void marcarentregueClick() { MarcaEntregue(QStringLiteral("S")); }
  void DescarcarFaturaComoEntrgueClick() { MarcaEntregue(QStringLiteral("N")); }
  void EstornarFaturaClick();
  // Both printouts of the current manifest in preview, bills first.
  void ImprimirClick();

 protected:
  void TbCadastroAfterScroll() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;

 private:
  plat::Connection& Banco() const { return *Conexao(); }
  void AbreLista();
  // The current manifest's bills and product lines read again.
  void ReabreListas();
  // The list read again on the manifest, which is put back in edit.
  void VoltaAoRomaneio(int CdRomaneio);
  void MostraFalha(const std::exception& e);
  // Cancels the written-off invoice of the bill number through the invoice window; true when there
  // is none or it was cancelled.
  bool CancelaNotaDaFatura(const QString& Numero);
};

// The first date of the list when the window opens: today minus 10 days.
QDate DataInicialRomaneios(const QDate& Hoje);
