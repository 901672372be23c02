#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Halvora need.
set -euo pipefail
pkgs=(g++ cmake ninja-build sqlite3 qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite
      libpugixml-dev libjpeg-dev qt6-svg-dev xvfb xauth libxml2-utils poppler-utils libsqlite3-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
