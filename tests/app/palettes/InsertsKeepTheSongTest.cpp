// Every way of putting text into the song, at every caret position and with
// selections, over generated songs: in the formatted view UnFormat gives the
// song back with exactly the new lines added (a chord name: exactly the new
// chord), every chord before the syllable it stood before; in the unformatted
// view no line of the song changes.

#include "app/common/EditorInsertion.h"
#include "app/mainwindow/SongTextEdit.h"
#include "app/palettes/ChordVariationsBlock.h"
#include "app/palettes/TagPalette.h"
#include "app/palettes/TagTemplates.h"
#include "songtext/ChordPlacement.h"
#include "songtext/FormattedView.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace tavrel;
using songtext::FormattedView;

namespace {

// A small generator of its own, so the songs are the same on every machine.
struct Rng {
    quint32 s;
    quint32 next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int below(int n) { return int(next() % quint32(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

const char *const kWords[] = {"far", "a", "way", "from", "home", "sing", "it", "loud", "now", "under",
                              "the", "sky", "river", "run", "slow", "light", "I", "wonder"};
const char *const kChords[] = {"G", "C", "D", "Em", "Am7", "F#m", "Bb", "D/F#", "Cmaj7", "Esus4"};

// A generated song, and what each of its lines is in the formatted view.
struct Song {
    QStringList lines;
    QList<int> shown;                      // formatted-view lines each song line gives
    QList<std::pair<int, int>> rawBlocks;  // first and last line of each tab, lyric or chord-variation block
    bool hasVariations = false;

    void add(const QString &line, int shownLines = 1) {
        lines << line;
        shown << shownLines;
    }
    // The block a line stands in, whose lines the formatted view keeps as one.
    std::pair<int, int> groupOf(int line) const {
        for (const auto &b : rawBlocks)
            if (line >= b.first && line <= b.second)
                return b;
        return {line, line};
    }
    // The song line a formatted-view line belongs to.
    int songLineOf(int shownLine) const {
        int at = 0;
        for (int i = 0; i < lines.size(); ++i) {
            at += shown[i];
            if (shownLine < at)
                return i;
        }
        return int(lines.size()) - 1;
    }
    int firstShownOf(int line) const {
        int at = 0;
        for (int i = 0; i < line; ++i)
            at += shown[i];
        return at;
    }
};

QString words(Rng &r, int count) {
    QStringList w;
    for (int i = 0; i < count; ++i)
        w << QString::fromLatin1(kWords[r.below(int(std::size(kWords)))]);
    return w.join(u' ');
}

QString chordName(Rng &r) { return QString::fromLatin1(kChords[r.below(int(std::size(kChords)))]); }

// How many of each kind of line the songs hold, so the run is known to
// have met them all.
struct Coverage {
    int chordAtStart = 0, chordInside = 0, chordAtEnd = 0, wide = 0, label = 0, lyricOnly = 0, empty = 0,
        sectionBlock = 0, tab = 0, lyricBlock = 0, variations = 0;
};

// A lyric with chords at its start, inside it (some mid-word, some two at one
// syllable) and after its end.
QString pairLine(Rng &r, int wordCount, Coverage &seen) {
    const QString lyric = words(r, wordCount);
    QList<std::pair<int, QString>> marks;
    if (r.chance(60))
        marks.append({0, chordName(r)});
    for (int n = 1 + r.below(3); n > 0; --n)
        marks.append({1 + r.below(int(lyric.size()) - 1), chordName(r)});
    if (r.chance(35))
        marks.append({int(lyric.size()), chordName(r)});
    std::stable_sort(marks.begin(), marks.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    seen.chordAtStart += marks.first().first == 0;
    seen.chordAtEnd += marks.last().first == lyric.size();
    ++seen.chordInside;
    QString line = lyric;
    for (qsizetype i = marks.size() - 1; i >= 0; --i)
        line.insert(marks[i].first, u'[' + marks[i].second + u']');
    return line;
}

// A song of random parts; `everyKind` makes one of each, in random order.
Song makeSong(Rng &r, Coverage &seen, bool everyKind) {
    Song s;
    QList<int> kinds;
    if (everyKind) {
        kinds = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (qsizetype i = kinds.size() - 1; i > 0; --i)
            std::swap(kinds[i], kinds[r.below(int(i) + 1)]);
    } else {
        for (int p = 5 + r.below(4); p > 0; --p)
            kinds << r.below(10);
    }
    for (const int kind : kinds) {
        switch (kind) {
        case 0:
        case 1:
            s.add(pairLine(r, 3 + r.below(4), seen), 2);
            break;
        case 2:
            // Wider than the editor (400 pixels): it wraps on screen, not in
            // the text.
            s.add(pairLine(r, 18, seen), 2);
            ++seen.wide;
            break;
        case 3: {
            const char *const labels[] = {"{c:Verse 1:}", "{c:Chorus:}", "{c:Intro: G C D}", "{c:;line}",
                                          "{comment:softly now}", "{cl:G C D}"};
            s.add(QString::fromLatin1(labels[r.below(int(std::size(labels)))]));
            ++seen.label;
            break;
        }
        case 4:
            s.add("{ll:" + words(r, 2 + r.below(4)) + "}");
            ++seen.lyricOnly;
            break;
        case 5:
            s.add(QString());
            ++seen.empty;
            break;
        case 6: {
            const char *const marks[][2] = {{"{soc}", "{eoc}"}, {"{sov}", "{eov}"}, {"{sob}", "{eob}"}};
            const auto &m = marks[r.below(3)];
            s.add(QString::fromLatin1(m[0]));
            for (int n = 1 + r.below(2); n > 0; --n)
                s.add(pairLine(r, 2 + r.below(4), seen), 2);
            s.add(QString::fromLatin1(m[1]));
            ++seen.sectionBlock;
            break;
        }
        case 7:
            s.rawBlocks.append({int(s.lines.size()), int(s.lines.size()) + 3});
            s.add("{sot}");
            s.add("e|---3---2---0---|");
            s.add("B|---0---1-------|");
            s.add("{eot}");
            ++seen.tab;
            break;
        case 8:
            s.rawBlocks.append({int(s.lines.size()), int(s.lines.size()) + 2});
            s.add("{solb}");
            s.add(words(r, 4));
            s.add("{eolb}");
            ++seen.lyricBlock;
            break;
        default:
            if (s.hasVariations) {
                s.add(pairLine(r, 4, seen), 2);
                break;
            }
            s.hasVariations = true;
            s.rawBlocks.append({int(s.lines.size()), int(s.lines.size()) + 2});
            s.add("{scv}");
            s.add("cv:C X 3 2 0 1 0");
            s.add("{ecv}");
            ++seen.variations;
            break;
        }
    }
    return s;
}

QStringList with(QStringList lines, int at, const QStringList &added) {
    for (int i = 0; i < added.size(); ++i)
        lines.insert(at + i, added[i]);
    return lines;
}

QStringList linesOf(const QPlainTextEdit &e) { return app::EditorInsertion::linesOf(e.document()); }

std::string show(const QStringList &l) { return l.join(u'\n').toStdString(); }

// One way of putting text in, as the user's command runs it.
struct Command {
    std::string name;
    enum Kind { Template, ChordName, Variations, Paste } kind;
    int row = -1;             // the template's row
    QStringList songLines;    // what it adds to the song, inline
    QStringList pasteShown;   // what a paste puts into the formatted view
    bool wraps = false;
};

const QString kVariationEntry = "cv:Am X 0 2 2 1 0";

class InsertsKeepTheSong : public ::testing::Test {
protected:
    app::SongTextEdit editor;
    FormattedView view;
    long cases = 0;
    long failures = 0;
    std::string firstFailures;

    void SetUp() override {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSize(12);
        editor.setFont(font);
        editor.resize(400, 300);
        editor.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        view.setTextWidth(songtext::fontTextWidth(font));
    }

    void fail(const std::string &what) {
        ++failures;
        if (failures <= 5)
            firstFailures += what + "\n----\n";
    }

    // The view or song in the editor, as the cases start from it; each case
    // is taken back by Undo, which is quicker than loading again.
    QString loaded;
    FormattedView formattedSong;

    void load(const QStringList &lines, bool formatted) {
        editor.setFormattedQuery([formatted] { return formatted; });
        loaded = lines.join(u'\n');
        editor.setPlainText(loaded);
    }
    void restore() {
        editor.document()->undo();
        if (editor.toPlainText() != loaded)
            editor.setPlainText(loaded);
    }
    void place(int anchor, int position) {
        QTextCursor c(editor.document());
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
    }

    void run(const Command &cmd, bool formatted) {
        switch (cmd.kind) {
        case Command::Template:
            app::TagPalette::putTemplate(formatted, &editor, app::TagTemplates::tagTemplates().at(size_t(cmd.row)));
            break;
        case Command::ChordName:
            app::EditorInsertion::putChordName(&editor, &view, formatted, QStringLiteral("Am"));
            break;
        case Command::Variations: {
            QTextCursor edit = editor.textCursor();
            edit.beginEditBlock();
            app::ChordVariationsBlock::removeFrom(&editor);
            app::ChordVariationsBlock::insertAt(&editor, formatted, {"{scv}", kVariationEntry, "{ecv}"});
            edit.endEditBlock();
            break;
        }
        case Command::Paste:
            editor.paste();
            break;
        }
    }

    // Whether `out` is `base` with `added` put in before one of `places`, or
    // in place of an empty line `fill` (-1: none).
    static bool insertedAtOneOf(const QStringList &base, const QStringList &added, const QStringList &out,
                                std::initializer_list<int> places, int fill) {
        for (int k : places)
            if (k >= 0 && k <= base.size() && out == with(base, k, added))
                return true;
        if (fill >= 0 && fill < base.size() && base[fill].isEmpty()) {
            QStringList filled = base;
            filled.removeAt(fill);
            if (out == with(filled, fill, added))
                return true;
        }
        return false;
    }

    // A chord name in the formatted view: over the syllable of the pair at
    // song line s, or on a chord-only line of its own next to it.
    bool chordAdded(const Song &song, const QStringList &out, int s, int shownLine, int column) {
        const auto [b, e] = song.groupOf(s);
        if (song.shown[s] == 2) {
            if (out.size() != song.lines.size())
                return false;
            for (int i = 0; i < out.size(); ++i)
                if (i != s && out[i] != song.lines[i])
                    return false;
            const songtext::SplitChordLine was = songtext::splitChords(song.lines[s]);
            const songtext::SplitChordLine now = songtext::splitChords(out[s]);
            if (now.lyric != was.lyric || now.chords.size() != was.chords.size() + 1)
                return false;
            // Taking one "Am" out gives every old chord at its old syllable.
            for (int i = 0; i < now.chords.size(); ++i) {
                if (now.chords[i].name != "Am")
                    continue;
                QList<songtext::ChordMark> rest = now.chords;
                rest.removeAt(i);
                if (rest != was.chords)
                    continue;
                // On the lyric line, the syllable is the caret's.
                if (shownLine == song.firstShownOf(s) + 1 &&
                    now.chords[i].position != std::min(column, int(was.lyric.size())))
                    continue;
                return true;
            }
            return false;
        }
        return insertedAtOneOf(song.lines, {"{cl:Am}"}, out, {b, e + 1}, s);
    }

    void check(const Song &song, const Command &cmd, bool formatted, int anchor, int position) {
        ++cases;
        // The view as Format left it: a chord put in is recorded for UnFormat.
        if (cmd.kind == Command::ChordName && formatted)
            view = formattedSong;
        place(anchor, position);
        const QTextCursor c = editor.textCursor();
        const int from = c.selectionStart(), to = c.selectionEnd();
        const bool selection = from != to;
        const songtext::TextSpot caret = app::EditorInsertion::spotOf(editor.document(), c.position());
        const songtext::TextSpot start = app::EditorInsertion::spotOf(editor.document(), from);
        const songtext::TextSpot end = app::EditorInsertion::spotOf(editor.document(), to);
        const int lastLine = songtext::InsertionPlace::lastLineTouched(start, end);
        auto songLine = [&](int line) { return formatted ? song.songLineOf(line) : line; };
        auto groupOf = [&](int line) { return formatted ? song.groupOf(line) : std::pair{line, line}; };

        run(cmd, formatted);
        const QStringList shownOut = linesOf(editor);
        const QStringList out = formatted ? view.unformatFile(shownOut) : shownOut;
        bool ok = false;
        if (cmd.kind == Command::ChordName && !formatted) {
            // "[Am]" at the caret (a selection's start), or in front of the
            // chord the caret stood in.
            const QString line = song.lines.value(start.line);
            const qsizetype open = line.lastIndexOf(u'[', start.column - 1);
            const bool inside = start.column > 0 && open >= 0 && line.lastIndexOf(u']', start.column - 1) < open &&
                                line.indexOf(u']', start.column) >= 0;
            QStringList expected = song.lines;
            expected[start.line].insert(inside ? open : start.column, QStringLiteral("[Am]"));
            ok = out == expected;
        } else if (cmd.kind == Command::ChordName) {
            const int s = songLine(start.line);
            ok = chordAdded(song, out, s, start.line, start.column);
        } else if (cmd.kind == Command::Variations) {
            // The earlier block goes first; a last line keeps its place, empty.
            QStringList base;
            for (const QString &l : song.lines)
                if (!app::ChordVariationsBlock::isBlockLine(l))
                    base << l;
            if (app::ChordVariationsBlock::isBlockLine(song.lines.last()))
                base << QString();
            const QStringList block{"{scv}", kVariationEntry, "{ecv}"};
            if (song.hasVariations) {
                ok = false;
                for (int k = 0; k <= base.size() && !ok; ++k)
                    ok = out == with(base, k, block);
            } else {
                const auto [b, e] = groupOf(songLine(caret.line));
                ok = insertedAtOneOf(base, block, out, {b, e + 1}, -1);
            }
        } else if (cmd.kind == Command::Paste && selection && !formatted) {
            // Over a selection in the plain view a paste is a paste: the
            // selected text, and nothing else, gives way to the clipboard's.
            QString text = song.lines.join(u'\n');
            text.replace(from, to - from, cmd.songLines.join(u'\n'));
            ok = out == text.split(u'\n');
        } else if (!selection) {
            const int s = songLine(caret.line);
            const auto [b, e] = groupOf(s);
            ok = insertedAtOneOf(song.lines, cmd.songLines, out, {b, e + 1}, b == e ? s : -1);
        } else if (cmd.wraps) {
            const int first = groupOf(songLine(start.line)).first;
            const int last = groupOf(songLine(lastLine)).second;
            ok = out == with(with(song.lines, last + 1, {cmd.songLines.last()}), first, {cmd.songLines.first()});
        } else {
            const int first = groupOf(songLine(start.line)).first;
            ok = out == with(song.lines, first, cmd.songLines);
        }
        restore();
        if (!ok)
            fail(cmd.name + (formatted ? " formatted" : " unformatted") + " at " + std::to_string(anchor) + ".." +
                 std::to_string(position) + "\nsong:\n" + show(song.lines) + "\nafter:\n" + show(out) +
                 (formatted ? "\nshown after:\n" + show(shownOut) : std::string()));
    }
};

TEST_F(InsertsKeepTheSong, EveryInsertAtEveryCaretAndSelectionInBothViews) {
    Rng r{20240611u};
    QList<Command> commands;
    const auto &templates = app::TagTemplates::tagTemplates();
    for (int row = 0; row < int(templates.size()); ++row) {
        QString plain = templates[size_t(row)].plain;
        plain.replace("\r\n", "\n");
        commands.append({templates[size_t(row)].item.toStdString(), Command::Template, row, plain.split(u'\n'), {},
                         templates[size_t(row)].wraps});
    }
    commands.append({"chord name", Command::ChordName, -1, {}, {}, false});
    commands.append({"Add To Editor", Command::Variations, -1, {}, {}, false});

    const int songCount = 7;
    Coverage seen;
    for (int n = 0; n < songCount; ++n) {
        const Song song = makeSong(r, seen, n == 0);
        const QStringList shownLines = view.formatFile(song.lines);
        formattedSong = view;
        ASSERT_EQ(show(view.unformatFile(shownLines)), show(song.lines)) << "the song itself comes back";
        ASSERT_EQ(shownLines.size(), song.firstShownOf(int(song.lines.size())));

        // Pastes: whole lines and pairs copied from the view, and written text.
        QList<Command> all = commands;
        {
            // Two lines at least: a single line goes in at the caret, as typed.
            const int a = r.below(int(song.lines.size()) - 1);
            const int b = std::min(int(song.lines.size()), a + 2 + r.below(2));
            // A block copied only in part is no block of its own.
            bool whole = true;
            for (const auto &blk : song.rawBlocks)
                if ((a > blk.first && a <= blk.second) || (b - 1 >= blk.first && b - 1 < blk.second))
                    whole = false;
            if (whole)
                all.append({"paste of copied lines", Command::Paste, -1, song.lines.mid(a, b - a),
                            shownLines.mid(song.firstShownOf(a), song.firstShownOf(b) - song.firstShownOf(a)),
                            false});
            all.append({"paste of written lines", Command::Paste, -1, {"{c:Chorus:}", "{comment:softly}"},
                        {"Chorus:", "**softly"}, false});
        }

        for (const bool formatted : {true, false}) {
            load(formatted ? shownLines : song.lines, formatted);
            const int length = int(loaded.size());
            for (const Command &cmd : all) {
                if (cmd.kind == Command::Paste)
                    QGuiApplication::clipboard()->setText((formatted ? cmd.pasteShown : cmd.songLines).join(u'\n'));
                for (int at = 0; at <= length; ++at)
                    check(song, cmd, formatted, at, at);
                for (int k = 0; k < 6; ++k) {
                    const int a = r.below(length + 1), b = r.below(length + 1);
                    if (a != b)
                        check(song, cmd, formatted, a, b);
                }
            }
        }
    }
    for (const int kind : {seen.chordAtStart, seen.chordInside, seen.chordAtEnd, seen.wide, seen.label,
                           seen.lyricOnly, seen.empty, seen.sectionBlock, seen.tab, seen.lyricBlock, seen.variations})
        EXPECT_GT(kind, 0) << "a kind of line the songs never held";
    std::printf("inserts over %d generated songs: %ld cases, %ld failing\n", songCount, cases, failures);
    EXPECT_EQ(failures, 0) << firstFailures;
}

}  // namespace
