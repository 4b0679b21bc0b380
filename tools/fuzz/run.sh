#!/usr/bin/env bash
# Builds one of the fuzzers with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs it.
#   tools/fuzz/run.sh [target] [seconds]     (default rtf_reader, 600 s)
# Targets: rtf_reader, song_reader, chordpro_import, ini_reader, chord_line
# (each is <target>_fuzz.cpp here). Crashing inputs land in crashes/<target>/;
# the growing corpus in corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(cd ../.. && pwd)
TARGET=rtf_reader
[[ $# -gt 0 && ! $1 =~ ^[0-9]+$ ]] && { TARGET=$1; shift; }
SECS=${1:-600}
[[ -f ${TARGET}_fuzz.cpp ]] || { echo "no fuzzer named $TARGET" >&2; exit 2; }
command -v clang++ >/dev/null || { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang; }
SAN="-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
OUT=build
# The program's code, compiled once for every fuzzer.
[[ -f $OUT/core/build.ninja ]] || cmake -S "$ROOT" -B "$OUT/core" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVREL_TESTS=OFF -DTAVREL_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_FLAGS="$SAN -fsanitize=fuzzer-no-link -Wno-unused-command-line-argument" >/dev/null
cmake --build "$OUT/core" --target tavrel_app >/dev/null
# Each fuzzer links on its own, so that several can be built and run at once.
clang++ -std=c++20 -g -O1 $SAN -fsanitize=fuzzer -fPIC -DQT_NO_KEYWORDS \
  -I"$ROOT/src" $(pkg-config --cflags Qt6Widgets Qt6PrintSupport) "${TARGET}_fuzz.cpp" \
  "$OUT"/core/libtavrel_{app,sheet,chords,songtext,settings,platform}.a $(pkg-config --libs Qt6Widgets Qt6PrintSupport) \
  -o "$OUT/${TARGET}_fuzz.tmp"
mv "$OUT/${TARGET}_fuzz.tmp" "$OUT/${TARGET}_fuzz"
CORPUS=corpus/$TARGET CRASHES=crashes/$TARGET
mkdir -p "$CORPUS" "$CRASHES"
# Seeds: what the tests keep of the kind.
case $TARGET in
  rtf_reader) cp -n "$ROOT"/tests/fixtures/rtf-*/*.rtf "$CORPUS"/ 2>/dev/null || true ;;
  song_reader) cp -n "$ROOT"/tests/fixtures/*.dbt "$CORPUS"/ 2>/dev/null || true ;;
  chordpro_import) cp -n "$ROOT"/tests/fixtures/*.chopro "$CORPUS"/ 2>/dev/null || true ;;
  ini_reader) cp -n "$ROOT"/data/Settings.ini "$CORPUS"/ 2>/dev/null || true ;;
  chord_line) head -c 4000 "$ROOT"/data/6str/Chord.dat | split -l 20 - "$CORPUS"/seed- 2>/dev/null || true ;;
esac
for f in fixtures/$TARGET/*; do [[ -f $f ]] && cp -n "$f" "$CORPUS"/; done
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  QT_LOGGING_RULES='qt.gui.imageio*=false'
exec "$OUT/${TARGET}_fuzz" "$CORPUS" -max_total_time="$SECS" -max_len=65536 -timeout=10 \
  -rss_limit_mb=4096 -artifact_prefix="$CRASHES/" -print_final_stats=1
