#pragma once
// The fingerprint reader layer of the fingerprint dialog: starts and stops the reader device and
// its capture, answers the reader's status, finger and image events, extracts the template of
// every captured image, paints the image (with or without its minutiae) on the dialog, hands the
// template to the dialog and closes it, and turns the reader's error codes into message boxes.
// One capture run lasts from the dialog's activation (InicializaGrFinger) to its closing
// (FinalizaGrFinger). The events arrive on the user-interface thread (the device hands them over);
// the pause after a capture is a timer, so the dialog is not blocked while it waits.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <memory>

class TFrmBiometriaStatus;

// A template buffer: Dados of 10,000 bytes (zero-filled at creation) and the bytes in use.
class TTemplate {
 public:
  TTemplate() : Dados(10000, '\0') {}
  QByteArray Dados;
  int Tamanho = 0;  // 0: no template
};

// The state of the capture run (one for the program).
extern std::unique_ptr<TTemplate> TemplateAtual;
extern QByteArray ImagemBruta;  // 1,638,400 bytes while a run is open, empty otherwise
extern int LarguraImagem;
extern int AlturaImagem;
extern int ResolucaoImagem;
// The pause between a capture and the dialog's closing, in milliseconds (2000).
extern int PausaAposCaptura;

// Starts a run for the dialog: the template, the raw-image buffer, the device and its capture. The
// device's code (negative: an error the caller shows).
int InicializaGrFinger(TFrmBiometriaStatus* Dialogo);
int IniciaCapturaGrFinger();
void FinalizaGrFinger();
void EventoLeitor(const QString& Leitor, int Evento);
void EventoDedo(const QString& Leitor, int Evento);
void EventoImagem(const QString& Leitor, int Largura, int Altura, const QByteArray& Bruta, int Resolucao);
int ExtraiTemplate();
void MostraImagemDigital(bool ComTemplate, int Contexto);
// The error box of a negative code: the code's text, the code and ")".
void MostraErroGrFinger(int Codigo);
QString TextoErroGrFinger(int Codigo);
