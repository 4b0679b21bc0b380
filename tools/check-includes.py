#!/usr/bin/env python3
"""Checks the include structure of the source tree.

    check-includes.py SRC [--qt-headers DIR]

Four rules, each a mistake a move or a rename can slip in unnoticed by the
compiler:

  1. Folders include only downward: app -> sheet -> chords, songtext ->
     settings -> platform. chords and songtext sit side by side and do not
     include each other.
  2. Inside app the window families stack the same way: common ->
     chordlibrary, print -> mainwindow, palettes -> settingsdialog, sheets ->
     app's own top files (Program, Provision, main). Families of one rank do
     not include each other.
  3. No include loop between units (a unit is a .h/.cpp pair).
  4. Below app, no header of QtWidgets or QtPrintSupport, except in the
     platform files that exist to be the program's seam to them.

Includes are read in both forms, "app/..." and <app/...>, and so are Qt's:
a quoted name that is no file of the tree, "QPushButton", is looked up on
the include path as <QPushButton> is.

The lists of tolerated loop units, widget files and family includes name
what is still known to break a rule. Each entry must still be needed: one
that no longer is makes the check fail, so the lists can only shrink.

Exit status: 0 when all is well, 1 when a rule is broken, 2 on a usage error.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

# Lower number, lower layer. A file may include its own folder and any folder
# of a lower layer; two folders of the same layer stay apart.
LAYERS = {
    "platform": 0,
    "settings": 1,
    "chords": 2,
    "songtext": 2,
    "sheet": 3,
    "app": 4,
}

# The window families inside app, by rank: a family includes its own files
# and those of lower ranks only. "" is app's own top files, which build and
# wire every window.
APP_FAMILIES = {
    # What every window shares: the tool window, the settings binding,
    # window places, the song-editor interface the palettes use.
    "common": 0,
    "chordlibrary": 1,
    "print": 1,
    # The main window, handed the chord library and the printing by Program.
    "mainwindow": 2,
    # The palettes see the song through common's interface, not the main window.
    "palettes": 2,
    # The style chooser applies styles through the main window's style manager.
    "settingsdialog": 3,
    "sheets": 3,
    "": 4,
}

# Family includes known to run up or sideways, as "file -> included file".
# At most one may be tolerated, and only while it still occurs.
TOLERATED_FAMILY_INCLUDES = set()
MAX_TOLERATED_FAMILY_INCLUDES = 1

# The platform files that exist to wrap widgets, so that the layers above
# them stay testable without a window system.
WIDGET_SEAMS = {
    # Message boxes and the file, colour, font and input dialogs behind one
    # interface that tests replace.
    "platform/Dialogs.cpp",
    # Keeps a window on the screen it is shown on; needs the widget's frame.
    "platform/ScreenFit.cpp",
    # Runs a command and reports its failure over the window it came from.
    "platform/CommandGuard.h",
}

# Units known to sit in an include loop. None are left: the windows are
# handed their collaborators by the program instead of reaching each other,
# so a new loop fails the check.
TOLERATED_LOOP_UNITS = set()

# Files below app that still include widget headers.
TOLERATED_WIDGET_FILES = set()

WIDGET_MODULES = ("QtWidgets", "QtPrintSupport")

SOURCE_EXTENSIONS = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def widget_headers_in(qt_headers):
    """The header names the widget modules install under the Qt header root."""
    names = set(WIDGET_MODULES)
    for module in WIDGET_MODULES:
        folder = os.path.join(qt_headers, module)
        if not os.path.isdir(folder):
            raise FileNotFoundError(f"no {module} headers in {qt_headers}")
        names.update(n for n in os.listdir(folder) if n.startswith("Q") and "." not in n)
    return names


def find_qt_headers():
    """Asks Qt's own tools where its headers are; None when none answers."""
    for tool, args in (("qtpaths6", ["--query", "QT_INSTALL_HEADERS"]),
                       ("qmake6", ["-query", "QT_INSTALL_HEADERS"]),
                       ("qtpaths", ["--query", "QT_INSTALL_HEADERS"])):
        if shutil.which(tool):
            out = subprocess.run([tool] + args, capture_output=True, text=True).stdout.strip()
            if out and os.path.isdir(out):
                return out
    return None


def read_tree(src):
    """{path relative to src, with '/': [(kind, name), ...]} for every source file."""
    files = {}
    for root, _dirs, names in os.walk(src):
        for name in names:
            if name.endswith(SOURCE_EXTENSIONS):
                full = os.path.join(root, name)
                rel = os.path.relpath(full, src).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    files[rel] = INCLUDE.findall(f.read())
    return files


def resolve(files, including, name):
    """The file of the tree a quoted include names, or None (a generated or outside header)."""
    here = os.path.dirname(including)
    for candidate in (os.path.normpath(os.path.join(here, name)).replace(os.sep, "/"), name):
        if candidate in files:
            return candidate
    return None


def folder_of(path):
    return path.split("/", 1)[0] if "/" in path else ""


