#pragma once
// The twin report windows of the money still to come in from received cheques and card
// instalments: everything ("TODOS") or one due-date period, the shared title-click search of the
// grid with the total of the rows it shows, the printout and (cheques) the spreadsheet export and
// the locate by cheque number. The cheque and card windows configure this base; their printouts
// share one page builder.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/print/LayoutDocument.h"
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

// One column of the printout: the list's field, its title and width in millimetres.
struct TColunaImpressaoReceber {
  QString Campo;
  QString Titulo;
  double Largura;
  bool Direita = false;
};

// The page of a receivables list: "Norvane - " + trade name with the print's date and time, the
// title, the period line, the rows of the list as they stand and the summary line.
plat::LayoutDocument DocumentoContasReceber(plat::ClientDataSet& Lista, const QString& Titulo, const QString& Periodo,
                                            const std::vector<TColunaImpressaoReceber>& Colunas,
                                            const QString& Resumo, const QString& NomeFantasia,
                                            const QDateTime& Impressao);

// The same page with its parts given one by one: "Norvane - " + Empresa, the date, the title and
// the time, the heading lines (an empty one is left out), the columns, the rows and the summary
// lines, each a label with its amount at the right.
struct TPaginaContasReceber {
  QString Empresa;
  QString Titulo;
  QStringList Cabecalho;
  std::vector<TColunaImpressaoReceber> Colunas;
  std::vector<std::pair<QString, QString>> Resumo;
  QDateTime Impressao;
  bool Paisagem = false;
};
plat::LayoutDocument DocumentoContasReceber(plat::ClientDataSet& Lista, const TPaginaContasReceber& Pagina);

struct TConfiguracaoContasReceber {
  QString Caption, TituloGrade, RotuloTotal;
  QString SqlLista;            // the list; ":PERIODO" stands where the period condition goes
  QString CondicaoPeriodo;     // of the list, with :pDTINICIO and :pDTFINAL
  QString SqlTotal;            // the database total; ":PERIODO" as above
  QString CondicaoPeriodoTotal;
  std::vector<plat::GridColumn> Colunas;
  bool Exporta = false;
  bool Localiza = false;       // the locate by cheque number acts
  int AlturaPesquisa = 76;     // the search panel's height on opening
};

class TFrmContasReceberLista : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmContasReceberLista() override;

  plat::Connection& Conexao() const { return *conexao_; }

  plat::ClientDataSet Q_Lista;
  plat::DataSource* Dts_Lista;
  QComboBox* Cmb_Pesquisa;
  plat::DBDateEdit* DT_Inicio;
  plat::DBDateEdit* DT_Final;
  QPushButton* Bt_Pesquisar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Sair;
  QLabel* Lb_Localizar;
  QLineEdit* Edit_NumCheque;
  plat::Panel* Painel_Pesquisa;
  plat::Panel* Painel_Filtro;
  plat::DBGrid* Grid;
  QLabel* Lb_Total;  // the amount, "#,##0.00"
  // The state of the grid search.
  QString ColunaBuscaAtiva, FiltroBase, TextoBase;

  // The "PESQUISA" choice: 0 "TODOS", 1 "DATA DE VENCIMENTO".
  void EscolhePesquisa(int Indice);
  // "Pesquisar" (the period); false after a refusal.
  bool PesquisarClick();
  // A title click: the grid search, then the total of the rows shown.
  void TituloClick(const QString& Campo);
  // The total of the rows the list shows now.
  void MostraTotalVisivel();
  // "   LOCALIZAR   »»" / "««".
  void AlternaLocalizar();
  // Enter in "Nº CHEQUE": false when not found (its warning shown).
  bool LocalizaCheque();
  void ImprimirClick();
  void ExportarClick();
  // The export's sheet written into a file.
  bool GravaExportacao(const QString& Arquivo);

 protected:
  TFrmContasReceberLista(TConfiguracaoContasReceber Configuracao, plat::Connection* Conexao, QWidget* parent);
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  // The layout of the window, previewed by ImprimirClick.
  virtual void Imprime(const QString& Periodo) = 0;
  // The period line of the printout and of the export (empty for "TODOS").
  QString TextoPeriodo() const;
  bool PorPeriodo() const;
  const TConfiguracaoContasReceber& Configuracao() const { return config_; }

 private:
  void Abre(bool Periodo);
  QStringList CabecalhoExportacao() const;
  TConfiguracaoContasReceber config_;
  plat::Connection* conexao_;
};
