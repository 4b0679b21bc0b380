/*
 * Tests for the chord data: ChordLine reading and building lines of the form "high:values<Name>"
 * followed by a preferred digit and a variation number, NoteList's note table and octave raise,
 * the fret-spread check, and ChordDatabase loading, sorting, sounding notes and writes. Each
 * database is a ".dat" of chord lines next to a ".note" tuning file in a family folder under the
 * test home. Writes are checked both on disk and in the loaded lists, including refused writes
 * that must leave both as they were, and writes refused because the file changed on disk since it
 * was read.
 */
#include "chords/ChordDatabase.h"
#include "chords/ChordLine.h"
#include "chords/NoteList.h"
#include "platform/Error.h"
#include "platform/TextFields.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace tavrel::chords;
using tavrel::Error;
using tavrel::test::TestEnv;

namespace {

// A database folder of the given family holding `name`.dat and its tuning.
QString makeDatabase(const QString &family, const QString &name, const QByteArray &lines,
                     const QByteArray &tuning) {
    // The family is the folder name; the tuning file name comes from tuningPath on the database
    // name.
    const QString dir = TestEnv::home() + "/data/" + family + "/";
    TestEnv::writeFile(dir + name + ".dat", lines);
    TestEnv::writeFile(dir + ChordDatabase::tuningPath(name + ".dat"), tuning);
    return dir + name + ".dat";
}

// Standard six-string tuning, as a file holds it; loading raises each note an octave.
QString guitar(const QByteArray &lines) {
    return makeDatabase("6str", "Guitar", lines, "E3,A3,D4,G4,B4,E5\r\n");
}

}  // namespace

TEST(ChordLine, LastAndFirstReadersTakeTheLineApart) {
    struct Case {
        QString line;
        QString high, values, name, preferred, variation, firstName;
    };
    // Per line: high fret, fret values, name as read from the last ">", preferred digit, variation
    // number, and the name as read up to the first ">". "<C>012" splits into preferred "0" and
    // variation "12".
    const Case cases[] = {
        {"3:X,3,2,0,1,0<C>11", "3", "X,3,2,0,1,0", "C", "1", "1", "C"},
        {"10:8,10,10,9,8,8<C>012", "10", "8,10,10,9,8,8", "C", "0", "12", "C"},
        // A name typed as C>D: first readers see C, last readers C>D.
        {"3:X,3,2,0,1,0<C>D>11", "3", "X,3,2,0,1,0", "C>D", "1", "1", "C"},
        // Four strings with a stray "," after the last value.
        {"3:0,0,0,3,<C>11", "3", "0,0,0,3,", "C", "1", "1", "C"},
        {"no delimiters", "", "", "", "", "", ""},
        {"3:1,1,1,1<>10", "3", "1,1,1,1", "", "1", "0", ""},
    };
    for (const Case &c : cases) {
        const ChordLine l = ChordLine::readLast(c.line);
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(l.highFret, c.high);
        EXPECT_EQ(l.values, c.values);
        EXPECT_EQ(l.Name, c.name);
        EXPECT_EQ(l.Preferred, c.preferred);
        EXPECT_EQ(l.variation, c.variation);
        EXPECT_EQ(ChordLine::firstName(c.line), c.firstName);
    }
    // The stray trailing comma adds no column: columns 1 to 4 match the plain line, and a column
    // past the end reads as empty.
    const ChordLine stray = ChordLine::readLast("3:0,0,0,3,<C>11");
    const ChordLine plain = ChordLine::readLast("3:0,0,0,3<C>11");
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(stray.columnValue(k), plain.columnValue(k));
    EXPECT_EQ(plain.columnValue(5), "");
}

