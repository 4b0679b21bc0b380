#pragma once

#include "app/chordlibrary/ChordList.h"
#include "app/chordlibrary/ChordsCloseUpCombo.h"
#include "app/common/ToolWindow.h"
#include "chords/ChordDiagram.h"
#include "chords/ChordLibrary.h"
#include "songtext/ChordTransposer.h"
#include "songtext/SongModel.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;

namespace tavrel::chords {
class MidiStreamDevice;
class MidiPlayer;
namespace ChordLookup {
struct SearchResult;
}
}  // namespace tavrel::chords

namespace tavrel::app {

struct ButtonEdges;

// The chord library's window: the sorted chord list with the diagram of the
// chosen chord, searches, delete and playback over the ChordLibrary it shows,
// which holds the family, the database and the song's chords. Created once
// at start-up, shown and hidden.
//
// The family and database change only by a switch that loads the new
// database first: the settings, the header label and the window's lists
// follow only a load that succeeded, so a missing database never breaks the
// next start and never leaves one database's name over another's chords.
class ChordLibraryWindow : public ToolWindow, public songtext::SongDatabaseSource {
    Q_OBJECT
public:
    // Until the program hands over the song's capo there is none; the
    // header label follows databaseLabelChanged.
    ChordLibraryWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
    ~ChordLibraryWindow() override;

    // The window's controls; they exist from construction on.
    struct Ui {
        ChordList *chordList = nullptr;
        QLineEdit *nameEdit = nullptr;
        QLineEdit *tabEdit = nullptr;
        QLabel *variationLabel = nullptr;
        QLabel *preferredLabel = nullptr;
        QLabel *diagramPanel = nullptr;
        // The song's chords missing from the database, editable by the user.
        QPlainTextEdit *missingChordsEdit = nullptr;
        // Which database the missing chords are missing from: the song's,
        // which need not be the one shown, and New Chord adds to that one.
        QLabel *missingFromLabel = nullptr;
        QComboBox *familyCombo = nullptr;
        ChordsCloseUpCombo *databaseCombo = nullptr;
        QPushButton *newChordButton = nullptr;
        QPushButton *editChordButton = nullptr;
        QPushButton *deleteButton = nullptr;
        QPushButton *playButton = nullptr;
        QPushButton *nameSearchButton = nullptr;
        QPushButton *tabSearchButton = nullptr;
        QPushButton *createDatabaseButton = nullptr;
        ChordsCloseUpCombo *noteDelayCombo = nullptr;
        QGroupBox *soundBox = nullptr;
        QButtonGroup *soundGroup = nullptr;
        QGroupBox *spellingBox = nullptr;
        QButtonGroup *spellingGroup = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    // Plays through this output from now on (tests give a fake one).
    void useMidiDevice(std::unique_ptr<chords::MidiStreamDevice> device);

    // ---- what other parts of the program call ------------------------------------
    // The database an opened song names: family "6str" or "4str" and the
    // database's name without ".dat". Any other family does nothing. Reports
    // its own failure; true when that database is now current. When it is
    // not installed, the family's database from the settings stands in.
    bool useSongDatabase(const QString &db, const QString &instrument);
    // Where the messages about a song's database stand; the window's own
    // place until this is set.
    void setSongMessagePlace(QPoint at) { m_songMessagePlace = at; }
    // A database just created becomes current; reports its own failure.
    bool useNewDatabase(const QString &family, const QString &dbName);
    // Reloads the current database and its pictures. Throws on failure.
    void reloadDatabase();
    // Runs a write to the current database. When it is refused because the
    // file was written elsewhere since it was read, the database is read
    // again before the refusal goes on, so that the change can be repeated.
    void writeDatabase(const std::function<void()> &write);
    // Draws the chord chosen in the chord list (nothing chosen: an empty grid).
    void drawChosenChord();
    // A new page of the song: the list starts again at its first chord.
    void chooseFirstChord();
    // Drops the empty lines and the chords just added from the missing list.
    void dropAddedFromMissing(const QString &sixStringName, const QString &fourStringName);
    // Closes the add and edit dialogs: they write to the current database, so
    // none of them may outlive it.
    void closeChordDialogs();
    // The page's diagrams of the song's chords, handed one by one to `insert`.
    void insertPageDiagrams(const QStringList &extraChordList, const chords::DiagramBatch::InsertDiagramsFn &insert);
    // Sets up the player for a strum with the chosen playback sound.
    void setUpPlayer();
    // The diagram can be dragged onto the Preview document, and only while
    // the main window shows that tab; decided when the mouse enters it.
    void setPreviewShowing(bool showing) { m_previewShowing = showing; }
    void checkDiagramDraggable();
    bool diagramDraggable() const { return m_diagramDrag; }
    // What a dragged diagram carries: the picture, and a format of its own
    // that tells the Preview document the drag comes from the diagram.
    static const QString DiagramMimeType;
    QMimeData *diagramMimeData() const;

