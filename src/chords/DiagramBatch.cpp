#include "chords/DiagramBatch.h"

#include "chords/ChordLine.h"
#include "platform/Error.h"

namespace tavrel::chords {

void DiagramBatch::CreateImage(const QString &family) {
    Image2 = ChordDiagram::CreateImage(family, DiagramTarget::Page);
}

void DiagramBatch::GetMainChords(const QStringList &songChords, const QStringList &LBChords) {
    // Keys once per database line rather than once per song chord and line.
    QStringList keys;
    keys.reserve(LBChords.size());
    for (const QString &line : LBChords)
        keys.append(ChordLine::PreferredKey(line));
    for (const QString &s : songChords) {
        const QString wanted = s + QStringLiteral(">1");
        for (qsizetype i = 0; i < LBChords.size(); ++i)
            if (keys.at(i) == wanted)
                CrdHolder.append(LBChords.at(i));
    }
}

void DiagramBatch::AddToCrdHolder(const QStringList &ExtraChordList, const QStringList &LBChords) {
    for (const QString &line : LBChords) {
        const QString key = ChordLine::VariationKey(line);
        for (const QString &entry : ExtraChordList)
            if (entry == key)
                CrdHolder.append(line);
    }
}

void DiagramBatch::SendToCrdsRVE(const QString &family, const QString &capoItem) {
    if (CrdHolder.isEmpty())
        throw listIndexError(0);
    if (Image2.isNull())
        CreateImage(family);
    Diagram.DrawPageLine(Image2, family, CrdHolder.first(), capoItem);
    CrdHolder.removeFirst();
    if (InsertDiagrams)
        InsertDiagrams(Image2);
}

void DiagramBatch::LoopCrds(const QString &family, const QString &capoItem) {
    const qsizetype count = CrdHolder.size();
    for (qsizetype i = 0; i < count; ++i) {
        // One bad line in a database costs its own diagram, not the page's.
        const QString line = CrdHolder.value(0);
        try {
            SendToCrdsRVE(family, capoItem);
        } catch (const Error &) {
            if (CrdHolder.isEmpty() || CrdHolder.first() != line)
                throw;
            CrdHolder.removeFirst();
            if (!Unreadable.contains(line))
                Unreadable.append(line);
        }
    }
}

void DiagramBatch::InsertTheChords(const QString &chordDiagrams, const QString &chordVars,
                                   const QStringList &songChords, const QStringList &ExtraChordList,
                                   const QStringList &LBChords, const QString &family, const QString &capoItem) {
    const bool mainChords = chordDiagrams == QLatin1String("1");
    const bool variations = chordVars == QLatin1String("1");
    if (!mainChords && !variations)
        return;
    // Lines a failed batch left behind belong to another page.
    CrdHolder.clear();
    Unreadable.clear();
    if (mainChords)
        GetMainChords(songChords, LBChords);
    if (variations)
        AddToCrdHolder(ExtraChordList, LBChords);
    LoopCrds(family, capoItem);
}

}  // namespace tavrel::chords
