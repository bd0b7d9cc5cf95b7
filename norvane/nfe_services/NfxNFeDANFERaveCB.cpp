// The component first: its event records have a member whose name Qt takes as a keyword.
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFERaveCB.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QSpinBox>

#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxDANFeCBRave.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PrinterSetupDialog.h"

namespace nfe {

namespace {

// The text without its first occurrence of `parte`, letter case ignored.
std::string SemPrimeiro(const std::string& texto, const QString& parte) {
  // An id such as "NFe3512" with `parte` "nfe" gives "3512"; a text that lacks it comes back
  // unchanged.
  QString t = QString::fromStdString(texto);
  const int i = int(t.indexOf(parte, 0, Qt::CaseInsensitive));
  if (i >= 0) t.remove(i, parte.size());
  return t.toStdString();
}

}  // namespace

// The text in Logo is tried as a path first. When no such file exists, control falls through to
// the last return, which takes the same text as image bytes.
QImage TNfxNFeDANFERaveCB::CarregarLogo() const {
  const QString logo = QString::fromStdString(Logo).trimmed();
  if (logo.isEmpty()) return {};
  const QFileInfo arquivo(logo);
  if (arquivo.exists() && arquivo.isFile()) {
    const QString ext = arquivo.suffix().toUpper();
    // The extension decides both acceptance and the decoder, after upper-casing: "logo.jpg"
    // passes, "logo.jpeg" leaves a null format and raises.
    const char* formato = ext == QLatin1String("JPG") ? "JPG" : ext == QLatin1String("BMP") ? "BMP" : nullptr;
    if (!formato) throw ENfxNFeException("Logo não é uma imagem JPG ou BMP válida.");
    QImage img(arquivo.filePath(), formato);
    if (img.isNull()) throw ENfxNFeException("Logo não é uma imagem JPG ou BMP válida.");
    if (ext == QLatin1String("BMP")) {
      // A bitmap is carried as JPEG, as every logo of the pages.
      QByteArray jpeg;
      QBuffer buffer(&jpeg);
      buffer.open(QIODevice::WriteOnly);
      img.save(&buffer, "JPG", 90);
      img = QImage::fromData(jpeg, "JPG");
    }
    return img;
  }
  // The untrimmed Logo is used here, since trimming could cut bytes that belong to the image.
  // Bytes that are no JPEG give a null image, not an exception.
  return QImage::fromData(QByteArray::fromStdString(Logo), "JPG");
}

// Notes are matched by infNFe.ID and not by address, so a copy of a listed note is found too. The
// loop runs to the end, so among equal IDs the last one wins; -1 stands for no note, no component
// or no match.
int TNfxNFeDANFERaveCB::indiceDaNota(const TNFe* NFe) {
  if (!NFe || !NfxNFe()) return -1;
  TNotasFiscais& notas = NfxNFe()->NotasFiscais();
  int achada = -1;
  for (int i = 0; i < notas.Count(); ++i)
    if (notas.Items(i).NFe().infNFe.ID == NFe->infNFe.ID) achada = i;
  return achada;
}

// The logo is loaded before the notes are collected, so a bad logo file raises before any page is
// drawn.
plat::LayoutDocument TNfxNFeDANFERaveCB::GerarDocumento(const TNFe* NFe) {
  QImage logo = CarregarLogo();
  std::vector<const TNFe*> notas;
  if (NfxNFe()) {
    TNotasFiscais& lista = NfxNFe()->NotasFiscais();
    const int indice = indiceDaNota(NFe);
    if (indice >= 0) {
      // With a component linked, the given note serves as a search key and the list's own note is
      // drawn. The vector holds pointers into that list, so the list must not change until Gerar
      // has returned.
      notas.push_back(&lista.Items(indice).NFe());
    } else {
      for (int i = 0; i < lista.Count(); ++i) notas.push_back(&lista.Items(i).NFe());
    }
  } else if (NFe) {
    notas.push_back(NFe);
  }
  TDANFeRave driver(*this, std::move(notas), std::move(logo));
  driver.Gerar();
  // The driver ends with this function, so its document is moved out instead of copied.
  return std::move(driver.Documento());
}

std::string TNfxNFeDANFERaveCB::nomeNaPastaPDF(const std::string& id, const QString& prefixo, const char* fim) {
  std::string pasta = PathPDF();
  // A path "out" and an id "NFe3512" give "out/3512-nfe.pdf". An empty path gets no separator,
  // which leaves a name relative to the working directory.
  if (!pasta.empty() && pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
  return pasta + SemPrimeiro(id, prefixo) + fim;
}

// The name follows the argument alone, without the ID search that GerarDocumento makes. With
// neither a note nor a listed one the id stays empty and the name is the bare ending.
std::string TNfxNFeDANFERaveCB::NomeArquivoPDF(const TNFe* NFe) {
  std::string id;
  if (NFe) {
    id = NFe->infNFe.ID;
  } else if (NfxNFe() && NfxNFe()->NotasFiscais().Count() > 0) {
    id = NfxNFe()->NotasFiscais().Items(0).NFe().infNFe.ID;
  }
  return nomeNaPastaPDF(id, QStringLiteral("NFe"), "-nfe.pdf");
}

// The three kinds of printout share this way out. A document without pages returns first, so
// neither a preview nor the setup dialog opens for it.
void TNfxNFeDANFERaveCB::enviar(const plat::LayoutDocument& doc, const QString& tituloDaVisualizacao) {
  if (doc.pageCount() == 0) return;
  if (MostrarPreview) {
    plat::LayoutOutput::preview(doc, nullptr, tituloDaVisualizacao);
  } else {
    plat::LayoutPrintOptions opcoes;
    opcoes.printer = QString::fromStdString(Impressora).trimmed();
    opcoes.copies = NumCopias;
    if (MostrarSetup) {
      // The printer and the copies are asked first; giving up there prints nothing.
      plat::PrinterSetupDialog configuracao(opcoes.printer, nullptr, doc.title());
      configuracao.setWindowTitle(QStringLiteral("Configurações"));
      configuracao.copiesBox()->setValue(NumCopias);
      if (configuracao.exec() != QDialog::Accepted) return;
      // Without a printer the DANFE is still seen or saved.
      if (configuracao.choice() == plat::PrinterSetupDialog::Choice::Preview) {
        plat::LayoutOutput::preview(doc, nullptr, tituloDaVisualizacao);
        return;
      }
      if (configuracao.choice() == plat::PrinterSetupDialog::Choice::Pdf) {
        plat::LayoutOutput::writePdf(doc, configuracao.pdfPath());
        return;
      }
      // The dialog's answers go into this job's options; Impressora and NumCopias are not written
      // back.
      opcoes.printer = configuracao.printerName();
      opcoes.copies = configuracao.copies();
    }
    plat::LayoutOutput::print(doc, opcoes);
  }
}

void TNfxNFeDANFERaveCB::gravarPdf(const plat::LayoutDocument& doc, const std::string& arquivo) {
  if (doc.pageCount() > 0) plat::LayoutOutput::writePdf(doc, QString::fromStdString(arquivo));
}

void TNfxNFeDANFERaveCB::Imprimir(const TNFe* NFe) { enviar(GerarDocumento(NFe), QStringLiteral("Visualizar DANFE")); }

void TNfxNFeDANFERaveCB::ImprimirPDF(const TNFe* NFe) {
  const plat::LayoutDocument doc = GerarDocumento(NFe);
  plat::LayoutOutput::writePdf(doc, QString::fromStdString(NomeArquivoPDF(NFe)));
}

plat::LayoutDocument TNfxNFeDANFERaveCB::GerarDocumentoEvento() {
  TEventoRave driver(*this, CarregarLogo());
  driver.Gerar();
  return std::move(driver.Documento());
}

std::string TNfxNFeDANFERaveCB::NomeArquivoEventoPDF() {
  std::string id;
  // Count is tested before the first event is taken, so an empty batch leaves the id empty.
  if (NfxNFe() && NfxNFe()->EventoNFe.evento.Count() > 0) id = NfxNFe()->EventoNFe.evento[0].infEvento.Id;
  return nomeNaPastaPDF(id, QStringLiteral("ID"), "-procEventoNFe.pdf");
}

void TNfxNFeDANFERaveCB::ImprimirEvento(const TInfEventoCollectionItem*) {
  enviar(GerarDocumentoEvento(), QStringLiteral("Visualizar EVENTO"));
}

void TNfxNFeDANFERaveCB::ImprimirEventoPDF(const TInfEventoCollectionItem*) {
  gravarPdf(GerarDocumentoEvento(), NomeArquivoEventoPDF());
}

plat::LayoutDocument TNfxNFeDANFERaveCB::GerarDocumentoInutilizacao() {
  TInutilizacaoRave driver(*this, CarregarLogo());
  driver.Gerar();
  return std::move(driver.Documento());
}

std::string TNfxNFeDANFERaveCB::NomeArquivoInutilizacaoPDF() {
  return nomeNaPastaPDF(NfxNFe() ? NfxNFe()->InutNFe.ID : std::string(), QStringLiteral("ID"), "-procInutNFe.pdf");
}

void TNfxNFeDANFERaveCB::ImprimirInutilizacao(const TinutNFe*) {
  enviar(GerarDocumentoInutilizacao(), QStringLiteral("Visualizar EVENTO"));
}

void TNfxNFeDANFERaveCB::ImprimirInutilizacaoPDF(const TinutNFe*) {
  gravarPdf(GerarDocumentoInutilizacao(), NomeArquivoInutilizacaoPDF());
}

}  // namespace nfe
