#pragma once

#include "songtext/SongDatabase.h"
#include "songtext/SongHeader.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextDocument>

namespace tavrel::songtext {

// What the chord library holds for the song: Save names the database and
// family it has taken, which need not be the ones the song asked for.
class SongDatabaseSource {
public:
    virtual QString songDatabaseItem() const = 0;  // "Chord.dat"
    virtual QString songFamily() const = 0;        // "6str"

protected:
    ~SongDatabaseSource() = default;
};

// The song being edited: its header, its lines, the database it names, how
// the editor shows it and whether it is modified. The editor and the header
// fields show it; the commands, Process and the chord library read it here
// rather than from the widgets.
//
// The lines live in the text document the editor shows, so typing costs
// nothing more than the editor's own work; lines() reads them when asked.
class SongModel : public QObject {
    Q_OBJECT
public:
    explicit SongModel(QTextDocument &text, QObject *parent = nullptr);

    // The document the editor shows; gone once the editor is.
    QTextDocument *document() const { return m_text; }
    // The editor's lines, block by block so no-break spaces stay as they
    // are; a last empty line is not one, and an empty editor has none.
    QStringList lines() const;
    int lineCount() const;
    // The same for any document, as an editor counts its lines.
    static QStringList linesOf(const QTextDocument &text);
    static int lineCountOf(const QTextDocument &text);

    const SongHeader &header() const { return m_header; }
    void setHeader(const SongHeader &header);
    // A header that comes with a song read or started afresh: headerLoaded
    // even when it equals the one before, since the fields' own edit
    // histories belong to the song before; headerChanged when it differs.
    void loadHeader(const SongHeader &header);
    Capo capo() const { return m_header.capo; }
    void setCapo(Capo capo);
    // The fret the diagrams and the sound are drawn for: none chosen is no capo.
    int capoFret() const { return m_header.capo.value_or(0); }

    // The database the song named when it was read. Every read hands it on
    // (databaseChosen), even when it is the one before: the library may have
    // moved to another in between.
    const SongDatabase &database() const { return m_database; }
    void chooseDatabase(const SongDatabase &database);
    // The chord library, once there is one, answers what Save names.
    void setDatabaseSource(const SongDatabaseSource *source) { m_source = source; }
    const SongDatabaseSource *databaseSource() const { return m_source; }
    // The header's database label text.
    const QString &databaseLabel() const { return m_databaseLabel; }
    void setDatabaseLabel(const QString &text);

    // The view: plain text, or the formatted view (chords over their words);
    // and whether the transposition mode is on.
    bool formatted() const { return m_formatted; }
    void setFormatted(bool formatted);
    bool transposing() const { return m_transposing; }
    void setTransposing(bool transposing);

    // The song's modified mark, kept with its text.
    bool modified() const;
    void setModified(bool modified);

Q_SIGNALS:
    void headerChanged(const tavrel::songtext::SongHeader &header);
    void headerLoaded(const tavrel::songtext::SongHeader &header);
    void capoChanged(int fret);
    void databaseChosen(const tavrel::songtext::SongDatabase &database);
    void databaseLabelChanged(const QString &text);
    void formattedChanged(bool formatted);
    void transposingChanged(bool transposing);
    void modifiedChanged(bool modified);

private:
    QPointer<QTextDocument> m_text;
    SongHeader m_header;
    SongDatabase m_database;
    const SongDatabaseSource *m_source = nullptr;
    QString m_databaseLabel;
    bool m_formatted = false;
    bool m_transposing = false;
};

}  // namespace tavrel::songtext
