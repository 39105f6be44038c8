#!/bin/sh
# Installs the Debian packages that building, testing and running the tool chain need.
# Safe to run again: when every package is already installed it does nothing.
set -eu

PACKAGES="cmake g++ make pkg-config libsqlite3-dev sqlite3 libxml2-dev
libprotobuf-dev protobuf-compiler libboost-dev libboost-program-options-dev
libboost-filesystem-dev libboost-system-dev libboost-random-dev libboost-math-dev
libsbml5-dev flex bison gnuplot-nox libgtest-dev libgmock-dev libbenchmark-dev time locales
python3 clang libclang-rt-14-dev llvm"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "installing:$missing" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