TEST(ChordLine, PageKeysAndBuilding) {
    // The preferred key is the first name, ">" and the preferred digit; the variation key is the
    // values and the bracketed name.
    EXPECT_EQ(ChordLine::preferredKey("3:X,3,2,0,1,0<C>11"), "C>1");
    EXPECT_EQ(ChordLine::preferredKey("3:X,3,2,0,1,0<C>02"), "C>0");
    EXPECT_EQ(ChordLine::variationKey("3:X,3,2,0,1,0<C>11"), "X,3,2,0,1,0<C>");
    EXPECT_EQ(ChordLine::firstPreferred("3:X,3,2,0,1,0<C>02"), "0");
    EXPECT_EQ(ChordLine::build("3", "X,3,2,0,1,0", "C", "1", "1"), "3:X,3,2,0,1,0<C>11");

    // Each of these names holds a character that separates the parts of a line, so building with
    // it is refused.
    for (const char *bad : {"C:D", "C<", "C>D", "C,D"}) {
        EXPECT_THROW(ChordLine::build("3", "X,3,2,0,1,0", bad, "1", "1"), Error) << bad;
    }
    try {
        ChordLine::checkName("A>B");
        FAIL() << "accepted a name holding >";
    } catch (const Error &e) {
        // The refusal quotes the offending name.
        EXPECT_TRUE(e.message().contains("\"A>B\"")) << e.what();
    }
}

TEST(NoteList, TableIndexAndOctaveRaise) {
    const QStringList &n = NoteList::names();
    // 77 sharps-only names from E1 to G#7, twelve per octave, so E3 is 24, E4 36 and G#7 the last,
    // 76.
    ASSERT_EQ(n.size(), 77);
    const std::pair<int, const char *> telling[] = {{0, "E1"},  {8, "C2"},  {20, "C3"}, {24, "E3"},
                                                    {36, "E4"}, {48, "E5"}, {60, "E6"}, {68, "C7"},
                                                    {76, "G#7"}, {1, "F1"}, {2, "F#1"}};
    for (const auto &[i, name] : telling)
        EXPECT_EQ(n.at(i), name) << i;
    EXPECT_EQ(n.filter("b").size(), 0);  // sharps only

    // Lookup ignores case: "c#4" is C4 (32) plus one, 33. Flat names and notes past G#7 give -1.
    EXPECT_EQ(NoteList::indexOf("e3"), 24);
    EXPECT_EQ(NoteList::indexOf("c#4"), 33);
    EXPECT_EQ(NoteList::indexOf(""), 0);
    EXPECT_EQ(NoteList::indexOf("Bb3"), -1);
    EXPECT_EQ(NoteList::indexOf("A8"), -1);

    // The raise works on the text, not the table: flats survive, the octave may go past G#7 to
    // "E10", and a sign written after the digit is dropped ("E3#" gives "E4"). The last two forms
    // give an empty string, while the three below throw.
    const std::pair<const char *, const char *> raise[] = {
        {"E3", "E4"}, {"F#3", "F#4"}, {"Bb3", "Bb4"}, {"G#7", "G#8"},
        {"E3#", "E4"}, {"E3b", "E4"}, {"E9", "E10"}, {"E3#b", ""}, {"Ex#b3", ""}};
    for (const auto &[from, to] : raise)
        EXPECT_EQ(NoteList::octaveUp(from), to) << from;
    EXPECT_THROW(NoteList::octaveUp("Ex"), Error);
    EXPECT_THROW(NoteList::octaveUp("E"), Error);
    EXPECT_THROW(NoteList::octaveUp("C#b3"), Error);
}

TEST(FourFretRule, SpreadOfThreeFretsPassesFourIsRefused) {
    struct Case {
        QStringList values;
        bool passes;
        int high;
    };
    // highFret is the largest fret; the check passes when largest minus smallest fretted value is
    // at most 3, with 0, "X" and "" left out of the smallest. For "X,5,7,8,0,X" that is 8 - 5 = 3;
    // for "5,9" it is 4, refused.
    const Case cases[] = {
        {{"X", "5", "7", "8", "0", "X"}, true, 8},
        {{"5", "9"}, false, 9},
        {{"X", "3", "2", "0", "1", "0"}, true, 3},
        {{"1", "4", "", "0"}, true, 4},
        {{"1", "5"}, false, 5},
        {{"12", "10", "9"}, true, 12},  // numeric, not text, order
        {{"2"}, true, 2},
        {{"X", "0", "0", "0"}, true, 0},  // open strings alone: the tonic of an open tuning
        {{"0", "0", "0", "0", "0", "0"}, true, 0},
    };
    for (const Case &c : cases) {
        const FretCheck r = ChordDatabase::checkFrets(c.values);
        EXPECT_EQ(r.passes, c.passes) << c.values.join(",").toStdString();
        EXPECT_EQ(r.highFret, c.high) << c.values.join(",").toStdString();
    }
    // Throws when no string is played, or when a value is neither a whole non-negative number nor
    // "X" or empty.
    EXPECT_THROW(ChordDatabase::checkFrets({"X", "X", "X", "X"}), Error);   // no string played
    EXPECT_THROW(ChordDatabase::checkFrets({"X", "", "X", ""}), Error);
    EXPECT_THROW(ChordDatabase::checkFrets({"X", "a", "2", "0"}), Error);   // not a fret number
    EXPECT_THROW(ChordDatabase::checkFrets({"X", "-1", "2", "0"}), Error);
}

