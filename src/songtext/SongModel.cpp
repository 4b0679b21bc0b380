/*
 * Keeps the song's header, database, database label and view flags in fields. Its lines stay in
 * the editor's QTextDocument, held through a QPointer, so once the document is deleted the reads
 * give no lines, a count of zero and an unmodified song. Setters emit only on a real change,
 * except chooseDatabase and loadHeader. The modified mark is forwarded from the document's
 * modificationChanged.
 */
#include "songtext/SongModel.h"

#include <QTextBlock>
#include <QTextDocument>

namespace tavrel::songtext {

SongModel::SongModel(QTextDocument &text, QObject *parent) : QObject(parent), m_text(&text)
{
    connect(&text, &QTextDocument::modificationChanged, this, &SongModel::modifiedChanged);
}

QStringList SongModel::linesOf(const QTextDocument &text)
{
    // Block by block rather than toPlainText(), which turns no-break spaces
    // into plain ones: a song must come out of the editor as it went in.
    QStringList lines;
    lines.reserve(text.blockCount());
    for (QTextBlock b = text.begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    // A trailing empty block is dropped: "a\nb\n" gives blocks "a", "b" and "", so two lines. An
    // empty document gives none.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int SongModel::lineCountOf(const QTextDocument &text)
{
    const int blocks = text.blockCount();
    // Same rule as linesOf, counted without building strings: an empty document has one empty
    // block and counts 0.
    return text.lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

QStringList SongModel::lines() const { return m_text ? linesOf(*m_text) : QStringList(); }

int SongModel::lineCount() const { return m_text ? lineCountOf(*m_text) : 0; }

void SongModel::setHeader(const SongHeader &header)
{
    if (header == m_header)
        return;
    // Compared before the assignment. capoChanged carries capoFret, so a move between 0 and none
    // chosen emits it with fret 0 both times.
    const bool capoMoved = header.capo != m_header.capo;
    m_header = header;
    Q_EMIT headerChanged(m_header);
    if (capoMoved)
        Q_EMIT capoChanged(capoFret());
}

void SongModel::loadHeader(const SongHeader &header)
{
    setHeader(header);
    Q_EMIT headerLoaded(m_header);
}

void SongModel::setCapo(Capo capo)
{
    SongHeader header = m_header;
    header.capo = capo;
    setHeader(header);
}

void SongModel::chooseDatabase(const SongDatabase &database)
{
    m_database = database;
    Q_EMIT databaseChosen(m_database);
}

void SongModel::setDatabaseLabel(const QString &text)
{
    if (text == m_databaseLabel)
        return;
    m_databaseLabel = text;
    Q_EMIT databaseLabelChanged(m_databaseLabel);
}

void SongModel::setFormatted(bool formatted)
{
    if (formatted == m_formatted)
        return;
    m_formatted = formatted;
    Q_EMIT formattedChanged(m_formatted);
}

void SongModel::setTransposing(bool transposing)
{
    if (transposing == m_transposing)
        return;
    m_transposing = transposing;
    Q_EMIT transposingChanged(m_transposing);
}

bool SongModel::modified() const { return m_text && m_text->isModified(); }

void SongModel::setModified(bool modified)
{
    // The document's modificationChanged then emits modifiedChanged through the constructor's
    // connection.
    if (m_text)
        m_text->setModified(modified);
}

}  // namespace tavrel::songtext
