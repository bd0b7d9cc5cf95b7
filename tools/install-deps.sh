#!/usr/bin/env bash
# Installs the Debian packages Norvane builds and tests with. Idempotent: quiet when all is there.
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config ccache
  firebird3.0-server firebird3.0-utils firebird-dev
  qt6-base-dev qt6-translations-l10n libxml2-dev libxmlsec1-dev libxmlsec1-openssl xmlsec1 libssl-dev
  libcurl4-openssl-dev libxlsxwriter-dev libqrencode-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth poppler-utils python3-aiosmtpd zbar-tools unzip openssl
  fonts-liberation)  # faces with the measures of the Times and Courier the printouts are laid out in
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
echo "firebird3.0-server shared/firebird/sysdba_password/first_install password masterkey" | $SUDO debconf-set-selections
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
