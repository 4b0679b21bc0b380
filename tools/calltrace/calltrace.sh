#!/usr/bin/env bash
# Measures the main road's cross-file and back calls on a tree of the program.
#
#   tools/calltrace/calltrace.sh <tree> [<build folder>]
#
# <tree> is a checkout of the program (this one, or an older commit's
# worktree); the build folder, in the tree or outside it, defaults to
# <tree>/build/trace. Nothing in the tree is edited: its own CMake build is
# configured with this folder's calltrace.cmake injected after its project().
# Prints the figures; the full lists go to <build folder>/calltrace-run/.
# Exits non-zero, saying why, when the road failed (a message box shown, no
# RTF written, no call recorded).
#
# Method
# - Build: the tree's own build, Debug (-O0 -g, so a call in the source is a
#   call in the program, nothing inlined away), no sanitizers, with
#   -finstrument-functions and
#   -finstrument-functions-exclude-file-list=/usr/,_autogen/,.rcc/,qrc_,tools/calltrace/
#   so only our own code calls the hooks: not Qt, not the standard library,
#   not moc or resource code, not the tracer. The driver (MainRoadDriver.cpp)
#   and the hooks (CallTraceRuntime.cpp) link into one executable with the
#   tree's tavrel_core.
# - Resolution, before the run: every function symbol of that executable
#   (nm --defined-only, types t/T/w/W), and for each its source file from
#   addr2line -f -C on the function's first address: the .cpp that defines
#   it, or the header for a function defined in a header. The runtime loads
#   this map and takes a position-independent executable's load bias from its
#   own address.
# - Run: the driver starts the program in-process as main() does (provision,
#   all windows made, main window shown) on the offscreen platform with its
#   own HOME, then switches recording on and, through the windows' own
#   buttons found by objectName: Open (the platform's file dialog, scripted,
#   answers with a song), Format, Format again (back to the inline notation:
#   Transpose and Process refuse a formatted song), Transpose, Up, Done,
#   Process, the Preview's Save As (answered with an .rtf name). Recording
#   goes off once the RTF is written; start-up and teardown are not counted.
#   The road is checked: no message box, both file dialogs asked, the song in
#   the editor and transposed, the Preview shown, an RTF file written.
# - Recording: a per-thread stack of (function, source file). On each entry
#   the call (caller, callee) is counted, the caller being the nearest
#   instrumented function on the stack: a call that passes through Qt (a
#   signal, an event, a std::function) counts from the last function of ours
#   to the next.
# - Figures: a call is "cross-file" when caller and callee are defined in
#   different files and both files are under src/. N is the number of distinct
#   cross-file (caller, callee) pairs. A cross-file call is a "back call" when
#   the callee's file is already on the stack below the caller; M is the number
#   of distinct cross-file pairs that were a back call at least once. "src
#   files entered" counts the distinct src/ files of all functions entered.
#   The back-call file pairs are ranked by the back calls made between them.
#   One looser figure is printed beside M, for comparison with counts that
#   read "back into a file already entered" as any file entered earlier in
#   the road: the distinct cross-file pairs whose callee's file had been
#   entered before that call, whether or not it was still on the stack.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
[ $# -ge 1 ] && [ $# -le 2 ] || { sed -n '2,12p' "$0" >&2; exit 2; }
tree="$(cd "$1" && pwd)"
build="${2:-$tree/build/trace}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
run="$build/calltrace-run"

[ -f "$tree/CMakeLists.txt" ] && [ -d "$tree/src" ] || { echo "calltrace: $tree is not a tree of the program" >&2; exit 2; }

# The debug information must name this tree's files. A shared compiler
# cache hands out objects compiled in another checkout, whose file names
# point there: here the cache keys on the build folder and keeps paths as
# given.
export CCACHE_HASHDIR=true CCACHE_BASEDIR=
cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=OFF \
      -DTAVREL_TESTS=OFF -DTAVREL_BENCH=OFF -DCMAKE_PROJECT_Tavrel_INCLUDE="$here/calltrace.cmake" >/dev/null
cmake --build "$build" -j 4 --target calltrace_road

rm -rf "$run"
mkdir -p "$run"
python3 "$here/calltrace_report.py" map "$build/calltrace_road" "$tree" "$build" >"$run/map.tsv"
"$build/calltrace_road" "$run/map.tsv" "$run/calls.tsv" "$run" || {
  echo "calltrace: the road failed on $tree; no figures" >&2
  exit 1
}
echo "tree: $tree ($(git -C "$tree" rev-parse --short HEAD 2>/dev/null || echo 'not a git checkout'))"
python3 "$here/calltrace_report.py" figures "$run/map.tsv" "$run/calls.tsv" "$run"
