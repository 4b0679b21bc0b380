/*
 * Checks the chord databases shipped with the program: they load, each line keeps the file's
 * format rules, and each line's frets actually sound the chord it names. kShipped names each
 * database's folder, file name, tuning and string count, and shippedPath turns an entry into a
 * path under TestEnv::shippedData. soundFault splits a chord name into root, quality and bass with
 * the same pattern the name-spelling check uses. It builds the allowed pitch classes from the
 * kQualities degree table with halfSteps and pitchClass, then compares them with the notes
 * ChordDatabase::soundingNote gives for each string. Before loading, each test copies both the
 * .dat and its .note into a folder under TestEnv::dataHome.
 */
#include "chords/ChordDatabase.h"
#include "chords/ChordLine.h"
#include "chords/NoteList.h"
#include "platform/LineFile.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrel::chords;
using tavrel::platform::LineFile;
using tavrel::test::TestEnv;

namespace {

struct Shipped {
    const char *family, *base, *tuning;
    int strings;
};
// LoadWithTheirTunings pairs these entries with its expected tunings by index, so the order here
// must match that table.
const Shipped kShipped[] = {
    {"6str", "Chord", "E3,A3,D4,G4,B4,E5", 6},
    {"4str", "Ukulele", "G4,C4,E4,A4", 4},
};

QString shippedPath(const Shipped &s, const char *ext) {
    // For example the guitar entry with ext "dat" asks TestEnv::shippedData for "6str/Chord.dat".
    return TestEnv::shippedData(QString("%1/%2.%3").arg(s.family, s.base, ext));
}

// The other spelling of a black key, or "" for a white one.
QString otherSpelling(const QString &note) {
    // Each pair is listed both ways, so lookup works from either spelling; naturals and
    // enharmonics such as Cb or E# are not in the table.
    static const QHash<QString, QString> pairs{{"C#", "Db"}, {"Db", "C#"}, {"D#", "Eb"}, {"Eb", "D#"},
                                               {"F#", "Gb"}, {"Gb", "F#"}, {"G#", "Ab"}, {"Ab", "G#"},
                                               {"A#", "Bb"}, {"Bb", "A#"}};
    // value() gives a default QString for any key not in the table, which callers read as "no
    // second spelling"; this includes the empty bass of a name without a slash.
    return pairs.value(note);
}

// Chord qualities as the shipped names spell them, by the degrees they are
// built of; a quality marked rootless may leave out its root, as ninth,
// eleventh and thirteenth chords often do.
struct Quality {
    // The suffix between root and slash, matched exactly against the name's middle capture.
    const char *text;
    // Space-separated degrees as halfSteps reads them; several, such as "7" and "7sg", share the
    // same degrees.
    const char *degrees;
    // When false, soundFault requires the root among the sounding notes.
    bool rootless;
};
// A name whose suffix is missing here fails with "a chord quality the test does not know", so a
// new quality in a database needs a row here.
const Quality kQualities[] = {
    {"", "1 3 5", false},          {"m", "1 b3 5", false},         {"dim", "1 b3 b5", false},
    {"dim7", "1 b3 b5 bb7", false}, {"aug", "1 3 #5", false},        {"sus2", "1 2 5", false},
    {"sus4", "1 4 5", false},       {"7sus4", "1 4 5 b7", false},    {"alt", "1 3 b5 #5 b7 b9 #9", false},
    {"6", "1 3 5 6", false},        {"m6", "1 b3 5 6", false},       {"69", "1 3 5 6 9", true},
    {"m69", "1 b3 5 6 9", true},    {"7", "1 3 5 b7", false},        {"7sg", "1 3 5 b7", false},
    {"7b5", "1 3 b5 b7", false},    {"aug7", "1 3 #5 b7", false},    {"9", "1 3 5 b7 9", true},
    {"9b5", "1 3 b5 b7 9", true},   {"aug9", "1 3 #5 b7 9", true},   {"7b9", "1 3 5 b7 b9", true},
    {"7b9#5", "1 3 #5 b7 b9", true}, {"7#9", "1 3 5 b7 #9", true},   {"11", "1 3 5 b7 9 11", true},
    {"9#11", "1 3 5 b7 9 #11", true}, {"13", "1 3 5 b7 9 11 13", true}, {"13b9", "1 3 5 b7 b9 11 13", true},
    {"13b5b9", "1 3 b5 b7 b9 11 13", true}, {"7b9b13", "1 3 5 b7 b9 b13", true},
    {"7#9b13", "1 3 5 b7 #9 b13", true}, {"maj7", "1 3 5 7", false}, {"maj7b5", "1 3 b5 7", false},
    {"maj7#5", "1 3 #5 7", false},  {"maj9", "1 3 5 7 9", true},     {"maj11", "1 3 5 7 9 11", true},
    {"maj13", "1 3 5 7 9 11 13", true}, {"m7", "1 b3 5 b7", false},  {"m7b5", "1 b3 b5 b7", false},
    {"m9", "1 b3 5 b7 9", true},    {"m9b5", "1 b3 b5 b7 9", true},  {"m11", "1 b3 5 b7 9 11", true},
    {"mmaj7", "1 b3 5 7", false},   {"mmaj7b5", "1 b3 b5 7", false}, {"mmaj9", "1 b3 5 7 9", true},
    {"mmaj11", "1 b3 5 7 9 11", true}, {"add9", "1 3 5 9", false},   {"madd9", "1 b3 5 9", false},
};

// Half steps above the root of a degree such as "b3", "#11" or "bb7".
int halfSteps(QString degree) {
    // Degrees above 7 fold onto 1 to 7 through (n - 1) % 7, so 9 reads index 1 and gives 2, 11
    // gives 5, and 13 gives 9.
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};  // degrees 1 to 7
    int shift = 0;
    // Each leading b lowers by one half step and each # raises by one, so "bb7" gives shift -2 and
    // 11 - 2 = 9.
    while (degree.startsWith('b') || degree.startsWith('#')) {
        shift += degree.startsWith('b') ? -1 : 1;
        degree.remove(0, 1);
    }
    const int n = degree.toInt();
    // Adding 12 before the modulo keeps a lowered result non-negative, as for "b1": 0 - 1 + 12 =
    // 11.
    return (major[(n - 1) % 7] + shift + 12) % 12;
}

