#!/bin/sh
# Installs the build into a fresh prefix and checks that a Linux desktop
# finds the program there: the binary, its menu entry, its icon, and the
# licence notes of the data built into it, each where the desktop (or a
# packager) looks; and nothing the program would never read.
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

# The program carries its default data inside it and never reads an
# installed copy, so none is installed.
[ ! -e "$prefix/share/tavrel" ] || fail "share/tavrel is installed, but the program never reads it"

# The licence notes of that data travel with the binary, each unchanged.
doc="$prefix/share/doc/tavrel"
notes=$(cd "$source/data" && find . -type f \( -name 'LICENSE*' -o -name 'NOTICE*' \) | sort)
[ -n "$notes" ] || fail "no licence notes found in $source/data"
for note in $notes; do
    installed="$doc/$(basename "$note")"
    [ -f "$installed" ] || fail "no licence note at $installed"
    cmp -s "$source/data/$note" "$installed" || fail "$installed differs from data/$note"
done

# Nothing else: the program, its entry, its icon and the notes.
others=$(cd "$prefix" && find . -type f ! -path ./bin/tavrel ! -path ./share/applications/tavrel.desktop \
    ! -path ./share/icons/hicolor/scalable/apps/tavrel.svg ! -path './share/doc/tavrel/*')
[ -z "$others" ] || fail "installed beyond what the program needs: $others"

echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
