#!/usr/bin/env python3
"""The include checker, run on made-up trees: it passes a tree that keeps the
rules and names each kind of fault it is there to catch."""

import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "tools", "check-includes.py")

spec = importlib.util.spec_from_file_location("check_includes", CHECKER)
checker = importlib.util.module_from_spec(spec)
spec.loader.exec_module(checker)

# A small tree that keeps every rule: each layer includes the ones below it,
# a platform file includes its neighbour by bare name, the seam and the app
# include widget headers (in both forms), the rest only Qt's non-widget ones.
CLEAN = {
    "platform/File.h": [],
    "platform/File.cpp": ['"File.h"'],
    "platform/Seam.cpp": ['"platform/File.h"', "<QWidget>", '"QApplication"'],
    "settings/Store.h": ['"platform/File.h"'],
    "settings/Store.cpp": ['"settings/Store.h"', "<QString>"],
    "chords/Chord.h": ['"settings/Store.h"'],
    "songtext/Song.h": ['"platform/File.h"'],
    "sheet/Page.h": ['"chords/Chord.h"', '"songtext/Song.h"'],
    "sheet/Page.cpp": ['"sheet/Page.h"', "<QPainter>", "<QString>"],
    "sheet/Style.h": [],
    "app/Window.h": ['"sheet/Page.h"', "<QWidget>"],
    "app/Window.cpp": ['"app/Window.h"', '"ui_Window.h"', "<QPrinter>", "<QtWidgets/QComboBox>",
                       '"QCheckBox"'],
    "app/Tool.h": [],
}

SEAMS = {"platform/Seam.cpp"}

# Made-up window families inside app, in their own order: one at the bottom,
# two side by side, one above them, and app's own files on top.
FAMILIES = {"base": 0, "left": 1, "right": 1, "upper": 2, "": 3}

# A family tree that keeps that order, in both include forms and by bare and
# relative names; the leaves are there to be included wrongly by the cases.
FAMILY_TREE = {
    "app/base/Frame.h": [],
    "app/base/Frame.cpp": ['"Frame.h"'],
    "app/left/Left.h": ['"app/base/Frame.h"'],
    "app/left/Lone.h": [],
    "app/right/Right.h": ["<app/base/Frame.h>"],
    "app/right/Side.h": [],
    "app/upper/Upper.h": [],
    "app/upper/Upper.cpp": ['"Upper.h"', '"app/left/Left.h"', "<app/right/Right.h>", '"../base/Frame.h"'],
    "app/upper/Leaf.h": [],
    "app/Top.cpp": ['"app/upper/Upper.h"', '"app/base/Frame.h"'],
}


def write_tree(root, files):
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write("#pragma once\n" + "".join(f"#include {i}\n" for i in includes) + "int x;\n")


def fake_qt(root):
    modules = {
        "QtCore": ["QString", "QObject"],
        "QtGui": ["QPainter"],
        "QtWidgets": ["QWidget", "QComboBox", "QCheckBox", "QApplication", "qtwidgetsglobal.h"],
        "QtPrintSupport": ["QPrinter", "QPrintDialog"],
    }
    for module, headers in modules.items():
        os.makedirs(os.path.join(root, module))
        for h in headers:
            open(os.path.join(root, module, h), "w").close()
    return root


class IncludeCheckerTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self._tmp.cleanup)
        self.qt = fake_qt(os.path.join(self._tmp.name, "qt"))
        self.widgets = checker.widget_headers_in(self.qt)

    def run_check(self, changes, loops=(), widget_files=(), seams=SEAMS, family_includes=()):
        files = dict(CLEAN, **FAMILY_TREE)
        for path, includes in changes.items():
            files[path] = files.get(path, []) + includes
        src = tempfile.mkdtemp(dir=self._tmp.name)
        write_tree(src, files)
        return checker.check(src, self.widgets, seams=set(seams), tolerated_loop_units=set(loops),
                             tolerated_widget_files=set(widget_files), families=FAMILIES,
                             tolerated_family_includes=set(family_includes))

    def test_widget_headers_come_from_the_widget_modules_only(self):
        self.assertTrue({"QWidget", "QComboBox", "QApplication", "QPrinter", "QtWidgets"} <= self.widgets)
        self.assertFalse({"QString", "QPainter", "qtwidgetsglobal.h"} & self.widgets)

    def test_a_tree_that_keeps_the_rules_passes(self):
        self.assertEqual(self.run_check({}), ([], []))

    def test_each_fault_is_named(self):
        cases = [
            ("upward", {"settings/Store.cpp": ['"sheet/Style.h"']},
             'settings/Store.cpp: includes "sheet/Style.h" (up, settings -> sheet)'),
            ("from the bottom to the top", {"platform/File.cpp": ['"app/Tool.h"']},
             'platform/File.cpp: includes "app/Tool.h" (up, platform -> app)'),
            ("sideways between the two middle folders", {"songtext/Song.cpp": ['"chords/Chord.h"']},
             'songtext/Song.cpp: includes "chords/Chord.h" (sideways, songtext -> chords)'),
            ("upward in angle brackets", {"chords/Chord.cpp": ["<app/Tool.h>"]},
             'chords/Chord.cpp: includes "app/Tool.h" (up, chords -> app)'),
            ("a loop closed by an angle-bracket include",
             {"app/X.h": ["<app/Y.h>"], "app/Y.h": ['"app/X.h"']},
             "include loop through app/X, app/Y (the whole loop: app/X, app/Y)"),
            ("a folder outside the layers", {"tools/Helper.h": ['"platform/File.h"']},
             "tools/Helper.h: folder 'tools' has no place among the layers"),
            ("a file at the top of the tree", {"main.cpp": []},
             "main.cpp: folder '.' has no place among the layers"),
            ("a widget below app", {"sheet/Page.cpp": ["<QComboBox>"]},
             "sheet/Page.cpp: includes the widget header <QComboBox> below app"),
            ("a printer below app", {"songtext/Song.cpp": ["<QPrinter>"]},
             "songtext/Song.cpp: includes the widget header <QPrinter> below app"),
            ("a widget by module path", {"settings/Store.cpp": ["<QtWidgets/QCheckBox>"]},
             "settings/Store.cpp: includes the widget header <QtWidgets/QCheckBox> below app"),
            ("a whole widget module", {"chords/Chord.cpp": ["<QtWidgets>"]},
             "chords/Chord.cpp: includes the widget header <QtWidgets> below app"),
            ("a platform file that is no seam", {"platform/File.cpp": ["<QApplication>"]},
             "platform/File.cpp: includes the widget header <QApplication> below app"),
            # The compiler finds a quoted name that is no file of ours on the
            # include path, Qt's included.
            ("a quoted widget below app", {"sheet/Page.cpp": ['"QComboBox"']},
             'sheet/Page.cpp: includes the widget header "QComboBox" below app'),
            ("a quoted printer by module path", {"songtext/Song.cpp": ['"QtPrintSupport/QPrintDialog"']},
             'songtext/Song.cpp: includes the widget header "QtPrintSupport/QPrintDialog" below app'),
            ("a quoted widget in a platform file that is no seam", {"platform/File.h": ['"QWidget"']},
             'platform/File.h: includes the widget header "QWidget" below app'),
            ("a loop through the sources only",
             {"sheet/A.h": [], "sheet/A.cpp": ['"sheet/A.h"', '"sheet/B.h"'],
              "sheet/B.h": [], "sheet/B.cpp": ['"sheet/B.h"', '"sheet/A.h"']},
             "include loop through sheet/A, sheet/B (the whole loop: sheet/A, sheet/B)"),
            ("a loop of three headers",
             {"app/X.h": ['"app/Y.h"'], "app/Y.h": ['"app/Z.h"'], "app/Z.h": ['"app/X.h"']},
             "include loop through app/X, app/Y, app/Z (the whole loop: app/X, app/Y, app/Z)"),
            ("a family up", {"app/base/Frame.cpp": ['"app/left/Lone.h"']},
             'app/base/Frame.cpp: includes "app/left/Lone.h" (up, family base -> left)'),
            ("a family sideways", {"app/left/Left.h": ['"app/right/Side.h"']},
             'app/left/Left.h: includes "app/right/Side.h" (sideways, family left -> right)'),
            ("a family up in angle brackets", {"app/right/Right.h": ["<app/upper/Leaf.h>"]},
             'app/right/Right.h: includes "app/upper/Leaf.h" (up, family right -> upper)'),
            ("a family up by a relative name", {"app/left/Left.h": ['"../upper/Leaf.h"']},
             'app/left/Left.h: includes "../upper/Leaf.h" (up, family left -> upper)'),
            ("a family up to app's own files", {"app/upper/Upper.cpp": ['"app/Tool.h"']},
             'app/upper/Upper.cpp: includes "app/Tool.h" (up, family upper -> app)'),
            ("a family outside the order", {"app/stray/Stray.h": ['"app/base/Frame.h"']},
             "app/stray/Stray.h: family 'stray' has no place among the app families"),
            ("a loop by bare names in one folder",
             {"platform/P.h": ['"Q.h"'], "platform/Q.h": [], "platform/Q.cpp": ['"Q.h"', '"P.h"']},
             "include loop through platform/P, platform/Q (the whole loop: platform/P, platform/Q)"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                problems, _ = self.run_check(changes)
                self.assertEqual(problems, [expected])

    def test_tolerated_entries_cover_their_faults_and_nothing_else(self):
        loop = {"sheet/A.h": ['"sheet/B.h"'], "sheet/B.h": [], "sheet/B.cpp": ['"sheet/A.h"']}
        cases = [
            ("a tolerated loop", loop, {"sheet/A", "sheet/B"}, (), []),
            ("half a loop tolerated", loop, {"sheet/A"}, (),
             ["include loop through sheet/B (the whole loop: sheet/A, sheet/B)"]),
            ("a tolerated loop unit in no loop", {}, {"app/Window"}, (),
             ["tolerated loop unit app/Window is in no loop any more: take it off the list"]),
            ("a tolerated widget file", {"sheet/Page.cpp": ["<QPrinter>"]}, (), {"sheet/Page.cpp"}, []),
            ("a tolerated widget file by a quoted include", {"sheet/Page.cpp": ['"QPrinter"']}, (),
             {"sheet/Page.cpp"}, []),
            ("a tolerated widget file without widgets", {}, (), {"sheet/Page.cpp"},
             ["tolerated widget file sheet/Page.cpp includes no widget header any more: take it off the list"]),
            ("a tolerated widget file that is gone", {}, (), {"sheet/Gone.cpp"},
             ["tolerated widget file sheet/Gone.cpp includes no widget header any more: take it off the list"]),
            ("a tolerated widget file with an upward include", {"sheet/Page.cpp": ["<QPrinter>", '"app/Tool.h"']},
             (), {"sheet/Page.cpp"}, ['sheet/Page.cpp: includes "app/Tool.h" (up, sheet -> app)']),
        ]
        for name, changes, loops, widget_files, expected in cases:
            with self.subTest(name):
                problems, _ = self.run_check(changes, loops=loops, widget_files=widget_files)
                self.assertEqual(problems, expected)

    def test_at_most_one_family_include_is_tolerated_and_only_while_it_occurs(self):
        up = {"app/base/Frame.cpp": ['"app/upper/Leaf.h"']}
        both = {"app/base/Frame.cpp": ['"app/upper/Leaf.h"'], "app/left/Left.h": ['"app/right/Side.h"']}
        first = "app/base/Frame.cpp -> app/upper/Leaf.h"
        second = "app/left/Left.h -> app/right/Side.h"
        cases = [
            ("the tolerated include", up, {first}, []),
            ("another include beside it", both, {first},
             ['app/left/Left.h: includes "app/right/Side.h" (sideways, family left -> right)']),
            ("a tolerated include that no longer occurs", {}, {first},
             [f"tolerated family include {first} no longer occurs: take it off the list"]),
            ("two tolerated", both, {first, second}, ["2 tolerated family includes: at most 1 may be"]),
        ]
        for name, changes, tolerated, expected in cases:
            with self.subTest(name):
                problems, _ = self.run_check(changes, family_includes=tolerated)
                self.assertEqual(problems, expected)

    def test_the_program_tree_keeps_the_families_as_the_check_knows_them(self):
        # The real order: the top files may include every family, no family
        # may include the top files, and palettes stay off the main window.
        src = os.path.join(self._tmp.name, "families")
        tree = dict(CLEAN)
        tree.update({
            "app/common/ToolWindow.h": [],
            "app/palettes/TagPalette.cpp": ['"app/common/ToolWindow.h"', "<app/chordlibrary/Library.h>"],
            "app/chordlibrary/Library.h": ['"app/common/ToolWindow.h"'],
            "app/mainwindow/MainWindow.h": ['"app/chordlibrary/Library.h"'],
            "app/Program.cpp": ['"app/palettes/TagPalette.cpp"', '"app/mainwindow/MainWindow.h"'],
        })
        write_tree(src, tree)
        self.assertEqual(checker.check(src, self.widgets, seams=SEAMS), ([], []))
        write_tree(src, {"app/palettes/TagPalette.cpp": ["<app/mainwindow/MainWindow.h>"],
                         "app/common/ToolWindow.h": ['"app/Provision.h"'], "app/Provision.h": []})
        problems, _ = checker.check(src, self.widgets, seams=SEAMS)
        self.assertEqual(problems, [
            'app/common/ToolWindow.h: includes "app/Provision.h" (up, family common -> app)',
            'app/palettes/TagPalette.cpp: includes "app/mainwindow/MainWindow.h" (sideways, family palettes -> mainwindow)',
        ])

    def test_the_loops_found_are_reported_even_when_tolerated(self):
        _, present = self.run_check({"app/X.h": ['"app/Window.h"'], "app/Window.h": ['"app/X.h"']},
                                    loops={"app/X", "app/Window"})
        self.assertEqual(present, [["app/Window", "app/X"]])

    def test_command_line_exit_status_and_output(self):
        src = os.path.join(self._tmp.name, "src")
        write_tree(src, dict(CLEAN, **{"app/X.h": ['"app/Window.h"'], "app/Window.h": ['"app/X.h"']}))
        family_src = os.path.join(self._tmp.name, "family")
        # Without the made-up seam, which the real list does not know.
        family_tree = {k: v for k, v in CLEAN.items() if k not in SEAMS}
        family_tree.update({"app/common/A.h": ['"app/sheets/B.h"'], "app/sheets/B.h": []})
        write_tree(family_src, family_tree)
        checker.TOLERATED_FAMILY_INCLUDES.add("app/common/A.h -> app/sheets/B.h")
        self.addCleanup(checker.TOLERATED_FAMILY_INCLUDES.discard, "app/common/A.h -> app/sheets/B.h")
        empty_qt = os.path.join(self._tmp.name, "noqt")
        os.makedirs(empty_qt)
        cases = [
            ("a loop fails", [src, "--qt-headers", self.qt], 1,
             ["loop of 2 units: app/Window app/X", "error: include loop through app/Window, app/X"]),
            ("a tolerated family include is named", [family_src, "--qt-headers", self.qt], 0,
             ["tolerated family include: app/common/A.h -> app/sheets/B.h", "includes keep to the layers"]),
            ("no widget headers to read", [src, "--qt-headers", empty_qt], 2, []),
            ("no source tree", [os.path.join(self._tmp.name, "missing"), "--qt-headers", self.qt], 2, []),
        ]
        for name, argv, status, lines in cases:
            with self.subTest(name):
                out = io.StringIO()
                with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                    self.assertEqual(checker.main(argv), status)
                for line in lines:
                    self.assertIn(line, out.getvalue())


if __name__ == "__main__":
    unittest.main()
