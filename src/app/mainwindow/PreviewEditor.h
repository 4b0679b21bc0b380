#pragma once

#include <QTextEdit>

namespace tavrel::app {

// The Preview tab's editor. A chord line and the lyric line under it are a
// pair by a mark on the chord line's paragraph, which the clipboard's rich
// text does not carry: copying says which of the copied paragraphs are
// chord lines, and pasting marks them again, so a verse copied with its
// pairs is pasted as pairs.
class PreviewEditor : public QTextEdit {
    Q_OBJECT
public:
    // Our own clipboard format: the numbers of the copied paragraphs that are
    // chord lines, counted from the first copied paragraph.
    static inline const QString ChordLinesFormat = QStringLiteral("application/x-tavrel-chord-lines");

    using QTextEdit::QTextEdit;

Q_SIGNALS:
    // After a paste or a drop has put its text into the document.
    void pasted();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
};

}  // namespace tavrel::app
