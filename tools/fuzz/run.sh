#!/usr/bin/env bash
# Builds the RTF reader fuzzer with libFuzzer and AddressSanitizer and runs it.
#   tools/fuzz/run.sh [seconds]        (default 600)
# Crashing inputs land in tools/fuzz/crashes/; the growing corpus in tools/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(cd ../.. && pwd)
SECS=${1:-600}
command -v clang++ >/dev/null || { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang; }
OUT=build
mkdir -p "$OUT" corpus crashes
/usr/lib/qt6/libexec/moc -I"$ROOT/src" "$ROOT/src/sheet/RichDoc.h" -o "$OUT/moc_RichDoc.cpp"
SRCS=(
  "$ROOT/src/sheet/RichDoc.cpp" "$ROOT/src/sheet/RtfReader.cpp" "$ROOT/src/sheet/RtfWriter.cpp"
  "$ROOT/src/platform/ColorNames.cpp" "$ROOT/src/platform/TextCodec.cpp"
  "$ROOT/src/platform/IniFile.cpp" "$ROOT/src/platform/LineFile.cpp"
  "$OUT/moc_RichDoc.cpp" rtf_reader_fuzz.cpp
)
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address -fPIC -DQT_NO_KEYWORDS \
  -I"$ROOT/src" $(pkg-config --cflags Qt6Widgets) "${SRCS[@]}" \
  $(pkg-config --libs Qt6Widgets) -o "$OUT/rtf_reader_fuzz"
# Seeds: every RTF the tests keep.
cp -n "$ROOT"/tests/fixtures/rtf-*/*.rtf corpus/ 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 QT_LOGGING_RULES='qt.gui.imageio*=false'
exec "$OUT/rtf_reader_fuzz" corpus -max_total_time="$SECS" -max_len=65536 -timeout=10 \
  -rss_limit_mb=4096 -artifact_prefix=crashes/ -print_final_stats=1