TEST(ChordDatabase, TuningFileIsTheDatabaseWithItsExtensionReplaced) {
    // Only the extension of the file name itself is replaced, with dots in folders and earlier
    // dots in the name left alone; a name without an extension gets ".note" appended.
    const std::pair<const char *, const char *> cases[] = {
        {"/d/6str/my.dat", "/d/6str/my.note"},
        {"/d/old.dat/6str/my.dat", "/d/old.dat/6str/my.note"},
        {"/d/6str/my.data.dat", "/d/6str/my.data.note"},
        {"/d/6str/my.dat.bak", "/d/6str/my.dat.note"},
        {"/d.x/6str/plain", "/d.x/6str/plain.note"},
    };
    for (const auto &[dat, note] : cases)
        EXPECT_EQ(ChordDatabase::tuningPath(dat), note) << dat;
    // The family is the name of the database's parent folder.
    EXPECT_EQ(ChordDatabase::familyOf("/home/u/.local/share/Tavrelpad/4str/Uke.dat"), "4str");
}

TEST(ChordDatabase, DatabaseListTakesDatFilesOnly) {
    const QString dir = TestEnv::home() + "/list/6str/";
    // A tuning whose name holds ".dat" and a half-written temporary are no databases.
    for (const char *name : {"Guitar.dat", "Loud.DAT", "Open.dat.bak", "My.data", "Guitar.note", "Open D.dat.note",
                             "Guitar.dat.Ab12Cd", "readme.txt"})
        TestEnv::writeFile(dir + name, "x");
    QDir().mkpath(dir + "Folder.dat");
    // A first entry checks that listFiles appends to the list it gets.
    QStringList found{"kept"};
    tavrel::platform::listFiles(ChordDatabase::DatabasePattern, dir, found);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.takeFirst(), "kept");  // appended, not replaced
    found.sort();
    EXPECT_EQ(found, QStringList({"Guitar.dat", "Loud.DAT"}));
}

TEST(ChordDatabase, LoadSortsOrdinallyKeepsNamesAlignedAndReadsTuning) {
    // Line ends of all three kinds must split lines, and the last line needs none.
    const QString path = guitar("3:X,3,2,0,1,0<a>11\r\n"
                                "0:X,0,2,2,1,0<Am>11\n"
                                "5:X,5,7,7,6,5<Am>02\r"
                                "junk without a name\r\n"
                                "3:X,3,2,0,1,0<C>D>11\r\n"
                                "2:X,0,2,2,1,0<Am>03");
    ChordDatabase db;
    db.load(path);
    // Sorted ordinally by first name: the junk line has no name so "" comes first, the three "Am"
    // lines keep their file order, "C>D" sorts as "C", and "a" follows every capital.
    const QStringList expected{"junk without a name", "0:X,0,2,2,1,0<Am>11", "5:X,5,7,7,6,5<Am>02",
                               "2:X,0,2,2,1,0<Am>03", "3:X,3,2,0,1,0<C>D>11", "3:X,3,2,0,1,0<a>11"};
    EXPECT_EQ(db.chordLines(), expected);
    EXPECT_EQ(db.chordNames(), QStringList({"", "Am", "Am", "Am", "C", "a"}));
    EXPECT_EQ(db.family(), "6str");
    EXPECT_EQ(db.crdsPath(), path);
    // Tuning "E3" in the file becomes "E4", index 36: the file's notes are raised an octave on
    // loading.
    EXPECT_EQ(db.tuningNames(), QStringList({"E4", "A4", "D5", "G5", "B5", "E6"}));
    EXPECT_EQ(db.tuningIndexes(), QVector<int>({36, 41, 46, 51, 55, 60}));

    // Only first names are compared: "Am" sorts before "a" since 'A' has the lower code, and "C"
    // and "C>D" compare equal whatever their frets.
    EXPECT_EQ(ChordDatabase::compareChordLines("1:1<Am>11", "9:9<a>02"), -1);
    EXPECT_EQ(ChordDatabase::compareChordLines("9:9<a>02", "1:1<Am>11"), 1);
    EXPECT_EQ(ChordDatabase::compareChordLines("1:1<C>11", "2:2<C>D>02"), 0);
    EXPECT_EQ(ChordDatabase::compareNames("Z", "a"), -1);

    // A changed tuning file is picked up by reading the tuning again.
    TestEnv::writeFile(ChordDatabase::tuningPath(path), "D3,A3,D4,G4,B4,D5");
    // The new D3 loads as D4, index 34; the tuning file needs no final line end.
    db.reloadTuning();
    EXPECT_EQ(db.tuningIndexes(), QVector<int>({34, 41, 46, 51, 55, 58}));
    TestEnv::writeFile(ChordDatabase::tuningPath(path), "D3,A3");
    // Two notes for six strings is refused, and the tuning read just before stays loaded.
    EXPECT_THROW(db.reloadTuning(), Error);
    EXPECT_EQ(db.tuningNames(), QStringList({"D4", "A4", "D5", "G5", "B5", "D6"}));
}

