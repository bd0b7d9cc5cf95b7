#pragma once
// "Opções Nota Fiscal Eletrônica": the NF-e actions of the invoice open in the invoice window
// (send, print the DANFE, export the XML, e-mail, cancel, correction letter, the state's portal).
// It has no component and no dataset of its own: it works on the invoice window's.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFrmNotaFiscalEditavel;
class TPainelRespostasNFe;

class TFrmNotaFiscalEditavel_EnviaNFE : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmNotaFiscalEditavel_EnviaNFE(TFrmNotaFiscalEditavel& Nota, QWidget* parent = nullptr);
  ~TFrmNotaFiscalEditavel_EnviaNFE() override;

  QPushButton* Bt_EnviarNFE;
  QPushButton* Bt_ImprimirDANFE;
  QPushButton* Bt_ExportarNFE;
  QPushButton* Bt_EnviarEmail;
  QPushButton* bt_Cancela_NFE;
  QPushButton* Bt_CartaCorrecaoNFE;
  QPushButton* bt_sair;
  QLabel* lb_ConsultaNfe;
  TPainelRespostasNFe* Pn_Respostas;
  QPlainTextEdit* MemoResp;
  QPlainTextEdit* WBResposta;  // the answer XML, as saved in "temp.xml"

  // The folder chooser of the export and the opener of the portal's address (the desktop's by
  // default).
  std::function<QString()> EscolhePasta;
  std::function<void(const QString&)> AbreEndereco;

  void LimpaResposta();
  void MostraRespostaServidor();
  void RegistraResposta(const QString& Acao, const QStringList& Linhas, const QString& Xml = {});

 public slots:
  void Bt_EnviarNFEClick();
  // True once the DANFE was printed (or written).
  bool Bt_ImprimirDANFEClick();
  void Bt_ExportarNFEClick();
  void Bt_EnviarEmailClick();
  void bt_Cancela_NFEClick();
  void Bt_CartaCorrecaoNFEClick();
  void lb_ConsultaNfeClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  // The note of the component loaded from what the invoice row stores (XMLNFE); false when none.
  bool carregaNotaGuardada();
  TFrmNotaFiscalEditavel& nota_;
};
