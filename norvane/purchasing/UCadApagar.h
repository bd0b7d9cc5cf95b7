#pragma once
// "Manutenção de Contas a Pagar": the simple payables list of a period with its criteria, the
// three totals, the rows coloured by due state, and from the right-click menu the payment, the
// reversal and the delete of an instalment; the export of the list.
#include <QString>
#include <QStringList>

#include "norvane/purchasing/UImpContasaPagar.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmCadApagar : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCadApagar(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCadApagar() override;

  plat::Connection& Conexao() const { return *conexao_; }

  plat::ClientDataSet Tb_Apagar;
  plat::DataSource* Dts_Apagar;
  QComboBox* Cmb_Pago;   // "SIM" / "NÃO"
  QComboBox* Cmb_Ordem;  // "VENCIMENTO" / "PAGAMENTO"
  plat::DBDateEdit* Dt_Inicial;
  plat::DBDateEdit* Dt_Final;
  QLineEdit* EDIT_VALOR;
  QLineEdit* Edit_NDOC;
  QLineEdit* Edit_NOME;
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Sair;
  plat::DBGrid* Grid;
  QLabel* Lb_TotalVencido;
  QLabel* Lb_TotalAVencer;
  QLabel* Lb_TotalQuitado;
  QMenu* PopupMenu1;
  QAction* QuitarEstaDuplicata1;
  QAction* ApagarEstaDuplicata1;
  QAction* AlterarEstaDuplicata1;
  QAction* EstornarEstePagamento1;
  QAction* InserirContasaPagar1;
  QAction* GerarContasaPagar1;
  QAction* CadastrarFornecedor1;
  QAction* CadastrarTransportador1;

  // "Localizar": the search with all criteria; false when refused (its message shown).
  bool LocalizarClick();
  // Enter in "NOME", "VALOR" or "Nº DOC": a search on that criterion alone.
  bool Edit_NOMEKeyPress();
  bool EDIT_VALORKeyPress();
  bool Edit_NDOCKeyPress();
  // "ORDEM" and "PAGO" choices (index 0 "VENCIMENTO" / "SIM").
  void EscolheOrdem(int Indice);
  void EscolhePago(int Indice);
  // The three totals over the rows listed.
  void CalculaTotais();
  // The menu items enabled by the current row.
  void PopupMenu1Popup();
  // "Quitar Esta Duplicata": the payment dialog on the current row.
  void QuitarEstaDuplicata1Click();
  // "Apagar Esta Duplicata".
  void ApagarEstaDuplicata1Click();
  // "Alterar Esta Duplicata": the alteration dialog, modal.
  void AlterarEstaDuplicata1Click();
  // "Estornar Este Pagamento".
  void EstornarEstePagamento1Click();
  // "Inserir Contas a Pagar": the single entry, modal.
  void InserirContasaPagar1Click();
  // "Gerar Contas a Pagar": the instalment generator, modal.
  void GerarContasaPagar1Click();
  // "Cadastrar Fornecedor", "Cadastrar Transportador": the register as a modal window on a new record.
  void CadastrarFornecedor1Click();
  void CadastrarTransportador1Click();
  // "Imprimir": the list on the payables report; false when refused (its message shown).
  bool imprimirClick();
  // What the report receives besides the rows.
  TDadosImpContasaPagar DadosDaImpressao() const;
  // "Exportar" and the sheet it writes, into a file.
  void ExportarClick();
  bool GravaExportacao(const QString& Arquivo);

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  bool Busca(int Caso, bool ComPontoExclamacao);
  bool ConfereDatas(bool ComPontoExclamacao);
  // The current row refused with its master payable's message when it belongs to one.
  bool RecusaParcelaMaster();
  QStringList CabecalhoExportacao() const;
  QStringList RodapeExportacao() const;
  void Repete();
  int ultimoCaso_ = 0;
  plat::Connection* conexao_;
};
