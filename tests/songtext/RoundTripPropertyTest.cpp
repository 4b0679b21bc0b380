// Round trips over whole corpora: every song of tests/fixtures/view-round-trip
// through the formatted view, and every chord name of the shipped databases
// through the transposer.

#include "platform/LineFile.h"
#include "songtext/ChordTransposer.h"
#include "songtext/FormattedView.h"
#include "songtext/SongLoader.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

// Shared with the other song text tests: one printer for QString in the binary.
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;
using tavrel::platform::LineFile;
using tavrel::test::TestEnv;

namespace {

double unitWidth(const QString &s) { return double(s.size()); }

// Proportional: narrow i, l and space, wide m and W.
double proportionalWidth(const QString &s) {
    double w = 0;
    for (QChar c : s)
        w += c == u'i' || c == u'l' ? 0.4 : c == u' ' ? 0.55 : c == u'm' || c == u'W' ? 1.7 : 1.0;
    return w;
}

struct CorpusSong {
    QString name;
    QStringList loaded;  // the editor's lines after Open
};

QList<CorpusSong> corpus() {
    QList<CorpusSong> songs;
    const QDir dir(TestEnv::fixture("view-round-trip"));
    for (const QString &file : dir.entryList({"*.dbt"}, QDir::Files, QDir::Name))
        songs.append({file, SongLoader::open(LineFile::decode(TestEnv::readFile(dir.filePath(file)))).body});
    return songs;
}

TEST(ViewRoundTrip, EverySongComesBackLineForLine) {
    const QList<CorpusSong> songs = corpus();
    ASSERT_FALSE(songs.isEmpty());
    qsizetype lines = 0;
    for (const CorpusSong &song : songs)
        lines += song.loaded.size();
    std::printf("view round trips: %d songs, %d loaded lines, two fonts\n", int(songs.size()), int(lines));
    for (const CorpusSong &song : songs) {
        for (const TextWidth &width : {TextWidth(unitWidth), TextWidth(proportionalWidth)}) {
            FormattedView ft(width);
            // As the Format command does: plain lines wrapped, then the view.
            const QStringList view = ft.formatFile(SongLoader::findNoTagLines(song.loaded));
            const QStringList back = ft.unformatFile(view);
            ASSERT_EQ(back.size(), song.loaded.size()) << song.name.toStdString();
            for (qsizetype i = 0; i < back.size(); ++i)
                EXPECT_EQ(back[i], song.loaded[i]) << song.name.toStdString() << " line " << i;
        }
    }
}

// Chord names and the lyric of a line; for a line without a closed chord,
// the line itself.
struct Chorded {
    QStringList names;
    QList<int> positions;
    QString lyric;
};
Chorded chorded(const QString &line) {
    const SplitChordLine split = splitChords(line);
    Chorded c{{}, {}, split.lyric};
    for (const ChordMark &m : split.chords) {
        c.names << m.name;
        c.positions << m.position;
    }
    while (c.lyric.endsWith(u' '))
        c.lyric.chop(1);
    return c;
}

TEST(ViewRoundTrip, AnEditedViewLosesNoChordAndNoText) {
    // Turned back by an engine that did not make the view, every line is
    // rebuilt from what the view shows (as after editing it). In a
    // fixed-pitch font a chord then stays where it was, unless the name
    // before it reached over its syllable and pushed it right; names, order
    // and text never change.
    for (const CorpusSong &song : corpus()) {
        FormattedView viewer(unitWidth);
        FormattedView editor(unitWidth);
        const QStringList back = editor.unformatFile(viewer.formatFile(SongLoader::findNoTagLines(song.loaded)));
        ASSERT_EQ(back.size(), song.loaded.size()) << song.name.toStdString();
        for (qsizetype i = 0; i < back.size(); ++i) {
            const std::string where = song.name.toStdString() + " line " + std::to_string(i);
            const QString &was = song.loaded[i];
            if (was.contains(u'[') && !FormattedView::isLyricOnlyLine(was)) {
                const Chorded before = chorded(was), after = chorded(back[i]);
                QStringList kept = before.names;
                kept.removeAll(QString());  // an empty name carries nothing
                EXPECT_EQ(after.names, kept) << where;
                EXPECT_EQ(after.lyric.left(before.lyric.size()), before.lyric) << where;
                if (after.names != kept)
                    continue;
                int reach = 0;  // column where the previous name ended, plus a space
                for (qsizetype k = 0, j = 0; k < before.names.size(); ++k) {
                    if (before.names[k].isEmpty())
                        continue;
                    const int at = before.positions[k];
                    if (at >= reach)
                        EXPECT_EQ(after.positions[j], at) << where << " chord " << k;
                    else
                        EXPECT_GT(after.positions[j], at) << where << " chord " << k;
                    reach = std::max(at, reach) + int(before.names[k].size()) + 1;
                    ++j;
                }
            } else if (was.startsWith(u'{') || was.isEmpty() || !was.contains(u'[')) {
                EXPECT_EQ(back[i], was) << where;
            }
        }
    }
}

// ---- Transposition ----------------------------------------------------------

QStringList shippedChordNames() {
    QStringList names;
    QSet<QString> seen;
    const QRegularExpression name("<([^<>]*)>");
    for (const char *family : {"6str", "4str"}) {
        const QDir dir(TestEnv::shippedData(family));
        for (const QString &file : dir.entryList({"*.dat"}, QDir::Files)) {
            for (const QString &line : LineFile::decode(TestEnv::readFile(dir.filePath(file)))) {
                const auto m = name.match(line);
                if (m.hasMatch() && !seen.contains(m.captured(1))) {
                    seen.insert(m.captured(1));
                    names << m.captured(1);
                }
            }
        }
    }
    return names;
}

// The roots and basses of a chord name as pitch classes (0 = E), and the text
// around them with each note written as "@".
struct Reading {
    QList<int> pitches;
    QStringList spellings;
    QString rest;
};
Reading readChord(const QString &chord) {
    static const QHash<QChar, int> natural{{'E', 0}, {'F', 1}, {'G', 3}, {'A', 5}, {'B', 7}, {'C', 8}, {'D', 10}};
    Reading r;
    for (qsizetype i = 0; i < chord.size();) {
        if (!natural.contains(chord[i])) {
            r.rest += chord[i++];
            continue;
        }
        int p = natural.value(chord[i]);
        QString spelled(chord[i++]);
        if (i < chord.size() && (chord[i] == u'#' || chord[i] == u'b')) {
            p += chord[i] == u'#' ? 1 : 11;
            spelled += chord[i++];
        }
        r.pitches << p % 12;
        r.spellings << spelled;
        r.rest += u'@';
    }
    return r;
}

const QStringList &rowOf(Spelling s) {
    static const QStringList normal{"E", "F", "F#", "G", "G#", "A", "Bb", "B", "C", "C#", "D", "Eb"};
    static const QStringList sharp{"E", "F", "F#", "G", "G#", "A", "A#", "B", "C", "C#", "D", "D#"};
    static const QStringList flat{"E", "F", "Gb", "G", "Ab", "A", "Bb", "B", "C", "Db", "D", "Eb"};
    return s == Spelling::Sharp ? sharp : s == Spelling::Flat ? flat : normal;
}

TEST(TransposeRoundTrip, EveryShippedChordInEverySpelling) {
    const QStringList names = shippedChordNames();
    ASSERT_GT(names.size(), 100);
    const QRegularExpression stacked("(^|/)([A-G][#b][#b]|Cb|Fb|E#|B#)");
    int cases = 0;
    for (Spelling s : {Spelling::Normal, Spelling::Flat, Spelling::Sharp}) {
        const QStringList &row = rowOf(s);
        for (const QString &name : names) {
            ++cases;
            const std::string what = name.toStdString() + " in row " + std::to_string(int(s));
            const Reading start = readChord(name);
            ASSERT_FALSE(start.pitches.isEmpty()) << what;

            const QString up = ChordTransposer::transposeChord(name, true, s);
            const QString upDown = ChordTransposer::transposeChord(up, false, s);
            QString twelve = name;
            for (int k = 0; k < 12; ++k)
                twelve = ChordTransposer::transposeChord(twelve, true, s);

            for (const QString &moved : {up, upDown, twelve}) {
                EXPECT_FALSE(stacked.match(moved).hasMatch()) << what << " -> " << moved.toStdString();
                const Reading r = readChord(moved);
                EXPECT_EQ(r.rest, start.rest) << what << " -> " << moved.toStdString();
                for (const QString &note : r.spellings)
                    EXPECT_TRUE(row.contains(note)) << what << " -> " << moved.toStdString();
            }
            const Reading rUp = readChord(up), rBack = readChord(upDown), rTwelve = readChord(twelve);
            ASSERT_EQ(rUp.pitches.size(), start.pitches.size()) << what;
            for (qsizetype k = 0; k < start.pitches.size(); ++k)
                EXPECT_EQ(rUp.pitches[k], (start.pitches[k] + 1) % 12) << what;
            EXPECT_EQ(rBack.pitches, start.pitches) << what << " -> " << upDown.toStdString();
            EXPECT_EQ(rTwelve.pitches, start.pitches) << what << " -> " << twelve.toStdString();
        }
    }
    RecordProperty("cases", cases);
    std::printf("transposition round trips: %d chord names x 3 spellings = %d cases\n", int(names.size()), cases);
}

}  // namespace
