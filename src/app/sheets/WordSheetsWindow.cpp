/*
 * Builds word sheets from the songs in a song-list window and prints or saves them. The
 * constructor gives the base window its kind (settings section, ".d" name cut, song filter, button
 * texts), adds Print, RTF and Text buttons and lays the window out. Each output command checks the
 * list is not empty, clears the shared document and calls buildSheet. buildSheet runs addEverySong
 * with the building flag set, so button commands are ignored while events are processed between
 * songs. addToSheet loads one file, filters it by the ReadChoices check boxes and appends it as a
 * table; the result goes to the preview, the RTF writer or a plain-line file.
 */
#include "app/sheets/WordSheetsWindow.h"
#include "settings/SettingKeys.h"

#include "app/common/SettingsBinding.h"
#include "app/common/WordSheetPreview.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/LineFile.h"
#include "platform/TextFields.h"
#include "settings/SettingsStore.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfWriter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace tavrel::app {


namespace {

// Its place and the folder its list opens from, which only this window reads and writes.
const QString kSection = QStringLiteral("Words");
const QString kRtfFilter = QStringLiteral("Word Sheet File (rtf) (*.rtf)");
const QString kTxtFilter = QStringLiteral("Word Sheet File (txt) (*.txt)");
const QString kAllFilter = QStringLiteral("Word Sheet File (all) (*.*)");

}  // namespace