// Lines already in order stay as they are, equal names included; one out
// of place moves, and lines of one name keep their file order either way.
TEST(ChordDatabase, SortKeepsTheFileOrderOfEqualNames) {
    struct Case {
        const char *what;
        QStringList lines, sorted;
    };
    // Each case is sorted both directly and through load; lines of one name must keep their given
    // order.
    const Case cases[] = {
        {"in order", {"1:0<A>11", "2:0<A>02", "3:0<B>11", "4:0<a>11"}, {"1:0<A>11", "2:0<A>02", "3:0<B>11", "4:0<a>11"}},
        {"an added line at the end",
         {"1:0<A>11", "3:0<B>11", "4:0<a>11", "2:0<A>02"},
         {"1:0<A>11", "2:0<A>02", "3:0<B>11", "4:0<a>11"}},
        {"equal names apart", {"5:0<C>11", "1:0<A>11", "6:0<C>02", "2:0<A>02"},
         {"1:0<A>11", "2:0<A>02", "5:0<C>11", "6:0<C>02"}},
        {"one line", {"1:0<A>11"}, {"1:0<A>11"}},
        {"none", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = c.lines;
        ChordDatabase::sortChordLines(lines);
        EXPECT_EQ(lines, c.sorted);
        // The unsorted lines become a database file; loading must give the same order as the
        // direct sort.
        const QString path = guitar(c.lines.join("\r\n").toLatin1());
        ChordDatabase db;
        db.load(path);
        EXPECT_EQ(db.chordLines(), c.sorted);
        QStringList names;
        for (const QString &l : c.sorted)
            names << ChordLine::firstName(l);
        EXPECT_EQ(db.chordNames(), names);
    }
}

TEST(ChordDatabase, NotesEachStringSoundsWithAndWithoutCapo) {
    ChordDatabase db;
    // Standard tuning loads as E4 36, A4 41, D5 46, G5 51, B5 55, E6 60.
    db.load(guitar("3:X,3,2,0,1,0<C>11\r\n"));
    const QStringList values{"X", "3", "2", "0", "1", "0"};
    struct Case {
        int capo;
        QStringList notes;
    };
    // Sounding note is the loaded tuning index plus fret plus capo: column 2 is 41 + 3 = 44, C5;
    // with capo 2 it is 46, D5. A muted "X" column sounds nothing.
    const Case cases[] = {
        {0, {"", "C5", "E5", "G5", "C6", "E6"}},
        {2, {"", "D5", "F#5", "A5", "D6", "F#6"}},
        {10, {"", "A#5", "D6", "F6", "A#6", "D7"}},
    };
    for (const Case &c : cases)
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(db.soundingNote(k, values.at(k - 1), c.capo), c.notes.at(k - 1)) << c.capo << " " << k;

    EXPECT_EQ(db.soundingNote(6, "12", 4), "G#7");  // 60 + 12 + 4 = 76, the last note
    struct Past {
        int column;
        const char *value;
        int capo;
        const char *message;
    };
    // 60 + 12 + 5 = 77 is one past G#7. The message numbers strings from the other side: column 6
    // is string 1, column 1 string 6.
    const Past past[] = {
        {6, "12", 5, "The chord \"Cmaj\" cannot be played with Capo 5:\r\nstring 1 (fret 12) would sound above G#7,"
                     "\r\nthe highest note the program knows."},
        {1, "40", 10, "The chord \"Cmaj\" cannot be played with Capo 10:\r\nstring 6 (fret 40) would sound above G#7,"
                      "\r\nthe highest note the program knows."},
    };
    for (const Past &p : past) {
        try {
            db.soundingNote(p.column, p.value, p.capo, "Cmaj");
            ADD_FAILURE() << "played past the note list";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), p.message);
        }
    }
    // A fret that is not a number throws.
    EXPECT_THROW(db.soundingNote(2, "a", 0), Error);
    // Frets and capos from files may be any whole number: past the list either way.
    const struct { const char *fret; int capo; const char *message; } wild[] = {
        {"2147483647", 0, "The chord \"Far\" cannot be played with Capo 0:\r\nstring 1 (fret 2147483647) would "
                          "sound above G#7,\r\nthe highest note the program knows."},
        {"2147483647", INT_MAX, "The chord \"Far\" cannot be played with Capo 2147483647:\r\nstring 1 (fret "
                                "2147483647) would sound above G#7,\r\nthe highest note the program knows."},
        {"-2147483648", 0, "List index out of bounds (-2147483588)"},
        {"-2147483648", INT_MIN, "List index out of bounds (-2147483648)"},
        {"1", INT_MIN, "List index out of bounds (-2147483587)"},
    };
    for (const auto &w : wild) {
        try {
            db.soundingNote(6, w.fret, w.capo, "Far");
            ADD_FAILURE() << "played " << w.fret << " + " << w.capo;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), w.message) << w.fret << " + " << w.capo;
        }
    }
}

