#pragma once

#include "app/palettes/PalettesFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/SongActions.h"
#include "app/mainwindow/SongUndoQueue.h"
#include "app/palettes/ChordVariationsTool.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <string>

namespace tavrel::test {

inline std::string str(const QString &s) { return s.toStdString(); }
inline std::string str(const QStringList &l) { return l.join('\n').toStdString(); }

// The song editor with everything that puts text into it: the tag palette
// (button and drop), the chord-variations tool, the Edit menu, and Process,
// joined as the program joins them.
class EditsFixture : public PalettesFixture {
protected:
    std::unique_ptr<app::ChordVariationsTool> vars;

    void SetUp() override {
        ChordLibraryWindowTest::SetUp();
        writeDatabase("6str", "Chord.dat", "0:X,3,2,0,1,0<C>11\r\n3:3,2,0,0,0,3<G>11\r\n2:X,0,2,2,1,0<Am>11\r\n");
        make();
        app::Program::joinProcess(processOf(*main), chords.get());
        main->show();
        joinPalettes();
        vars = std::make_unique<app::ChordVariationsTool>(settingsOf(*main), dialogs);
        vars->setSongEditor(song);
        vars->setLibrary(chords.get());
        vars->show();
        tags->show();
        widgetsOf(*main).tabs->setCurrentIndex(0);
        dialogs.messages.clear();
    }
    void TearDown() override {
        vars.reset();
        PalettesFixture::TearDown();
    }

    QString songText() { return app::SongUndoQueue::editorText(&editor()); }

    // What a song load leaves: the text, the caret (and a selection), and a
    // history that starts here.
    void load(const QString &text, int at, int selectTo = -1) {
        setText(text, at, selectTo);
        // As a load does: the song's history starts afresh.
        Q_EMIT songsOf(*main).songHistoryCleared();
    }
    // "|" marks the caret.
    void loadMarked(const QString &marked) { load(QString(marked).remove('|'), int(marked.indexOf('|'))); }
    QString marked() {
        QString t = songText();
        return t.insert(caret(), '|');
    }

    void checkChord(const QString &name) {
        for (int i = 0; i < vars->ui().chordList->count(); ++i) {
            QListWidgetItem *item = vars->ui().chordList->item(i);
            item->setCheckState(item->text().contains('<' + name + '>') ? Qt::Checked : Qt::Unchecked);
        }
    }

    QListWidgetItem *tagItem(const QString &item) {
        const auto found = tags->ui().tagList->findItems(item, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << item.toStdString();
        return found.value(0);
    }

    // The user presses on an item of a palette's list and drags it onto the
    // song editor, letting go over the character at `position`.
    void dropItem(QListWidget *list, QListWidgetItem *it, int position) {
        ASSERT_NE(it, nullptr);
        list->scrollToItem(it);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(it).center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(it).center());
        ASSERT_EQ(list->currentItem(), it);
        std::unique_ptr<QMimeData> mime(list->model()->mimeData({list->indexFromItem(it)}));
        ASSERT_TRUE(mime);
        QWidget *viewport = editor().viewport();
        const QPoint at = pointAt(position);
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        ASSERT_TRUE(move.isAccepted());
        QDropEvent letGo(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &letGo);
        EXPECT_TRUE(letGo.isAccepted());
    }
    void dropTag(const QString &item, int position) { dropItem(tags->ui().tagList, tagItem(item), position); }

    // A double-click on an item, as the mouse gives it.
    static void doubleClick(QListWidget *list, QListWidgetItem *it) {
        ASSERT_NE(it, nullptr);
        list->scrollToItem(it);
        const QPoint p = list->visualItemRect(it).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
    }

    // The chord-name palette's list holding `names`, none selected.
    QListWidgetItem *chordNameItem(const QStringList &names, const QString &name) {
        QListWidget *list = this->names->ui().chordList;
        list->clear();
        list->addItems(names);
        list->clearSelection();
        const auto found = list->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        return found.value(0);
    }

    // The Format button, as the user presses it (it reads UnFormat in the
    // formatted view).
    void pressFormat() { widgetsOf(*main).formatButton->click(); }
    bool formatted() const { return songsOf(*main).isFormatted(); }
    QStringList lines() { return app::MainSongHost::linesOf(&editor()); }
    // The editor position of a column of a line.
    int at(int line, int column) { return editor().document()->findBlockByNumber(line).position() + column; }
    // The caret at `from`, selecting to `to` when that is given.
    void place(int from, int to = -1) {
        QTextCursor c = editor().textCursor();
        c.setPosition(from);
        if (to >= 0)
            c.setPosition(to, QTextCursor::KeepAnchor);
        editor().setTextCursor(c);
    }

    void insertTag(const QString &item) {
        tags->ui().tagList->setCurrentItem(tagItem(item));
        tags->ui().insertButton->click();
    }
};

}  // namespace tavrel::test