// Pitch class (C = 0) of a note name such as "C#" or "Bb"; -1 for anything else.
int pitchClass(const QString &note) {
    // The blanks place each letter at its pitch class: C 0, D 2, E 4, F 5, G 7, A 9, B 11.
    static const QString letters = "C D EF G A B";
    if (note.isEmpty() || note.size() > 2 || !QString("CDEFGAB").contains(note[0]))
        return -1;
    int pc = static_cast<int>(letters.indexOf(note[0]));
    if (note.size() == 2)
        pc += note[1] == '#' ? 1 : note[1] == 'b' ? -1 : 100;
    // The +12 wraps a flattened C: "Cb" gives -1 + 12 = 11, and "B#" gives 12 % 12 = 0.
    return pc < 100 ? (pc + 12) % 12 : -1;
}

// What is wrong with a shipped line as a fingering of its name, or "".
QString soundFault(const ChordDatabase &db, const QString &line) {
    // The lazy middle group lets the optional slash group take the bass: "Am/G#" splits into "A",
    // "m" and "G#".
    static const QRegularExpression parts("^([A-G][#b]?)(.*?)(?:/([A-G][#b]?))?$");
    const ChordLine c = ChordLine::readLast(line);
    const auto m = parts.match(c.Name);
    if (!m.hasMatch())
        return "a name that is no chord";
    const int root = pitchClass(m.captured(1));
    const Quality *quality = nullptr;
    // Matching is exact, so "Maj7" or a stray blank makes the quality unknown.
    for (const Quality &q : kQualities)
        if (m.captured(2) == q.text)
            quality = &q;
    if (!quality)
        return "a chord quality the test does not know";
    // Allowed pitch classes: for Emadd9 the root is 4 and degrees 1 b3 5 9 add 0, 3, 7 and 2,
    // giving 4, 7, 11 and 6.
    QSet<int> tones;
    for (const QString &d : QString(quality->degrees).split(' '))
        tones.insert((root + halfSteps(d)) % 12);
    // A bass outside the chord, such as G# in Am/G#, becomes an allowed tone too.
    const int bass = m.captured(3).isEmpty() ? -1 : pitchClass(m.captured(3));
    if (bass >= 0)
        tones.insert(bass);

    // The notes the library itself would play: NoteList index 0 is E.
    QList<int> notes;
    // String numbers passed to soundingNote start at 1; strings for which it returns no note take
    // no part in the check.
    const QStringList values = c.values.split(',');
    for (int k = 0; k < values.size(); ++k) {
        const QString note = db.soundingNote(k + 1, values.at(k), 0);
        if (!note.isEmpty())
            notes << NoteList::indexOf(note);
    }
    QStringList faults;
    // Adding 4 turns a NoteList index, counted from E, into a pitch class counted from C: index 0
    // (E) becomes 4.
    for (const int n : notes)
        if (!tones.contains((n + 4) % 12))
            faults << "sounds " + NoteList::at(n) + ", not in the chord";
    // Only qualities not marked rootless must sound their root; Db9 passes without any Db.
    if (!quality->rootless && std::none_of(notes.begin(), notes.end(), [&](int n) { return (n + 4) % 12 == root; }))
        faults << "has no root";
    // The smallest NoteList index is taken as the lowest pitch; a named bass with no sounding
    // notes at all is a fault too.
    if (bass >= 0 && (notes.isEmpty() || (*std::min_element(notes.begin(), notes.end()) + 4) % 12 != bass))
        faults << "has not its bass " + m.captured(3) + " lowest";
    // Several faults join with "; ", and an empty string means the line sounds its name.
    return faults.join("; ");
}

}  // namespace

