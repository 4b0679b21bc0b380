/*
 * Filters the song editor's viewport so that drags from the tag palette's and chord-name palette's
 * lists move the caret under the pointer and, on drop, insert the tag or chord name there. A
 * drag's source comes from the event, or, when it has none, from the list named in its mime data.
 * Which list may drop is decided by the tagListPressed and chordListPressed flags the palettes
 * keep, with the tag flag deciding when both are set. Drags from the editor itself pass through
 * untouched.
 */
#include "PaletteDrop.h"

#include "app/palettes/ChordNamePalette.h"
#include "app/common/SongEditor.h"
#include "app/palettes/PaletteList.h"
#include "app/palettes/TagPalette.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"

#include <QDropEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace tavrel::app {

PaletteDrop::PaletteDrop(SongEditor &song, platform::Dialogs &dialogs, QObject *owner)
    : QObject(owner), m_song(song), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("PaletteDrop"));
    // The editor must accept drops for the events to arrive, and they are caught on its viewport,
    // where a plain-text edit receives them.
    m_song.textEdit()->setAcceptDrops(true);
    m_song.textEdit()->viewport()->installEventFilter(this);
}

bool PaletteDrop::accepts(QObject *source) const {
    TagPalette *t = m_tags;
    ChordNamePalette *c = m_chordNames;
    bool accept = true;
    // With neither list marked as pressed, any source is accepted.
    if (c && c->chordListPressed)
        accept = source == c->ui().chordList;
    if (t && t->tagListPressed)
        accept = source == t->ui().tagList;
    return accept;
}

bool PaletteDrop::dragOver(QObject *source, QPoint pos) {
    QPlainTextEdit *editor = m_song.textEdit();
    const bool accept = accepts(source) && !editor->isReadOnly();
    QTextCursor c = editor->textCursor();
    // The caret follows the pointer on every move, even over a refused drag, and the insertions
    // made on drop go in at the caret rather than at a drop position.
    c.setPosition(editor->cursorForPosition(pos).position());
    editor->setTextCursor(c);
    editor->setFocus();
    return accept;
}

void PaletteDrop::drop(QObject * /*source*/, QPoint /*pos*/) {
    platform::runCommand(m_dialogs, m_song.textEdit()->window(), [&] {
        TagPalette *t = m_tags;
        ChordNamePalette *c = m_chordNames;
        if (t && t->tagListPressed) {
            t->insertTag();
        } else if (!c || ChordNamePalette::selectedRow(c->ui().chordList) < 0) {
            m_dialogs.messageAt(MsgNoChordName, platform::MsgType::Custom, platform::mbOK, m_song.messagePlace());
        } else if (c->chordListPressed) {
            c->insertChordName();
        }
    });
}

QObject *PaletteDrop::sourceOf(const QDropEvent *event) const {
    if (QObject *source = event->source())
        return source;
    // A drag with no source object, as one from another process has, is matched to the palette
    // list whose object name equals the list named in its data.
    const QString list = PaletteList::listOf(event->mimeData());
    if (list.isEmpty())
        return nullptr;
    if (TagPalette *t = m_tags; t && t->ui().tagList->objectName() == list)
        return t->ui().tagList;
    if (ChordNamePalette *c = m_chordNames; c && c->ui().chordList->objectName() == list)
        return c->ui().chordList;
    return nullptr;
}

bool PaletteDrop::handles(QObject *source) const {
    // Only drags carried inside the program, and not the editor's own.
    return source && source != m_song.textEdit() && source != m_song.textEdit()->viewport();
}

bool PaletteDrop::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_song.textEdit()->viewport())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        QObject *source = sourceOf(e);
        if (!handles(source))
            return false;
        const bool accept = dragOver(source, e->position().toPoint());
        // The enter is always taken so that the moves keep coming and the
        // caret keeps following the pointer over a refused drag.
        if (accept || event->type() == QEvent::DragEnter)
            e->acceptProposedAction();
        else
            e->ignore();
        // Handled here, so the editor's own drag handling never sees palette drags.
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        QObject *source = sourceOf(e);
        if (!handles(source))
            return false;
        if (accepts(source)) {
            drop(source, e->position().toPoint());
            e->acceptProposedAction();
        } else {
            // A refused drop is still consumed, so the editor does not insert the dropped data
            // itself.
            e->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

}  // namespace tavrel::app
