#include "app/mainwindow/PreviewEditor.h"

#include "sheet/ChordPairs.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tavrel::app {

QMimeData *PreviewEditor::createMimeDataFromSelection() const {
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    const QTextCursor selection = textCursor();
    if (!data || !selection.hasSelection())
        return data;
    const QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(selection.selectionStart());
    const int last = doc->findBlock(selection.selectionEnd()).blockNumber();
    QByteArray chordLines;
    int index = 0;
    for (QTextBlock b = first; b.isValid() && b.blockNumber() < last; b = b.next(), ++index) {
        // A chord line copied from its start, with (some of) its lyric line.
        if (sheet::isChordLine(b) && (index > 0 || selection.selectionStart() == b.position()))
            chordLines += QByteArray::number(index) + ' ';
    }
    if (!chordLines.isEmpty())
        data->setData(ChordLinesFormat, chordLines.trimmed());
    return data;
}

void PreviewEditor::insertFromMimeData(const QMimeData *source) {
    const QTextCursor at = textCursor();
    const int start = at.selectionStart();
    const QTextBlock startBlock = document()->findBlock(start);
    const int firstBlock = startBlock.blockNumber();
    // The first copied paragraph is a paragraph of its own only where the
    // paste starts one; in the middle of a line it joins that line.
    const bool startsParagraph = startBlock.position() == start;
    QTextEdit::insertFromMimeData(source);
    if (source && source->hasFormat(ChordLinesFormat)) {
        QTextCursor step(document());
        step.joinPreviousEditBlock();  // undone with the paste
        for (const QByteArray &number : source->data(ChordLinesFormat).split(' ')) {
            bool ok = false;
            const int index = number.toInt(&ok);
            if (!ok || index < 0 || (index == 0 && !startsParagraph))
                continue;
            const QTextBlock chord = document()->findBlockByNumber(firstBlock + index);
            if (chord.isValid() && chord.next().isValid())
                sheet::markChordPair(chord);
        }
        step.endEditBlock();
    }
    Q_EMIT pasted();
}

}  // namespace tavrel::app
