#pragma once
// "Montagem de Notas" (FATURAMENTO): the bill window. Its first tab creates a bill for a customer or
// from billing notices; the second lists the bills being assembled ("Montar fatura" opens the
// receivables picker); the third lists the assembled bills not printed and printed, where they
// get their number and duplicates, their invoice, duplicates, envelopes and booklets, and are
// launched to receivables. Every write is a routine of UFaturamento (one transaction each); the
// window asks the questions and reloads its lists.
//
// Sales creates it through the form factory, sets FaturaEstoqueMedio, FaturaDoPedidoVenda and the
// property NumeroPedido, and calls GeraFaturaDoPedido, which builds, prints and launches the bill
// of one receivable and closes the window.
#include <QDate>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
namespace plat {
class Connection;
class DataGrid;
class DataSource;
class PageControl;
}  // namespace plat

class TFrmMontagemNotas : public plat::Form {
  Q_OBJECT
  Q_PROPERTY(int NumeroPedido MEMBER NumeroPedido)
 public:
  explicit TFrmMontagemNotas(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmMontagemNotas() override;

  plat::Connection& Conexao() { return *conexao_; }
  int NumeroPedido = 0;

  plat::ClientDataSet Tb_ClienteTodos;
  plat::ClientDataSet Tb_Aviso;
  plat::ClientDataSet Tb_Fatura;
  plat::ClientDataSet Tb_Nimpresso;
  plat::ClientDataSet Tb_Impresso;
  plat::ClientDataSet Tb_duplicata;

  QLabel* lb_tit;
  plat::PageControl* PageControl1;
  QWidget* TabEscolheCliente;
  QWidget* TabMontagem;
  QWidget* TabImpressao;
  QLineEdit* Edit_CD_busca;
  QLineEdit* Edit_NOME_busca;
  plat::DataGrid* Grid_ClienteT;
  plat::DataGrid* Grid_Aviso;
  QCheckBox* Cqbox_montar;
  plat::DataGrid* Grid_Montagem;
  QLineEdit* Edit_total;
  plat::DataGrid* Grid_Nimpresso;
  plat::DataGrid* Grid_Impresso;
  QCheckBox* CqBox_montado;
  QCheckBox* CqBox_impresso;
  QLineEdit* Edit_TotalNImpresso;
  QLineEdit* Edit_TotalImpresso;

  // Enter on the customer, assembly, not-printed or printed grid: that grid's pop-up menu at the
  // grid's left + 3 and top + 70 on screen (the printed grid: its left + 3 and its panel's top +
  // 300). Returns the menu shown (the last one is kept in MenuDaTecla), null for another widget.
  QMenu* AbreMenuDaGrade(QWidget* Grade);
  QMenu* MenuDaTecla = nullptr;

  // The totals of the rows shown: FALTA of each list.
  plat::Decimal TotalFaturas();
  plat::Decimal TotalNaoImpressas();
  plat::Decimal TotalImpressas();

 public slots:
  // Sales' entry (see the top of this file). Valor: the receivable's amount as "123.45".
  void GeraFaturaDoPedido(int CdNota, int CdCliente, const QString& FormaPag, const QString& Valor, int CdFormaPag);

  void AbreListasMontagem();
  void AbreListasImpressao();
  void MenuItem3Click();
  void PmenuMONTAESTEClick();
  void PmenuMONTARClick();
  void MenuItem9Click();
  void MenuItem15Click();
  void MenuItem7Click();
  void Apagar1Click();
  void AlterarestaMOntagem1Click();
  void AlterarestaMontagem2Click();
  void InserirNmerodaMontagem1Click();
  void AlterarNmero1Click();
  void GerarDuplicatas_NimpressoClick();
  void GerarDuplicatas_impressoClick();
  void ConsultarDuplicatas1Click();
  void ConsultarDuplicatas2Click();
  void LancarFaturamentoClick();
  void MenuItem4Click();
  void LancarFaturaImpressaClick();
  void Lanarvalesmarcados1Click();
  void IMP_MONTAGEMClick();
  void ImprimirMONT_Marcados1Click();
  void AlterarImprimirEstaNota1Click();
  void Reimprimirvale1Click();
  void AlterarImprimirestaNota2Click();
  void ImprimirDuplicataEsta1Click();
  void ImprimirDuplicataMarcadas1Click();
  void ImprimirEnvelopePequeno2Click();
  void ImprimirEnvelopePequeno1Click();
  void ImprimirEnvelopePequenoum1Click();
  void ImprimirEnvelopeGrande1Click();
  void ImprimirEnvelopePequenoum2Click();
  void ImprimirEnvelopePequenoMarcados1Click();
  void ImprimirEnvelopePequenoEste1Click();
  void ImprimirEnvelopePequenoMarcados2Click();
  void Cqbox_montarClick();
  void CqBox_montadoClick();
  void CqBox_impressoClick();
  void BuscaCodigo(const QString& Texto);
  void BuscaNome(const QString& Texto);

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formActivate() override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  int faturaAtual(plat::ClientDataSet& Lista) const;
  std::vector<int> marcadas(plat::ClientDataSet& Lista) const;
  void gravaLista(plat::ClientDataSet& Lista);
  void recarrega();
  bool confereCampos(plat::ClientDataSet& Lista, bool Impressao);
  void insereDoAviso();
  void voltaParaMontagem(plat::ClientDataSet& Lista);
  void apaga(plat::ClientDataSet& Lista, bool Pergunta);
  void geraDuplicatas(plat::ClientDataSet& Lista);
  void consultaDuplicatas(plat::ClientDataSet& Lista, bool Compacta);
  void lancaNaoImpressa(int CdFatura);
  void lancaImpressas(const std::vector<int>& Faturas, bool Pergunta);
  bool imprimeNotaDaFatura(int CdFatura);
  void montaNotaDaFatura(int CdFatura, bool Impressao);
  void imprimeDuplicatas(const std::vector<int>& Faturas);
  void imprimeEnvelopes(plat::ClientDataSet& Lista, bool Marcados, const QString& Tipo);
  void marcaTodos(plat::ClientDataSet& Lista, bool Marca);
  void atualizaTotais();

  plat::Connection* conexao_;
  bool automatica_ = false;
  std::vector<plat::DataSource*> fontes_;
};
