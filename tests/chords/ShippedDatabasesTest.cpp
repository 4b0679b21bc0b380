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

using namespace tavrel::chords;
using tavrel::platform::LineFile;
using tavrel::test::TestEnv;

namespace {

struct Shipped {
    const char *family, *base, *tuning;
    int strings;
};
const Shipped kShipped[] = {
    {"6str", "Chord", "E3,A3,D4,G4,B4,E5", 6},
    {"4str", "Ukulele", "G4,C4,E4,A4", 4},
};

QString shippedPath(const Shipped &s, const char *ext) {
    return TestEnv::shippedData(QString("%1/%2.%3").arg(s.family, s.base, ext));
}

// The other spelling of a black key, or "" for a white one.
QString otherSpelling(const QString &note) {
    static const QHash<QString, QString> pairs{{"C#", "Db"}, {"Db", "C#"}, {"D#", "Eb"}, {"Eb", "D#"},
                                               {"F#", "Gb"}, {"Gb", "F#"}, {"G#", "Ab"}, {"Ab", "G#"},
                                               {"A#", "Bb"}, {"Bb", "A#"}};
    return pairs.value(note);
}

}  // namespace

TEST(ShippedDatabases, EveryLineObeysTheLineRules) {
    for (const Shipped &s : kShipped) {
        SCOPED_TRACE(s.base);
        const QByteArray bytes = TestEnv::readFile(shippedPath(s, "dat"));
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(TestEnv::readFile(shippedPath(s, "note")), QByteArray(s.tuning) + "\r\n");

        const QStringList lines = LineFile::decode(bytes);
        const QRegularExpression shape(
            QString("^(\\d+):((?:X|0|[1-9]\\d*)(?:,(?:X|0|[1-9]\\d*)){%1})<([^:<>,]+)>([01])([1-9]\\d*)$")
                .arg(s.strings - 1));
        QHash<QString, int> preferred;
        QHash<QString, QSet<QString>> variations;
        for (const QString &line : lines) {
            const auto m = shape.match(line);
            ASSERT_TRUE(m.hasMatch()) << line.toStdString();
            const ChordLine c = ChordLine::ReadLast(line);
            EXPECT_EQ(c.Name, ChordLine::FirstName(line));
            const FretCheck check = ChordDatabase::CheckFrets(c.Values.split(','));
            EXPECT_TRUE(check.Passes) << line.toStdString();
            EXPECT_EQ(QString::number(check.HighFret), c.HighFret) << line.toStdString();
            EXPECT_EQ(c.Preferred == "1", c.Variation == "1") << line.toStdString();
            preferred[c.Name] += c.Preferred == "1";
            EXPECT_FALSE(variations[c.Name].contains(c.Variation)) << line.toStdString();
            variations[c.Name].insert(c.Variation);
        }
        for (auto it = preferred.cbegin(); it != preferred.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();

        QStringList sorted = lines;
        ChordDatabase::SortChordLines(sorted);
        EXPECT_EQ(sorted, lines);

        // Every black key under both spellings, root and bass alike.
        static const QRegularExpression note("^([A-G][#b]?)(.*?)(?:/([A-G][#b]?))?$");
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
        for (const char *common : {"C", "Cm", "C7", "Cmaj7", "Csus4", "G#", "Ab", "Bbm", "A#m", "F#7", "Gb7"})
            EXPECT_TRUE(preferred.contains(common)) << common;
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
    const Expect expected[] = {
        {{"E4", "A4", "D5", "G5", "B5", "E6"}, {36, 41, 46, 51, 55, 60}},
        {{"G5", "C5", "E5", "A5"}, {51, 44, 48, 53}},
    };
    for (int i = 0; i < 2; ++i) {
        const Shipped &s = kShipped[i];
        // Loaded from a copy in the user's data folder, where the program keeps them.
        const QString dir = TestEnv::dataHome() + "/Tavrelpad/" + s.family + "/";
        const QString dat = TestEnv::writeFile(dir + s.base + ".dat", TestEnv::readFile(shippedPath(s, "dat")));
        TestEnv::writeFile(dir + s.base + ".note", TestEnv::readFile(shippedPath(s, "note")));
        ChordDatabase db;
        ASSERT_NO_THROW(db.LoadSortChords(dat)) << s.base;
        EXPECT_EQ(db.InstStr(), s.family);
        EXPECT_GT(db.LBChords().size(), 2000);
        EXPECT_EQ(db.LBChords().size(), db.LBcrdNames().size());
        EXPECT_EQ(db.TuningNames(), expected[i].names);
        EXPECT_EQ(db.TuningIndexes(), expected[i].indexes);
        for (qsizetype k = 0; k < db.LBChords().size(); ++k)
            ASSERT_EQ(db.LBcrdNames().at(k), ChordLine::FirstName(db.LBChords().at(k)));
    }
}
