#pragma once
// The stock count window ("Balanço"). A master user creates a count for a date (every product
// becomes a line), reviews the lines through the lists of "&Listar Contagens ", fixes the right
// counts in the grid and corrects the products from them; adds the products created after the
// count, disables products, deletes a count, exports the lines, starts the Sintegra inventory of the
// count's month and prints the count sheets, the inventory book and its terms. Any other user sees
// only the entry panel, where the first and second counts (or the average stock) are typed by
// original number, and the list of what was typed since the window opened.
//
// The rules that live outside the window (making, correcting, typing, the lists) are in
// U_Inventario.h.
#include <QString>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

class TFrmInventario : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmInventario(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmInventario() override;

  plat::Connection& Conexao() const { return *conexao_; }

  // The counts (newest date first), the listed lines of the selected count, the lines typed since
  // the window opened (in memory), the classification rows of the filter lookup.
  plat::ClientDataSet Tb_Inventario;
  plat::ClientDataSet Tb_ItensInventario;
  plat::ClientDataSet Tb_Digitados;
  plat::ClientDataSet Tb_Classificacao;
  // The rows of "Exportar Ecxel": the listed lines' ten exported fields (in memory).
  plat::ClientDataSet Tb_Exportacao;

  // Top panel.
  QPushButton* Bt_GerarNovo;
  QPushButton* Bt_Sair;
  QComboBox* LKP_DATA;  // "DATA DO BALANÇO": the counts by DATA and TIPO
  QLabel* Lb_Geracao;
  QProgressBar* Pb_Progresso;

  // The master user's review.
  QWidget* Pn_Master;
  QLabel* Lb_TituloLista;
  plat::DBGrid* Grid_Itens;
  QLabel* Pn_Totais;
  QLabel* Pn_Busca;
  QGroupBox* Gb_Filtro;
  QPushButton* Bt_Filtro;
  QComboBox* LKP_Filtro;
  QMenu* Menu_Filtro;
  QPushButton* Bt_ListarContagens;
  QMenu* Menu_Listas;
  QMenu* Menu_Grade;
  QAction* Ac_ApagarItem;
  QAction* Ac_AtribuirCerta;
  QAction* Ac_AtribuirDisponivel;
  QPushButton* Bt_Corrigir;
  QPushButton* Bt_BuscarNovos;
  QPushButton* Bt_Desabilitar;
  QPushButton* Bt_Deletar;
  QPushButton* Bt_Sintegra;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Imprimir;
  QMenu* Menu_Imprimir;
  QWidget* Pn_Movimentacao;
  QLabel* Lb_EstoqueInicial;
  QLabel* Lb_Entrada;
  QLabel* Lb_Saida;
  QLabel* Lb_EstoqueFinal;

  // The entry panel of the other users.
  QWidget* Pn_Digitacao;
  QLineEdit* Edit_NumOriginal;
  QLineEdit* Edit_Descricao;
  QLineEdit* Edit_Localizacao;
  QLineEdit* Edit_Quantidade;
  QLineEdit* Edit_EstoqueMedio;
  QLabel* Lb_Quantidade;
  QLabel* Lb_EstoqueMedio;
  QLabel* Lb_Localizacao;
  QGroupBox* Gb_Contagem;
  QRadioButton* Rb_Primeira;
  QRadioButton* Rb_Segunda;
  QPushButton* Bt_Gravar;
  QPushButton* Bt_EstoqueMedio;
  QLabel* Lb_Aviso;
  QLabel* Lb_TituloDigitados;
  plat::DBGrid* Grid_Digitados;

  // State of the entry panel: the product taken (0 none) and the mode.
  int CdProdutoEscolhido = 0;
  bool ModoEstoqueMedio = false;
  // The classification filter: its key column ("CDGRUPO1" ...) and the chosen name.
  QString ColunaFiltroClassificacao;
  QString NomeFiltroClassificacao;
  // The grid search.
  QString ColunaBuscaAtiva;
  QString FiltroBusca;
  QString TextoBusca;

  // The key of the selected count (0 when none) and whether its Sintegra inventory was generated.
  int CdInventarioAtual() const;
  bool InventarioFechado() const;
  // The lines listed now, in the list's order.
  std::vector<int> ItensListados();
  QString TextoTotais() const { return textoTotais_; }
  // The export's title ("INVENTÁRIO - " + the count's date) and its rows, filled from the list.
  QString TituloExportacao() const;
  void MontaExportacao();

  // Handlers.
  void GerarNovoClick();
  void SelecionaInventario(int CdInventario);
  void ListaClick(int Indice);  // an entry of ListasInventario()
  void CorrigirClick();
  void BuscarNovosClick();
  void DesabilitarClick();
  void DeletarClick();
  void GerarSintegraClick();
  void ExportarClick();
  void ApagarItemClick();
  void AtribuirCertaClick();
  void AtribuirDisponivelClick();
  void FiltroClassificacaoClick(int Indice);  // 0 "Grupo" .. 4 "Aplicação", 5 "Todos"
  void LKP_FiltroChange(int Indice);
  void GridTitleClick(const QString& Campo);
  // Entry panel.
  void NumOriginalEnter();
  void GravarClick();
  void EstoqueMedioClick();
  // The product the chooser handed over: the panel's fields, or all emptied when CdProduto is 0.
  void RecebeProduto(int CdProduto, const QString& NumOriginal, const QString& Descricao, const QString& Localizacao,
                     const QString& EstoqueMedio);
  // The print menu.
  void ImpressaoCompletaClick();
  void ImpressaoDiferencasClick();
  void ImpressaoInventarioClick();
  void TermoClick(bool Abertura);

  void AtualizaTotais();
  void AtualizaMovimentacao();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;
  void formActivate() override;

 private:
  void MontaTopo();
  void MontaRevisao();
  void MontaDigitacao();
  void AplicaPapel();
  void CarregaInventarios(int Selecionar);
  void CarregaItens(const QString& Condicao, const QString& Ordem);
  void RecarregaLista();
  void EstadoDoInventario();
  bool PodeImprimir();
  void LimpaPainel();
  bool TemProdutoEmEdicao() const;

  plat::Connection* conexao_;
  int selecionado_ = 0;
  bool totalCusto_ = true;
  bool totalLivro_ = false;
  QString condicao_;
  QString ordem_;
  QString textoTotais_;
  bool salvarLinha_ = false;
};
