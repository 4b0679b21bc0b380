#include "app/palettes/ChordVariationsBlock.h"

#include "app/common/EditorInsertion.h"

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

void insertAt(QPlainTextEdit *editor, bool formatted, const QStringList &block) {
    // The block takes lines of its own and nothing of the user's text.
    EditorInsertion::putBlock(editor, formatted, block);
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
