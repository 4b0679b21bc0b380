#include "app/sheets/SetListWindow.h"

#include "app/sheets/SongListBox.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tavrel::app {

using SongListBox::button;

SetListWindow *Lyrics = nullptr;

namespace {

const QString kSection = QStringLiteral("Lyrics");

// Letter case is ignored for A to Z only.
QString foldAscii(const QString &s) {
    QString out = s;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

}  // namespace

SetListWindow::SetListWindow(settings::SettingsStore &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Set List Creator"), SavedPlace{kSection, false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("Lyrics"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Search List:"), this);
    EditSearch = new QLineEdit(this);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->installEventFilter(this);
    LBPanel = new QWidget(this);
    ListBox2 = new QListWidget(LBPanel);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setDragDropMode(QAbstractItemView::InternalMove);
    ListBox2->setDefaultDropAction(Qt::MoveAction);
    auto *panelLayout = new QVBoxLayout(LBPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(ListBox2);
    btnAddSongs = button(this, "btnAddSongs", QStringLiteral("&Add Songs"), QStringLiteral("Add songs to list"));
    btnInsert = button(this, "btnInsert", QStringLiteral("&Create Set List"), QStringLiteral("Create the Set List"));
    btnInsert->setEnabled(false);
    btnDelete = button(this, "btnDelete", QStringLiteral("D&elete From List"),
                       QStringLiteral("Delete selected item from list"));
    btnClear = button(this, "btnClear", QStringLiteral("C&lear List"), QStringLiteral("Clear all items"));
    btnMoveup = button(this, "btnMoveup", QStringLiteral("Move &Up"), QStringLiteral("Move up one position"));
    btnMoveDown = button(this, "btnMoveDown", QStringLiteral("Move &Down"), QStringLiteral("Move down one position"));
    btnExit = button(this, "btnExit", QStringLiteral("E&xit"), QStringLiteral("Exit the dialog"));

    auto *search = new QHBoxLayout;
    search->addWidget(Label1);
    search->addWidget(EditSearch, 1);
    auto *listSide = new QVBoxLayout;
    listSide->addLayout(search);
    listSide->addWidget(LBPanel, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnAddSongs, btnInsert, btnDelete, btnClear, btnMoveup, btnMoveDown})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    auto *all = new QHBoxLayout(this);
    all->addLayout(listSide, 1);
    all->addLayout(buttons);
    setFixedSize(570, 443);

    connect(ListBox2, &QListWidget::itemClicked, this, [this] { ListBox2Click(); });
    connect(EditSearch, &QLineEdit::textChanged, this, [this] { EditSearchChange(); });
    SongListBox::followDrags(ListBox2, ListBox1);
    auto bind = [this](QPushButton *b, void (SetListWindow::*slot)()) {
        connect(b, &QPushButton::clicked, this,
                [this, slot] { platform::runCommand(this->dialogs(), this, [&] { (this->*slot)(); }); });
    };
    bind(btnAddSongs, &SetListWindow::btnAddSongsClick);
    bind(btnInsert, &SetListWindow::btnInsertClick);
    bind(btnDelete, &SetListWindow::btnDeleteClick);
    bind(btnClear, &SetListWindow::btnClearClick);
    bind(btnMoveup, &SetListWindow::btnMoveupClick);
    bind(btnMoveDown, &SetListWindow::btnMoveDownClick);
    bind(btnExit, &SetListWindow::btnExitClick);
    setEscapeButton(btnExit);
}

MainWindow *SetListWindow::mainWindow() const {
    MainWindow *m = m_main ? m_main : Main;
    if (!m)
        throw Error(QStringLiteral("The main window is not there"));
    return m;
}

QPoint SetListWindow::messagePos() const { return platform::thirdOf(this); }

void SetListWindow::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    platform::runCommand(dialogs(), this, [this] { FormShow(); });
}

