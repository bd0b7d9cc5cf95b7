/*
 * Plays a fingerprint reader in software, with one map from reader name to capturing flag as its
 * state. Readers may be added before or after initialize; the connected event goes out once both
 * have happened. An image is delivered only while the device is initialised and that reader is
 * capturing, and placeFinger draws one from the finger number first.
 */
#include "platform/biometrics/SimulatedReader.h"

#include <cmath>
#include <random>

namespace plat::bio {

SimulatedReader::SimulatedReader(QObject* parent) : ReaderDevice(parent) {}

int SimulatedReader::initialize() {
  // A negative code set beforehand is returned before anything changes, so no reader is reported
  // and captures keep failing with -2.
  if (initCode_ < 0) return initCode_;
  initialized_ = true;
  for (auto it = readers_.begin(); it != readers_.end(); ++it) reportReader(it.key(), kEventoLeitorConectado);
  return 0;
}

void SimulatedReader::finalize() {
  initialized_ = false;
  // Readers stay known but stop capturing, so after a new initialize each needs its own
  // startCapture.
  for (auto it = readers_.begin(); it != readers_.end(); ++it) it.value() = false;
}

int SimulatedReader::startCapture(const QString& reader) {
  if (!initialized_) return -2;
  if (!readers_.contains(reader)) return -204;
  readers_[reader] = true;
  return 0;
}

int SimulatedReader::stopCapture(const QString& reader) {
  if (!readers_.contains(reader)) return -204;
  if (!readers_.value(reader)) return -205;
  readers_[reader] = false;
  return 0;
}

bool SimulatedReader::isCapturing(const QString& reader) const { return initialized_ && readers_.value(reader, false); }

void SimulatedReader::connectReader(const QString& reader) {
  readers_.insert(reader, false);
  if (initialized_) reportReader(reader, kEventoLeitorConectado);
}

void SimulatedReader::disconnectReader(const QString& reader) {
  if (!readers_.contains(reader)) return;
  // Reported before the removal, so a receiver called directly still finds the reader in the map.
  if (initialized_) reportReader(reader, kEventoLeitorDesconectado);
  readers_.remove(reader);
}

void SimulatedReader::placeFinger(const QString& reader, int finger, int dx, int dy, int noiseSeed) {
  deliverImage(reader, SimulatedFingerImage(finger, dx, dy, noiseSeed));
}

void SimulatedReader::deliverImage(const QString& reader, const FingerprintImage& image) {
  if (!isCapturing(reader)) return;
  reportFinger(reader, kEventoDedoColocado);
  reportImage(reader, image);
}

// Hands over the pending error code once; the next call gives 0.
int SimulatedReader::takeExtractionFailure() {
  const int c = nextExtractionError_;
  nextExtractionError_ = 0;
  return c;
}

FingerprintImage SimulatedFingerImage(int finger, int dx, int dy, int noiseSeed) {
  // A finger is a few plane waves of its own directions, frequencies and phases: ridges.
  std::mt19937 gerador(static_cast<unsigned>(finger) * 2654435761u + 17u);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  struct Onda {
    double kx, ky, fase, peso;
  };
  Onda ondas[6];
  for (Onda& o : ondas) {
    const double angulo = u(gerador) * M_PI;
    // From 14 up to 40 pixels; a draw of 0.5 gives 27.
    const double periodo = 14.0 + u(gerador) * 26.0;  // pixels between ridges
    o.kx = std::cos(angulo) * 2 * M_PI / periodo;
    o.ky = std::sin(angulo) * 2 * M_PI / periodo;
    o.fase = u(gerador) * 2 * M_PI;
    o.peso = 0.5 + u(gerador);
  }
  FingerprintImage img;
  img.width = 256;
  img.height = 256;
  img.resolution = 500;
  img.pixels.resize(img.width * img.height);
  // Noise has its own generator, so the same finger keeps its ridges whatever the seed; seed 0
  // adds none.
  std::mt19937 ruido(static_cast<unsigned>(noiseSeed) * 7919u + 3u);
  std::normal_distribution<double> n(0.0, 10.0);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      double v = 0;
      for (const Onda& o : ondas) v += o.peso * std::cos(o.kx * (x - dx) + o.ky * (y - dy) + o.fase);
      // A wave sum of 2 gives 188 without noise; a sum of 5 gives 278, which is clamped to 255.
      const double nivel = 128.0 + 30.0 * v + (noiseSeed ? n(ruido) : 0.0);
      img.pixels[y * img.width + x] = char(std::clamp(int(nivel), 0, 255));
    }
  }
  return img;
}

}  // namespace plat::bio
