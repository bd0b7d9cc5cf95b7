#pragma once
// The "RESPOSTAS" panel of the NF-e windows: the tab "Respostas" with the answer lines of the last
// call and the tab "Resposta Servidor" with the authority's answer XML, which is also saved as
// "temp.xml" in the program folder.
#include <QGroupBox>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

class TPainelRespostasNFe : public QGroupBox {
 public:
  explicit TPainelRespostasNFe(QWidget* parent = nullptr);

  QPlainTextEdit* MemoResp;
  QPlainTextEdit* WBResposta;

  // Clears the lines and shows an empty page.
  void LimpaResposta();
  // The memo's text saved as "temp.xml" and shown in the answer tab.
  void MostraRespostaServidor();
  // The answer XML (when given) to the answer tab, then the labelled lines in the memo.
  void RegistraResposta(const QStringList& Linhas, const QString& Xml = {});
};
