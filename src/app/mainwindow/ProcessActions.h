#pragma once

#include "songtext/CommandMessages.h"
#include "sheet/PageBuilder.h"
#include "sheet/PageOrder.h"

#include <QObject>
#include <QString>
#include <memory>

namespace tavrel::app {

class MainWindow;
class ChordLibraryWindow;

// Process (Editor tab) and Refresh (Preview tab): the song in the editor
// becomes the printable page in the Preview document. The page itself is
// built by sheet::PageBuilder; this class reads the window, asks, refuses,
// and shows the result.
class ProcessActions : public QObject {
    Q_OBJECT
public:
    static inline const QString &MsgFormatted = songtext::CommandMessages::MustBeUnformatted;
    static inline const QString &MsgNoFile = songtext::CommandMessages::NoFileLoaded;
    static inline const QString MsgNoChords =
        QStringLiteral("You need to have at least\n\rone lyric line with a chord.");
    static inline const QString LinesPrefix = QStringLiteral("Lines in file: ");
    static inline const QString DefaultName = QStringLiteral("Default");

    explicit ProcessActions(MainWindow &main);

    void processSong();
    void refresh();
    // The build proper, after the checks.
    void buildPage(const songtext::SongHeader &song);
    // The song's chord list and the chords the database lacks, into the
    // chord library window.
    void listChords();

    // The settings dialog's live controls that Process reads. Loaded from the
    // settings on first use unless the dialog loaded it before.
    sheet::PageOrder &pageOrder();
    void setPageOrderLoaded() { m_orderLoaded = true; }
    // The order shared with the settings dialog; Process keeps its own until
    // handed one.
    void usePageOrder(sheet::PageOrder &order);

    sheet::PageBuilder &builder() { return m_builder; }
    // The chord library the page talks to, handed over by the program.
    ChordLibraryWindow *chordLibrary = nullptr;

private:
    ChordLibraryWindow *library() const;
    // The header fields as the song commands read them.
    songtext::SongHeader header() const;
    void message(const QString &text);
    void clearFocus();
    // Step 5: false when the user cancelled the save question.
    bool previewSaveAllowed();

    MainWindow &m_main;
    sheet::PageBuilder m_builder;
    sheet::PageOrder m_ownOrder;
    sheet::PageOrder *m_order = &m_ownOrder;
    bool m_orderLoaded = false;
};

ProcessActions *wireProcess(MainWindow &main);

}  // namespace tavrel::app
