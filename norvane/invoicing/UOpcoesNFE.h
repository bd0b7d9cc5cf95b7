#pragma once
// "Opções de NF-E": the NF-e tasks that belong to no invoice: the service-status query, the
// voiding of a range of numbers and the DANFE of an XML file. The window has its own NF-e
// component and report-project DANFE printer, set up from CONFIGNFE when it opens.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QPlainTextEdit;
class QPushButton;
class TPainelRespostasNFe;

namespace nfe {
class TNfxNFe;
class TNfxNFeDANFERave;
}  // namespace nfe
namespace plat {
class Connection;
}

class TFrmOpcoesNFE : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmOpcoesNFE(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmOpcoesNFE() override;

  plat::ClientDataSet Tb_ConfigNFE;
  nfe::TNfxNFe& NfxNFe() { return *nfxNFe_; }
  nfe::TNfxNFeDANFERave* NfxNFeDANFERave;
  QPushButton* Bt_ImprimirXML;
  QPushButton* Bt_ConsultarServico;
  QPushButton* Bt_Inutilizar;
  QPushButton* Bt_Sair;
  TPainelRespostasNFe* Pn_Respostas;
  QPlainTextEdit* MemoResp;
  QPlainTextEdit* WBResposta;
  // The folder of the NF-e files (empty: the program folder + "NFE"); DANFEs written as PDF files.
  QString PastaNFe;
  bool DANFEEmPDF = false;
  // The file chooser of the print task (the desktop's by default).
  std::function<QString(const QString& Pasta)> EscolheArquivo;

  // Copies the settings into the component (done when the window opens; again after a change).
  void ConfiguraNFe();
  void LimpaResposta();
  void MostraRespostaServidor();
  void RegistraResposta(const QStringList& Linhas, const QString& Xml);

 public slots:
  void Bt_ConsultarServicoClick();
  void Bt_InutilizarClick();
  void Bt_ImprimirXMLClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::Connection* conexao_;
  std::unique_ptr<nfe::TNfxNFe> nfxNFe_;
};