TEST(ChordDatabase, BadTuningIsRefusedAndKeepsTheLoadedDatabase) {
    ChordDatabase db;
    const QString good = guitar("3:X,3,2,0,1,0<C>11\r\n");
    db.load(good);
    struct Case {
        const char *tuning;
        const char *messagePart;
    };
    // A flat note, a note raised past G#7, too few notes, an empty file and a malformed note are
    // each refused with a message naming the cause.
    const Case cases[] = {
        {"E3,A3,D4,G4,B4,Bb3\r\n", "\"Bb3\""},     // a flat name is not in the note list
        {"E3,A3,D4,G4,B4,G7\r\n", "too high"},    // raised past G#7
        {"E3,A3,D4\r\n", "string 4"},             // fewer notes than strings
        {"", "is empty"},
        {"E3,A3,D4,G4,B4,Ex\r\n", "\"Ex\""},
    };
    for (const Case &c : cases) {
        const QString bad = makeDatabase("6str", "Bad", "0:X,0,2,2,1,0<Am>11\r\n", c.tuning);
        try {
            db.load(bad);
            ADD_FAILURE() << "accepted tuning " << c.tuning;
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(c.messagePart)) << e.what();
        }
        // After each refusal the database loaded before keeps its path, lines, names and tuning.
        EXPECT_EQ(db.crdsPath(), good);
        EXPECT_EQ(db.chordLines(), QStringList{"3:X,3,2,0,1,0<C>11"});
        EXPECT_EQ(db.chordNames(), QStringList{"C"});
        EXPECT_EQ(db.tuningIndexes(), QVector<int>({36, 41, 46, 51, 55, 60}));
    }
    // Without its tuning file even the good database fails to load, and the loaded names stay.
    QFile::remove(ChordDatabase::tuningPath(good));
    EXPECT_THROW(db.load(good), Error);
    EXPECT_EQ(db.chordNames(), QStringList{"C"});
}

