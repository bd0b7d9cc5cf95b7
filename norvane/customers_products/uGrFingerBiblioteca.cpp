/*
 * Connects one fingerprint dialog at a time to the current reader through file-level state: the
 * dialog pointer, the template, the raw image buffer and its dimensions. Starting a run hooks up
 * the device's signals before the device is initialized, and a reader reported as connected then
 * begins capturing. Each accepted image is copied into the shared buffer, painted, turned into a
 * template and painted again with its minutiae. Extraction and painting take no image arguments;
 * they read that shared state, so it must be filled first.
 */
#include "norvane/customers_products/uGrFingerBiblioteca.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "norvane/customers_products/UBiometriaStatus.h"
#include "platform/biometrics/FingerprintReader.h"
#include "platform/biometrics/FingerprintTemplate.h"
#include "platform/biometrics/SimulatedReader.h"
#include "platform/ui/Dialogs.h"

// Null outside a run; EventoImagem relies on that to ignore images that arrive when no run is
// open.
std::unique_ptr<TTemplate> TemplateAtual;
QByteArray ImagemBruta;
int LarguraImagem = 0;
int AlturaImagem = 0;
int ResolucaoImagem = 0;
int PausaAposCaptura = 2000;

namespace {

// Turns null by itself when the dialog is destroyed, which is why the handlers test it before each
// use.
QPointer<TFrmBiometriaStatus> g_dialogo;
QList<QMetaObject::Connection> g_ligacoes;

void Desliga() {
  for (const QMetaObject::Connection& c : g_ligacoes) QObject::disconnect(c);
  g_ligacoes.clear();
}

}  // namespace

int InicializaGrFinger(TFrmBiometriaStatus* Dialogo) {
  g_dialogo = Dialogo;
  TemplateAtual = std::make_unique<TTemplate>();
  // The buffer's size is also the limit EventoImagem checks against, so it must be allocated
  // before images can arrive.
  if (ImagemBruta.isEmpty()) ImagemBruta = QByteArray(plat::bio::kTamanhoMaximoImagem, '\0');
  // Drops the links of a run that was not finished; otherwise each event would be handled twice.
  Desliga();
  plat::bio::ReaderDevice* leitor = plat::bio::LeitorAtual();
  // With the dialog as context object, Qt removes these links if the dialog is destroyed first.
  g_ligacoes << QObject::connect(leitor, &plat::bio::ReaderDevice::readerEvent, Dialogo, &EventoLeitor);
  g_ligacoes << QObject::connect(leitor, &plat::bio::ReaderDevice::fingerEvent, Dialogo, &EventoDedo);
  g_ligacoes << QObject::connect(leitor, &plat::bio::ReaderDevice::imageDelivered, Dialogo,
                                 [](const QString& r, const plat::bio::FingerprintImage& i) {
                                   EventoImagem(r, i.width, i.height, i.pixels, i.resolution);
                                 });
  // Comes last because readers are announced during initialization; linked later, the handlers
  // would miss the event that starts the capture.
  return IniciaCapturaGrFinger();
}

int IniciaCapturaGrFinger() {
  // The readers present are reported (event 21) as the device starts.
  return plat::bio::LeitorAtual()->initialize();
}

void FinalizaGrFinger() {
  // Unlinked first, so that events raised while the device shuts down no longer reach the
  // handlers.
  Desliga();
  plat::bio::LeitorAtual()->finalize();
  TemplateAtual.reset();
  ImagemBruta = QByteArray();
  g_dialogo = nullptr;
}

void EventoLeitor(const QString& Leitor, int Evento) {
  if (Evento == plat::bio::kEventoLeitorConectado)
    plat::bio::LeitorAtual()->startCapture(Leitor);
  else if (Evento == plat::bio::kEventoLeitorDesconectado)
    plat::bio::LeitorAtual()->stopCapture(Leitor);
}

void EventoDedo(const QString&, int Evento) {
  if (Evento != plat::bio::kEventoDedoColocado || !g_dialogo) return;
  g_dialogo->MostraStatus(g_dialogo->img_busca, QStringLiteral("Capturando digital. Aguarde."));
}

void EventoImagem(const QString&, int Largura, int Altura, const QByteArray& Bruta, int Resolucao) {
  if (!g_dialogo || !TemplateAtual) return;
  // An image larger than the buffer (or shorter than it says) is refused, not copied.
  if (Largura <= 0 || Altura <= 0 || qint64(Largura) * Altura > ImagemBruta.size() || Bruta.size() < qint64(Largura) * Altura) {
    // The 64-bit product in the test keeps a size such as 50,000 x 50,000 from overflowing int. A
    // refused image leaves the previous image and dimensions untouched.
    MostraErroGrFinger(-109);
    return;
  }
  LarguraImagem = Largura;
  AlturaImagem = Altura;
  ResolucaoImagem = Resolucao;
  // Only Largura x Altura bytes are replaced (300 x 400 gives 120,000); what follows may belong to
  // an earlier image, so readers of the buffer must limit themselves to the dimensions.
  std::copy(Bruta.constBegin(), Bruta.constBegin() + qint64(Largura) * Altura, ImagemBruta.begin());
  MostraImagemDigital(false, -1);
  const int codigo = ExtraiTemplate();
  if (codigo < 0)
    MostraErroGrFinger(codigo);
  else
    MostraImagemDigital(true, -1);
  // Tested again because the dialog may go away while an error box is open, and ending the run
  // also clears TemplateAtual, used just below.
  if (!g_dialogo) return;
  g_dialogo->DigitalCapturada = TemplateAtual->Dados.left(TemplateAtual->Tamanho);
  g_dialogo->MostraStatus(g_dialogo->img_sucesso, QStringLiteral("Capturada com sucesso!"));
  // The dialog closes after the pause (the run's mode is done by its closing).
  QPointer<TFrmBiometriaStatus> dialogo = g_dialogo;
  // The timer holds its own pointer to this dialog, since g_dialogo may be cleared or name another
  // dialog before the pause ends.
  QTimer::singleShot(PausaAposCaptura, dialogo, [dialogo] {
    if (dialogo) dialogo->close();
  });
}

