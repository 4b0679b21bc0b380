#pragma once

#include "songtext/CommandMessages.h"
#include "songtext/ChordTransposer.h"

#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// The transposition mode of the song editor, without the window: the window
// hands in the editor's lines and the key field, and applies what comes back;
// which buttons the mode locks, and their states, stay the window's. The song
// is moved in memory, never through a temporary file.
//
// Every step counts from the song as it stood at the start, so steps that
// cancel out give back exactly what was there: a chord is spelled anew only
// when it has been moved, and nothing outside the chords changes.
class TranspositionMode {
public:
    static inline const QString MsgNoSong = QStringLiteral("Sorry, you need to\r\nhave a file loaded");
    static inline const QString &MsgFormatted = CommandMessages::MustBeUnformatted;
    static inline const QString MsgNotStarted =
        QStringLiteral("Please click the\r\nTranspose button.");

    static inline const QString CaptionOff = QStringLiteral("Transpose");
    static inline const QString CaptionOn = QStringLiteral("Done");
    static inline const QString HintAfterDone = QStringLiteral("Click to transpose");

    struct Song {
        QStringList lines;  // the editor's lines; empty when the editor is empty
        QString key;        // the key field
    };

    explicit TranspositionMode(ChordTransposer &transposer) : m_transposer(transposer) {}

    bool active() const { return m_active; }
    // The caption of the button that starts and ends the mode; it says what a
    // press will do. Up and Down are enabled and the editor is read-only
    // exactly while the mode is on, so nothing but the steps changes the song.
    QString caption() const { return m_active ? CaptionOn : CaptionOff; }
    const QStringList &keyNames() const { return m_keyNames; }
    // What the start's bracketing recorded of the bare chords, for Done to
    // take their brackets off again; empty while the mode is off.
    const QStringList &bracketedLines() const { return m_bracketed; }

    // Starts the mode: brackets the bare chords, so that they move with the
    // others. Returns the message to show when the mode cannot start (then
    // nothing has changed), or an empty text. The window then disables the
    // file buttons and empties the undo queue.
    QString start(Song &song, bool isFormatted, const QString &position);

    // One half step of key and chords; `song` is what the editor and the key
    // field hold. Returns MsgNotStarted when the mode is off (nothing
    // changes), or an empty text.
    QString step(Song &song, bool up);

    // Ends the mode: the bare chords lose their brackets (bracketedLines()
    // is emptied). With no net step the song comes back as it was at the start,
    // and gaveBack() says so.
    void done(Song &song);
    bool gaveBack() const { return m_gaveBack; }

    // The spelling can change while the mode is on (from the chord library's
    // option group); the chords follow it, the key names chosen at the start
    // stay.
    void setSpelling(Spelling spelling) { m_transposer.setSpelling(spelling); }

private:
    ChordTransposer &m_transposer;
    bool m_active = false;
    QStringList m_keyNames;
    QStringList m_bracketed;
    Spelling m_keySpelling = Spelling::Normal;
    Song m_original;  // the song before the start
    Song m_base;      // what the steps count from: the song with its bare chords bracketed
    Song m_shown;     // what the start or the last step handed out
    int m_net = 0;    // half steps up from m_base
    bool m_rebased = false;  // the song changed by another way during the mode
    bool m_gaveBack = false;
    // Lines whose intro or outro keyword the bracketing gave a colon of its own.
    QList<qsizetype> m_colonAdded;
};

}  // namespace tavrel::songtext
