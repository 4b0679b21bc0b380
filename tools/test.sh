#!/usr/bin/env bash
# Installs what is missing, builds Tavrel with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test under ctest. Then builds the
# benchmarks as they are measured (Release) and runs each once, briefly, so
# that a benchmark that no longer runs fails here rather than going unnoticed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON -DTAVREL_BENCH=OFF
cmake --build build/asan
(
  cd build/asan
  # LibreOffice reads our saved pages back as a check that other programs can open them.
  export TAVREL_LIBREOFFICE=1
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
)
# Its own build tree: tools/run.sh keeps build/release for the program alone.
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF -DTAVREL_BENCH=ON
cmake --build build/bench
cd build/bench
# One at a time: several rows time child processes.
ctest -L bench --output-on-failure --timeout 300
