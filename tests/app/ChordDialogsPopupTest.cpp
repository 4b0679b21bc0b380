#include "app/ChordForms.h"
#include "app/PopupAt.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace tavrel;
using app::ButtonEdges;
using app::PopupPosition;

namespace {

struct Placement {
    const char *why;
    ButtonEdges button;
    QSize dialog;
    QSize screen;
    QPoint expected;
};

}  // namespace

TEST(PopupAtTest, PlacesUnderTheButtonAndKeepsTheDialogOnScreen) {
    const QSize screen(1000, 800);
    const QSize dialog(200, 100);
    const Placement cases[] = {
        {"room below and to the right", {100, 100, 180, 125}, dialog, screen, {100, 125}},
        {"bottom edge met exactly still fits", {100, 675, 180, 700}, dialog, screen, {100, 700}},
        {"one pixel past the bottom goes above", {100, 676, 180, 701}, dialog, screen, {100, 576}},
        {"one pixel past the right edge right-aligns", {801, 100, 880, 125}, dialog, screen, {680, 125}},
        {"right edge met exactly still fits", {800, 100, 880, 125}, dialog, screen, {800, 125}},
        {"bottom-right corner: above and right-aligned", {900, 760, 980, 785}, dialog, screen, {780, 660}},
        {"taller than the room above: top 0", {50, 30, 100, 60}, QSize(200, 900), screen, {50, 0}},
        {"wider than the room left of it: left 0", {20, 100, 60, 125}, QSize(200, 100), QSize(150, 800), {0, 125}},
    };
    for (const Placement &c : cases)
        EXPECT_EQ(PopupPosition(c.button, c.dialog, c.screen), c.expected) << c.why;
}

TEST(PopupAtTest, ButtonEdgesAreOnePastTheLastPixel) {
    const ButtonEdges e = ButtonEdges::of(QRect(10, 20, 75, 25));
    EXPECT_EQ(e.right, 85);
    EXPECT_EQ(e.bottom, 45);
}

