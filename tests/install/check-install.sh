#!/bin/sh
# Installs the build into a fresh prefix and checks that a Linux desktop
# finds the program there: the binary, its menu entry, its icon, and the
# shipped data folder, each where the desktop (or the program) looks.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR [CMAKE]
set -eu
build=$1
source=$2
cmake=${3:-cmake}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

bin="$prefix/bin/tavrel"
desktop="$prefix/share/applications/tavrel.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/tavrel.svg"

[ -x "$bin" ] || fail "no program at $bin"
[ -f "$desktop" ] || fail "no menu entry at $desktop"
[ -s "$icon" ] || fail "no icon at $icon"
grep -q '<svg' "$icon" || fail "the icon is not an SVG picture"

# The entry names the program and its icon, starts it without arguments,
# and files it under Audio and Music.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Type)" = Application ] || fail "Type is '$(entry Type)'"
[ "$(entry Name)" = Tavrel ] || fail "Name is '$(entry Name)'"
[ -n "$(entry Comment)" ] || fail "no Comment"
[ "$(entry Exec)" = tavrel ] || fail "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = tavrel ] || fail "Icon is '$(entry Icon)'"
case ";$(entry Categories)" in *";Audio;"*) ;; *) fail "Categories lack Audio: $(entry Categories)" ;; esac
case ";$(entry Categories)" in *";Music;"*) ;; *) fail "Categories lack Music: $(entry Categories)" ;; esac
if command -v desktop-file-validate >/dev/null 2>&1; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
else
    echo "desktop-file-validate not installed; the entry's keys were checked by hand"
fi

# The data folder goes in whole, byte for byte.
data="$prefix/share/tavrel"
[ -d "$data" ] || fail "no data folder at $data"
diff -r "$source/data" "$data" >/dev/null || fail "the installed data folder differs from data/: $(diff -rq "$source/data" "$data")"

echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
