#include "app/mainwindow/MainSongHost.h"

#include <QTimer>

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "chords/ChordLookup.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "app/common/SettingsBinding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

namespace tavrel::app {

platform::Dialogs &MainSongHost::dialogs() { return m_main.dialogs(); }

QWidget *MainSongHost::dialogParent() { return &m_main; }

QPoint MainSongHost::messagePosition() const { return m_main.dialogPos(); }

QStringList MainSongHost::linesOf(const QPlainTextEdit *editor) {
    return songtext::SongModel::linesOf(*editor->document());
}

void MainSongHost::putLines(QPlainTextEdit *editor, const QStringList &lines) {
    QString text = lines.join(u'\n');
    // The editor never counts its last line when it is empty, so a song that
    // ends in an empty line needs one more line break to keep it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += u'\n';
    editor->setPlainText(text);
    editor->moveCursor(QTextCursor::Start);
    editor->ensureCursorVisible();
}


void MainSongHost::setEditorLines(const QStringList &lines) {
    const FlagScope notModified = m_main.suppressModifiedScope();
    const FlagScope updating = m_main.updatingScope();
    putLines(m_songTab.songEditor, lines);
    m_main.songEditorChanged();
}


void MainSongHost::setModified(bool modified) {
    m_song.setModified(modified);
    m_main.showSongModified(modified);
}


void MainSongHost::setHeader(const songtext::SongHeader &header) {
    // Filling the fields is no edit of the song.
    const FlagScope notModified = m_main.suppressModifiedScope();
    m_song.loadHeader(header);
}

void MainSongHost::setLineCountPanel(const QString &text) { m_songTab.songPanels[0]->setText(text); }

void MainSongHost::setNamePanel(const QString &text) { m_songTab.songPanels[2]->setText(text); }

void MainSongHost::setCaption(const QString &caption) { m_main.setWindowTitle(caption); }

bool MainSongHost::previewTabActive() const { return m_tabs.tabs->currentIndex() == 1; }


void MainSongHost::setUnformattedView() {
    if (m_owner)
        m_owner->showUnformattedView();
}

void MainSongHost::setReloadEnabled(bool enabled) { m_songTab.reloadButton->setEnabled(enabled); }

void MainSongHost::updateMenus() {
    m_main.menusFollowSong();
}

void MainSongHost::clearUndo() {
    if (m_owner)
        m_owner->historyCleared();
}

QString MainSongHost::readSetting(const QString &section, const QString &name) const {
    return m_settings.value(section, name);
}

QString MainSongHost::readFolder(const QString &section, const QString &name) const {
    return m_settings.folder(section, name, QStringLiteral("Words"));
}

// Until a chord library answers, Save names the song's own database with the
// family of the settings.
QString MainSongHost::libraryDatabaseItem() const {
    if (const songtext::SongDatabaseSource *library = m_song.databaseSource())
        return library->songDatabaseItem();
    return m_song.database().name.isEmpty() ? QString() : m_song.database().fileName();
}

QString MainSongHost::libraryFamily() const {
    if (const songtext::SongDatabaseSource *library = m_song.databaseSource())
        return library->songFamily();
    return SongHost::libraryFamily();
}

void MainSongHost::chooseDatabase(const songtext::SongDatabase &database) {
    // Without a library to look it up, the label names the song's own.
    if (!m_song.databaseSource())
        m_song.setDatabaseLabel(chords::ChordLookup::databaseHeaderLabel(database.fileName()));
    m_song.chooseDatabase(database);
}

void MainSongHost::addRecentFile(const QString &path) {
    if (m_owner && !path.isEmpty())
        m_owner->fileUsed(path);
}

void MainSongHost::showRecentFilesEditor() {
    QWidget *editor = m_main.windows().recentFiles;
    if (!editor)
        return;
    // The question's box has only just closed, and the window manager hands
    // the focus back to the window that asked: the editor asks for it once
    // it is on the screen, so the user is left in it.
    if (!editor->isVisible())
        platform::activateWhenShown(editor);
    editor->show();
    editor->raise();
    editor->activateWindow();
}

// A failed save of the Preview document is reported as its own command's
// failure, not as the song command's that asked for it.
void MainSongHost::previewSave() {
    platform::runCommand(m_main.dialogs(), &m_main, [this] { m_previewFile.save(); });
}

void MainSongHost::previewSaveAs() {
    platform::runCommand(m_main.dialogs(), &m_main, [this] { m_previewFile.saveAs(); });
}

songtext::SongHost::PageAnswer MainSongHost::previewCheckFileSave() {
    app::PreviewDocumentFile &page = m_previewFile;
    const bool asked = page.isModified();
    if (!page.maybeSave(PreviewDocumentFile::OnNo::Keep))
        return PageAnswer::Cancelled;
    // Still modified after the question: the user said No.
    return asked && page.isModified() ? PageAnswer::Declined : PageAnswer::Kept;
}

void MainSongHost::previewDiscard() { m_previewFile.discard(); }

}  // namespace tavrel::app
