#include "app/palettes/ChordVariationsBlock.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tavrel::app::ChordVariationsBlock {

QString nameOf(const QString &line) {
    const qsizetype open = line.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = line.lastIndexOf(QLatin1Char('>'));
    if (open < 0 || close <= open)
        return QString();
    return line.mid(open + 1, close - open - 1);
}

QString fingeringOf(const QString &line) {
    const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
    const qsizetype open = line.lastIndexOf(QLatin1Char('<'));
    if (colon < 0 || open <= colon)
        return QString();
    return line.mid(colon + 1, open - colon - 1);
}

QString entryOf(const QString &line) {
    // The name is counted from the first "<" with the length that the last
    // pair of angle brackets gives; for a stored line both are the same pair.
    QString name;
    const qsizetype first = line.indexOf(QLatin1Char('<'));
    const qsizetype length = line.lastIndexOf(QLatin1Char('>')) - line.lastIndexOf(QLatin1Char('<')) - 1;
    if (first >= 0 && length > 0)
        name = line.mid(first + 1, length);
    QString fingering;
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        fingering = line.mid(colon + 1);
        const qsizetype cut = fingering.indexOf(QLatin1Char('<'));
        if (cut >= 0)
            fingering.truncate(cut);
    }
    fingering.replace(QLatin1Char(','), QLatin1Char(' '));
    return QStringLiteral("cv:") + name + QLatin1Char(' ') + fingering;
}

QStringList blockOf(const QStringList &checkedLines) {
    if (checkedLines.isEmpty())
        return {};
    QStringList out{Start};
    for (qsizetype i = checkedLines.size() - 1; i >= 0; --i)
        out << entryOf(checkedLines[i]);
    out << End;
    return out;
}

bool isBlockLine(const QString &line) {
    // Only the tool's own lines: a lyric or a comment that merely mentions
    // "cv:" is the user's text.
    return line == Start || line == End || line.startsWith(QLatin1String("cv:"));
}

void insertAt(QPlainTextEdit *editor, const QStringList &block) {
    // The block takes lines of its own and nothing of the user's text: a
    // selection stays where it is, and a line the caret stands in stays
    // whole, the block going in after it.
    QTextCursor c = editor->textCursor();
    c.clearSelection();
    QString text;
    if (c.atBlockStart()) {
        // Each block line ends with its own break, so the line the caret
        // begins follows the block.
        for (const QString &line : block)
            text += line + QLatin1Char('\n');
    } else {
        c.movePosition(QTextCursor::EndOfBlock);
        text = QLatin1Char('\n') + block.join(QLatin1Char('\n'));
    }
    c.insertText(text);
    editor->setTextCursor(c);
}

bool removeFrom(QPlainTextEdit *editor) {
    QTextDocument *doc = editor->document();
    bool removed = false;
    int caret = 0;
    for (int n = doc->blockCount() - 1; n >= 0; --n) {
        const QTextBlock b = doc->findBlockByNumber(n);
        if (isBlockLine(b.text())) {
            QTextCursor c(doc);
            c.setPosition(b.position());
            if (b.next().isValid())
                c.setPosition(b.next().position(), QTextCursor::KeepAnchor);
            else
                c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            caret = b.position();
            c.removeSelectedText();
            removed = true;
        }
    }
    if (removed) {
        QTextCursor c = editor->textCursor();
        c.setPosition(caret);
        editor->setTextCursor(c);
    }
    return removed;
}

}  // namespace tavrel::app::ChordVariationsBlock
