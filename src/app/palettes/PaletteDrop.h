#pragma once

#include <QObject>
#include <QPoint>

class QDropEvent;

namespace tavrel::platform {
class Dialogs;
}

namespace tavrel::app {

class SongEditor;
class TagPalette;
class ChordNamePalette;

// The song editor's side of dragging from the palettes: while a drag from
// inside the program moves over the editor the caret follows the pointer,
// and a drop inserts the dragged palette's item there. Drags from other
// programs and the editor's own text drags keep the editor's usual handling.
class PaletteDrop : public QObject {
    Q_OBJECT
public:
    static inline const QString MsgNoChordName = QStringLiteral("There is no Chordname to insert.");

    // Watches the song's editor; a child of `owner`, which outlives neither
    // the song nor the dialogs.
    PaletteDrop(SongEditor &song, platform::Dialogs &dialogs, QObject *owner);

    // Collaborators, handed over by the program; null when missing.
    void setTagPalette(TagPalette *tags) { m_tags = tags; }
    void setChordNamePalette(ChordNamePalette *names) { m_chordNames = names; }

    // Whether a drag from `source` may drop; moves the caret to the
    // character nearest `pos` (viewport coordinates) either way.
    bool dragOver(QObject *source, QPoint pos);
    void drop(QObject *source, QPoint pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool accepts(QObject *source) const;
    bool handles(QObject *source) const;
    // The drag's source object, or the palette list its data names when the
    // drop does not report one.
    QObject *sourceOf(const QDropEvent *event) const;

    SongEditor &m_song;
    platform::Dialogs &m_dialogs;
    TagPalette *m_tags = nullptr;
    ChordNamePalette *m_chordNames = nullptr;
};

}  // namespace tavrel::app
