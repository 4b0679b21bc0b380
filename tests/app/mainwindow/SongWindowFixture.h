#pragma once

#include "app/AppFixture.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/SongActions.h"
#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace tavrel::test {

// A real main window with the song commands wired, over a settings file that
// names the song folders, the instrument and the transposition spelling.
class SongWindowTest : public AppTest {
protected:
    QString songDir;

    void SetUp() override {
        AppTest::SetUp();
        songDir = TestEnv::home() + "/songs";
        QDir().mkpath(songDir);
    }

    std::unique_ptr<app::MainWindow> songMain(const QString &transposePosition = "0") {
        // The folder may hold letters beyond ASCII: UTF-8 with its mark, as
        // the program itself writes such a settings file.
        writeSettings("\xEF\xBB\xBF" + kPlainSettings + "[Instrument]\r\nInstrument=6str\r\n[SEOpen]\r\nOpenDir=" +
                      songDir.toUtf8() + "\r\n[SESave]\r\nSaveDir=" + songDir.toUtf8() +
                      "\r\n[Transpose]\r\nPosition=" + transposePosition.toUtf8() + "\r\n");
        auto main = makeMain();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        dialogs.messages.clear();
        return main;
    }

    // A copy of a fixture in the song folder, so saves never touch the fixture.
    QString songCopy(const QString &fixture, const QString &name = QString()) {
        const QString path = songDir + "/" + (name.isEmpty() ? fixture : name);
        TestEnv::writeFile(path, TestEnv::readFile(TestEnv::fixture(fixture)));
        return path;
    }
    QString songFile(const QString &name, const QByteArray &bytes) {
        return TestEnv::writeFile(songDir + "/" + name, bytes);
    }

    void openSong(app::MainWindow &main, const QString &path) {
        dialogs.fileAnswers.push_back(path);
        widgetsOf(main).openButton->click();
    }

    static QStringList editorLines(const app::MainWindow &main) {
        return app::MainSongHost::linesOf(widgetsOf(main).songEditor);
    }

    // What a user's typing does: an edit through the editor's cursor.
    static void typeAtEnd(app::MainWindow &main, const QString &text) {
        QTextCursor c = widgetsOf(main).songEditor->textCursor();
        c.movePosition(QTextCursor::End);
        widgetsOf(main).songEditor->setTextCursor(c);
        widgetsOf(main).songEditor->insertPlainText(text);
    }

    static QString mark(const app::MainWindow &main) { return widgetsOf(main).songPanels[1]->text(); }

    // The lines of a fixture from its ninth on: the body Open puts in the editor.
    static QStringList fixtureBody(const QString &fixture) {
        QString text = QString::fromLatin1(TestEnv::readFile(TestEnv::fixture(fixture)));
        QStringList lines = text.split("\r\n");
        lines.removeLast();  // after the last line ending
        return lines.mid(8);
    }
};

// Replaces a field's text by typing, as a user would.
inline void typeInto(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

}  // namespace tavrel::test
