/*
 * Tests how DiagramBatch picks database lines for a song: first the preferred lines of the song's
 * chord names, then the variation entries found in the database. Picked lines wait in waitingLines
 * and are drawn one picture each through insertDiagram. A batch that runs empties the queue, and
 * the next batch starts with an empty unreadable list. drawQueued draws only what was queued when
 * it started.
 */
#include "chords/DiagramBatch.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace tavrel::chords;
using tavrel::Error;

namespace {

// Lines read number:values<name>flags. In these expectations a flag pair starting with 1 marks a
// preferred line, so G has two preferred lines and D has none.
const QStringList kDatabase{
    "0:X,0,2,2,1,0<Am>11",  "5:X,5,7,7,6,5<Am>02", "3:X,3,2,0,1,0<C>11", "5:X,3,5,5,5,3<C>02",
    "3:X,3,2,0,1,0<C>D>11", "2:X,X,0,2,3,2<D>01",  "3:3,2,0,0,0,3<G>11",      "3:3,2,0,0,3,3<G>12",
    "3:X,3,2,0,1,0<Cm>11",
};

// The settings' "Chord diagrams" and "Chord vars" values the page hands in.
struct Settings {
    void allow(const char *diagrams, const char *vars) {
        chordDiagrams = diagrams;
        chordVars = vars;
    }
    QString chordDiagrams, chordVars;
};

}  // namespace

TEST(DiagramBatch, QueuesPreferredLinesInSongOrderThenVariationsInDatabaseOrder) {
    DiagramBatch q;
    // D has no preferred line; "C" must not match "Cm" or the C>D line.
    q.queueMainChords({"G", "C", "D", "X"}, kDatabase);
    EXPECT_EQ(q.waitingLines, QStringList({"3:3,2,0,0,0,3<G>11", "3:3,2,0,0,3,3<G>12", "3:X,3,2,0,1,0<C>11"}));

    q.waitingLines.clear();
    // Variations come out grouped by database line, one match per entry, so the repeated Am entry
    // is queued twice and the entry with a lowercase x matches no line.
    q.queueVariations({"X,5,7,7,6,5<Am>", "X,3,5,5,5,3<C>", "X,5,7,7,6,5<Am>", "x,5,7,7,6,5<Am>"}, kDatabase);
    EXPECT_EQ(q.waitingLines, QStringList({"5:X,5,7,7,6,5<Am>02", "5:X,5,7,7,6,5<Am>02", "5:X,3,5,5,5,3<C>02"}));
}

TEST(DiagramBatch, BatchFollowsSettingsAndHandsEveryPictureOn) {
    Settings settings;
    DiagramBatch q;
    q.createImage("6str");
    QStringList drawn;
    QList<QImage> pictures;
    q.insertDiagram = [&](const QImage &img) {
        drawn.append(q.diagram.Name);
        pictures.append(img.copy());
    };

    struct Case {
        const char *diagrams, *vars;
        QStringList names;
    };
    // Only "1" switches a setting on, so "yes" and "true" draw nothing. Main chords are drawn
    // before variations.
    const Case cases[] = {
        {"0", "0", {}},
        {"1", "0", {"G", "G", "Am"}},
        {"0", "1", {"C"}},
        {"1", "1", {"G", "G", "Am", "C"}},
        {"yes", "true", {}},
    };
    for (const Case &c : cases) {
        settings.allow(c.diagrams, c.vars);
        drawn.clear();
        pictures.clear();
        // A leftover line sits in the queue: a batch that runs drops it without drawing it, while
        // with both settings off it stays.
        q.waitingLines = QStringList{"3:X,3,2,0,1,0<Stale>11"};
        q.insertChords(settings.chordDiagrams, settings.chordVars, {"G", "Am"}, {"X,3,5,5,5,3<C>"}, kDatabase, "6str", 0);
        EXPECT_EQ(drawn, c.names) << c.diagrams << c.vars;
        const bool ran = !c.names.isEmpty();
        // With neither setting on, the queue is left alone; a batch empties it.
        EXPECT_EQ(q.waitingLines.isEmpty(), ran) << c.diagrams << c.vars;
        for (const QImage &img : pictures)
            EXPECT_EQ(img.size(), QSize(100, 82));
    }
    // Each picture is the diagram of its own line: the two G fingerings differ.
    settings.allow("1", "0");
    pictures.clear();
    q.insertChords(settings.chordDiagrams, settings.chordVars, {"G"}, {}, kDatabase, "6str", 0);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_NE(pictures.at(0), pictures.at(1));
    // After the batch the diagram holds the last line drawn, which is the second G fingering.
    EXPECT_EQ(q.diagram.EditTab, "3,2,0,0,3,3");
    EXPECT_EQ(q.diagram.tabText, "3,2,0,0,3,3");
}

TEST(DiagramBatch, AnUnreadableLineIsLeftOffAndNothingLeaksIntoTheNextBatch) {
    Settings settings;
    settings.allow("1", "0");
    DiagramBatch q;
    QStringList drawn;
    q.insertDiagram = [&](const QImage &) { drawn.append(q.diagram.Name); };
    // q is not a fret value, so line B cannot be read.
    const QStringList database{"3:X,3,2,0,1,0<A>11", "3:X,3,q,0,1,0<B>11", "3:X,3,2,0,1,0<C>11"};

    // The line that cannot be drawn is left off and noted; the others are drawn.
    q.insertChords(settings.chordDiagrams, settings.chordVars, {"A", "B", "C"}, {}, database, "6str", 0);
    EXPECT_EQ(drawn, QStringList({"A", "C"}));
    EXPECT_EQ(q.unreadable, QStringList({"3:X,3,q,0,1,0<B>11"}));
    EXPECT_TRUE(q.waitingLines.isEmpty());

    drawn.clear();
    q.insertChords(settings.chordDiagrams, settings.chordVars, {"C"}, {}, database, "6str", 0);
    EXPECT_EQ(drawn, QStringList{"C"});
    // The line noted as unreadable in the first batch is gone from the list.
    EXPECT_TRUE(q.unreadable.isEmpty());
    EXPECT_TRUE(q.waitingLines.isEmpty());
}

TEST(DiagramBatch, LoopDrawsOnlyWhatWasQueuedWhenItStarted) {
    DiagramBatch q;
    int calls = 0;
    q.insertDiagram = [&](const QImage &img) {
        ++calls;
        EXPECT_EQ(img.size(), QSize(72, 82));
        // Lines added here wait for a later call: the two queued at the start are drawn and the
        // two added remain.
        q.waitingLines.append("2:2,2,2,0<A>11");  // grows the queue while drawing
    };
    q.createImage("4str");
    q.waitingLines = QStringList{"3:0,0,0,3<C>11", "2:2,2,2,0<A>11"};
    q.drawQueued("4str", 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(q.waitingLines.size(), 2);
    // drawnCapo keeps the capo passed to drawQueued.
    EXPECT_EQ(q.diagram.drawnCapo, 1);
    // A fresh batch, with nothing queued and no image created, throws rather than drawing.
    EXPECT_THROW(DiagramBatch().drawNext("6str", 0), Error);
}
