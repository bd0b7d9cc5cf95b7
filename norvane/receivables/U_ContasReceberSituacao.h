#pragma once
// The twin receivables windows over all customers, one per kind of document (the notes of orders
// and service orders, the duplicates of bills): the situation choice "PESQUISA" (not paid, paid,
// everything in a date interval), the list with its totals split into overdue and still to fall
// due over the rows the grid shows, the quick search by number in the "   LOCALIZAR   »»" panel,
// the title-click search of the grid and the printouts of each window.
#include <QDate>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/BackgroundQuery.h"
#include "platform/ui/DataSetTableModel.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
class Panel;
}  // namespace plat

// One field of the quick search: its caption, the list's field and the message when none matches.
struct TBuscaRapidaReceber {
  QString Rotulo;
  QString Campo;
};

struct TConfiguracaoSituacaoReceber {
  QString Caption, TituloGrade;
  QStringList Situacoes;          // the three items of "PESQUISA"
  QString SqlLista;               // ":CONDICAO" stands where the situation's condition goes
  QStringList Condicoes;          // per situation; the third with :PDTINICIAL and :PDTFINAL
  // Per situation, a statement of its own that lists the situation's rows in the list's order
  // another way than SqlLista (an empty or missing item: SqlLista with the situation's condition).
  QStringList SqlsProprios;
  QString MensagemDatas;          // "TODOS" without both dates
  std::vector<TBuscaRapidaReceber> Buscas;
  QString MensagemNaoEncontrado;  // the quick search found nothing
  std::vector<plat::GridColumn> Colunas;
  bool EscolheColunaComCtrlB = false;
};

// The list's statement of a situation: its own, or SqlLista with its condition in place of
// ":CONDICAO".
QString SqlDaSituacao(const TConfiguracaoSituacaoReceber& Configuracao, int Situacao);

class TFrmContasReceberSituacao : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmContasReceberSituacao() override;

  plat::Connection& Conexao() const { return *conexao_; }

  plat::ClientDataSet Q_Lista;
  plat::DataSource* Dts_Lista;
  QComboBox* CMB_BUSCA;  // "PESQUISA"
  plat::DBDateEdit* DT_INICIAL;
  plat::DBDateEdit* DT_FINAL;
  QPushButton* Pesquisar;
  QPushButton* Imprimir;
  QPushButton* bt_sair;
  plat::Panel* Painel_Pesquisa;
  QLabel* Lb_Localizar;
  std::vector<QLineEdit*> EDIT_BUSCA;  // the quick-search fields, in the order configured
  plat::Panel* Painel_Filtro;          // the grid search's description
  plat::DBGrid* Grid;
  QLabel* Lb_TotalDuplicatas;  // "TOTAL DUPLICATAS:   R$"
  QLabel* Lb_TotalAVencer;     // "TOTAL A VENCER:   R$"
  QLabel* Lb_TotalVencido;     // "TOTAL VENCIDO:   R$"
  plat::Decimal Total, TotalAVencer, TotalVencido;
  QString ColunaBuscaAtiva, FiltroBase, TextoBase;

  void CMB_BUSCAChange(int Indice);
  // "Pesquisar"; false when the dates of "TODOS" are missing (the message shown, the list kept).
  bool PesquisarClick();
  // The totals of the rows the list shows now; with rows still to read, by a statement in the
  // background (the labels blank until it is in).
  void Totaliza();
  // Blocks until the totals are in (a printout shows them); computed here if the background
  // statement failed.
  void AguardaTotais();
  void Lb_LocalizarClick();
  // Enter in the quick-search field of that index; false when nothing matched (the warning shown).
  bool BuscaRapida(int Indice);
  // A click on a column title: the grid search, then Totaliza.
  void TituloClick(const QString& Campo);
  virtual void ImprimirClick() = 0;

  // The situation of the list now shown (-1 before the first search).
  int SituacaoListada() const { return situacaoListada_; }

 protected:
  TFrmContasReceberSituacao(TConfiguracaoSituacaoReceber Configuracao, plat::Connection* Conexao, QWidget* parent);
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  bool ListaComLinhas() const { return Q_Lista.Active() && !Q_Lista.IsEmpty(); }
  QString Empresa(const char* Coluna) const;

 private:
  // The totals' statement over the list's own, and the totals it gave shown.
  std::pair<std::string, plat::Params> SqlDosTotais(const QDate& Hoje);
  void MostraTotais(const plat::Record& Totais);
  TConfiguracaoSituacaoReceber config_;
  plat::Connection* conexao_;
  int situacaoListada_ = -1;
  plat::BackgroundQuery totais_;
  bool totaisEmFalta_ = false;  // the background statement's totals not in yet
};
