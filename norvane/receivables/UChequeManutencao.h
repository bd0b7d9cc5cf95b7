#pragma once
// "MANUTENÇÃO DE CHEQUES": every cheque the shop received, searched by one of ten criteria (cleared
// or not), with its total, printout, spreadsheet export, deletion, the correction or hand entry of
// a cheque (TFrmChequeAltera) and the change of its situation (TFRMChequeAlteraSituacao).
//
// A CPF or CNPJ criterion compares the digits of the stored value, its punctuation dropped, with
// the typed digits as a prefix: "123.456.789-09" and "12345678909" are found alike; stored values
// stay as typed.
#include <QDate>
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QStackedWidget;

namespace plat {
class Connection;
class DBCurrencyEdit;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

// One search criterion: its condition on CHEQUE C (values as the parameters PVALOR, PDTINICIAL and
// PDTFINAL), its order (empty: none), the separator of the search description and the message
// when its input is empty.
struct TCriterioCheque {
  QString Nome;       // the combo's text
  QString Condicao;
  QString Ordem;
  QString Separador;
  QString Mensagem;
};
enum TIndiceCriterioCheque {
  ccAlinea, ccBanco, ccCPF, ccCNPJ, ccCliente, ccDataVencimento, ccDataRecebimento, ccNumero, ccSituacao, ccValor,
  ccQuantidade
};
// The criterion of the combo's position (0 to 9).
TCriterioCheque CriterioCheque(int Indice);
// The list's query and the total's query for the criterion.
QString SqlListaCheques(int Indice);
QString SqlTotalCheques(int Indice);

// The module state shared with the dialogs.
extern bool ModoInsercaoCheque;
extern bool ListaChequesImpressa;
extern QString DescricaoFiltroCheque;

class TFrmChequeManutencao : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmChequeManutencao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmChequeManutencao() override;

  plat::Connection& Conexao() const { return *conexao_; }

  plat::ClientDataSet Tb_cheque, Q_Total, tb_cliente, tb_banco, tb_situacao;
  plat::DataSource *Dts_cheque, *Dts_cliente, *Dts_banco, *Dts_situacao;

  QComboBox* cmb_buscas;
  QStackedWidget* Paineis;
  QLineEdit* Edit_Texto;          // Alínea, Nº Cheque
  QLineEdit* Edit_Cpf;            // mask 999.999.999-99
  QLineEdit* Edit_Cnpj;           // mask 99.999.999/9999-99
  QComboBox* Cmb_Banco;
  QComboBox* Cmb_Cliente;
  QComboBox* Cmb_Situacao;
  plat::DBDateEdit* DT_Inicial;
  plat::DBDateEdit* DT_Final;
  plat::DBCurrencyEdit* Edit_Valor;
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Sair;
  plat::DBGrid* Grid;
  QLabel* Lb_Total;
  QMenu* PopupGrid;
  QAction* ApagarCheque;
  QAction* AlteraCheque;
  QAction* InsereCheque;
  QAction* AlteraSituacao;

  // Chooses a criterion (the combo's position): its input alone is shown.
  void EscolheCriterio(int Indice);
  // Entering the combo (by the user): the list closed, every input and the total cleared.
  void LimpaEntradas();
  // "&Localizar": false when the input was empty (its message shown) and the list stays closed.
  bool LocalizarClick();
  void ImprimirClick();
  void ExportarClick();
  // A click on a grid title: the list ordered by that column.
  void OrdenaPorTitulo(const QString& Campo);
  void ApagarChequeClick();
  void AlteraChequeClick();
  void InsereChequeClick();
  void AlteraSituacaoClick();
  // The pop-up's enabled items for the list's current state.
  void AtualizaMenu();
  // The export's sheet written into a file (the export opens it afterwards).
  bool GravaExportacao(const QString& Arquivo);

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void BuscaDeNovo(int CdCheque);
  QString TextoDaEntrada(int Indice) const;
  plat::Connection* conexao_;
  int criterio_ = ccDataVencimento;
};