TEST(ShippedDatabases, EveryLineSoundsTheChordItNames) {
    // The table's own spelling first: C13 is C E G Bb D F A, Cdim7 holds a double-flat seventh.
    EXPECT_EQ(halfSteps("bb7"), 9);
    // A raised compound degree: 11 folds to 5 half steps, and # adds one.
    EXPECT_EQ(halfSteps("#11"), 6);
    EXPECT_EQ(halfSteps("13"), 9);
    EXPECT_EQ(pitchClass("Cb"), 11);
    // A database with no lines would pass the per-line loop trivially, so a line count floor
    // follows the load.
    for (const Shipped &s : kShipped) {
        SCOPED_TRACE(s.base);
        // writeFile's return value is the path load reads.
        const QString dir = TestEnv::dataHome() + "/sound/" + s.family + "/";
        const QString dat = TestEnv::writeFile(dir + s.base + ".dat", TestEnv::readFile(shippedPath(s, "dat")));
        TestEnv::writeFile(dir + s.base + ".note", TestEnv::readFile(shippedPath(s, "note")));
        ChordDatabase db;
        ASSERT_NO_THROW(db.load(dat));
        // More than 2000 lines ensures that a truncated or wrongly read file fails here instead of
        // passing with little to check.
        ASSERT_GT(db.chordLines().size(), 2000);
        for (const QString &line : db.chordLines())
            EXPECT_EQ(soundFault(db, line), "") << line.toStdString();
    }

    // The check itself, on lines the package once shipped wrongly and on
    // their right fingerings.
    ChordDatabase guitar;
    // soundFault uses the database only through soundingNote, so a one-line guitar database in
    // standard tuning is enough to check lines it does not hold.
    const QString dir = TestEnv::dataHome() + "/sound/check/6str/";
    const QString dat = TestEnv::writeFile(dir + "G.dat", "3:3,2,0,0,0,3<G>11\r\n");
    TestEnv::writeFile(dir + "G.note", "E3,A3,D4,G4,B4,E5\r\n");
    ASSERT_NO_THROW(guitar.load(dat));
    // Each line is paired with whether soundFault must pass it. For Db9, root 1 with degrees 1 3 5
    // b7 9 allows 1, 5, 8, 11 and 3, which covers F, B, Eb and Ab.
    const std::pair<const char *, bool> lines[] = {
        {"4:X,4,4,4,2,2<C#aug>11", false},  // C#, F#, B
        {"5:5,4,3,2,2,X<C#aug>11", true},
        {"3:X,X,3,1,1,3<Emadd9>11", false},  // no E at all
        {"2:X,X,2,0,0,2<Emadd9>11", true},
        {"5:X,X,4,5,5,5<Am/G#>11", false},   // F# below
        {"5:4,3,2,5,5,5<Am/G#>11", true},
        {"5:5,3,X,4,3,X<Adim>11", false},    // B and D
        {"2:X,0,1,2,1,X<Adim>11", true},
        {"3:X,3,2,0,3,3<C>11", false},       // D
        {"4:X,X,3,4,4,4<Db9>11", true},      // rootless: F, B, Eb, Ab
        {"3:X,X,3,2,1,1<Cmaj7>11", false},   // rootless seventh: E, G, B, F
    };
    // The failure message prints the fault text, so a wrong verdict shows why it was reached.
    for (const auto &[line, sounds] : lines)
        EXPECT_EQ(soundFault(guitar, line).isEmpty(), sounds) << line << ": " << soundFault(guitar, line).toStdString();
}

