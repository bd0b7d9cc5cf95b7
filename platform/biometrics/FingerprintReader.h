#pragma once
// The fingerprint reader device as the program sees it: readers come and go (status events 21
// connected and 20 disconnected), capture is started and stopped per reader, a finger placed on a
// capturing reader is reported (finger event 11) and then its raw image is delivered (one byte a
// pixel, width x height bytes, with the resolution in dots per inch).
//
// Whatever thread a device reports from, the signals reach the receivers on the thread the device
// object lives on (the user-interface thread): a report from another thread is queued to it.
//
// Codes follow the reader library convention: 0 or more is success, negative an error (-2 not
// initialised, -204 unknown reader, -205 reader not capturing, -108 extraction failed, ...).
#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

namespace plat::bio {

inline constexpr int kEventoLeitorConectado = 21;
inline constexpr int kEventoLeitorDesconectado = 20;
inline constexpr int kEventoDedoColocado = 11;
inline constexpr int kDigitalCorresponde = 1;  // the result of a one-to-one identify that matches
inline constexpr int kTamanhoMaximoTemplate = 10000;
inline constexpr int kTamanhoMaximoImagem = 1638400;  // the raw-image buffer of a capture run

// A raw image as a reader delivers it.
struct FingerprintImage {
  int width = 0;
  int height = 0;
  int resolution = 0;
  QByteArray pixels;  // width * height bytes, one a pixel, row by row
};

class ReaderDevice : public QObject {
  Q_OBJECT
 public:
  explicit ReaderDevice(QObject* parent = nullptr) : QObject(parent) {}

  // Starts the device; the readers already present are reported as connected afterwards.
  virtual int initialize() = 0;
  virtual void finalize() = 0;
  virtual int startCapture(const QString& reader) = 0;
  virtual int stopCapture(const QString& reader) = 0;
  virtual bool isCapturing(const QString& reader) const = 0;

 signals:
  void readerEvent(const QString& reader, int event);
  void fingerEvent(const QString& reader, int event);
  void imageDelivered(const QString& reader, const plat::bio::FingerprintImage& image);

 protected:
  // The reports of a device, handed to the device's own thread when made from another one.
  void reportReader(const QString& reader, int event);
  void reportFinger(const QString& reader, int event);
  void reportImage(const QString& reader, const FingerprintImage& image);
};

// The device the program uses (the simulated reader unless one was set); the program keeps one.
ReaderDevice* LeitorAtual();
// Sets the device (tests: a simulated reader of their own); returns the one it replaces.
ReaderDevice* DefineLeitor(ReaderDevice* Leitor);

}  // namespace plat::bio

Q_DECLARE_METATYPE(plat::bio::FingerprintImage)
