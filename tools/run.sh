#!/usr/bin/env bash
# Installs what is missing, builds Tavrel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF -DTAVREL_BENCH=OFF
cmake --build build/release --target tavrel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tavrel is built at build/release/tavrel, but there is no display to show it on."
  echo "Run it from a desktop session, or under a virtual display:  xvfb-run -a build/release/tavrel"
  exit 0
fi
exec build/release/tavrel
