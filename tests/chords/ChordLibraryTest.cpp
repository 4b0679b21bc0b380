#include "chords/ChordLibrary.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tavrel::chords;
using tavrel::Error;
using tavrel::test::TestEnv;

namespace {

const QByteArray kGuitar = "3:X,3,2,0,1,0<C>11\r\n0:X,0,2,2,1,0<Am>11\r\n3:3,2,0,0,0,3<G>11\r\n";
const QByteArray kOpenG = "0:0,0,0,0,0,0<G>11\r\n5:5,5,5,5,5,5<C>11\r\n";

// A data folder with a guitar database of each kind and a ukulele one.
struct Library {
    Library() {
        write("6str", "Chord", kGuitar, "E3,A3,D4,G4,B4,E5\r\n");
        write("6str", "OpenG", kOpenG, "D3,G3,D4,G4,B4,D5\r\n");
        write("4str", "Ukulele", "0:0,0,0,3<C>11\r\n", "G4,C4,E4,A4\r\n");
    }
    void write(const QString &family, const QString &name, const QByteArray &lines, const QByteArray &tuning) {
        TestEnv::writeFile(folder + family + "/" + name + ".dat", lines);
        TestEnv::writeFile(folder + family + "/" + ChordDatabase::tuningPath(name + ".dat"), tuning);
    }
    QString folder = TestEnv::home() + "/data/";
    ChordLibrary lib{folder};
};

// The names of the diagrams drawn for the page, in order.
QStringList pageNames(ChordLibrary &lib, const QStringList &extra = {}, int capo = 0) {
    QStringList names;
    lib.insertPageDiagrams("1", "1", extra, capo, [&](const QImage &) { names << lib.pageDiagrams().diagram.Name; });
    return names;
}

}  // namespace

TEST(ChordLibrary, AFailedLoadLeavesTheLoadedDatabaseAsItWas) {
    Library l;
    l.lib.load("6str", "Chord.dat");
    l.lib.chooseLine(1);
    const QStringList lines = l.lib.database().chordLines();
    ASSERT_EQ(lines.size(), 3);

    const struct {
        const char *family, *file;
    } refused[] = {{"5str", "Chord.dat"}, {"4str", ""}, {"4str", "Missing.dat"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.family) + "/" + c.file);
        EXPECT_THROW(l.lib.load(c.family, c.file), Error);
        EXPECT_EQ(l.lib.family(), "6str");
        EXPECT_EQ(l.lib.fileName(), "Chord.dat");
        EXPECT_EQ(l.lib.path(), l.folder + "6str/Chord.dat");
        EXPECT_EQ(l.lib.database().chordLines(), lines);
        EXPECT_EQ(l.lib.chosenLine(), 1);
    }

    // A load that succeeds chooses nothing in the new lines and sizes the
    // page's picture for the family.
    l.lib.load("4str", "Ukulele.dat");
    EXPECT_EQ(l.lib.family(), "4str");
    EXPECT_EQ(l.lib.chosenLine(), -1);
    EXPECT_EQ(l.lib.database().chordLines(), QStringList{"0:0,0,0,3<C>11"});
    EXPECT_EQ(l.lib.pageDiagrams().pagePicture.size(), ChordDiagram::imageGeometry("4str", DiagramTarget::Page).size());
}

TEST(ChordLibrary, AChosenLineIsFoundAgainAfterTheDatabaseChangedElsewhere) {
    Library l;
    l.lib.load("6str", "Chord.dat");
    l.lib.chooseLine(5);
    EXPECT_EQ(l.lib.chosenLine(), -1) << "a row past the lines chooses none";
    const QString chosen = "3:X,3,2,0,1,0<C>11";
    l.lib.chooseLine(static_cast<int>(l.lib.database().chordLines().indexOf(chosen)));
    ASSERT_GE(l.lib.chosenLine(), 0);

    // Another program adds a chord before it and un-prefers it.
    TestEnv::writeFile(l.lib.path(), "3:X,3,2,0,1,0<C>01\r\n0:X,0,2,2,1,0<Am>11\r\n0:0,2,2,0,0,0<Em>11\r\n");
    l.lib.reload();
    EXPECT_EQ(l.lib.chosenLine(), -1);
    const int found = l.lib.findAgain(chosen);
    ASSERT_GE(found, 0);
    EXPECT_EQ(l.lib.database().chordLines().at(found), "3:X,3,2,0,1,0<C>01");

    EXPECT_EQ(l.lib.findAgain("3:3,2,0,0,0,3<G>11"), -1) << "a chord deleted elsewhere is gone";
    EXPECT_EQ(l.lib.findAgain(""), -1);
}

TEST(ChordLibrary, SongChordsAreKeptAsLinesAndAddedChordsLeaveTheMissingOnes) {
    Library l;
    l.lib.setSongChordNames({"G", "Am", "C"});
    EXPECT_EQ(l.lib.songChordNames(), QStringList({"G", "Am", "C"}));
    // No names, or only an empty one, is no lines at all.
    l.lib.setSongChordNames({""});
    EXPECT_TRUE(l.lib.songChordNames().isEmpty());

    l.lib.setMissingChords({"Bm", "", "F#", "C9", "Bm"});
    l.lib.dropFromMissing("Bm", "C9");
    EXPECT_EQ(l.lib.missingChords(), QStringList{"F#"});
}

TEST(ChordLibrary, ThePageDrawsFromTheSongsOwnDatabase) {
    Library l;
    l.lib.load("6str", "Chord.dat");
    l.lib.setSongChordNames({"G", "C"});

    // Before a song names one, the page takes what the library shows.
    EXPECT_FALSE(l.lib.songChosen());
    EXPECT_EQ(pageNames(l.lib), QStringList({"G", "C"}));
    EXPECT_EQ(l.lib.pageDiagrams().diagram.tabText, "X,3,2,0,1,0");

    // The song's database while the library shows another: the song's own lines.
    l.lib.songUses("6str", "OpenG.dat", "OpenG.dat");
    EXPECT_EQ(pageNames(l.lib), QStringList({"G", "C"}));
    EXPECT_EQ(l.lib.pageDiagrams().diagram.tabText, "5,5,5,5,5,5");
    EXPECT_EQ(l.lib.database().crdsPath(), l.folder + "6str/Chord.dat") << "the library still shows its own";

    // A variation entry of the song is drawn after the main chords.
    EXPECT_EQ(pageNames(l.lib, {"0,0,0,0,0,0<G>"}), QStringList({"G", "C", "G"}));

    // A song whose database is not installed gets no diagrams of another,
    // nor does one whose database went away meanwhile.
    l.lib.songUses("6str", "Gone.dat", "");
    EXPECT_EQ(l.lib.pageDatabase(), nullptr);
    EXPECT_TRUE(pageNames(l.lib).isEmpty());
    EXPECT_EQ(l.lib.songDiagramsItem(), "Gone.dat");
    ASSERT_TRUE(QFile::remove(l.folder + "6str/OpenG.dat"));
    l.lib.songUses("6str", "OpenG.dat", "OpenG.dat");
    EXPECT_TRUE(pageNames(l.lib).isEmpty());
}