WordSheetsWindow::WordSheetsWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : SongListWindow(QStringLiteral("Word Sheets"),
                     Kind{kSection,
                          QStringLiteral("Words"),
                          QStringLiteral(".d"),
                          QStringLiteral("Song Files (*.dbt)"),
                          {"btnAdd", QStringLiteral("&Add Songs"), QStringLiteral("Add songs to list")},
                          {"btnRemove", QStringLiteral("D&elete"), QStringLiteral("Delete selected item")},
                          {"btnClear", QStringLiteral("&Clear List"), QStringLiteral("Clear the list")},
                          {"btnMoveUp", QStringLiteral("Move &Up"), QStringLiteral("Move selected item up")},
                          {"btnMoveDown", QStringLiteral("Move &Down"), QStringLiteral("Move selected item down")},
                          {"btnExit", QStringLiteral("E&xit"), QStringLiteral("Exit word sheets")}},
                     ini, dialogs, parent),
      m_doc(std::make_unique<sheet::RichDoc>()) {
    setObjectName(QStringLiteral("Words"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    m_styles = sheet::WordsFormat::addDesignStyles(*m_doc);
    // Default source of the check boxes: the settings are read again on every call, and addToSheet
    // calls it twice per song.
    ReadChoices = [this] { return choicesFromSettings(settingsStore()); };

    m_listLabel = new QLabel(QStringLiteral("Songs To Be Printed:"), this);
    // These three buttons are bound to commands at the end of the constructor, after layout and
    // tab order.
    m_printButton = makeButton({"btnPrint", QStringLiteral("&Print 2-Column"), QStringLiteral("Print 2-column")});
    m_saveRtfButton = makeButton({"btnSaveRTF", QStringLiteral("Save As &RTF"), QStringLiteral("Save as RTF")});
    m_saveTextButton = makeButton({"btnSaveTxt", QStringLiteral("Save As &Text"), QStringLiteral("Save as TXT")});
    m_progressLabel = new QLabel(ProgressText, this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setTextVisible(false);
    m_progressBar->setValue(0);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {addButton(), moveUpButton(), moveDownButton(), deleteButton(), clearButton(), m_printButton,
                           m_saveRtfButton, m_saveTextButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exitButton());
    auto *listSide = new QVBoxLayout;
    listSide->addWidget(m_listLabel);
    listSide->addWidget(songList());
    auto *top = new QHBoxLayout;
    // Stretch factor 1 gives the list all spare width; the button column keeps its natural width.
    top->addLayout(listSide, 1);
    top->addLayout(buttons);
    auto *progress = new QHBoxLayout;
    progress->addWidget(m_progressLabel);
    progress->addWidget(m_progressBar, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(progress);
    setTabOrder({songList(), addButton(), moveUpButton(), moveDownButton(), deleteButton(), clearButton(),
                 m_printButton, m_saveRtfButton, m_saveTextButton, exitButton()});

    bind(m_printButton, [this] { printTwoColumns(); });
    bind(m_saveRtfButton, [this] { saveAsRtf(); });
    bind(m_saveTextButton, [this] { saveAsText(); });
}

WordSheetsWindow::~WordSheetsWindow() = default;

sheet::WordSheetChoices WordSheetsWindow::choicesFromSettings(const settings::SettingsStore &ini) {
    namespace allowWS = settings::keys::allowWS;
    // Each key is a bool setting that defaults to false and is stored in the one-is-on format.
    auto on = [&ini](QLatin1StringView key) {
        return settings::Setting<bool>(settings::keys::section::AllowWS, key, false, settings::format::OneIsOn)
            .get(ini);
    };
    sheet::WordSheetChoices c;
    c.verse = on(allowWS::Verse);
    c.chorus = on(allowWS::Chorus);
    c.preChorus = on(allowWS::PreChorus);
    c.bridge = on(allowWS::Bridge);
    c.refrain = on(allowWS::Refrain);
    c.comment = on(allowWS::Comment);
    c.author = on(allowWS::Author);
    c.songCcli = on(allowWS::CCLISong);
    c.copyright = on(allowWS::Copyright);
    c.title = on(allowWS::Title);
    c.blankLines = on(allowWS::BlankLines);
    c.indents = on(allowWS::Indents);
    return c;
}

bool WordSheetsWindow::checkNotEmpty() {
    setFocus();
    if (songs().isEmpty()) {
        dialogs().messageAt(NoSongsMessage, platform::MsgType::Custom, platform::mbOK, messagePos(), this);
        return false;
    }
    return true;
}

void WordSheetsWindow::printTwoColumns() {
    if (!checkNotEmpty())
        return;
    // Draws the button at once, before the build starts working through the songs.
    m_printButton->repaint();
    // Without clearing, the songs of an earlier build would stay in front of the new ones.
    m_doc->clear();
    if (!buildSheet())
        return;
    // The sheet goes to the preview in memory; no file stands in between.
    handed(m_printPreview).previewWordSheet(*m_doc->document());
    // Closing runs the base window's closing step, which stores the chosen folder.
    close();
}

void WordSheetsWindow::saveAsRtf() { saveAs(true); }
void WordSheetsWindow::saveAsText() { saveAs(false); }

void WordSheetsWindow::saveAs(bool rtf) {
    if (!checkNotEmpty())
        return;
    m_doc->clear();
    if (!buildSheet())
        return;
    platform::FileRequest request;
    request.title = QStringLiteral("Save Word Sheet");
    // The dialog shows the first filter chosen: the kind being saved.
    const QStringList filters = rtf ? QStringList{kRtfFilter, kTxtFilter, kAllFilter}
                                    : QStringList{kTxtFilter, kRtfFilter, kAllFilter};
    request.filter = filters.join(QStringLiteral(";;"));
    // The program's own word-sheet folder; without one the dialog would
    // open wherever the program was started from.
    request.directory = settingsStore().documentsFolder() + QStringLiteral("WordSheets");
    // Creates the folder so the dialog can open in it; a failure here is not checked.
    QDir().mkpath(request.directory);
    request.defaultName = rtf ? QStringLiteral("WordSheet.rtf") : QStringLiteral("WordSheet.txt");
    request.defaultSuffix = rtf ? QStringLiteral("rtf") : QStringLiteral("txt");
    const QString path = dialogs().saveFile(this, request);
    // The build left the last song current; the list returns to its first row, even when the
    // dialog is cancelled.
    if (songList()->count() > 0)
        songList()->setCurrentRow(0);
    // An empty path means the dialog was cancelled: the built sheet is not written.
    if (path.isEmpty())
        return;
    if (rtf)
        sheet::RtfWriter::save(*m_doc, path);
    else
        platform::LineFile::save(path, sheet::WordsFormat::plainLines(*m_doc));
}

bool WordSheetsWindow::buildSheet() {
    m_unreadable.clear();
    const int added = addEverySong();
    // One song moved away or unreadable does not cost the user the sheet:
    // it is left out, and named with the others in one message.
    if (!m_unreadable.isEmpty())
        dialogs().messageAt(m_unreadable.join(QStringLiteral("\r\n")), platform::MsgType::Error, platform::mbOK,
                            messagePos(), this);
    // Example: three songs with one unreadable give one message naming that file, then 2 added and
    // true.
    return added > 0;
}

int WordSheetsWindow::addEverySong() {
    int added = 0;
    // While this flag is set, SongListWindow::command drops every click, because forEachSong lets
    // events run between songs.
    setBuilding(true);
    songList()->setUpdatesEnabled(false);
    m_progressLabel->setText(ProcessingText);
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
            w->m_progressLabel->setText(ProgressText);
            w->songList()->setUpdatesEnabled(true);
            w->m_progressBar->setValue(0);
            w->setBuilding(false);
        }
    } rest{this, edit};
    // The value is set to row + 1 before each song, so four songs show 1, 2, 3, 4 and the bar is
    // full during the last.
    m_progressBar->setRange(0, songs().count());
    forEachSong(
        [this, &added](int row) {
            m_progressBar->setValue(row + 1);
            added += addToSheet(row) ? 1 : 0;
        },
        QEventLoop::AllEvents);
    return added;
}

bool WordSheetsWindow::addToSheet(int row) {
    // Thrown rather than skipped: a bad row is not a song to name in the unreadable message.
    if (row < 0 || row >= songs().count())
        throw listIndexError(row, QStringLiteral("EListError"));
    const SongItem &item = songs().items()[row];
    QStringList lines;
    try {
        // Only Error is caught here; any other exception ends the whole build through Rest.
        lines = platform::LineFile::load(item.path);
    } catch (const Error &e) {
        // Kept as "file name: reason", one line per song in the closing message.
        m_unreadable << QFileInfo(item.path).fileName() + QStringLiteral(": ") + e.message();
        return false;
    }
    // The title passed on is the entry's name, cut to at most 100 characters.
    const sheet::WordSheetSong song = sheet::WordsFormat::filterSong(lines, item.name.left(100), ReadChoices());
    // A bad font size stops the build before any word about the song.
    const int size = settings::shared::WordSheetFontSize.get(settingsStore());
    // A song with nothing left after filtering is reported but still appended, and it counts as
    // added.
    if (song.nothingLeft)
        dialogs().messageAt(sheet::WordsFormat::emptySongMessage(song.title), platform::MsgType::Custom, platform::mbOK,
                            messagePos(), this);
    const QString fontName = settingsStore().value(settings::keys::section::WSFont, settings::keys::font::Name);
    // ReadChoices is called a second time here, just for whether titles are shown.
    sheet::WordsFormat::appendSongTable(*m_doc, m_styles, song, fontName, size, ReadChoices().title);
    return true;
}

}  // namespace tavrel::app
