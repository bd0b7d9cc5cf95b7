#pragma once
// "Contas a Receber (Analítico / Sintético)": what each customer still owes and in which form. The
// customers whose name or trade name begins with the typed text, each with its orders and service
// orders on account, bill duplicates, received cheques and card instalments under the chosen
// situation; below, the analytic panel with the selected customer's four detail lists and the
// interest of its duplicates; the synthetic and detailed printouts, the bill's notes, and the
// collection letters in seven variants. It only reads: every amount it changes lives in its lists.
#include <QDate>
#include <QString>

#include "norvane/receivables/U_ContasReceberPorCliente.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
class PageControl;
class Panel;
class StatusBar;
}  // namespace plat

struct TDadosCarta;
struct TDadosCartaPagina;

class TFrmContasReceberCliente : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmContasReceberCliente(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmContasReceberCliente() override;

  plat::Connection& Conexao() const { return *conexao_; }

  // The lists: the customers and the four detail lists of the selected one.
  plat::ClientDataSet TB_Clientes, Tb_Notas, Tb_Duplicata, Tb_Cheques, Tb_Cartao, Tb_TipoCliente;
  plat::DataSource *Dts_Clientes, *Dts_Notas, *Dts_Duplicata, *Dts_Cheques, *Dts_Cartao;

  // The search area.
  plat::Panel* Painel_Pesquisa;
  QLineEdit* EDIT_BUSCANOME;
  QComboBox* CMB_BUSCA;       // "TIPO DE PESQUISA"
  plat::DBDateEdit* Edit_DtFim;  // "DATA CÁLCULO JUROS"
  QPushButton *Imprimir, *Imprimi_detahes, *bt_sair;
  // The customer list, its search panel and the overall totals.
  plat::Panel* Painel_Filtro;
  plat::DBGrid* Grid_Clientes;
  QLabel *Lb_TotalPedido, *Lb_TotalDuplicata, *Lb_TotalCheque, *Lb_TotalCartao, *Lb_TotalGeral;
  // The analytic panel.
  plat::Panel* Painel_Analitico;
  QLabel* Lb_analitico;
  plat::PageControl* PageControl1;
  plat::DBGrid *grid_notas, *Grid_Duplicata, *Grid_Cheques, *Grid_cartao;
  QLineEdit *Edit_Duplicata, *Edit_DespCart, *Edit_OutrasDesp, *Edit_Juros, *Edit_TotAPagar, *Edit_Taxa;
  QPushButton* BT_JUROS;  // "CALCULAR"
  QRadioButton *rdb_vencidas, *rdb_avencer, *rdb_todas;
  plat::StatusBar* StatusBar1;
  // The menus.
  QMenu *Popup_Clientes, *Popup_Duplicatas;
  QAction *ImprimirCartaCobrancaPedidosOS, *ImprimirCartaCobranaPedidoseOS, *ImprimirCartaCobrancaDuplicata,
      *ImprimirCartaCobranaDuplicataMatricial, *ImprimirCartaCobrancaModelo1, *ImprimirCartaCobrancaModelo2,
      *ImprimirCartaCobrancaModelo3, *MostrarNotasdaFatura;

  // The grid search of the customer list.
  QString ColunaBuscaAtiva, FiltroBase, TextoBase;

  // The situation of the last search and its overall totals.
  TCondicoesReceber Condicoes;
  TTotaisReceber Totais;

  // The search: false when nothing was searched (the empty-name question answered no).
  bool PesquisaClientes();
  void MontaConsultas();
  void MontaFiltros();
  void AplicaConsultas();
  // The interest of the duplicate list at the monthly rate (only for "NÃO PAGAS").
  void CalculaJurosDuplicatas(const plat::Decimal& TaxaMensal);
  // "DUPLICATA" = ΣFALTA of the visible duplicates.
  void SomaDuplicatas();
  bool Expandido() const;

  // Handlers.
  void EDIT_BUSCANOMEKeyPress();
  void CMB_BUSCAChange();
  void Edit_DtFimCloseUp();
  void Lb_analiticoClick();
  void BT_JUROSClick();
  void rdb_vencidasClick();
  void rdb_avencerClick();
  void rdb_todasClick();
  void grid_notasTitleButtonClick(const QString& Campo);
  void ImprimirClick();
  void Imprimi_detahesClick();
  void MostrarNotasdaFaturaClick();
  void ImprimirCartaCobrancaDuplicataClick();
  void ImprimirCartaCobrancaPedidosOSClick();
  void ImprimirCartaCobranaDuplicataMatricialClick();
  void ImprimirCartaCobranaPedidoseOSClick();
  void ImprimirCartaCobrancaModelo1Click();
  void ImprimirCartaCobrancaModelo2Click();
  void ImprimirCartaCobrancaModelo3Click();
  void bt_sairClick();
  // Ctrl+F10: the customer by fingerprint.
  void BuscaBiometrica();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void TB_ClientesCalcFields(plat::ClientDataSet& D);
  void TB_ClientesAfterOpen();
  void TB_ClientesAfterScroll();
  void Tb_DuplicataAfterOpen();
  // Reopens the four detail lists of the selected customer (in one snapshot).
  void CarregaDetalhes();
  void FechaDetalhes();
  void Expande(bool Sim);
  // The due filter: 0 "Todas", 1 "Vencidas", 2 "A Vencer".
  void FiltraVencimento(int Filtro, bool CalculaComTaxa);
  void LimpaTotaisDuplicatas();
  // The letters: the list of the letter's kind restricted to what is due by the interest date.
  plat::ClientDataSet& RestringeCarta(bool Duplicatas);
  void RemoveRestricaoCarta(bool Duplicatas);
  TDadosCartaPagina DadosCartaPagina(bool Duplicatas);
  void CartaMatricial(bool Duplicatas);
  void CartaModelo(int Modelo);
  QString CidadeData();
  int CdClienteAtual() const;
  plat::Connection* conexao_;
  int filtroVencimento_ = 0;
  bool carregando_ = false;
};
