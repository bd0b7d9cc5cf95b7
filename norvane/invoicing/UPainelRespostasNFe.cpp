/*
 * Shows the last answer in two read-only tabs, where the memo doubles as the staging area for the
 * server's XML: MostraRespostaServidor takes its text from the memo, not from a parameter.
 */
#include "norvane/invoicing/UPainelRespostasNFe.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TPainelRespostasNFe::TPainelRespostasNFe(QWidget* parent) : QGroupBox(QStringLiteral("RESPOSTAS"), parent) {
  setObjectName(QStringLiteral("Pn_Respostas"));
  auto* l = new QVBoxLayout(this);
  auto* abas = new QTabWidget(this);
  MemoResp = new QPlainTextEdit;
  MemoResp->setObjectName(QStringLiteral("MemoResp"));
  MemoResp->setReadOnly(true);
  WBResposta = new QPlainTextEdit;
  WBResposta->setObjectName(QStringLiteral("WBResposta"));
  WBResposta->setReadOnly(true);
  abas->addTab(MemoResp, QStringLiteral("Respostas"));
  abas->addTab(WBResposta, QStringLiteral("Resposta Servidor"));
  l->addWidget(abas);
}

void TPainelRespostasNFe::LimpaResposta() {
  MemoResp->clear();
  WBResposta->setPlainText(QStringLiteral("about:blank"));
}

void TPainelRespostasNFe::MostraRespostaServidor() {
  QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/temp.xml"));
  // If the file cannot be opened the write is skipped, and the tab is still filled.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(MemoResp->toPlainText().toUtf8());
  WBResposta->setPlainText(MemoResp->toPlainText());
}

// The XML must pass through the memo before the lines do, or it would overwrite them. An empty Xml
// leaves the answer tab and temp.xml as they were.
void TPainelRespostasNFe::RegistraResposta(const QStringList& Linhas, const QString& Xml) {
  if (!Xml.isEmpty()) {
    MemoResp->setPlainText(Xml);
    MostraRespostaServidor();
  }
  MemoResp->clear();
  for (const QString& l : Linhas) MemoResp->appendPlainText(l);
}
