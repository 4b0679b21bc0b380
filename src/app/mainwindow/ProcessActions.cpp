#include "app/mainwindow/ProcessActions.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/PrintActions.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/SongActions.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "app/common/SettingsBinding.h"
#include "app/mainwindow/FlagScope.h"
#include "sheet/PageChords.h"
#include "sheet/RichDoc.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace tavrel::app {

namespace {

// A long song keeps the window painting while its page is built, under the
// busy cursor. What the user types or clicks waits until the page is done,
// and the page itself is not painted half built.
class LongBuild {
public:
    explicit LongBuild(QWidget *page) : m_page(page) {}
    ~LongBuild() {
        if (!m_busy)
            return;
        m_page->setUpdatesEnabled(m_pageUpdates);
        QGuiApplication::restoreOverrideCursor();
    }
    LongBuild(const LongBuild &) = delete;
    LongBuild &operator=(const LongBuild &) = delete;

    void stillWorking() {
        if (!m_busy) {
            m_busy = true;
            m_pageUpdates = m_page->updatesEnabled();
            m_page->setUpdatesEnabled(false);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QWidget *m_page;
    bool m_busy = false;
    bool m_pageUpdates = true;
};

}  // namespace

using platform::MsgType;

ProcessActions::ProcessActions(MainWindow &main, SettingsBinding &settings, SongActions &songs,
                               PreviewDocumentFile &previewFile, PrintActions &printing, const MainTabs &tabs,
                               const SongTabWidgets &songTab, const PreviewTabWidgets &previewTab,
                               const songtext::SongModel &song)
    : QObject(&main), m_main(main), m_settings(settings), m_songs(songs), m_previewFile(previewFile),
      m_printing(printing), m_tabs(tabs), m_songTab(songTab), m_previewTab(previewTab), m_song(song),
      m_builder(main.previewDoc(), settings) {
    setObjectName(QStringLiteral("ProcessWiring"));

    auto on = [this](QToolButton *button, void (ProcessActions::*slot)()) {
        connect(button, &QToolButton::clicked, this,
                [this, slot] { platform::runCommand(m_main.dialogs(), &m_main, [&] { (this->*slot)(); }); });
    };
    on(m_songTab.processButton, &ProcessActions::processSong);
    on(m_previewTab.refreshButton, &ProcessActions::refresh);
}

ChordLibraryWindow *ProcessActions::library() const { return m_library; }

sheet::PageOrder &ProcessActions::pageOrder() {
    if (!m_orderLoaded) {
        m_order->load(m_settings);
        m_orderLoaded = true;
    }
    return *m_order;
}

void ProcessActions::usePageOrder(sheet::PageOrder &order) {
    m_order = &order;
    m_orderLoaded = false;
}

void ProcessActions::message(const QString &text) {
    m_main.dialogs().messageAt(text, MsgType::Custom, platform::mbOK, m_main.dialogPos());
}

void ProcessActions::clearFocus() {
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == &m_main || m_main.isAncestorOf(focus)))
        focus->clearFocus();
}

bool ProcessActions::previewSaveAllowed() {
    return !pageOrder().saveOnProcess || m_previewFile.maybeSave();
}

void ProcessActions::processSong() {
    // Read once: the checks, the chord list and the page are the same text's.
    const QStringList lines = m_song.lines();
    clearFocus();
    if (m_song.formatted()) {
        message(MsgFormatted);
        return;
    }
    if (lines.isEmpty()) {
        message(MsgNoFile);
        return;
    }
    if (!lines.join(QString()).contains(u'[')) {
        message(MsgNoChords);
        return;
    }
    if (!previewSaveAllowed())
        return;

    // Read once: the page's header and the Preview's name are the same song's.
    const songtext::SongHeader song = m_song.header();
    m_songTab.reloadButton->setEnabled(false);
    {
        // Whatever fails below, the song editor marks changes again and the
        // menus follow the window again, as they did before.
        const FlagScope menusClean = m_main.menusDirtyScope(false);
        const FlagScope menusOff = m_main.menusEnabledScope(false);
        const FlagScope notModified = m_main.suppressModifiedScope();
        // Process reads the song and never changes it: the song's history
        // stays, so an edit made before it can still be taken back.
        buildPage(lines, song);
    }

    m_tabs.tabs->setCurrentIndex(1);
    m_previewFile.showNewPage(song.title.isEmpty() ? DefaultName : song.title, m_main.previewDoc().lineCount());
    m_previewTab.previewEditor->moveCursor(QTextCursor::Start);
    m_previewTab.previewEditor->setFocus();
    Q_EMIT pageBuilt();
}

void ProcessActions::refresh() {
    clearFocus();
    if (m_song.lineCount() == 0) {
        message(MsgNoFile);
        return;
    }
    m_previewTab.previewEditor->setUpdatesEnabled(false);
    const auto release = qScopeGuard([this] { m_previewTab.previewEditor->setUpdatesEnabled(true); });
    processSong();
}

void ProcessActions::buildPage(const QStringList &lines, const songtext::SongHeader &song) {
    // However far the build gets, no formatted text is left behind for
    // Reload to mistake for the whole of the song.
    m_songs.forgetReloadLines();
    listChords(lines);
    m_printing.readMargins();
    {
        LongBuild busy(m_previewTab.previewEditor);
        m_builder.stillWorking = [&busy] { busy.stillWorking(); };
        const auto release = qScopeGuard([this] { m_builder.stillWorking = nullptr; });
        ChordLibraryWindow *chords = library();
        // The capo of the header Process read, as a fret.
        m_builder.build(lines, song, pageOrder().order, song.capo.value_or(0), chords ? &chords->library() : nullptr);
    }
    // A new page counts as modified, and the Preview's undo buttons follow
    // its history, which starts empty.
    m_previewFile.markModified();
}

void ProcessActions::listChords() { listChords(m_song.lines()); }

void ProcessActions::listChords(const QStringList &songLines) {
    // The chords are collected from a copy: the bracketing round trip gives
    // intro and outro labels a colon and drops brackets the user typed there,
    // and the song's own text is not the page builder's to change.
    QStringList lines = songLines;
    sheet::PageChords::collectChords(lines, m_unsortedChords, m_sortedChords);
    const QStringList holder = sheet::PageChords::displayList(pageOrder().sorted, m_unsortedChords, m_sortedChords);
    if (ChordLibraryWindow *chords = library()) {
        chords->setSongChordNames(holder);
        // Missing from the database the page draws from: the song's, which
        // the library need not be showing.
        chords->setMissingChords(sheet::PageChords::missingChords(holder, chords->songChordNameList()));
    }
}

}  // namespace tavrel::app
