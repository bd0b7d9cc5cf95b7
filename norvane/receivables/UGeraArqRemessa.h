#pragma once
// "Gerar Arquivo Remessa": the remittance file's name (with "Procurar"), the layout choice, the
// button that has the duplicates window write the remittance, and the description of the file
// written. Its tag tells the list it works on: 1 the printed duplicates, 2 the sent ones.
#include <QString>
#include <functional>

#include "platform/boleto/gbCobranca.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFrmRelDuplicatasAEnviar;

class TFrmGeraArqRemessa : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmGeraArqRemessa(TFrmRelDuplicatasAEnviar* Lista, QWidget* parent = nullptr);

  QLineEdit* Edit_NomeArquivo;
  QPushButton* Bt_Procurar;
  QComboBox* Cmb_Layout;  // "CNAB240", "CNAB400", "Outro"
  QPushButton* Bt_GerarRemessa;
  QPlainTextEdit* Memo_Relatorio;

  gb::TgbLayoutArquivo Layout() const;
  void SetLayout(gb::TgbLayoutArquivo Layout);
  // Whether "Procurar" chose a name already (the save dialog then proposes the edit's name).
  bool ProcurouArquivo() const { return procurou_; }

  // The save-file dialog "Gerar arquivo remessa em" proposing a name; empty when cancelled. Tests
  // put their own answer here.
  std::function<QString(const QString& Proposto)> EscolheArquivo;

  void ProcurarClick();
  // "&Gerar Remessa": the remittance of the list of the tag, the success box when titles went into
  // a file, then the dialog closes.
  void GerarRemessaClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  TFrmRelDuplicatasAEnviar* lista_;
  bool procurou_ = false;
};
