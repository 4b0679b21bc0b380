#!/usr/bin/env python3
"""Counts what a newcomer meets when following one value through the program.

    python3 tools/shape_figures.py <tree> [--strings FILE]

<tree> is a checkout of the program (this one or an older commit's worktree).
Prints one figure per line; every figure is a plain count over the source
text, so two trees are compared by running this on both. --strings writes
every double-quoted literal of src/ and data/ (sorted, one per line) to FILE,
for a byte-for-byte comparison of what users and files see.
"""
import pathlib
import re
import sys

CAPITAL_METHOD_FOLDERS = ("chords", "sheet", "songtext")
# Song values the Editor tab shows: the header fields, the capo list, the song
# text and the formatted view's button.
WIDGET_READS = re.compile(
    r"(titleEdit|authorEdit|ccliEdit|keyEdit|bpmEdit|copyrightEdit)->text\(\)"
    r"|capoBox->(currentText|currentIndex|itemText)\("
    r"|songEditor->(toPlainText|document)\(\)"
    r"|linesOf\(\s*m?_?\w*[sS]ongEditor"
    r"|formatButton->property\("
)
CAPO_TEXT = re.compile(r"CapoFromItem\(|capoFromItem\(|\"Capo \"|QStringLiteral\(\"Capo \"\)|startsWith\(QStringLiteral\(\"Capo")
SETTING_PARSE = re.compile(
    r"(value|read|readSetting|readString|readValue)\([^;]*\)\s*(==|!=)\s*(QStringLiteral\(|QLatin1String\(|u)?\""
    r"|(value|read|readSetting|readString|readValue)\([^;]*\)\.(toInt|toDouble|toUInt|compare)\("
)
RAW_FLAG_SETTER = re.compile(r"\bset(SuppressModified|MenusEnabled|MenusDirty|Updating)\(")
PART_TYPES = ("SongActions", "ProcessActions", "PrintActions", "PreviewDocumentFile", "MainSongEditor",
              "MainPreviewPage", "MainCommands", "SettingsBinding", "StyleManager", "RichDoc")


def sources(root, folder="src", exts=(".cpp", ".h")):
    base = root / folder
    return sorted(p for p in base.rglob("*") if p.suffix in exts and p.is_file())


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def public_section(header_text, class_name):
    """The lines under public: of one class, comments taken out."""
    text = strip_comments(header_text)
    m = re.search(r"class\s+" + class_name + r"\b[^;{]*\{", text)
    if not m:
        return []
    depth, i, start = 1, m.end(), m.end()
    while depth and i < len(text):
        depth += text[i] == "{"
        depth -= text[i] == "}"
        i += 1
    body = text[start:i - 1]
    out, access = [], "private"
    level = 0
    for line in body.splitlines():
        s = line.strip()
        if level == 0:
            am = re.match(r"(public|protected|private)\s*:", s)
            if am:
                access = am.group(1)
                continue
            if s.startswith(("Q_SIGNALS", "signals", "public Q_SLOTS", "Q_SLOTS")):
                access = "signals"
                continue
            if access == "public":
                out.append(s)
        level += line.count("{") - line.count("}")
        level = max(level, 0)
    return out


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(args[0])
    strings_out = None
    if "--strings" in args:
        strings_out = args[args.index("--strings") + 1]

    header = root / "src/app/mainwindow/MainWindow.h"
    pub = public_section(header.read_text(), "MainWindow")
    joined = "\n".join(pub)
    decls = [d for d in re.split(r";|\}", joined) if "(" in d and not d.strip().startswith(("using", "friend", "static inline const", "static constexpr", "struct", "enum"))]
    methods = [d for d in decls if re.search(r"\b\w+\s*\(", d) and "operator" not in d]
    accessors = [d for d in methods if re.search(r"\b(" + "|".join(PART_TYPES) + r")\s*&\s*\w+\(\)", d)
                 and not re.search(r"const\s+(" + "|".join(PART_TYPES) + r")\s*&", d)]
    print(f"MainWindow public methods: {len(methods)}")
    print(f"MainWindow part accessors (non-const reference): {len(accessors)}")

    all_src = {p: p.read_text(errors="replace") for p in sources(root)}
    raw_decl = sum(len(re.findall(r"void\s+set(SuppressModified|MenusEnabled|MenusDirty)\(", t)) for t in all_src.values())
    raw_calls = sum(len(RAW_FLAG_SETTER.findall(strip_comments(t))) for t in all_src.values()) - raw_decl
    print(f"raw flag setters declared: {raw_decl}; called: {raw_calls}")

    widget_files = sorted(str(p.relative_to(root)) for p, t in all_src.items() if WIDGET_READS.search(strip_comments(t)))
    print(f"files reading a song value from a widget: {len(widget_files)} {widget_files}")

    capo_places = [(str(p.relative_to(root)), n) for p, t in all_src.items()
                   for n in [len(CAPO_TEXT.findall(strip_comments(t)))] if n]
    print(f"places parsing or spelling capo text: {sum(n for _, n in capo_places)} {sorted(capo_places)}")

    parse_sites = [(str(p.relative_to(root)), n) for p, t in all_src.items()
                   for n in [len(SETTING_PARSE.findall(strip_comments(t)))] if n]
    print(f"setting reads parsed at the call site: {sum(n for _, n in parse_sites)} in {len(parse_sites)} files")

    for folder in CAPITAL_METHOD_FOLDERS:
        names = set()
        stems = {p.stem for p in sources(root, "src/" + folder)}
        for p in sources(root, "src/" + folder):
            t = strip_comments(all_src.get(p, p.read_text()))
            for m in re.finditer(r"\b([A-Z]\w*)::([A-Z]\w*)\s*\(", t):
                # Defined here: a call into another folder's class is counted there.
                if m.group(1) in stems and m.group(1) != m.group(2):
                    names.add((m.group(1), m.group(2)))
            if p.suffix == ".h":
                for m in re.finditer(r"^\s+(?:static\s+|virtual\s+|inline\s+|explicit\s+|constexpr\s+)*[\w:<>,\s\*&]+?[\s\*&]([A-Z][a-z]\w*)\s*\([^;{]*\)\s*(const)?\s*(override)?\s*[;{]", t, re.M):
                    names.add((p.stem, m.group(1)))
        # Constructors of nested classes are not methods.
        classes = set(stems)
        for p in sources(root, "src/" + folder):
            classes |= set(re.findall(r"\b(?:class|struct)\s+([A-Z]\w*)", all_src.get(p, p.read_text())))
        methods = {name for _, name in names if name not in classes}
        print(f"capitalised methods in {folder}/: {len(methods)}")

    if strings_out:
        lits = []
        for p in sources(root) + sorted(x for x in (root / "data").rglob("*") if x.is_file() and x.suffix in (".ini", ".txt", ".h", ".cpp")):
            lits += re.findall(r'"(?:[^"\\\n]|\\.)*"', p.read_text(errors="replace"))
        pathlib.Path(strings_out).write_text("\n".join(sorted(lits)) + "\n")
        print(f"double-quoted literals written: {len(lits)} to {strings_out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
