#pragma once
// "Escolha de Notas/Faturas": the chooser of the receipts form in which the user marks which of a
// customer's open notes and duplicates a payment by customer covers. It works on the receipts form's
// own lists (the marks, the date filter) and hands the totals back with "&SALVAR".
#include <QDate>
#include <vector>

#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TFrmRecebimento;
struct TItemRecebimento;

class TFrmEscolheNotasRec : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmEscolheNotasRec(TFrmRecebimento& Recebimento, QWidget* parent = nullptr);
  ~TFrmEscolheNotasRec() override;

  QTableWidget* Grid_Notas;
  QTableWidget* Grid_Duplicatas;
  QWidget* Panel_Duplicatas;
  QCheckBox* CB_TodasNotas;       // "Marcar/Desmarcar Todos"
  QCheckBox* CB_TodasDuplicatas;  // "Marcar/Desmarcar Todos"
  QLabel* Lb_TotalNotas;
  QLabel* Lb_TotalDuplicatas;
  QLabel* Lb_Total;
  QLineEdit* Edit_Inicio;  // "INÍCIO", dd/mm/yyyy
  QLineEdit* Edit_Fim;     // "FIM"
  QPushButton* Bt_Filtro;
  QPushButton* Bt_LimparFiltro;
  QPushButton* Bt_Salvar;
  QPushButton* Bt_Cancelar;
  QAction* MarcarNota;
  QAction* DesmarcarNota;
  QAction* VerificarDetalhes;
  QAction* MarcarDuplicata;
  QAction* DesmarcarDuplicata;
  QAction* MostrarNotasFatura;

  // Ticks or clears the current row of the notes ('N') or the duplicates ('F').
  void Marca(QChar Tipo, bool Marcar);
  // A click on a row's box (or Space on the row): the row becomes current and its mark turns over.
  void Alterna(QChar Tipo, int Linha);
  void MarcaTodos(QChar Tipo, bool Marcar);
  void FiltroClick();
  void LimparFiltroClick();
  void ContaTotais();
  void SalvarClick();
  void VerificarDetalhesClick();
  void MostrarNotasFaturaClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void mostra();
  void habilitaPopups();
  TFrmRecebimento& rec_;
};

// The most recently created chooser (null when none is open).
extern TFrmEscolheNotasRec* FrmEscolheNotasRec;

// "Verificar Detalhes do Pedido/OS": the order of the note in the closed sales orders window (found
// by its number, on its "Itens " tab), or the service order in the closed service orders window,
// through the main window's handlers, with the wait box shown meanwhile.
void VerificaDetalhesPedidoOS(int CdPedidoVenda, int CdOrdemServico);
