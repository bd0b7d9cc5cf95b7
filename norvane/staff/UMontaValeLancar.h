#pragma once
// "Manutenção de Vale": the employee vouchers in one window. Tab "Montar Vales " assembles advances
// (and gas vouchers) for the marked employees; tab "Lançar Vales " prints the assembled vouchers'
// receipts and posts them (one, or the marked ones of a list) from the credit account chosen when
// the setting asks for one; tab "Alterar/ Estornar/ Pagar Vales " (TabSheet_ALTVALE, removed by the
// "Criação de Vales" menu) reverses a voucher or takes a repayment in cash. Every write is one unit
// (UValesFuncionario); a voucher posted elsewhere meanwhile is posted once and the lists re-read.
#include <optional>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QCheckBox;
class QLabel;
class QWidget;

namespace plat {
class Connection;
class DBGrid;
class PageControl;
}  // namespace plat

class TFrmMontaValeLancar : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmMontaValeLancar(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmMontaValeLancar() override;

  plat::ClientDataSet Q_MontaVale;    // active employees: mark and usual advance (never saved)
  plat::ClientDataSet Q_ValeGas;      // active employees with gas vouchers (never saved)
  plat::ClientDataSet Q_Montados;     // MONTAVALE with IMPRESSO 'N'
  plat::ClientDataSet Q_Impressos;    // MONTAVALE with IMPRESSO 'S'
  plat::ClientDataSet Q_Funcionarios; // third tab: active employees
  plat::ClientDataSet Q_Vales;        // third tab: the employee's open vouchers
  plat::ClientDataSet Q_ContaCredito; // "RECURSO": active credit accounts

  plat::PageControl* PageControl;
  QWidget* TabSheet_MONTAR;
  QWidget* TabSheet_LANCAR;
  QWidget* TabSheet_ALTVALE;
  plat::DBGrid* Grid_MontaVale;
  plat::DBGrid* Grid_ValeGas;
  QCheckBox* Cb_MarcarMontar;
  QCheckBox* Cb_MarcarGas;
  QAction* Montar_Vale;
  QAction* Montar_Marcados;
  QAction* Montar_ValeGas;
  QAction* Montar_GasMarcados;
  plat::DBGrid* Grid_Montados;
  plat::DBGrid* Grid_Impressos;
  QCheckBox* Cb_MarcarMontados;
  QCheckBox* Cb_MarcarImpressos;
  QLabel* lb_TotalMontados;
  QLabel* lb_TotalImpressos;
  QWidget* Painel_Recurso;  // "RECURSO", shown with "Usa_recurso_lancar_caixa"
  QComboBox* Cb_Recurso;    // active credit accounts ("CONTA"), none chosen at first
  QAction* Imprimir_Montado;
  QAction* Imprimir_Marcados;
  QAction* Lancar_Montado;
  QAction* Lancar_MontadosMarcados;
  QAction* Apagar_Montado;
  QAction* Lancar_Impresso;
  QAction* Lancar_ImpressosMarcados;
  QAction* Reimprimir_Vale;
  QAction* Reimprimir_Marcados;
  QAction* Apagar_Impresso;
  plat::DBGrid* Grid_Funcionarios;
  plat::DBGrid* Grid_Vales;
  QLabel* lb_TotalDebito;
  QAction* Estornar_Vale;
  QAction* Pagar_Vale;

  bool UsaRecurso() const { return usaRecurso_; }
  bool UsaPagina() const { return usaPagina_; }

 public slots:
  void Montar_ValeClick(bool Gas, bool Marcados);
  void Cb_MarcarMontarClick();
  void Cb_MarcarListaClick(bool Impressos);
  void ImprimirClick(bool Impressos, bool Marcados);
  void LancarClick(bool Impressos, bool Marcados);
  void ApagarClick(bool Impressos);
  void Estornar_ValeClick();
  void Pagar_ValeClick();
  void TabSheet_LANCARShow();
  void TabSheet_ALTVALEShow();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void Monta();
  void MostraTotais();
  void ReleListas();
  void MudaFuncionario();
  std::optional<int> Recurso() const;
  plat::Connection* conexao_;
  bool usaRecurso_ = false;
  bool usaPagina_ = false;
};
