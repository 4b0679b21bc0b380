#include "app/sheets/WordSheetsWindow.h"

#include "app/mainwindow/PrintActions.h"
#include "app/sheets/SongListBox.h"
#include "app/mainwindow/MainWindow.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/LineFile.h"
#include "platform/TextFields.h"
#include "settings/SettingsStore.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfWriter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QDir>
#include <QVBoxLayout>

namespace tavrel::app {

using SongListBox::button;

WordSheetsWindow *Words = nullptr;

namespace {

const QString kSection = QStringLiteral("Words");
const QString kRtfFilter = QStringLiteral("Word Sheet File (rtf) (*.rtf)");
const QString kTxtFilter = QStringLiteral("Word Sheet File (txt) (*.txt)");
const QString kAllFilter = QStringLiteral("Word Sheet File (all) (*.*)");

}  // namespace

WordSheetsWindow::WordSheetsWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Word Sheets"), SavedPlace{kSection, false, true, true, false}, ini, dialogs, parent),
      m_doc(std::make_unique<sheet::RichDoc>()) {
    setObjectName(QStringLiteral("Words"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    m_styles = sheet::WordsFormat::AddDesignStyles(*m_doc);
    ReadChoices = [this] { return choicesFromSettings(iniSave()); };

    Label3 = new QLabel(QStringLiteral("Songs To Be Printed:"), this);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setDragDropMode(QAbstractItemView::InternalMove);
    ListBox2->setDefaultDropAction(Qt::MoveAction);
    btnAdd = button(this, "btnAdd", QStringLiteral("&Add Songs"), QStringLiteral("Add songs to list"));
    btnMoveUp = button(this, "btnMoveUp", QStringLiteral("Move &Up"), QStringLiteral("Move selected item up"));
    btnMoveDown = button(this, "btnMoveDown", QStringLiteral("Move &Down"), QStringLiteral("Move selected item down"));
    btnRemove = button(this, "btnRemove", QStringLiteral("D&elete"), QStringLiteral("Delete selected item"));
    btnClear = button(this, "btnClear", QStringLiteral("&Clear List"), QStringLiteral("Clear the list"));
    btnPrint = button(this, "btnPrint", QStringLiteral("&Print 2-Column"), QStringLiteral("Print 2-column"));
    btnSaveRTF = button(this, "btnSaveRTF", QStringLiteral("Save As &RTF"), QStringLiteral("Save as RTF"));
    btnSaveTxt = button(this, "btnSaveTxt", QStringLiteral("Save As &Text"), QStringLiteral("Save as TXT"));
    btnExit = button(this, "btnExit", QStringLiteral("E&xit"), QStringLiteral("Exit word sheets"));
    Label1 = new QLabel(ProgressText, this);
    PB = new QProgressBar(this);
    PB->setTextVisible(false);
    PB->setValue(0);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnAdd, btnMoveUp, btnMoveDown, btnRemove, btnClear, btnPrint, btnSaveRTF, btnSaveTxt})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    auto *listSide = new QVBoxLayout;
    listSide->addWidget(Label3);
    listSide->addWidget(ListBox2);
    auto *top = new QHBoxLayout;
    top->addLayout(listSide, 1);
    top->addLayout(buttons);
    auto *progress = new QHBoxLayout;
    progress->addWidget(Label1);
    progress->addWidget(PB, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(progress);
    setFixedSize(570, 443);

    connect(ListBox2, &QListWidget::itemClicked, this, [this] { ListBox2Click(); });
    SongListBox::followDrags(ListBox2, ListBox1);
    auto bind = [this](QPushButton *b, void (WordSheetsWindow::*slot)()) {
        connect(b, &QPushButton::clicked, this, [this, slot] { command([&] { (this->*slot)(); }); });
    };
    bind(btnAdd, &WordSheetsWindow::btnAddClick);
    bind(btnMoveUp, &WordSheetsWindow::btnMoveUpClick);
    bind(btnMoveDown, &WordSheetsWindow::btnMoveDownClick);
    bind(btnRemove, &WordSheetsWindow::btnRemoveClick);
    bind(btnClear, &WordSheetsWindow::btnClearClick);
    bind(btnPrint, &WordSheetsWindow::btnPrintClick);
    bind(btnSaveRTF, &WordSheetsWindow::btnSaveRTFClick);
    bind(btnSaveTxt, &WordSheetsWindow::btnSaveTxtClick);
    bind(btnExit, &WordSheetsWindow::btnExitClick);
    setEscapeButton(btnExit);
}

WordSheetsWindow::~WordSheetsWindow() = default;

template <class F> void WordSheetsWindow::command(F &&body) {
    // Songs are processed with the event loop running; a second command
    // meanwhile would rebuild the document under the first.
    if (m_building)
        return;
    platform::runCommand(dialogs(), this, std::forward<F>(body));
}

sheet::WordSheetChoices WordSheetsWindow::choicesFromSettings(const settings::SettingsStore &ini) {
    auto on = [&ini](const char *name) {
        return ini.ReadStr(QStringLiteral("AllowWS"), QLatin1String(name)) == QLatin1String("1");
    };
    sheet::WordSheetChoices c;
    c.verse = on("Verse");
    c.chorus = on("Chorus");
    c.preChorus = on("PreChorus");
    c.bridge = on("Bridge");
    c.refrain = on("Refrain");
    c.comment = on("Comment");
    c.author = on("Author");
    c.songCcli = on("CCLI Song#");
    c.copyright = on("Copyright");
    c.title = on("Title");
    c.blankLines = on("Blank Lines");
    c.indents = on("Indents");
    return c;
}

MainWindow *WordSheetsWindow::mainWindow() const {
    MainWindow *m = m_main ? m_main : Main;
    if (!m)
        throw Error(QStringLiteral("The main window is not there"));
    return m;
}

QPoint WordSheetsWindow::messagePos() const { return platform::thirdOf(this); }

void WordSheetsWindow::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    platform::runCommand(dialogs(), this, [this] { FormShow(); });
}

void WordSheetsWindow::closeEvent(QCloseEvent *event) {
    platform::runCommand(dialogs(), this, [this] { FormClose(); });
    ToolWindow::closeEvent(event);
}

void WordSheetsWindow::FormShow() {
    setFixedSize(570, 443);
    Memo1.clear();
    aPath = iniSave().ReadFolder(kSection, QStringLiteral("OpenDir"), QStringLiteral("Words"));
    OpenDir = aPath;
}

void WordSheetsWindow::FormClose() {
    Memo1.clear();
    iniSave().SaveStr(kSection, QStringLiteral("OpenDir"), OpenDir);
}

int WordSheetsWindow::selectedRow() const { return SongListBox::selectedRow(ListBox2); }

void WordSheetsWindow::ListBox2Click() { ListBox1Index = ListBox2->currentRow(); }

void WordSheetsWindow::showNames() { SongListBox::show(ListBox2, ListBox1); }

void WordSheetsWindow::LoopNames() { showNames(); }

void WordSheetsWindow::btnAddClick() {
    setFocus();
    platform::FileRequest request;
    request.title = QStringLiteral("Add Songs");
    request.directory = aPath;
    request.filter = QStringLiteral("Song Files (*.dbt)");
    OpenDir = SongListBox::addChosen(ListBox1, dialogs().openFiles(this, request), m_lastDialogFile);
    LoopNames();
    if (OpenDir.isEmpty())
        OpenDir = iniSave().PathToDocs() + QStringLiteral("Words");
}

void WordSheetsWindow::btnMoveUpClick() {
    if (!checkSelection(MoveMessage))
        return;
    const int row = selectedRow();
    SongListBox::move(ListBox2, ListBox1, row, true);
}

void WordSheetsWindow::btnMoveDownClick() {
    if (!checkSelection(MoveMessage))
        return;
    const int row = selectedRow();
    SongListBox::move(ListBox2, ListBox1, row, false);
}

void WordSheetsWindow::btnRemoveClick() {
    if (!checkSelection(DeleteSelectMessage))
        return;
    const int row = selectedRow();
    if (dialogs().messageAt(DeleteQuestion, platform::MsgType::Confirmation, platform::mbOKCancel, messagePos(),
                            this) != platform::ModalResult::OK)
        return;
    ListBox1Index = row;
    ListBox1.removeAt(row);
    showNames();
}

void WordSheetsWindow::btnClearClick() {
    if (dialogs().messageAt(ClearQuestion, platform::MsgType::Confirmation, platform::mbOKCancel, messagePos(), this) !=
        platform::ModalResult::OK)
        return;
    ListBox1.clear();
    ListBox1Index = -1;
    showNames();
}

bool WordSheetsWindow::checkSelection(const QString &message) {
    setFocus();
    if (ListBox1.isEmpty() || selectedRow() < 0) {
        dialogs().messageAt(message, platform::MsgType::Custom, platform::mbOK, messagePos(), this);
        return false;
    }
    return true;
}

bool WordSheetsWindow::checkNotEmpty() {
    setFocus();
    if (ListBox1.isEmpty()) {
        dialogs().messageAt(NoSongsMessage, platform::MsgType::Custom, platform::mbOK, messagePos(), this);
        return false;
    }
    return true;
}

void WordSheetsWindow::btnPrintClick() {
    if (!checkNotEmpty())
        return;
    btnPrint->repaint();
    m_doc->Clear();
    Send();
    // The sheet goes to the preview in memory; no file stands in between.
    mainWindow()->printing().Sendtoprint(*m_doc->document());
    close();
}

void WordSheetsWindow::btnSaveRTFClick() { saveAs(true); }
void WordSheetsWindow::btnSaveTxtClick() { saveAs(false); }

void WordSheetsWindow::saveAs(bool rtf) {
    if (!checkNotEmpty())
        return;
    m_doc->Clear();
    Send();
    platform::FileRequest request;
    request.title = QStringLiteral("Save Word Sheet");
    // The dialog shows the first filter chosen: the kind being saved.
    const QStringList filters = rtf ? QStringList{kRtfFilter, kTxtFilter, kAllFilter}
                                    : QStringList{kTxtFilter, kRtfFilter, kAllFilter};
    request.filter = filters.join(QStringLiteral(";;"));
    // The program's own word-sheet folder; without one the dialog would
    // open wherever the program was started from.
    request.directory = iniSave().PathToDocs() + QStringLiteral("WordSheets");
    QDir().mkpath(request.directory);
    request.defaultName = rtf ? QStringLiteral("WordSheet.rtf") : QStringLiteral("WordSheet.txt");
    request.defaultSuffix = rtf ? QStringLiteral("rtf") : QStringLiteral("txt");
    const QString path = dialogs().saveFile(this, request);
    SDWSClose();
    if (path.isEmpty())
        return;
    if (rtf)
        sheet::RtfWriter::save(*m_doc, path);
    else
        platform::LineFile::save(path, sheet::WordsFormat::PlainLines(*m_doc));
}

void WordSheetsWindow::SDWSClose() {
    if (ListBox2->count() > 0)
        ListBox2->setCurrentRow(0);
}

void WordSheetsWindow::btnExitClick() { close(); }

void WordSheetsWindow::Send() {
    m_building = true;
    ListBox2->setUpdatesEnabled(false);
    Label1->setText(ProcessingText);
    // The whole build is one edit of the sheet: the document settles (and
    // lays out) once, not after every song.
    QTextCursor edit(m_doc->document());
    edit.beginEditBlock();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Whatever happens to a song, the window comes back to rest.
    struct Rest {
        WordSheetsWindow *w;
        QTextCursor &edit;
        ~Rest() {
            edit.endEditBlock();
            QApplication::restoreOverrideCursor();
            w->Label1->setText(ProgressText);
            w->ListBox2->setUpdatesEnabled(true);
            w->PB->setValue(0);
            w->m_building = false;
        }
    } rest{this, edit};
    const int count = ListBox1.count();
    PB->setRange(0, count);
    for (int i = 0; i < count; ++i) {
        PB->setValue(i + 1);
        ListBox2->setCurrentRow(i);
        ListBox1Index = i;
        LBSend();
        QApplication::processEvents();
    }
}

void WordSheetsWindow::LBSend() {
    if (ListBox1Index < 0 || ListBox1Index >= ListBox1.count())
        throw listIndexError(ListBox1Index, QStringLiteral("EListError"));
    EditTitle = ListBox1.items()[ListBox1Index].name.left(100);
    Load();
    Insert();
}

void WordSheetsWindow::Load() {
    const QString path = ListBox1.items().value(ListBox1Index).path;
    Memo1 = platform::LineFile::load(path);
    Current = sheet::WordsFormat::FilterSong(Memo1, EditTitle, ReadChoices());
    EditTitle = Current.title;
    Memo1 = Current.lines;
}

namespace {

int fontSizeSetting(const settings::SettingsStore &ini) {
    // Up to 500 points: the sheet and its RTF compute with it.
    return platform::toIntIn(ini.ReadStr(QStringLiteral("WSFont"), QStringLiteral("FontSize")), 0, 500);
}

}  // namespace

void WordSheetsWindow::Insert() {
    fontSizeSetting(iniSave());
    if (Current.nothingLeft)
        dialogs().messageAt(sheet::WordsFormat::TransExcept(EditTitle), platform::MsgType::Custom, platform::mbOK,
                            messagePos(), this);
    MakeCells();
}

void WordSheetsWindow::MakeCells() {
    const QString fontName = iniSave().ReadStr(QStringLiteral("WSFont"), QStringLiteral("FontName"));
    const int size = fontSizeSetting(iniSave());
    sheet::WordsFormat::MakeCells(*m_doc, m_styles, Current, fontName, size, ReadChoices().title);
}

}  // namespace tavrel::app
