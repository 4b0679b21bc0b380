#include "app/sheets/SetListWindow.h"
#include "settings/SettingKeys.h"

#include "app/common/SettingsBinding.h"
#include "app/common/PreviewPage.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tavrel::app {


namespace {

const QString kSection = settings::keys::section::Lyrics;

// Letter case is ignored for A to Z only.
QString foldAscii(const QString &s) {
    QString out = s;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

}  // namespace

SetListWindow::SetListWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : SongListWindow(QStringLiteral("Set List Creator"),
                     Kind{kSection,
                          QStringLiteral("Lyrics"),
                          QStringLiteral(".r"),
                          QStringLiteral("Lyric Files (.rtf) (*.rtf)"),
                          {"btnAddSongs", QStringLiteral("&Add Songs"), QStringLiteral("Add songs to list")},
                          {"btnDelete", QStringLiteral("D&elete From List"), QStringLiteral("Delete selected item from list")},
                          {"btnClear", QStringLiteral("C&lear List"), QStringLiteral("Clear all items")},
                          {"btnMoveup", QStringLiteral("Move &Up"), QStringLiteral("Move up one position")},
                          {"btnMoveDown", QStringLiteral("Move &Down"), QStringLiteral("Move down one position")},
                          {"btnExit", QStringLiteral("E&xit"), QStringLiteral("Exit the dialog")}},
                     ini, dialogs, parent) {
    setObjectName(QStringLiteral("Lyrics"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_searchLabel = new QLabel(QStringLiteral("Search List:"), this);
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("EditSearch"));
    m_searchField->installEventFilter(this);
    m_createButton = makeButton({"btnInsert", QStringLiteral("&Create Set List"), QStringLiteral("Create the Set List")});
    m_createButton->setEnabled(false);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchLabel);
    searchRow->addWidget(m_searchField, 1);
    auto *listSide = new QVBoxLayout;
    listSide->addLayout(searchRow);
    listSide->addWidget(songList(), 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {addButton(), m_createButton, deleteButton(), clearButton(), moveUpButton(), moveDownButton()})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exitButton());
    auto *all = new QHBoxLayout(this);
    all->addLayout(listSide, 1);
    all->addLayout(buttons);
    setTabOrder({m_searchField, songList(), addButton(), m_createButton, deleteButton(), clearButton(), moveUpButton(),
                 moveDownButton(), exitButton()});

    connect(songList(), &QListWidget::itemClicked, this, [this] { clearSearch(); });
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { search(); });
    bind(m_createButton, [this] { createSetList(); });
}

bool SetListWindow::eventFilter(QObject *watched, QEvent *event) {
    // Alt with a letter is a button's key (or nothing, while that button is
    // off), never a search; Ctrl+Alt stays with the keyboard layout.
    if (watched == m_searchField && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty() &&
            key->text().at(0).isPrint())
            return true;
    }
    return SongListWindow::eventFilter(watched, event);
}

void SetListWindow::shown() {
    m_setListMade = false;
    SongListWindow::shown();
    updateCreate();
}

void SetListWindow::closing() {
    SongListWindow::closing();
    // Only a set list made here renames the Preview; closing without one
    // leaves its file name and status bar to the document the user has.
    if (!m_setListMade)
        return;
    PreviewPage &preview = handed(m_page);
    // An empty document ends on no line at all.
    const int lines = preview.document().hasNoItems() ? 0 : preview.document().lineCount();
    preview.showNewPage(SetListName, lines);
    preview.takeFocus();
}

void SetListWindow::updateCreate() { m_createButton->setEnabled(!songs().isEmpty() && !building()); }

void SetListWindow::clearSearch() {
    if (selectedRow() < 0)
        return;
    m_searchField->clear();
    updateCreate();
}

void SetListWindow::search() {
    const QString typed = foldAscii(m_searchField->text());
    if (typed.isEmpty())
        return;
    for (int i = 0; i < songs().count() && i < songList()->count(); ++i) {
        const QString name = foldAscii(songs().items()[i].name);
        if (name == typed || name.startsWith(typed)) {
            songList()->setCurrentRow(i);
            return;
        }
    }
}

void SetListWindow::clearList() {
    // Like every other command here, Clear takes the focus from its button
    // before it asks.
    setFocus();
    SongListWindow::clearList();
}

void SetListWindow::createSetList() {
    // An empty list would only empty the Preview: the page the user has
    // there, saved or not, stays.
    if (songs().isEmpty()) {
        dialogs().messageAt(NoSheetsMessage, platform::MsgType::Custom, platform::mbOK, messagePos());
        updateCreate();
        return;
    }
    PreviewPage &preview = handed(m_page);
    preview.bringToFront();
    // The set list takes the Preview's place and its undo with it: a page
    // with unsaved changes is offered for saving first, as New and Open do.
    if (!preview.maybeSave())
        return;
    m_failures.clear();
    QTextDocument *page = preview.document().document();
    {
        // Whatever happens on the way, repainting comes back and the list
        // shows what it holds: everything when the set list was not made.
        struct Rest {
            SetListWindow *w;
            PreviewPage &preview;
            QTextDocument *page;
            bool undo;
            ~Rest() {
                page->setUndoRedoEnabled(undo);
                w->songList()->setUpdatesEnabled(true);
                preview.setPainting(true);
                w->setBuilding(false);
                w->showNames();
                w->updateCreate();
                QApplication::restoreOverrideCursor();
            }
        } rest{this, preview, page, page->isUndoRedoEnabled()};
        // The set list is made in one go from files: like an opened sheet it
        // starts the page's history, and no Undo takes it apart sheet by
        // sheet or break by break.
        page->setUndoRedoEnabled(false);
        setBuilding(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        songList()->setUpdatesEnabled(false);
        preview.setPainting(false);
        // From here on the Preview no longer holds the page it was opened
        // from, even if the building breaks off: closing this window must
        // unname it, or a Save would write what is left over that file.
        m_setListMade = true;
        preview.document().clear();
        appendSheets();
    }
    // A sheet that could not be read is skipped, but the user hears of it.
    if (!m_failures.isEmpty())
        dialogs().messageAt(m_failures.join(QStringLiteral("\r\n")), platform::MsgType::Error, platform::mbOK,
                            messagePos());
    close();
}

void SetListWindow::appendSheets() {
    forEachSong(
        [this](int row) {
            const QString path = songs().items()[row].path;
            try {
                appendSheet(path);
            } catch (const Error &e) {
                m_failures << QFileInfo(path).fileName() + QStringLiteral(": ") + e.message();
            }
        },
        // Keeps the windows painting on a long list; the user's input waits.
        QEventLoop::ExcludeUserInputEvents);
    songs().clear();
}

void SetListWindow::appendSheet(const QString &path) {
    sheet::RichDoc &doc = handed(m_page).document();
    // Every sheet after the first starts on a page of its own, even when
    // the sheet before it was a single line. Whether anything came before
    // is read off the document's end, not by counting its items.
    const bool startsDocument = doc.hasNoItems();
    const int lastBlock = doc.document()->blockCount() - 1;
    sheet::RtfReader::loadFile(doc, path, sheet::RtfReader::Mode::Append);
    if (startsDocument) {
        Q_EMIT previewPageStarted();
        return;
    }
    // The sheet's first paragraph is the block after the document's old end.
    const QTextBlock first = doc.document()->findBlockByNumber(lastBlock + 1);
    if (!first.isValid())
        return;
    sheet::RichDoc::ProgramEdit edit(doc);
    QTextBlockFormat format = first.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(first).setBlockFormat(format);
}

}  // namespace tavrel::app
