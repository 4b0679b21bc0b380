#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "songtext/CommandMessages.h"
#include "sheet/PageBuilder.h"
#include "sheet/PageOrder.h"
#include "songtext/SongModel.h"

#include <QObject>
#include <QString>
#include <memory>

namespace tavrel::app {

class MainWindow;
class ChordLibraryWindow;
class PreviewDocumentFile;
class PrintActions;
class SettingsBinding;
class SongActions;

// Process (Editor tab) and Refresh (Preview tab): the song in the editor
// becomes the printable page in the Preview document. The page itself is
// built by sheet::PageBuilder; this class reads the song model, asks,
// refuses, and shows the result.
class ProcessActions : public QObject {
    Q_OBJECT
public:
    static inline const QString &MsgFormatted = songtext::CommandMessages::MustBeUnformatted;
    static inline const QString &MsgNoFile = songtext::CommandMessages::NoFileLoaded;
    static inline const QString MsgNoChords =
        QStringLiteral("You need to have at least\n\rone lyric line with a chord.");
    static inline const QString LinesPrefix = QStringLiteral("Lines in file: ");
    static inline const QString DefaultName = QStringLiteral("Default");

    // Process reads the song's view from `songs`, asks `previewFile` before
    // the page replaces the Preview document and takes the print margins
    // from `printing`.
    ProcessActions(MainWindow &main, SettingsBinding &settings, SongActions &songs, PreviewDocumentFile &previewFile,
                   PrintActions &printing, const MainTabs &tabs, const SongTabWidgets &songTab,
                   const PreviewTabWidgets &previewTab, const songtext::SongModel &song);

    void processSong();
    void refresh();
    // The build proper, after the checks, on the song's lines and header as
    // Process read them.
    void buildPage(const QStringList &lines, const songtext::SongHeader &song);
    // The song's chord list and the chords the database lacks, into the
    // chord library window: of the song's lines, or of these.
    void listChords();
    void listChords(const QStringList &lines);

    // The settings dialog's live controls that Process reads. Loaded from the
    // settings on first use unless the dialog loaded it before.
    sheet::PageOrder &pageOrder();
    void setPageOrderLoaded() { m_orderLoaded = true; }
    // The order shared with the settings dialog; Process keeps its own until
    // handed one.
    void usePageOrder(sheet::PageOrder &order);

    sheet::PageBuilder &builder() { return m_builder; }
    // The chord library the page takes its diagrams from and tells the
    // song's chords, handed over by the program; none leaves the page
    // without diagrams.
    void setChordLibrary(ChordLibraryWindow *library) { m_library = library; }

    // The song's chords as the last Process or palette listing found them:
    // in the order they first appear, and sorted.
    const QStringList &unsortedChords() const { return m_unsortedChords; }
    const QStringList &sortedChords() const { return m_sortedChords; }

Q_SIGNALS:
    // A new page of the song stands in the Preview document.
    void pageBuilt();

private:
    ChordLibraryWindow *library() const;
    void message(const QString &text);
    void clearFocus();
    // Step 5: false when the user cancelled the save question.
    bool previewSaveAllowed();

    MainWindow &m_main;
    SettingsBinding &m_settings;
    SongActions &m_songs;
    PreviewDocumentFile &m_previewFile;
    PrintActions &m_printing;
    const MainTabs &m_tabs;
    const SongTabWidgets &m_songTab;
    const PreviewTabWidgets &m_previewTab;
    const songtext::SongModel &m_song;
    sheet::PageBuilder m_builder;
    sheet::PageOrder m_ownOrder;
    sheet::PageOrder *m_order = &m_ownOrder;
    bool m_orderLoaded = false;
    ChordLibraryWindow *m_library = nullptr;
    QStringList m_unsortedChords;
    QStringList m_sortedChords;
};

}  // namespace tavrel::app