TEST(ChordDatabase, AddedChordCountsItsNameAndIsPreferredOnlyWhenFirst) {
    // One line without commas, and three "G" lines already holding variations 1, 2 and 3.
    const QString path = guitar("3:320003<G>11\r\n"
                                "3:X,3,2,0,1,0<C>11\r\n"
                                "3:3,2,0,0,3,3<G>02\r\n"
                                "7:3,5,5,4,3,3<G>03\r\n");
    ChordDatabase db;
    db.load(path);
    // The file is rewritten in sorted order with the new line appended: a fourth "G", so preferred
    // 0 and variation 04, high fret 5 from the values.
    ASSERT_TRUE(db.addChord({"3", "5", "5", "4", "3", "3"}, "G"));
    EXPECT_EQ(TestEnv::readFile(path), "3:X,3,2,0,1,0<C>11\r\n"
                                       "3:320003<G>11\r\n"
                                       "3:3,2,0,0,3,3<G>02\r\n"
                                       "7:3,5,5,4,3,3<G>03\r\n"
                                       "5:3,5,5,4,3,3<G>04\r\n");
    // A new name is preferred with variation 1; it is written last on disk but sorted into place
    // in memory.
    ASSERT_TRUE(db.addChord({"X", "X", "0", "2", "3", "2"}, "D"));
    // The new line was written last and sorted by the reload.
    EXPECT_TRUE(TestEnv::readFile(path).endsWith("3:X,X,0,2,3,2<D>11\r\n"));
    EXPECT_EQ(db.chordNames(), QStringList({"C", "D", "G", "G", "G", "G"}));
    EXPECT_EQ(db.chordLines().at(1), "3:X,X,0,2,3,2<D>11");
    // Case counts: "g" is a name of its own.
    ASSERT_TRUE(db.addChord({"X", "X", "0", "2", "3", "2"}, "g"));
    EXPECT_EQ(db.chordLines().last(), "3:X,X,0,2,3,2<g>11");
}

TEST(ChordDatabase, RefusedWritesLeaveFileAndListsAsTheyWere) {
    const QByteArray original = "3:X,3,2,0,1,0<C>11\r\n";
    const QString path = guitar(original);
    ChordDatabase db;
    db.load(path);
    const QStringList lines = db.chordLines();

    // A spread of 4 frets returns false, while a bad name, all strings muted or an out-of-range
    // index throw; none of these touch the file or the lists.
    EXPECT_FALSE(db.addChord({"X", "5", "9", "0", "0", "0"}, "Wide"));
    EXPECT_FALSE(db.editChord(0, {"X", "1", "7", "0", "0", "0"}, "C", true));
    EXPECT_THROW(db.addChord({"X", "3", "2", "0", "1", "0"}, "C:7"), Error);
    EXPECT_THROW(db.addChord({"X", "X", "X", "X", "X", "X"}, "Mute"), Error);
    EXPECT_THROW(db.editChord(3, {"X", "3", "2", "0", "1", "0"}, "C", true), Error);
    EXPECT_THROW(db.deleteChord(-1), Error);
    EXPECT_EQ(TestEnv::readFile(path), original);
    EXPECT_EQ(db.chordLines(), lines);

    // The write succeeds but the reload fails (tuning gone): the old file comes back.
    const QByteArray tuning = TestEnv::readFile(ChordDatabase::tuningPath(path));
    QFile::remove(ChordDatabase::tuningPath(path));
    EXPECT_THROW(db.addChord({"X", "X", "0", "2", "3", "2"}, "D"), Error);
    EXPECT_EQ(TestEnv::readFile(path), original);
    EXPECT_EQ(db.chordLines(), lines);
    EXPECT_EQ(db.chordNames(), QStringList{"C"});

    // The write itself fails (folder gone): nothing changes in memory.
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    EXPECT_THROW(db.deleteChord(0), Error);
    EXPECT_EQ(db.chordLines(), lines);
}

TEST(ChordDatabase, EditKeepsVariationAndDeleteRewritesSorted) {
    const QString path = guitar("3:X,3,2,0,1,0<C>11\r\n"
                                "0:X,0,2,2,1,0<Am>11\r\n"
                                "5:X,5,7,7,6,5<Am>07\r\n");
    ChordDatabase db;
    db.load(path);
    // Index 1 of the sorted lines is the Am with variation 07; the edit keeps 07, makes it
    // preferred and takes high fret 7 from the new values. The file is written sorted.
    ASSERT_TRUE(db.editChord(1, {"5", "7", "7", "5", "5", "5"}, "Am", true));
    EXPECT_EQ(TestEnv::readFile(path), "0:X,0,2,2,1,0<Am>11\r\n"
                                       "7:5,7,7,5,5,5<Am>17\r\n"
                                       "3:X,3,2,0,1,0<C>11\r\n");
    // Index 0 is the first Am; the rest is written back sorted.
    db.deleteChord(0);
    EXPECT_EQ(TestEnv::readFile(path), "7:5,7,7,5,5,5<Am>17\r\n"
                                       "3:X,3,2,0,1,0<C>11\r\n");
    EXPECT_EQ(db.chordNames(), QStringList({"Am", "C"}));
}

