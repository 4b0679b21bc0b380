#pragma once

#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/SongUndoQueue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <ostream>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace tavrel::test {

// A main window for driving its commands, with helpers to type into the song
// editor as the keyboard would and to put a song in as the loaders do.
class CommandsTest : public AppTest {
protected:
    std::unique_ptr<app::MainWindow> main;

    void SetUp() override {
        writeSettings(kPlainSettings);
        main = makeMain();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    }
    void TearDown() override {
        main.reset();
        AppTest::TearDown();
    }

    // What a song load leaves: the text, an empty history, the caret at the top.
    void load(const QString &text) {
        widgetsOf(*main).songEditor->setPlainText(text);
        commandsOf(*main).songUndo()->clear();
    }
    QString songText() const { return app::SongUndoQueue::editorText(widgetsOf(*main).songEditor); }

    void select(int start, int length) {
        QTextCursor c(widgetsOf(*main).songEditor->document());
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        widgetsOf(*main).songEditor->setTextCursor(c);
    }
    void caretAt(int pos) { select(pos, 0); }
    QString selectedText() const {
        const QTextCursor c = widgetsOf(*main).songEditor->textCursor();
        return songText().mid(c.selectionStart(), c.selectionEnd() - c.selectionStart());
    }
    int selStart() const { return widgetsOf(*main).songEditor->textCursor().selectionStart(); }

    void key(int code, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(widgetsOf(*main).songEditor, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(widgetsOf(*main).songEditor, &release);
    }
    // One key per character (code point).
    void type(const QString &text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'\n')
                key(Qt::Key_Return, QStringLiteral("\r"));
            else if (c.isHighSurrogate())
                key(Qt::Key_unknown, text.mid(i++, 2));
            else
                key(c == u' ' ? Qt::Key_Space : Qt::Key_A, QString(c));
        }
    }

    QPoint dlgPos() const { return main->dialogPos(); }
    void toPreview() { widgetsOf(*main).tabs->setCurrentIndex(1); }
    void toEditor() { widgetsOf(*main).tabs->setCurrentIndex(0); }
};

}  // namespace tavrel::test
