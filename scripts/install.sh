#!/usr/bin/env bash
# Installs every package the build, the programs and the tests need. Safe to run again.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache lld pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-charts-dev libqt6opengl6-dev qt6-serialport-dev libgl-dev
  qt6-qpa-plugins qt6-translations-l10n
  libpq-dev postgresql postgresql-contrib libmariadb-dev mariadb-server
  libcurl4-openssl-dev libssl-dev
  libxml2-dev libxml2-utils libxmlsec1-dev xmlsec1
  libzip-dev zlib1g-dev libjpeg-dev nlohmann-json3-dev libfreexl-dev
  libzint-dev libqrencode-dev libxlsxwriter-dev libqpdf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils zbar-tools unzip openssl
  fonts-dejavu-core fonts-liberation
  xvfb x11vnc openbox libxcb1-dev
  softhsm2 libengine-pkcs11-openssl opensc
  python3-pyftpdlib python3-openssl
  # the shop's own Python scripts run in Debian's python3, reading the database through psycopg2, in a
  # bubblewrap sandbox (the readers of imported files too)
  python3 python3-psycopg2 bubblewrap
  # the fuzzing build of fuzz/ only (libFuzzer, sanitizers); the normal gcc build does not use them
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
