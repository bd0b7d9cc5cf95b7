/*
 * Finds the computer's name and one IPv4 address, trying what the name resolves to, then the
 * network interfaces, and giving an empty string when neither has a usable one.
 */
#include "platform/sys/HostInfo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace plat {

QString HostName() { return QHostInfo::localHostName(); }

namespace {
bool usable(const QHostAddress& a) {
  return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isNull();
}
}  // namespace

QString HostIPv4() {
  const QHostInfo info = QHostInfo::fromName(HostName());
  for (const QHostAddress& a : info.addresses())
    if (usable(a)) return a.toString();
  // The name may resolve to a loopback address alone, which usable() rejects.
  for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
    const auto flags = nic.flags();
    if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack)) continue;
    for (const QNetworkAddressEntry& e : nic.addressEntries())
      if (usable(e.ip())) return e.ip().toString();
  }
  return {};
}

}  // namespace plat
