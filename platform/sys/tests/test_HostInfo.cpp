/*
 * Checks that the host has a name and that its IPv4 address, when one is reported, parses as IPv4
 * and is not the loopback.
 */
#include <QHostAddress>
#include <gtest/gtest.h>

#include "platform/sys/HostInfo.h"

TEST(HostInfo, NameAndANonLoopbackDottedAddressOrNothing) {
  EXPECT_FALSE(plat::HostName().isEmpty());
  const QString ip = plat::HostIPv4();
  if (ip.isEmpty()) GTEST_SKIP() << "this machine has no IPv4 interface besides the loopback";
  QHostAddress a;
  ASSERT_TRUE(a.setAddress(ip)) << ip.toStdString();
  EXPECT_EQ(a.protocol(), QAbstractSocket::IPv4Protocol);
  EXPECT_FALSE(a.isLoopback()) << ip.toStdString();
  EXPECT_EQ(ip.count('.'), 3);
}
