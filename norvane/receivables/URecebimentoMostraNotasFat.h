#pragma once
// "Notas Faturadas": the small window that lists the notes gathered in a bill (NOTA rows of the
// bill), with the duplicate's number, value, due date and customer above, the way to an order's
// details and the printed list "Relatorio de Notas da Duplicata".
#include <QDate>
#include <QString>
#include <vector>

#include "platform/print/LayoutDocument.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;

namespace plat {
class Connection;
}
struct TItemRecebimento;

class TFrmRecebimentoMostraNotasFat : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRecebimentoMostraNotasFat(plat::Connection& Conexao, QWidget* parent = nullptr);
  ~TFrmRecebimentoMostraNotasFat() override;

  QTableWidget* Grid_Notas;
  QLabel* Lb_Duplicata;
  QLabel* Lb_Valor;
  QLabel* Lb_Vencimento;
  QLabel* Lb_Cliente;
  QPushButton* Lb_Imprimir;  // the label "Imprimir"
  QAction* VerificarDetalhes;

  int PCDFATURA = 0;
  // Reads the notes of PCDFATURA, ordered by DTNOTA, CDPEDIDOVENDA, CDORDEMSERVICO.
  void AbreLista();
  void FechaLista();
  bool ListaAberta() const { return aberta_; }
  // The four texts of the heading.
  void DefineTextos(const QString& Duplicata, const QString& Valor, const QString& Vencimento, const QString& Cliente);
  void ImprimirClick();
  void VerificarDetalhesClick();
  // "Relatorio de Notas da Duplicata": the printed list of the notes.
  plat::LayoutDocument MontaRelatorio() const;

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  QString duplicata_, valor_, vencimento_, cliente_;
  struct Nota {
    int CdPedidoVenda = 0, CdOrdemServico = 0;
    QString NumeroOS, NumNota, Data, Hora, Valor;
  };
  plat::Connection& conexao_;
  std::vector<Nota> notas_;
  bool aberta_ = false;
};

// The most recently created notes window (null when none is open).
extern TFrmRecebimentoMostraNotasFat* FrmRecebimentoMostraNotasFat;

// Opens the notes window on the bill of a duplicate (created once), modally or not.
void MostraNotasDaFatura(plat::Connection& Conexao, const TItemRecebimento& Duplicata, bool Modal);
