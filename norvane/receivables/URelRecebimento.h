#pragma once
// "Relatório de Recebimento": the receipts made at the receipts window in a period (not those of
// sales orders), optionally of one customer and one payment form, with their totals by payment
// kind, the orders, service orders and duplicates each one paid, two printouts and the export.
#include <QString>

#include "norvane/receivables/UImpRelRecebimento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Value.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmRelRecebimento : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelRecebimento(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelRecebimento() override;

  plat::ClientDataSet TB_RECEb;      // the receipts
  plat::ClientDataSet Q_Pedidos;     // "PEDIDOS E O.S." of the current receipt
  plat::ClientDataSet Q_Duplicatas;  // "DUPLICATA" of the current receipt
  plat::DataSource *Dts_Receb, *Dts_Pedidos, *Dts_Duplicatas;
  plat::DBDateEdit* DT_INICIAL;  // "DT INICIAL"
  plat::DBDateEdit* DT_FINAL;    // "DT FINAL"
  QComboBox* LKP_cliente;        // "CLIENTE": "Escolha o Cliente"
  QComboBox* LKP_formapag;       // "FORMA PAG": "Escolha o Forma de Pagamento"
  QPushButton *bt_buscar, *Imprimir, *imprimirDetalhes, *Exportar, *bt_sair;
  plat::DBGrid *Grid_Recebimento, *Grid_Pedidos, *Grid_Duplicatas;
  QWidget* Recebimento_Panel_Duplicatas;  // shown by the switch of the same name
  QLabel* Lb_Filtro;
  QLabel *Lb_TotalPagamento, *Lb_TotalDesconto, *Lb_TotalJuros, *Lb_TotalCheque, *Lb_TotalDinheiro, *Lb_TotalCartao;

  // "&Localizar"; false when a date is missing (the message shown, nothing changed).
  bool bt_buscarClick();
  // Leaving a lookup, or closing its list, with its text empty clears its choice.
  void LKP_clienteExit();
  void LKP_formapagExit();
  // Reloads both item lists for the current receipt.
  void TB_RECEbAfterScroll();
  // "Imprimir" / "Detalhes"; false (the message shown) with nothing listed.
  bool ImprimirClick();
  bool imprimirDetalhesClick();
  // "Exportar" into the spreadsheet program / into a file; false with nothing listed.
  bool ExportarClick();
  bool GravaExportacao(const QString& Arquivo);
  // The printouts' data as the screen stands.
  TDadosRelRecebimento DadosDaImpressao();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  bool TemLinhas(const QString& Mensagem);
  QStringList CabecalhoExportacao() const;
  QStringList RodapeExportacao() const;
  plat::Connection* conexao_;
  bool comCliente_ = false;
  // The last search's condition and parameters: the detailed printout reads its items with them.
  QString condicao_;
  plat::Params parametros_;
};

// The key of a lookup's choice: NULL when its text is empty (nothing chosen), the item's key when
// the text names one, -1 (matches nothing) otherwise.
plat::Value EscolhaDoLookup(const QComboBox* Lookup);
