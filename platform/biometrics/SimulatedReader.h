#pragma once
// The reader that stands in for a real device: the program (and its tests) connect and disconnect
// readers, place a simulated finger (number N, with a small shift and noise) or deliver an image of
// their own, and make the next extraction fail. A simulated finger is a ridge-like pattern drawn
// from its number alone, so two captures of the same finger give templates that match and
// different fingers do not; everything is deterministic.
#include <QMap>

#include "platform/biometrics/FingerprintReader.h"

namespace plat::bio {

class SimulatedReader : public ReaderDevice {
  Q_OBJECT
 public:
  explicit SimulatedReader(QObject* parent = nullptr);

  int initialize() override;
  void finalize() override;
  int startCapture(const QString& reader) override;
  int stopCapture(const QString& reader) override;
  bool isCapturing(const QString& reader) const override;

  // ---- what the tests do
  // The code initialize() returns (negative: the start fails).
  void setInitializeCode(int code) { initCode_ = code; }
  // A reader plugged in (reported at once when the device is started, else at its start).
  void connectReader(const QString& reader);
  void disconnectReader(const QString& reader);
  // A finger placed on the reader: finger event 11, then the image of simulated finger `finger`
  // moved by (dx, dy) pixels with noise from `noiseSeed`. Nothing happens on a reader not capturing.
  void placeFinger(const QString& reader, int finger, int dx = 0, int dy = 0, int noiseSeed = 0);
  // An image of the test's own, delivered as captured (after finger event 11).
  void deliverImage(const QString& reader, const FingerprintImage& image);
  // The next template extraction fails with this code (-108 for instance).
  void failNextExtraction(int code) { nextExtractionError_ = code; }
  // Taken by the extraction: the pending failure code (0 when none), cleared.
  int takeExtractionFailure();

  bool initialized() const { return initialized_; }

 private:
  bool initialized_ = false;
  int initCode_ = 0;
  int nextExtractionError_ = 0;
  QMap<QString, bool> readers_;  // reader -> capturing
};

// The image of simulated finger `finger`, 256 x 256 at 500 dpi, moved by (dx, dy), with noise.
FingerprintImage SimulatedFingerImage(int finger, int dx = 0, int dy = 0, int noiseSeed = 0);

}  // namespace plat::bio
