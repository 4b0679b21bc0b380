#pragma once

#include "chords/ChordDiagram.h"

#include <QImage>
#include <QStringList>
#include <functional>

namespace tavrel::chords {

// The page's chord diagrams: database lines are queued, then each is drawn on
// the off-screen picture and handed to the page, first queued first.
class DiagramBatch {
public:
    // Receives each drawn picture; the page builder appends a copy to the page.
    using InsertDiagramsFn = std::function<void(const QImage &)>;

    // Lines waiting to be drawn, the next one at index 0.
    QStringList waitingLines;
    // The off-screen picture (sized by createImage).
    QImage pagePicture;
    // Drawing state; after a batch it shows the last page diagram's name and values.
    ChordDiagram diagram;
    InsertDiagramsFn insertDiagram;
    // Lines the last batch could not draw and left off the page.
    QStringList unreadable;

    // Gives pagePicture the page size of the family.
    void createImage(const QString &family);

    // For every song chord name, in order, the database's preferred lines of that name.
    void queueMainChords(const QStringList &songChords, const QStringList &chordLines);
    // Every database line, in database order, once for each variation entry
    // ("values<name>") of the song that equals its variation key.
    void queueVariations(const QStringList &ExtraChordList, const QStringList &chordLines);
    // Draws the first queued line, removes it and hands the picture on.
    void drawNext(const QString &family, int capo);
    // Draws as many diagrams as were queued when it started. A line that
    // cannot be drawn is left off and noted in unreadable; the rest are drawn.
    void drawQueued(const QString &family, int capo);

    // The page's diagram element for the capo's fret, given the settings' "Chord diagrams" and
    // "Chord vars" values: when either is "1", empties the queue, fills it and
    // draws it.
    void insertChords(const QString &chordDiagrams, const QString &chordVars, const QStringList &songChords,
                         const QStringList &ExtraChordList, const QStringList &chordLines,
                         const QString &family, int capo);
};

}  // namespace tavrel::chords