    // ---- shared state ----------------------------------------------------------------
    chords::ChordLibrary &library() { return m_lib; }
    const chords::ChordLibrary &library() const { return m_lib; }
    const chords::ChordDatabase &database() const { return m_lib.database(); }
    chords::ChordDatabase &database() { return m_lib.database(); }
    const QStringList &chordLines() const { return m_lib.database().chordLines(); }
    const QStringList &chordNames() const { return m_lib.database().chordNames(); }
    // Family code of the loaded database ("6str", "4str"; empty before a load).
    const QString &family() const { return m_lib.family(); }
    // The song's chord names, one a line.
    QStringList songChordNames() const;
    void setSongChordNames(const QStringList &names);
    // The song's chords missing from the database.
    QStringList missingChords() const;
    // The song's chords missing from the database its page draws from.
    void setMissingChords(const QStringList &names);
    // The database list's chosen item ("Chord.dat"), empty when none.
    QString chosenDatabaseItem() const;
    // What a saved song records: the database and family it was opened with
    // or the user last picked in the library. Creating a database picks
    // nothing for the song.
    QString songDatabaseItem() const override;
    QString songFamily() const override;
    // The lines and names of the database the song's page draws from, which
    // need not be the one shown (a database created since); none when the
    // song's database is not installed.
    QStringList songChordLines();
    QStringList songChordNameList();
    // The song's capo fret (0 for none), which the diagrams and the strum
    // sound with. The diagram on show follows a new one at once.
    int capo() const { return m_capo; }
    void setCapo(int fret);
    // "Database: Chord": the header's text for the database the song's page
    // draws its diagrams from.
    QString databaseLabel() const;
    chords::MidiPlayer *midi() const { return m_midi; }
    // The picture of the chosen chord; a window not shown yet draws it here,
    // the first time it is asked for.
    const QImage &diagramImage() const;
    const chords::ChordDiagram &diagram() const { return m_diagram; }
    chords::DiagramBatch &pageDiagrams() { return m_lib.pageDiagrams(); }

    // The dialogs the library's buttons open, handed over by the program:
    // each opens under the button that asked for it; the library closes the
    // add and edit dialogs. Any may be missing.
    struct ChordDialogs {
        QPointer<QWidget> guitarAdd, ukuleleAdd, edit;
        std::function<void(const ButtonEdges &button)> openGuitarAdd, openUkuleleAdd, openEdit, openCreate;
    };
    void setChordDialogs(ChordDialogs dialogs) { m_chordDialogs = std::move(dialogs); }
    // The spelling radio group shows the stored [Transpose] "Position" again.
    void readSpelling();

    // ---- commands (public so the program's own tests can drive them) ---------------
    void refreshFromSettings();
    void switchFamily();
    void switchDatabase();
    void searchName();
    void searchTab();
    void deleteChord();
    void playChord();
    void saveSound();
    void saveSpelling();
    void saveNoteDelay();

Q_SIGNALS:
    // The user picked a transposition spelling ([Transpose] "Position"
    // already written).
    void spellingChosen(songtext::Spelling spelling);
    // The loaded lines changed through this window (a chord deleted); the
    // chord variations tool refreshes its copy.
    void chordLinesChanged();
    // The song's database is another one from now on (a song opened, a
    // database picked for it).
    void songDatabaseChanged();
    // The header's text for the database whose diagrams the song's page
    // shows (databaseLabel()).
    void databaseLabelChanged(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void loadSavedDatabase();
    // Loads folder + file of the family and makes it current. Throws, leaving
    // the current database, its lists and the settings as they were.
    void switchTo(const QString &family, const QString &fileName, bool record);
    // After a failed switch: the lists choose the loaded database again (and,
    // with `family`, its family and folder).
    void restoreChoices(bool family);
    void fillFiles(const QString &family);
    // The song names a database that is not installed: another of its family
    // is loaded, and the user told which.
    void standInFor(const QString &missing, const QString &family);
    QString familyFolder(const QString &family) const;
    void showLoaded(bool firstChord = true);
    // After the database was read again: the line chosen before (same name
    // and fingering), else nothing.
    void chooseLineAgain(const QString &line);
    // The song's database from now on, shown in the main window's header.
    void songUses(const QString &family, const QString &item, const QString &diagrams);
    // The first chord chosen in both lists and drawn (nothing: the bare grid).
    void showFirstChord();
    void drawSelected();
    // A line the diagram cannot read: shown as far as it reads, the user told
    // once which file and line it is.
    void showUnreadable(const QString &line);
    // Tells the user once per load which line of which database cannot be read.
    void tellUnreadable(const QString &path, const QString &line);
    // Draws the chord a hidden window only read, if any.
    void drawPending() const;
    void showImage() const;
    // The window's own fonts, set when it is first polished (shown, or
    // measured): resolving them is a good part of what the window costs.
    void applyFonts();
    void setLabel();
    void takeFocus();
    void diagramMouse(QEvent *event);
    QPoint anchor() const;
    // A whole-line hit selects the database line; a partial one the name.
    void showSearchResult(const chords::ChordLookup::SearchResult &r);

    Ui m_ui;
    chords::MidiPlayer *m_midi = nullptr;
    chords::ChordLibrary m_lib;
    chords::ChordDiagram m_diagram;
    mutable QImage m_image;
    // What a hidden window read but has not drawn yet.
    struct PendingDrawing {
        QString family, line;
        int capo = 0;
    };
    mutable std::optional<PendingDrawing> m_pending;
    bool m_drawn = false;  // a chord is chosen and read (what Play plays)
    QStringList m_toldUnreadable;  // database lines of this load the user was told of
    QFont m_smallFont;
    bool m_fontsApplied = false;
    // The design size, or larger where a style's type and padding need it.
    void fitToStyle();
    bool m_fitPending = false;
    QString m_listFamily;  // family whose folder the database list shows
    bool m_diagramDrag = false;
    QPoint m_pressAt{-1, -1};
    int m_capo = 0;
    bool m_previewShowing = false;
    std::optional<QPoint> m_songMessagePlace;
    ChordDialogs m_chordDialogs;
};

// The chord library a dialog writes to: the one it was opened for; an error
// when there is none.
ChordLibraryWindow &LibraryOf(ChordLibraryWindow *given);

}  // namespace tavrel::app