TEST(ChordDatabase, CreatesNewDatabaseWithTuning) {
    const QString dir = TestEnv::home() + "/data/";
    QDir().mkpath(dir + "6str");
    QDir().mkpath(dir + "4str");
    // A new database holds one preferred first-variation line, and its tuning file is written as
    // given.
    ASSERT_TRUE(ChordDatabase::createDatabase(dir + "6str/Open.dat", {"0", "0", "0", "2", "3", "2"}, "D",
                                              {"D3", "A3", "D4", "G4", "B4", "D5"}));
    EXPECT_EQ(TestEnv::readFile(dir + "6str/Open.dat"), "3:0,0,0,2,3,2<D>11\r\n");
    EXPECT_EQ(TestEnv::readFile(dir + "6str/Open.note"), "D3,A3,D4,G4,B4,D5\r\n");
    ASSERT_TRUE(ChordDatabase::createDatabase(dir + "4str/Uke.dat", {"0", "0", "0", "3"}, "C",
                                              {"G4", "C4", "E4", "A4"}));
    EXPECT_EQ(TestEnv::readFile(dir + "4str/Uke.dat"), "3:0,0,0,3<C>11\r\n");

    ChordDatabase db;
    db.load(dir + "4str/Uke.dat");
    // Given as G4..A4, the tuning loads an octave higher.
    EXPECT_EQ(db.tuningNames(), QStringList({"G5", "C5", "E5", "A5"}));

    // A spread past 3 frets returns false, a flat tuning note throws, and an existing database is
    // never overwritten; no file is left behind by any of them.
    EXPECT_FALSE(ChordDatabase::createDatabase(dir + "6str/Wide.dat", {"1", "5", "0", "0", "0", "0"}, "W",
                                               {"E3", "A3", "D4", "G4", "B4", "E5"}));
    EXPECT_THROW(ChordDatabase::createDatabase(dir + "6str/Flat.dat", {"1", "0", "0", "0", "0", "0"}, "F",
                                               {"E3", "A3", "D4", "G4", "Bb3", "E5"}),
                 Error);
    EXPECT_THROW(ChordDatabase::createDatabase(dir + "6str/Open.dat", {"1", "0", "0", "0", "0", "0"}, "F",
                                               {"E3", "A3", "D4", "G4", "B4", "E5"}),
                 Error);
    EXPECT_FALSE(QFile::exists(dir + "6str/Wide.dat"));
    EXPECT_FALSE(QFile::exists(dir + "6str/Flat.dat"));
    EXPECT_EQ(TestEnv::readFile(dir + "6str/Open.dat"), "3:0,0,0,2,3,2<D>11\r\n");
}

