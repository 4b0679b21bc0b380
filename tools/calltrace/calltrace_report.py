#!/usr/bin/env python3
"""The call tracer's two offline steps (see calltrace.sh for the method).

  calltrace_report.py map <executable> <tree> [<build folder>]     > map.tsv
      Every function symbol of the executable with the source file that
      defines it (addr2line on the function's first address), relative to
      <tree> when it lies under it: "<hex address>\t<file>\t<symbol>".
      Files under the build folder are the build's generated code (moc,
      resources), wherever that folder is.

  calltrace_report.py figures <map.tsv> <calls.tsv> [<details folder>]
      The figures from what the driver recorded; with a details folder, also
      every cross-file pair and every back-call pair, one a line.
"""
import collections
import os
import subprocess
import sys


def make_map(exe, tree, build=None):
    tree = os.path.realpath(tree)
    generated = (os.path.realpath(build) + "/",) if build else ()
    tracer = os.path.dirname(os.path.realpath(__file__))
    nm = subprocess.run(["nm", "--defined-only", exe], check=True, capture_output=True, text=True).stdout
    symbols = {}
    for line in nm.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in ("t", "T", "w", "W"):
            symbols.setdefault(int(parts[0], 16), parts[2])
    addresses = sorted(symbols)
    a2l = subprocess.run(["addr2line", "-f", "-C", "-e", exe],
                         input="".join("%x\n" % a for a in addresses),
                         check=True, capture_output=True, text=True).stdout.splitlines()
    if len(a2l) != 2 * len(addresses):
        sys.exit("calltrace: addr2line answered %d lines for %d addresses" % (len(a2l), len(addresses)))
    out = sys.stdout
    elsewhere = set()
    for i, address in enumerate(addresses):
        function, place = a2l[2 * i], a2l[2 * i + 1]
        path = place.rsplit(":", 1)[0]
        if path.startswith("/"):
            path = os.path.normpath(path)
            if path.startswith(tree + "/"):
                path = path[len(tree) + 1:]
            elif not path.startswith(("/usr/", tracer + "/") + generated):
                elsewhere.add(path)
        # The symbol's own name for the runtime to find itself by, the
        # demangled one for people reading the figures.
        name = symbols[address] if symbols[address] == "calltrace_begin" else function
        out.write("%x\t%s\t%s\n" % (address, path, name))
    # Code compiled in another checkout (a shared compiler cache) would be
    # counted as not ours and leave the figures short without a word.
    if elsewhere:
        sys.exit("calltrace: %d source files of the executable lie outside %s, e.g. %s; "
                 "rebuild it from a clean build folder" % (len(elsewhere), tree, sorted(elsewhere)[0]))


def figures(map_path, calls_path, details=None):
    file_of, name_of = {}, {}
    with open(map_path) as f:
        for line in f:
            address, path, name = line.rstrip("\n").split("\t", 2)
            file_of[int(address, 16)] = path
            name_of[int(address, 16)] = name

    def src(fn):
        path = file_of.get(fn, "?")
        return path if path.startswith("src/") else None

    pairs, entered, unknown = {}, {}, 0
    with open(calls_path) as f:
        for line in f:
            row = line.rstrip("\n").split("\t")
            if row[0] == "C":
                pairs[(int(row[1], 16), int(row[2], 16))] = (int(row[3]), int(row[4]), int(row[5]))
            elif row[0] == "E":
                entered[int(row[1], 16)] = int(row[2])
            elif row[0] == "U":
                unknown = int(row[1])

    calls = sum(v[0] for v in pairs.values())
    cross = {k: v for k, v in pairs.items() if src(k[0]) and src(k[1]) and src(k[0]) != src(k[1])}
    back = {k: v for k, v in cross.items() if v[1] > 0}
    revisit = {k: v for k, v in cross.items() if v[2] > 0}
    files = sorted({src(fn) for fn in entered if src(fn)})
    if calls == 0 or not cross:
        sys.exit("calltrace: nothing recorded (%d calls, %d cross-file pairs)" % (calls, len(cross)))

    print("calls recorded:                     %d (%d distinct caller/callee pairs)" % (calls, len(pairs)))
    print("functions entered:                  %d (%d entries the map did not know)" % (len(entered), unknown))
    print("src files entered:                  %d" % len(files))
    print("distinct cross-file calls (N):      %d" % len(cross))
    print("  of them back calls at least once (M): %d" % len(back))
    print("  of them into a file entered earlier in the road, on the stack or not: %d" % len(revisit))

    by_files = collections.defaultdict(lambda: [0, 0])
    for (caller, callee), (_, b, _) in back.items():
        entry = by_files[(src(caller), src(callee))]
        entry[0] += b
        entry[1] += 1
    print("most frequent back-call file pairs (back calls made, distinct function pairs):")
    for (a, b), (n, distinct) in sorted(by_files.items(), key=lambda kv: (-kv[1][0], kv[0]))[:10]:
        print("  %8d %4d  %s -> %s" % (n, distinct, a, b))

    if details:
        os.makedirs(details, exist_ok=True)
        for name, chosen in (("cross-file-pairs.tsv", cross), ("back-call-pairs.tsv", back)):
            with open(os.path.join(details, name), "w") as out:
                out.write("calls\tback calls\trevisits\tcaller file\tcaller\tcallee file\tcallee\n")
                for (caller, callee), (c, b, r) in sorted(chosen.items(), key=lambda kv: (-kv[1][0], kv[0])):
                    out.write("%d\t%d\t%d\t%s\t%s\t%s\t%s\n" % (c, b, r, src(caller), name_of[caller],
                                                              src(callee), name_of[callee]))
        with open(os.path.join(details, "files-entered.txt"), "w") as out:
            out.write("".join(f + "\n" for f in files))


def main(argv):
    if len(argv) in (4, 5) and argv[1] == "map":
        make_map(argv[2], argv[3], argv[4] if len(argv) == 5 else None)
    elif len(argv) in (4, 5) and argv[1] == "figures":
        figures(argv[2], argv[3], argv[4] if len(argv) == 5 else None)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