void SetListWindow::closeEvent(QCloseEvent *event) {
    platform::runCommand(dialogs(), this, [this] { FormClose(); });
    ToolWindow::closeEvent(event);
}

bool SetListWindow::eventFilter(QObject *watched, QEvent *event) {
    // Alt with a letter is a button's key (or nothing, while that button is
    // off), never a search; Ctrl+Alt stays with the keyboard layout.
    if (watched == EditSearch && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty() &&
            key->text().at(0).isPrint())
            return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void SetListWindow::FormShow() {
    SetListMade = false;
    setFixedSize(570, 443);
    StartFolder = iniSave().ReadFolder(kSection, QStringLiteral("OpenDir"), QStringLiteral("Lyrics"));
    OpenDir = StartFolder;
    updateCreate();
}

void SetListWindow::FormClose() {
    iniSave().SaveStr(kSection, QStringLiteral("OpenDir"), OpenDir);
    // Only a set list made here renames the Preview; closing without one
    // leaves its file name and status bar to the document the user has.
    if (!SetListMade)
        return;
    MainWindow *main = mainWindow();
    // An empty document ends on no line at all.
    const int lines = main->previewDoc().hasNoItems() ? 0 : main->previewDoc().lineCount();
    main->previewFile().showNewPage(SetListName, lines);
    main->ui().previewEditor->setFocus();
}

int SetListWindow::selectedRow() const { return SongListBox::selectedRow(ListBox2); }

void SetListWindow::showNames() { SongListBox::show(ListBox2, ListBox1); }

void SetListWindow::updateCreate() { btnInsert->setEnabled(!ListBox1.isEmpty() && !m_building); }

void SetListWindow::LoopNames() { showNames(); }

void SetListWindow::btnAddSongsClick() {
    setFocus();
    platform::FileRequest request;
    request.title = QStringLiteral("Add Songs");
    request.directory = StartFolder;
    request.filter = QStringLiteral("Lyric Files (.rtf) (*.rtf)");
    OpenDir = SongListBox::addChosen(ListBox1, dialogs().openFiles(this, request), m_lastDialogFile);
    LoopNames();
    updateCreate();
    if (OpenDir.isEmpty())
        OpenDir = iniSave().PathToDocs() + QStringLiteral("Lyrics");
}

void SetListWindow::ListBox2Click() {
    const int row = selectedRow();
    if (row < 0)
        return;
    EditSearch->clear();
    updateCreate();
    ListBox1Index = row;
}

void SetListWindow::EditSearchChange() {
    const QString typed = foldAscii(EditSearch->text());
    if (typed.isEmpty())
        return;
    for (int i = 0; i < ListBox1.count() && i < ListBox2->count(); ++i) {
        const QString name = foldAscii(ListBox1.items()[i].name);
        if (name == typed || name.startsWith(typed)) {
            ListBox2->setCurrentRow(i);
            return;
        }
    }
}

bool SetListWindow::checkSelection(const QString &message) {
    setFocus();
    if (ListBox1.isEmpty() || selectedRow() < 0) {
        dialogs().messageAt(message, platform::MsgType::Custom, platform::mbOK, messagePos());
        return false;
    }
    return true;
}

void SetListWindow::btnMoveupClick() {
    if (!checkSelection(MoveMessage))
        return;
    const int row = selectedRow();
    SongListBox::move(ListBox2, ListBox1, row, true);
}

void SetListWindow::btnMoveDownClick() {
    if (!checkSelection(MoveMessage))
        return;
    const int row = selectedRow();
    SongListBox::move(ListBox2, ListBox1, row, false);
}

void SetListWindow::btnDeleteClick() {
    if (!checkSelection(DeleteSelectMessage))
        return;
    if (dialogs().messageAt(DeleteQuestion, platform::MsgType::Confirmation, platform::mbOKCancel, messagePos()) !=
        platform::ModalResult::OK)
        return;
    const int row = selectedRow();
    ListBox1Index = row;
    ListBox1.removeAt(row);
    showNames();
    updateCreate();
}

void SetListWindow::btnClearClick() {
    setFocus();
    if (dialogs().messageAt(ClearQuestion, platform::MsgType::Confirmation, platform::mbOKCancel, messagePos()) !=
        platform::ModalResult::OK)
        return;
    ListBox1.clear();
    ListBox1Index = -1;
    showNames();
    updateCreate();
}

void SetListWindow::btnInsertClick() {
    // An empty list would only empty the Preview: the page the user has
    // there, saved or not, stays.
    if (ListBox1.isEmpty()) {
        dialogs().messageAt(NoSheetsMessage, platform::MsgType::Custom, platform::mbOK, messagePos());
        updateCreate();
        return;
    }
    MainWindow *main = mainWindow();
    main->ui().tabs->setCurrentIndex(1);
    // The set list takes the Preview's place and its undo with it: a page
    // with unsaved changes is offered for saving first, as New and Open do.
    if (main->checkPreviewSave && !main->checkPreviewSave())
        return;
    m_failures.clear();
    QTextDocument *page = main->previewDoc().document();
    {
        // Whatever happens on the way, repainting comes back and the list
        // shows what it holds: everything when the set list was not made.
        struct Rest {
            SetListWindow *w;
            MainWindow *main;
            QTextDocument *page;
            bool undo;
            ~Rest() {
                page->setUndoRedoEnabled(undo);
                w->ListBox2->setUpdatesEnabled(true);
                main->ui().previewEditor->setUpdatesEnabled(true);
                w->m_building = false;
                w->showNames();
                w->updateCreate();
                QApplication::restoreOverrideCursor();
            }
        } rest{this, main, page, page->isUndoRedoEnabled()};
        // The set list is made in one go from files: like an opened sheet it
        // starts the page's history, and no Undo takes it apart sheet by
        // sheet or break by break.
        page->setUndoRedoEnabled(false);
        m_building = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ListBox2->setUpdatesEnabled(false);
        main->ui().previewEditor->setUpdatesEnabled(false);
        // From here on the Preview no longer holds the page it was opened
        // from, even if the building breaks off: closing this window must
        // unname it, or a Save would write what is left over that file.
        SetListMade = true;
        main->previewDoc().Clear();
        SendAll();
    }
    // A sheet that could not be read is skipped, but the user hears of it.
    if (!m_failures.isEmpty())
        dialogs().messageAt(m_failures.join(QStringLiteral("\r\n")), platform::MsgType::Error, platform::mbOK,
                            messagePos());
    close();
}

void SetListWindow::SendAll() {
    const QList<SongItem> sheets = ListBox1.items();
    for (int i = 0; i < sheets.size(); ++i) {
        ListBox2->setCurrentRow(i);
        ListBox1Index = i;
        CurrentFile = sheets[i].path;
        try {
            ListBox2DblClick();
        } catch (const Error &e) {
            m_failures << QFileInfo(CurrentFile).fileName() + QStringLiteral(": ") + e.message();
        }
        // Keeps the windows painting on a long list; the user's input waits.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ListBox1.clear();
    ListBox1Index = -1;
}

void SetListWindow::ListBox2DblClick() {
    MainWindow *main = mainWindow();
    sheet::RichDoc &doc = main->previewDoc();
    // Every sheet after the first starts on a page of its own, even when
    // the sheet before it was a single line. Whether anything came before
    // is read off the document's end, not by counting its items.
    const bool startsDocument = doc.hasNoItems();
    const int lastBlock = doc.document()->blockCount() - 1;
    sheet::RtfReader::loadFile(doc, CurrentFile, sheet::RtfReader::Mode::Append);
    if (startsDocument) {
        if (main->previewChanged)
            main->previewChanged();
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

void SetListWindow::btnExitClick() { close(); }

}  // namespace tavrel::app
