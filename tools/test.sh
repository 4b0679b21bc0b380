#!/usr/bin/env bash
# Installs what is missing, builds Tavrel with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test under ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON -DTAVREL_BENCH=OFF
cmake --build build/asan
cd build/asan
# LibreOffice reads our saved pages back as a check that other programs can open them.
export TAVREL_LIBREOFFICE=1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