def family_of(path):
    """The window family of a file under app: its folder there, or "" for app's own files."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 else ""


def unit_of(path):
    return os.path.splitext(path)[0]


def is_widget_header(name, widget_headers):
    return name in widget_headers or name.split("/", 1)[0] in WIDGET_MODULES


def loops(edges):
    """The strongly connected groups of more than one unit, each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        # Iterative Tarjan: a deep include chain must not hit the recursion limit.
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(edges.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    found.append(sorted(group))

    for unit in sorted(edges):
        if unit not in index:
            visit(unit)
    return sorted(found)


def check(src, widget_headers, layers=LAYERS, seams=WIDGET_SEAMS,
          tolerated_loop_units=TOLERATED_LOOP_UNITS, tolerated_widget_files=TOLERATED_WIDGET_FILES,
          families=APP_FAMILIES, tolerated_family_includes=TOLERATED_FAMILY_INCLUDES):
    """Returns (problems, present loops); no problems means the tree keeps every rule."""
    files = read_tree(src)
    problems = []
    edges = {}
    widget_files = set()
    family_includes = set()
    if len(tolerated_family_includes) > MAX_TOLERATED_FAMILY_INCLUDES:
        problems.append(f"{len(tolerated_family_includes)} tolerated family includes: "
                        f"at most {MAX_TOLERATED_FAMILY_INCLUDES} may be")

    for path in sorted(files):
        folder = folder_of(path)
        if folder not in layers:
            problems.append(f"{path}: folder '{folder or '.'}' has no place among the layers")
            continue
        if folder == "app" and family_of(path) not in families:
            problems.append(f"{path}: family '{family_of(path)}' has no place among the app families")
            continue
        for kind, name in files[path]:
            if kind == "<":
                # <app/...> reaches our own file through the include path as
                # surely as "app/..." does.
                target = name if name in files else None
            else:
                target = resolve(files, path, name)
            if target is None:
                if layers[folder] < layers["app"] and is_widget_header(name, widget_headers):
                    widget_files.add(path)
                    if path not in seams and path not in tolerated_widget_files:
                        spelled = f"<{name}>" if kind == "<" else f'"{name}"'
                        problems.append(f"{path}: includes the widget header {spelled} below app")
                continue
            other = folder_of(target)
            if other in layers and other != folder and layers[other] >= layers[folder]:
                direction = "up" if layers[other] > layers[folder] else "sideways"
                problems.append(f'{path}: includes "{name}" ({direction}, {folder} -> {other})')
            if folder == "app" == other:
                mine, theirs = family_of(path), family_of(target)
                if (mine != theirs and theirs in families and families[theirs] >= families[mine]):
                    entry = f"{path} -> {target}"
                    family_includes.add(entry)
                    if entry not in tolerated_family_includes:
                        direction = "up" if families[theirs] > families[mine] else "sideways"
                        problems.append(f'{path}: includes "{name}" ({direction}, family '
                                        f'{mine or "app"} -> {theirs or "app"})')
            if unit_of(target) != unit_of(path):
                edges.setdefault(unit_of(path), set()).add(unit_of(target))

    present = loops(edges)
    in_loops = set()
    for group in present:
        in_loops.update(group)
        untolerated = [u for u in group if u not in tolerated_loop_units]
        if untolerated:
            problems.append(f"include loop through {', '.join(untolerated)} (the whole loop: {', '.join(group)})")
    for unit in sorted(tolerated_loop_units - in_loops):
        problems.append(f"tolerated loop unit {unit} is in no loop any more: take it off the list")
    for entry in sorted(tolerated_family_includes - family_includes):
        problems.append(f"tolerated family include {entry} no longer occurs: take it off the list")
    for path in sorted(tolerated_widget_files - widget_files):
        problems.append(f"tolerated widget file {path} includes no widget header any more: take it off the list")
    return problems, present


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("src", help="the source tree (the folder holding app, sheet, ...)")
    parser.add_argument("--qt-headers", help="Qt's header root (asked of qtpaths6 or qmake6 when not given)")
    args = parser.parse_args(argv)

    if not os.path.isdir(args.src):
        print(f"check-includes: no folder {args.src}", file=sys.stderr)
        return 2
    qt_headers = args.qt_headers or find_qt_headers()
    if not qt_headers:
        print("check-includes: cannot find Qt's headers; pass --qt-headers", file=sys.stderr)
        return 2
    try:
        widget_headers = widget_headers_in(qt_headers)
    except FileNotFoundError as e:
        print(f"check-includes: {e}", file=sys.stderr)
        return 2

    problems, present = check(args.src, widget_headers)
    for group in present:
        print(f"loop of {len(group)} units: {' '.join(group)}")
    for entry in sorted(TOLERATED_FAMILY_INCLUDES):
        print(f"tolerated family include: {entry}")
    for problem in problems:
        print(f"error: {problem}")
    if problems:
        return 1
    print("includes keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
