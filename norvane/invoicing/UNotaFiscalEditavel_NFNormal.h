#pragma once
// "Opções Nota Fiscal": the paper actions of the invoice open in the invoice window: print it
// again (after the number check), cancel it, or write a correction letter to the customer.
//
// An invoice that went to the tax authority (ENVIADOSEFAZ 'S', a protocol stored, or an NF-e state
// from 'E' on) is not cancelled here: its cancellation is the NF-e actions' one, which sends the
// cancellation event.
#include <QPointer>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class TFrmNotaFiscalEditavel;

class TFrmNotaFiscalEditavel_NFNormal : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmNotaFiscalEditavel_NFNormal(TFrmNotaFiscalEditavel* Janela = nullptr, QWidget* parent = nullptr);

  QLineEdit* Edit_NumNota;
  QLineEdit* Edit_Cliente;
  QPushButton* bt_ReImprimeNF;
  QPushButton* Bt_CANCELAR;
  QPushButton* Bt_CartaCorrecao;
  QPushButton* bt_sair;

 public slots:
  void bt_ReImprimeNFClick();
  void Bt_CANCELARClick();
  void Bt_CartaCorrecaoClick();
  void bt_sairClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  QPointer<TFrmNotaFiscalEditavel> janela_;
};

extern const QString AvisoNotaJaCancelada;   // "Esta Nota ja foi Cacelada!"
extern const QString AvisoCancelaPelaNFe;    // the NF-e's cancellation goes through its event
QString PerguntaCancelaNotaPapel(const QString& Numero);
