#pragma once
// This workstation's name and network address, as the backup settings and the access log name it.
#include <QString>

namespace plat {

// The computer's host name.
QString HostName();

// The workstation's IPv4 address as dotted text ("192.168.0.12"): the first non-loopback IPv4
// address that the host name resolves to; when the name resolves only to a loopback address (as a
// stock Linux /etc/hosts makes it), the first IPv4 address of an interface that is up and not the
// loopback. Empty when there is none; the caller reports that.
QString HostIPv4();

}  // namespace plat
