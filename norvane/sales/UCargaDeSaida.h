#pragma once
// The outgoing loads window ("Saída de Carga"): the loads of a period (both days included; today
// when it opens); a load's general data (responsible, checker, load number, notes, date), its
// orders and, per order, the products that leave with it, typed by code, barcode (by hand, or by a
// scanner with an optional "quantity*" in front) or description. The load, its lines and the
// on-load flags of its orders are saved in one unit; until then everything lives in the window.
#include <QDate>
#include <map>
#include <optional>
#include <vector>

#include "norvane/sales/UCargaDeSaidaImportarProduto.h"
#include "norvane/sales/UCargaSaidaGravacao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace plat {
class Connection;
class DataGrid;
class DataSource;
class DBLookupCombo;
class PageControl;
}  // namespace plat

class TFrmCargaDeSaida : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCargaDeSaida(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCargaDeSaida() override;

  plat::ClientDataSet Tb_CargaSaida;
  plat::ClientDataSet Tb_Funcionario;
  plat::PageControl* PageControl;
  QWidget* TabSheet_Consulta;
  QWidget* TabSheet_Manutencao;
  QDateEdit* Edit_DataInicial;
  QDateEdit* Edit_DataFinal;
  plat::DataGrid* Grid_Carga;
  QLabel* Lb_Busca;  // the search in force
  QPushButton *Inserir, *Alterar, *Deletar, *Gravar, *Cancelar, *Sair;
  QWidget* Painel_Dados;
  // DADOS GERAIS
  QGroupBox* GB_DadosGerais;
  QLineEdit* Edit_CodigoSaida;
  plat::DBLookupCombo* Lkp_Responsavel;
  plat::DBLookupCombo* Lkp_Conferente;
  QLineEdit* Edit_NumCarga;
  QLineEdit* Edit_OBs;
  QDateEdit* Edit_Data;
  QPushButton* Lb_Data;
  QPushButton *Bt_GravarDadosGerais, *Bt_AlterarDadosGerais;
  QLabel *Lb_NumCarga, *Lb_QntPedidos;
  // PEDIDOS DA CARGA
  QGroupBox* GB_Pedidos;
  QTableWidget* Grid_Pedidos;
  QPushButton *Bt_GravarPedidos, *Bt_AlterarPedidos, *Bt_RemoverPedido, *Bt_NovoPedido;
  QLabel *Lb_NumPedido, *Lb_QntItens;
  // ITENS DO PEDIDO
  QGroupBox* GB_Itens;
  QWidget* Painel_CabecalhoPedido;
  QLabel *Lb_CdPedido, *Lb_Cliente, *Lb_DataPedido, *Lb_ValorPedido;
  QPushButton* Bt_InserirItem;
  QWidget* Painel_Entrada;
  QLineEdit *Edit_Codigo, *EDIT_NUMORIGINAL, *Edit_Descricao, *EDIT_QUANTIDADE;
  QPushButton *Bt_ItensDoPedido_Lancar, *Bt_ItensDoPedidoCancelar;
  QTableWidget* Grid_Itens;
  QPushButton *Bt_RemoverItem, *Bt_AlterarItem, *Bt_NovoPedidoItens, *Bt_GravarItens, *Bt_AlterarItens;

  // What the window holds of the load being added or altered.
  bool Editando() const { return editando_; }
  const TCargaSaida& Carga() const { return carga_; }
  const std::vector<TItemCargaSaida>& Itens() const { return itens_; }
  const std::vector<int>& Pedidos() const { return pedidos_; }
  int PedidoAtual() const;
  // The section expanded: 0 general data, 1 orders, 2 lines of an order.
  int SecaoAberta() const { return secao_; }
  bool EntradaAtiva() const { return entradaAtiva_; }

 public slots:
  void PesquisarClick();
  void AdicionarClick();
  void AlterarClick();
  void GravarClick();
  void CancelarClick();
  void DeletarClick();
  void Lb_DataClick();
  void GravarDadosGeraisClick();
  void AlterarDadosGeraisClick();
  void AlterarPedidosClick();
  void AlterarItensClick();
  // "&Novo Pedido", F10: the order dialog, then a line for the new order.
  void NovoPedidoClick();
  void RemoverPedidoClick();
  // "Inserir Item", F11, "Gravar Pedidos": the line entry of the current order.
  void IniciaItem();
  // The current order of the list (by its row).
  void EscolhePedido(int Linha);
  void Edit_CodigoEnter();
  void Edit_CodigoExit();
  void EDIT_NUMORIGINALEnter();
  void EDIT_NUMORIGINALExit();
  void EDIT_NUMORIGINALChange();
  void Edit_DescricaoEnter();
  void Edit_DescricaoExit();
  void Bt_ItensDoPedido_LancarClick();
  void Bt_ItensDoPedidoCancelarClick();
  void AlterarItemClick();
  void RemoverItemClick();
  void Edit_OBsEnter();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::Connection& Banco() const;
  void Tb_CargaSaidaAfterScroll();
  // Shows one section expanded (its content enabled, its "Gravar" button) and the others collapsed.
  void Expande(int Secao);
  void EstadoEdicao(bool Sim);
  void MostraCarga();
  // The general data typed in the window, into the load held.
  void LeDadosGerais();
  bool DadosGeraisPreenchidos();
  void MostraPedidos();
  void MostraItens();
  // The product of the entry emptied (code, barcode, description; quantity 1); the entry stays.
  void EsvaziaProduto();
  // The entry emptied and no longer active.
  void LimpaEntrada();
  void MostraEntrada(bool Sim);
  // Fills the entry with the product (none: the entry is cleared).
  void TomaProduto(const std::optional<TProdutoCarga>& Produto);
  // The product dialog on one field with the typed text; its answer taken (Cancelar: nothing changes).
  void AbreDialogoProduto(TCampoBuscaProduto Campo, const QString& Texto);
  void FimAlteracaoItem();
  // A product found by a single lookup is taken; none found: the product dialog on the text.
  void TomaOuEscolhe(const std::optional<TProdutoCarga>& Achado, TCampoBuscaProduto Campo, const QString& Texto);
  // Leaving a field of the entry: false when nothing more is to do (no active entry, a line being
  // altered, or an empty field, which drops the product).
  bool SaidaDoCampo(const QLineEdit* Campo);
  // The index in the lines held of the current order's line shown at the grid's row; -1 for none.
  int ItemDaLinha(int Linha) const;
  bool ConfirmaCancelamento();
  const TProdutoCarga& Produto(int CdProduto);

  plat::Connection* conexao_;
  plat::DataSource* dtsCarga_;
  plat::DataSource* dtsFuncionario_;
  bool editando_ = false;
  TCargaSaida carga_;
  std::vector<TItemCargaSaida> itens_;
  std::vector<int> pedidos_;
  int pedidoAtual_ = -1;  // index in pedidos_
  int secao_ = 0;
  // The line entry.
  bool entradaAtiva_ = false;
  int alterandoItem_ = -1;  // index in itens_ of the line whose quantity is being changed
  QString ultimoCodBarras_, ultimaDescricao_, ultimoCodigo_;
  bool buscandoCodBarras_ = false;
  bool daLeitora_ = false;
  int digitosLeitora_ = 0, digitosLeitora2_ = 0;
  bool medio_ = false;
  std::map<int, TProdutoCarga> produtos_;
  QString colunaBusca_;
};
