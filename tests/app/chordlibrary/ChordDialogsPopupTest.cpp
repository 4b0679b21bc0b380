/*
 * Checks placement and naming rules without showing any window. PopupPosition places a dialog
 * under a button inside a screen size, and ButtonEdges::of turns a rectangle into exclusive edges.
 * The database-name helpers check existence, strip a typed extension and explain refusals. Each
 * test walks a table and tags failures with the case's reason or input.
 */
#include "app/common/PopupPlacement.h"
#include "app/chordlibrary/SongDatabases.h"
#include "chords/ChordEditRules.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace tavrel;
using app::ButtonEdges;
using app::PopupPosition;

namespace {

// One row of the placement table: button edges, dialog and screen sizes, and the top-left corner
// PopupPosition must return.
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
    // With a 1000x800 screen and a 200x100 dialog, a bottom of 700 gives 700+100 = 800, which
    // still fits. A bottom of 701 overflows, so the dialog sits above at 676-100 = 576. A left of
    // 801 overflows, so it right-aligns at 880-200 = 680. Where neither side has room, the
    // coordinate is clamped to 0.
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
    // The edges are exclusive: 10+75 = 85 and 20+25 = 45, not the last pixels 84 and 44.
    const ButtonEdges e = ButtonEdges::of(QRect(10, 20, 75, 25));
    EXPECT_EQ(e.right, 85);
    EXPECT_EQ(e.bottom, 45);
}

TEST(SongDatabases, DatabaseNames) {
    using namespace chords::ChordEditRules;
    using app::SongDatabases::DatabaseNameProblem;
    // Letter case is ignored, but the whole file name must match, so "Open.dat.bak" is not
    // "Open.dat".
    EXPECT_TRUE(databaseExists({"Chord.dat", "Open.dat"}, "OPEN.dat"));
    EXPECT_FALSE(databaseExists({"Chord.dat", "Open.dat.bak"}, "Open.dat"));

    // A typed extension is taken off once, whatever its letter case.
    const std::pair<QString, QString> typed[] = {
        {"Open D.dat", "Open D"}, {"Open D.DAT", "Open D"}, {"Open D.Dat", "Open D"},
        {"Open D", "Open D"},     {"Open D.dat.dat", "Open D.dat"}, {".dat", ""},
        {"Update", "Update"},     {"Open D.data", "Open D.data"},
    };
    // One trailing ".dat" is removed in any case, so "Open D.dat.dat" keeps one and ".data" stays
    // whole.
    for (const auto &[in, out] : typed)
        EXPECT_EQ(typedDatabaseName(in), out) << in.toStdString();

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
        // Every name must get the same verdict under both families.
        for (const QString family : {"6str", "4str"}) {
            const QString problem = DatabaseNameProblem(c.name, family);
            // An empty reason marks an accepted name, which must give no problem text.
            if (*c.why == 0) {
                EXPECT_TRUE(problem.isEmpty()) << c.name.toStdString() << ": " << problem.toStdString();
                continue;
            }
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.why))) << c.name.toStdString() << ": "
                                                                   << problem.toStdString();
            // A refusal quotes the rejected name before its reason.
            EXPECT_TRUE(problem.startsWith("\"" + c.name + "\" cannot be the name of a database: "))
                << problem.toStdString();
        }
    }
}