// Checks the raw bytes first, then each decoded line, then the order of the whole file and the
// spelling coverage of its names.
TEST(ShippedDatabases, EveryLineObeysTheLineRules) {
    for (const Shipped &s : kShipped) {
        SCOPED_TRACE(s.base);
        const QByteArray bytes = TestEnv::readFile(shippedPath(s, "dat"));
        ASSERT_FALSE(bytes.isEmpty());
        // No UTF-8 byte order mark may open the file.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        // Together with the next check, every LF and every CR must belong to a CRLF pair, so only
        // CRLF line ends occur.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(TestEnv::readFile(shippedPath(s, "note")), QByteArray(s.tuning) + "\r\n");

        const QStringList lines = LineFile::decode(bytes);
        // Each value is X, 0 or a number without leading zeros, with exactly strings values (the
        // first plus strings - 1 after commas). The name holds no colon, angle bracket or comma;
        // then comes a 0 or 1 and a positive number. For example "3:3,2,0,0,0,3<G>11" matches for
        // six strings.
        const QRegularExpression shape(
            QString("^(\\d+):((?:X|0|[1-9]\\d*)(?:,(?:X|0|[1-9]\\d*)){%1})<([^:<>,]+)>([01])([1-9]\\d*)$")
                .arg(s.strings - 1));
        QHash<QString, int> preferred;
        QHash<QString, QSet<QString>> variations;
        for (const QString &line : lines) {
            const auto m = shape.match(line);
            ASSERT_TRUE(m.hasMatch()) << line.toStdString();
            const ChordLine c = ChordLine::readLast(line);
            // The name parsed from the line must agree with the name firstName reads.
            EXPECT_EQ(c.Name, ChordLine::firstName(line));
            const FretCheck check = ChordDatabase::checkFrets(c.values.split(','));
            EXPECT_TRUE(check.passes) << line.toStdString();
            EXPECT_EQ(QString::number(check.highFret), c.highFret) << line.toStdString();
            // A line counts as preferred exactly when its variation is "1".
            EXPECT_EQ(c.Preferred == "1", c.variation == "1") << line.toStdString();
            // operator[] enters every name, even one with no preferred line, so the check below
            // catches a count of 0 as well as 2.
            preferred[c.Name] += c.Preferred == "1";
            // A name may not repeat a variation.
            EXPECT_FALSE(variations[c.Name].contains(c.variation)) << line.toStdString();
            variations[c.Name].insert(c.variation);
        }
        for (auto it = preferred.cbegin(); it != preferred.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();

        // Sorting must leave the lines as they stand, so the file is kept in sortChordLines order.
        QStringList sorted = lines;
        ChordDatabase::sortChordLines(sorted);
        EXPECT_EQ(sorted, lines);

        // Every black key under both spellings, root and bass alike.
        static const QRegularExpression note("^([A-G][#b]?)(.*?)(?:/([A-G][#b]?))?$");
        // For "D/F#" this demands D/Gb as well, and for "C#m" it demands Dbm. A name without a
        // bass keeps one empty bass, so no slash is added.
        for (auto it = preferred.cbegin(); it != preferred.cend(); ++it) {
            const auto m = note.match(it.key());
            ASSERT_TRUE(m.hasMatch()) << it.key().toStdString();
            const QString root = m.captured(1), quality = m.captured(2), bass = m.captured(3);
            QStringList roots{root}, basses{bass};
            if (!otherSpelling(root).isEmpty())
                roots.append(otherSpelling(root));
            if (!otherSpelling(bass).isEmpty())
                basses.append(otherSpelling(bass));
            for (const QString &r : roots)
                for (const QString &b : basses) {
                    const QString name = r + quality + (b.isEmpty() ? QString() : "/" + b);
                    EXPECT_TRUE(preferred.contains(name)) << name.toStdString() << " for " << it.key().toStdString();
                }
        }
        // Spot checks that common chords exist under both spellings, such as G# and Ab.
        for (const char *common : {"C", "Cm", "C7", "Cmaj7", "Csus4", "G#", "Ab", "Bbm", "A#m", "F#7", "Gb7"})
            EXPECT_TRUE(preferred.contains(common)) << common;
        // Only the guitar database is required to hold slash chords.
        if (s.strings == 6) {
            for (const char *slash : {"C/E", "D/F#", "D/Gb", "E/G#", "E/Ab", "Am/G"})
                EXPECT_TRUE(preferred.contains(slash)) << slash;
        }
    }
}

TEST(ShippedDatabases, LoadWithTheirTunings) {
    struct Expect {
        QStringList names;
        QVector<int> indexes;
    };
    // The expected names are each one octave above the .note content (E3 becomes E4, G4 becomes
    // G5). Indexes step by half steps from E4 = 36, so A4 is 36 + 5 = 41.
    const Expect expected[] = {
        {{"E4", "A4", "D5", "G5", "B5", "E6"}, {36, 41, 46, 51, 55, 60}},
        {{"G5", "C5", "E5", "A5"}, {51, 44, 48, 53}},
    };
    // i indexes kShipped and expected together, so both tables must keep the same order.
    for (int i = 0; i < 2; ++i) {
        const Shipped &s = kShipped[i];
        // Loaded from a copy in the user's data folder, where the program keeps them.
        const QString dir = TestEnv::dataHome() + "/Tavrelpad/" + s.family + "/";
        const QString dat = TestEnv::writeFile(dir + s.base + ".dat", TestEnv::readFile(shippedPath(s, "dat")));
        TestEnv::writeFile(dir + s.base + ".note", TestEnv::readFile(shippedPath(s, "note")));
        ChordDatabase db;
        ASSERT_NO_THROW(db.load(dat)) << s.base;
        // The family comes from the folder the .dat was loaded from.
        EXPECT_EQ(db.family(), s.family);
        EXPECT_GT(db.chordLines().size(), 2000);
        // Names and lines must match one for one in the same order, which the loop below checks
        // entry by entry.
        EXPECT_EQ(db.chordLines().size(), db.chordNames().size());
        EXPECT_EQ(db.tuningNames(), expected[i].names);
        EXPECT_EQ(db.tuningIndexes(), expected[i].indexes);
        for (qsizetype k = 0; k < db.chordLines().size(); ++k)
            ASSERT_EQ(db.chordNames().at(k), ChordLine::firstName(db.chordLines().at(k)));
    }
}