TEST(ChordFormsTest, HalfStepsWrapAtBothEndsOfTheNoteList) {
    using app::ChordForms::StepNote;
    const struct {
        const char *from;
        bool up;
        const char *to;
    } cases[] = {
        {"G#7", true, "E1"}, {"E1", false, "G#7"}, {"E3", true, "F3"},  {"F3", true, "F#3"},
        {"D#3", false, "D3"}, {"e3", true, "F3"},  {"Bb3", true, "E1"}, {"", true, "E1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StepNote(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
    EXPECT_THROW(StepNote("Bb3", false), Error);
    EXPECT_THROW(StepNote("", false), Error);
}

TEST(ChordFormsTest, OpenStringsAreRaisedAnOctave) {
    using app::ChordForms::OpenStringNotes;
    EXPECT_EQ(OpenStringNotes("32", {"E3", "A3", "D4", "G4", "B4", "E5"}), "32,E4,A4,D5,G5,B5,E6");
    EXPECT_EQ(OpenStringNotes("12", {"G4", "C#4", "E4", "A4"}), "12,G5,C#5,E5,A5");
}

TEST(ChordFormsTest, EditKeepsOnePreferredLinePerName) {
    using app::ChordForms::EditLines;
    const QStringList lines = {"2:X,0,2,2,2,0<A>11", "5:X,0,2,2,2,5<A>02", "7:X,0,7,6,5,5<A>13",
                               "3:X,3,2,0,1,0<C>11"};
    // Ticking a variation un-prefers every other preferred line of the name,
    // even a file that already had two.
    auto r = EditLines(lines, 1, {"X", "0", "2", "2", "2", "5"}, "A", true);
    ASSERT_TRUE(r.passes);
    EXPECT_EQ(r.lines, QStringList({"2:X,0,2,2,2,0<A>01", "5:X,0,2,2,2,5<A>12", "7:X,0,7,6,5,5<A>03",
                                    "3:X,3,2,0,1,0<C>11"}));
    EXPECT_TRUE(r.namesWithoutPreferred.isEmpty());

    // A rename: the name written counts, not the one the line had.
    r = EditLines(lines, 0, {"X", "3", "2", "0", "1", "0"}, "C", true);
    ASSERT_TRUE(r.passes);
    EXPECT_EQ(r.lines.at(0), "3:X,3,2,0,1,0<C>11");
    EXPECT_EQ(r.lines.at(3), "3:X,3,2,0,1,0<C>01");

    // Clearing the only preferred line of a name is allowed, with a warning.
    r = EditLines(lines, 3, {"X", "3", "2", "0", "1", "0"}, "C", false);
    EXPECT_TRUE(r.passes);
    EXPECT_EQ(r.namesWithoutPreferred, QStringList({"C"}));
    EXPECT_EQ(r.line, "3:X,3,2,0,1,0<C>01");

    // Renaming the only preferred line of a name away from the lines it
    // keeps leaves them without one; renaming a line that was not preferred,
    // or the last line of its name, leaves no name behind without one.
    const struct {
        int index;
        QString name;
        bool preferred;
        QStringList without;
    } renames[] = {
        {0, "Am", true, {"A"}},
        {0, "Am", false, {"Am", "A"}},
        {1, "Am", true, {}},
        {2, "Cmaj7", true, {}},
        {0, "C", false, {"A"}},  // the C there stays preferred, the A left behind has none
    };
    for (const auto &c : renames) {
        r = EditLines({"2:X,0,2,2,2,0<A>11", "5:X,0,2,2,2,5<A>02", "3:X,3,2,0,1,0<C>11"}, c.index,
                      {"X", "0", "2", "2", "2", "0"}, c.name, c.preferred);
        EXPECT_TRUE(r.passes);
        EXPECT_EQ(r.namesWithoutPreferred, c.without) << c.index << " " << c.name.toStdString();
    }

    // A refused edit changes no line at all.
    r = EditLines(lines, 1, {"1", "2", "3", "5", "X", "X"}, "A", true);
    EXPECT_FALSE(r.passes);
    EXPECT_EQ(r.lines, lines);

    EXPECT_THROW(EditLines(lines, 1, {"X", "0", "2", "2", "2", "5"}, "A,m", true), Error);
    EXPECT_THROW(EditLines(lines, 4, {"X", "0", "2", "2", "2", "5"}, "A", true), Error);
}

TEST(ChordFormsTest, DatabaseNames) {
    using namespace app::ChordForms;
    EXPECT_TRUE(DatabaseExists({"Chord.dat", "Open.dat"}, "OPEN.dat"));
    EXPECT_FALSE(DatabaseExists({"Chord.dat", "Open.dat.bak"}, "Open.dat"));

    // A typed extension is taken off once, whatever its letter case.
    const std::pair<QString, QString> typed[] = {
        {"Open D.dat", "Open D"}, {"Open D.DAT", "Open D"}, {"Open D.Dat", "Open D"},
        {"Open D", "Open D"},     {"Open D.dat.dat", "Open D.dat"}, {".dat", ""},
        {"Update", "Update"},     {"Open D.data", "Open D.data"},
    };
    for (const auto &[in, out] : typed)
        EXPECT_EQ(TypedDatabaseName(in), out) << in.toStdString();

    // What a database may be called: a file of the family folder that a song
    // saved with it can name in its header line and find again.
    const struct {
        QString name;
        const char *why;  // "" = accepted
    } names[] = {
        {"Open D", ""},
        {"Drop-D", ""},
        {"D,A,D,G,A,D", ""},
        {"DADGAD", ""},
        {"Ünïcode Stimmung", ""},
        {"{Open", ""},
        {"x{cdb:y", ""},
        {"My{G", ""},
        {"G-C-E-A", ""},
        {"GCEALowG", ""},
        {"", "empty"},
        {".hidden", "start with \".\""},
        {" Open", "start with a blank"},
        {"\tOpen", "control"},
        {"Open ", "end with a blank"},
        {"Open\u00a0", "end with a blank"},
        {"My.G", "\"|\", \"}\" or \".\""},
        {"A|B", "\"|\", \"}\" or \".\""},
        {"A}B", "\"|\", \"}\" or \".\""},
        {"a/b", "\"/\""},
        {"a\\b", "\"/\""},
        {"..", "start with \".\""},
        {"x{t:y", "find it again"},
        {"x{ca:y", "find it again"},
    };
    for (const auto &c : names) {
        for (const QString family : {"6str", "4str"}) {
            const QString problem = DatabaseNameProblem(c.name, family);
            if (*c.why == 0) {
                EXPECT_TRUE(problem.isEmpty()) << c.name.toStdString() << ": " << problem.toStdString();
                continue;
            }
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.why))) << c.name.toStdString() << ": "
                                                                   << problem.toStdString();
            EXPECT_TRUE(problem.startsWith("\"" + c.name + "\" cannot be the name of a database: "))
                << problem.toStdString();
        }
    }
}
