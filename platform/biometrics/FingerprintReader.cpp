/*
 * Turns a device's reports into signals on the thread its object lives on, and holds the
 * process-wide current device. A report from that thread is emitted before the call returns; one
 * from another thread is copied into a queued call, which needs an event loop there to arrive.
 */
#include "platform/biometrics/FingerprintReader.h"

#include <QMetaObject>
#include <QThread>

#include "platform/biometrics/SimulatedReader.h"

namespace plat::bio {

namespace {
ReaderDevice* g_leitor = nullptr;
}

void ReaderDevice::reportReader(const QString& reader, int event) {
  if (QThread::currentThread() == thread()) {
    emit readerEvent(reader, event);
    return;
  }
  QMetaObject::invokeMethod(this, [this, reader, event] { emit readerEvent(reader, event); }, Qt::QueuedConnection);
}

void ReaderDevice::reportFinger(const QString& reader, int event) {
  if (QThread::currentThread() == thread()) {
    emit fingerEvent(reader, event);
    return;
  }
  QMetaObject::invokeMethod(this, [this, reader, event] { emit fingerEvent(reader, event); }, Qt::QueuedConnection);
}

void ReaderDevice::reportImage(const QString& reader, const FingerprintImage& image) {
  if (QThread::currentThread() == thread()) {
    emit imageDelivered(reader, image);
    return;
  }
  QMetaObject::invokeMethod(this, [this, reader, image] { emit imageDelivered(reader, image); }, Qt::QueuedConnection);
}

ReaderDevice* LeitorAtual() {
  if (!g_leitor) g_leitor = new SimulatedReader;
  return g_leitor;
}

// Nothing is deleted here. The result is null when no device was set or created yet, and setting
// null makes LeitorAtual create a new simulated one.
ReaderDevice* DefineLeitor(ReaderDevice* Leitor) {
  ReaderDevice* antes = g_leitor;
  g_leitor = Leitor;
  return antes;
}

}  // namespace plat::bio