int ExtraiTemplate() {
  TemplateAtual->Tamanho = plat::bio::kTamanhoMaximoTemplate;
  int codigo = 0;
  // A simulated reader can dictate a result code; any nonzero one skips the real extraction.
  if (auto* simulado = qobject_cast<plat::bio::SimulatedReader*>(plat::bio::LeitorAtual()))
    codigo = simulado->takeExtractionFailure();
  QByteArray t;
  if (codigo == 0) {
    plat::bio::FingerprintImage img;
    img.width = LarguraImagem;
    img.height = AlturaImagem;
    img.resolution = ResolucaoImagem;
    img.pixels = ImagemBruta.left(qint64(LarguraImagem) * AlturaImagem);
    codigo = plat::bio::ExtraiTemplateDeImagem(img, t);
  }
  if (codigo < 0) {
    TemplateAtual->Tamanho = 0;
    return codigo;
  }
  // Clears what a longer earlier template left: after 600 bytes, a new one of 400 would otherwise
  // be followed by 200 old ones. The copy does not enlarge Dados, so t must fit in it.
  TemplateAtual->Dados.fill('\0');
  std::copy(t.constBegin(), t.constEnd(), TemplateAtual->Dados.begin());
  TemplateAtual->Tamanho = int(t.size());
  return codigo;
}

void MostraImagemDigital(bool ComTemplate, int) {
  if (!g_dialogo || LarguraImagem <= 0) return;
  // The row length is passed explicitly because the rows are packed; by default QImage expects
  // rows padded to 4 bytes, so a width of 301 would be read as 304 and the picture would slant.
  QImage img(reinterpret_cast<const uchar*>(ImagemBruta.constData()), LarguraImagem, AlturaImagem, LarguraImagem,
             QImage::Format_Grayscale8);
  // The conversion makes a separate colour copy, so the red circles never reach ImagemBruta, which
  // extraction reads.
  QImage pintura = img.convertToFormat(QImage::Format_RGB32);
  if (ComTemplate && TemplateAtual && TemplateAtual->Tamanho > 0) {
    QPainter p(&pintura);
    p.setPen(QPen(Qt::red, 2));
    for (const QPoint& m : plat::bio::MinuciasDoTemplate(TemplateAtual->Dados.left(TemplateAtual->Tamanho)))
      p.drawEllipse(m, 3, 3);
  }
  g_dialogo->image->setPixmap(QPixmap::fromImage(pintura));
  g_dialogo->MinuciasMostradas = ComTemplate;
}

// The texts end in an open parenthesis that the code and ")" complete: -204 gives "The idSensor is
// invalid. (Error:-204)", and an unlisted -50 gives "Error:(-50)".
QString TextoErroGrFinger(int Codigo) {
  const char* texto = nullptr;
  switch (Codigo) {
    case -1: texto = "Fail to Initialize GrFinger. (Error:"; break;
    case -2: texto = "The GrFinger Library is not initialized. (Error:"; break;
    case -5: texto = "The parameter have a null value. (Error:"; break;
    case -6: texto = "Fail to create a GDI object.  (Error:"; break;
    case -7: texto = "Fail to create a context. Cannot allocate memory. (Error:"; break;
    case -8: texto = "One or more parameters are out of bound. (Error:"; break;
    case -107: texto = "This function cannot be called at this time. (Error:"; break;
    case -108: texto = "Template Extraction failed. (Error:"; break;
    case -109: texto = "Image is too larger or too short. (Error:"; break;
    case -110: texto = "Image have too low or too high resolution.  (Error:"; break;
    case -111: texto = "The Context could not be created. (Error:"; break;
    case -112: texto = "The Context does not exist. (Error:"; break;
    case -201: texto = "Error while connection to sensor. (Error:"; break;
    case -202: texto = "Error while capturing from sensor. (Error:"; break;
    case -203: texto = "Error while stop capturing from sensor. (Error:"; break;
    case -204: texto = "The idSensor is invalid. (Error:"; break;
    case -205: texto = "The sensor is not capturing. (Error:"; break;
    case -206: texto = "The File have a unknown extension. (Error:"; break;
    case -207: texto = "The filename is invalid. (Error:"; break;
    case -208: texto = "The file type is invalid. (Error:"; break;
    case -209: texto = "The sensor raise an error. (Error:"; break;
    case -997: texto = "Invalid Template. (Error:"; break;
    case -998: texto = "Invalid ID. (Error:"; break;
    case -999: texto = "Unable to connect to DataBase. (Error:"; break;
    default: texto = "Error:("; break;
  }
  return QString::fromLatin1(texto) + QString::number(Codigo) + QStringLiteral(")");
}

void MostraErroGrFinger(int Codigo) {
  // Zero and positive codes are not errors, so a caller may pass a result on without testing it.
  if (Codigo >= 0) return;
  plat::ShowError(TextoErroGrFinger(Codigo));
}