TEST(ChordDatabase, LoadIfChangedReadsAgainOnlyWhatWasWrittenSince) {
    const QString path = guitar("0:X,0,2,2,1,0<Am>11\r\n");
    const QString other = makeDatabase("6str", "Other", "0:X,3,2,0,1,0<C>11\r\n", "E3,A3,D4,G4,B4,E5\r\n");
    struct Case {
        const char *what;
        std::function<void()> change;  // done between two loads of `path`
        bool reread;
        QStringList lines;
        QVector<int> tuning;
    };
    const QVector<int> standard{36, 41, 46, 51, 55, 60};
    // Each case writes one thing between two loads; only writes to this database or its tuning
    // make the second load read again.
    const Case cases[] = {
        {"nothing written", [] {}, false, {"0:X,0,2,2,1,0<Am>11"}, standard},
        // Same size, other content: only the file's times tell.
        {"database rewritten", [&] { TestEnv::writeFile(path, "0:X,0,2,2,1,0<Em>11\r\n"); }, true,
         {"0:X,0,2,2,1,0<Em>11"}, standard},
        {"tuning rewritten", [&] { TestEnv::writeFile(ChordDatabase::tuningPath(path), "D3,A3,D4,G4,B4,D5\r\n"); },
         true, {"0:X,0,2,2,1,0<Am>11"}, {34, 41, 46, 51, 55, 58}},
        {"another database loaded between", [&] {
             ChordDatabase scratch;
             scratch.load(other);
         }, false, {"0:X,0,2,2,1,0<Am>11"}, standard},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written afresh each round so every case starts from the same data.
        TestEnv::writeFile(path, "0:X,0,2,2,1,0<Am>11\r\n");
        TestEnv::writeFile(ChordDatabase::tuningPath(path), "E3,A3,D4,G4,B4,E5\r\n");
        ChordDatabase db;
        ASSERT_TRUE(db.loadIfChanged(path));
        // File times have a millisecond grain: a write in the same tick as the
        // read would look unchanged.
        QThread::msleep(20);
        c.change();
        EXPECT_EQ(db.loadIfChanged(path), c.reread);
        EXPECT_EQ(db.chordLines(), c.lines);
        EXPECT_EQ(db.tuningIndexes(), c.tuning);
    }

    // Switching to another database and back reads each one.
    ChordDatabase db;
    db.load(path);
    EXPECT_TRUE(db.loadIfChanged(other));
    EXPECT_EQ(db.chordNames(), QStringList({"C"}));
    EXPECT_TRUE(db.loadIfChanged(path));
    EXPECT_EQ(db.chordNames(), QStringList({"Am"}));
    // A database that is gone is reported, and the one loaded stays.
    QFile::remove(path);
    // A missing database throws and leaves the loaded lines in place.
    EXPECT_THROW(db.loadIfChanged(path), Error);
    EXPECT_EQ(db.chordNames(), QStringList({"Am"}));
}

// Two programs, or a program and a hand with a text editor, may hold the same
// database: a write over a file changed since it was read would throw the
// other side's lines away. The write is refused, the file keeps every line,
// and a change made after reading the database again goes through.
TEST(ChordDatabase, WriteOverAFileChangedSinceItWasReadIsRefused) {
    const QByteArray original = "3:X,3,2,0,1,0<C>11\r\n"
                                "0:X,0,2,2,1,0<Am>11\r\n";
    struct Case {
        const char *what;
        std::function<void(ChordDatabase &)> write;
    };
    // Each of the three writes must be refused once another holder has written the file since
    // `mine` read it.
    const Case cases[] = {
        {"add", [](ChordDatabase &db) { db.addChord({"X", "X", "0", "2", "3", "2"}, "D"); }},
        {"edit", [](ChordDatabase &db) { db.editChord(0, {"5", "7", "7", "5", "5", "5"}, "Am", true); }},
        {"delete", [](ChordDatabase &db) { db.deleteChord(1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh file per case, so the earlier cases' writes do not carry over.
        const QString path = guitar(original);
        ChordDatabase mine;
        mine.load(path);
        const QStringList shown = mine.chordLines();
        QThread::msleep(20);  // file times have a millisecond grain
        ChordDatabase theirs;
        theirs.load(path);
        // The other holder writes an "E" line, changing the file `mine` read.
        ASSERT_TRUE(theirs.addChord({"0", "2", "2", "1", "0", "0"}, "E"));
        const QByteArray withTheirs = TestEnv::readFile(path);
        ASSERT_TRUE(withTheirs.contains("<E>"));

        try {
            c.write(mine);
            ADD_FAILURE() << "the write went through";
        } catch (const Error &e) {
            // The message names the file and says it changed.
            EXPECT_TRUE(e.message().contains("Guitar.dat")) << e.what();
            EXPECT_TRUE(e.message().contains("changed")) << e.what();
        }
        EXPECT_EQ(TestEnv::readFile(path), withTheirs);
        EXPECT_EQ(mine.chordLines(), shown);

        // Read again, the same change keeps the other side's line.
        mine.load(path);
        c.write(mine);
        EXPECT_TRUE(TestEnv::readFile(path).contains("<E>")) << TestEnv::readFile(path).toStdString();
        EXPECT_NE(TestEnv::readFile(path), withTheirs);
    }

    // A database deleted behind the program's back is written again whole,
    // with the change: nothing the program holds is lost.
    const QString path = guitar(original);
    ChordDatabase db;
    db.load(path);
    QFile::remove(path);
    // The add still succeeds and the names hold both earlier chords plus the new one, sorted.
    ASSERT_TRUE(db.addChord({"X", "X", "0", "2", "3", "2"}, "D"));
    EXPECT_EQ(db.chordNames(), QStringList({"Am", "C", "D"}));
}
