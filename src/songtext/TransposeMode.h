#pragma once

#include "songtext/CommandMessages.h"
#include "songtext/FormatText.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// The transposition mode of the song editor, without the window: the window
// hands in the editor's lines, the key field and its buttons' enabled states,
// and applies what comes back. The song is moved in memory, never through a
// temporary file.
class TTransposeMode {
public:
    static inline const QString MsgNoSong = QStringLiteral("Sorry, you need to\r\nhave a file loaded");
    static inline const QString &MsgFormatted = CommandMessages::MustBeUnformatted;
    static inline const QString MsgNotStarted =
        QStringLiteral("Please click the\r\nTranspose button.");

    static inline const QString CaptionOff = QStringLiteral("Transpose");
    static inline const QString CaptionOn = QStringLiteral("Done");
    static inline const QString HintAfterDone = QStringLiteral("Click to transpose");

    // Enabled state of each file button (Tag 100, Format and its menu item),
    // by the window's own names for them.
    using ButtonStates = QHash<QString, bool>;

    struct Song {
        QStringList lines;  // the editor's lines; empty when the editor is empty
        QString key;        // the key field
    };

    explicit TTransposeMode(TFormatText &ft) : m_ft(ft) {}

    bool active() const { return m_active; }
    // btnTranspose's caption; Up and Down are enabled and the editor is
    // read-only exactly while the mode is on.
    QString caption() const { return m_active ? CaptionOn : CaptionOff; }
    const QStringList &keyNames() const { return m_keyNames; }

    // Starts the mode: brackets the bare chords, respells song and key into
    // the spelling that position names, and keeps the file buttons' states
    // for Done. Returns the message to show when the mode cannot start (then
    // nothing has changed), or an empty text. The window then disables the
    // file buttons and empties the undo queue.
    QString start(Song &song, bool isFormatted, const QString &position,
                  const ButtonStates &enabledBefore, QStringList &bracketList);

    // One half step of key and chords. Returns MsgNotStarted when the mode is
    // off (nothing changes), or an empty text.
    QString step(Song &song, bool up);

    // Ends the mode: the bare chords lose their brackets (bracketList is
    // emptied) and the buttons' states from the start come back. Undo and
    // Redo follow the undo queue, which the window empties, so they end
    // disabled whatever they were before.
    ButtonStates done(Song &song, QStringList &bracketList);

    // The spelling can change while the mode is on (from the chord library's
    // option group); the chords follow it, the key names chosen at the start
    // stay.
    void setSpelling(Spelling spelling) { m_ft.setSpelling(spelling); }

private:
    TFormatText &m_ft;
    bool m_active = false;
    QStringList m_keyNames;
    ButtonStates m_saved;
};

}  // namespace tavrel::songtext
