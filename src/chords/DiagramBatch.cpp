/*
 * Builds the page's chord diagrams. insertChords empties the queue, then queues the preferred
 * database lines of each song chord, then the lines matching the song's variation entries, and
 * finally has drawQueued draw them from the front. drawNext sizes the page picture on first use,
 * draws the queue's first line onto it through diagram and hands that same picture to
 * insertDiagram, so one picture is redrawn for every diagram. Lines that fail to draw are skipped
 * and collected in unreadable.
 */
#include "chords/DiagramBatch.h"

#include "chords/ChordLine.h"
#include "platform/Error.h"

namespace tavrel::chords {

void DiagramBatch::createImage(const QString &family) {
    pagePicture = ChordDiagram::createImage(family, DiagramTarget::Page);
}

void DiagramBatch::queueMainChords(const QStringList &songChords, const QStringList &chordLines) {
    // Keys once per database line rather than once per song chord and line.
    QStringList keys;
    keys.reserve(chordLines.size());
    for (const QString &line : chordLines)
        keys.append(ChordLine::preferredKey(line));
    for (const QString &s : songChords) {
        // For song chord "C" the wanted key is "C>1", which equals preferredKey of
        // "3:X,3,2,0,1,0<C>11". A line of that name with flag 0 gives "C>0" and is not queued.
        const QString wanted = s + QStringLiteral(">1");
        // Each matching line is queued, and a chord named twice in the song queues its lines
        // twice.
        for (qsizetype i = 0; i < chordLines.size(); ++i)
            if (keys.at(i) == wanted)
                waitingLines.append(chordLines.at(i));
    }
}

void DiagramBatch::queueVariations(const QStringList &ExtraChordList, const QStringList &chordLines) {
    // The outer loop keeps database order. A line is appended once per equal entry, so a repeated
    // entry queues it again.
    for (const QString &line : chordLines) {
        const QString key = ChordLine::variationKey(line);
        for (const QString &entry : ExtraChordList)
            if (entry == key)
                waitingLines.append(line);
    }
}

void DiagramBatch::drawNext(const QString &family, int capo) {
    if (waitingLines.isEmpty())
        throw listIndexError(0);
    // The picture is sized only on the first draw and then drawn over for each following line.
    if (pagePicture.isNull())
        createImage(family);
    diagram.drawPageLine(pagePicture, family, waitingLines.first(), capo);
    // The line is removed only after drawPageLine returns, so a line that throws while drawing is
    // still first; drawQueued relies on this.
    waitingLines.removeFirst();
    if (insertDiagram)
        insertDiagram(pagePicture);
}

void DiagramBatch::drawQueued(const QString &family, int capo) {
    // Each pass takes exactly one line off the queue, either in drawNext or in the catch below, so
    // the queued count bounds the loop.
    const qsizetype count = waitingLines.size();
    for (qsizetype i = 0; i < count; ++i) {
        // One bad line in a database costs its own diagram, not the page's.
        const QString line = waitingLines.value(0);
        try {
            drawNext(family, capo);
        } catch (const Error &) {
            // When the queue's first line is no longer the one taken, the error came after it was
            // drawn and removed, so it is rethrown instead of being absorbed.
            if (waitingLines.isEmpty() || waitingLines.first() != line)
                throw;
            waitingLines.removeFirst();
            // A line queued several times is recorded only once.
            if (!unreadable.contains(line))
                unreadable.append(line);
        }
    }
}

void DiagramBatch::insertChords(const QString &chordDiagrams, const QString &chordVars,
                                   const QStringList &songChords, const QStringList &ExtraChordList,
                                   const QStringList &chordLines, const QString &family, int capo) {
    // Only the exact text "1" turns either part on; a second call with both off leaves the queue
    // and unreadable as they were.
    const bool mainChords = chordDiagrams == QLatin1String("1");
    const bool variations = chordVars == QLatin1String("1");
    if (!mainChords && !variations)
        return;
    // Lines a failed batch left behind belong to another page.
    waitingLines.clear();
    // Cleared too, so unreadable reports only this batch.
    unreadable.clear();
    if (mainChords)
        queueMainChords(songChords, chordLines);
    if (variations)
        queueVariations(ExtraChordList, chordLines);
    drawQueued(family, capo);
}

}  // namespace tavrel::chords
