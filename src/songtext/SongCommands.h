#pragma once

#include "platform/TextCodec.h"
#include "platform/FileStamp.h"
#include "songtext/CommandMessages.h"
#include "songtext/SongFile.h"
#include "songtext/SongHost.h"
#include "songtext/SongLoader.h"
#include "songtext/SongDatabase.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavrel::songtext {

// Open, recent-file open, New, Save, Save As, the save question and the
// ChordPro imports, against what the main window offers (SongHost). The
// window's slots call these through platform::runCommand.
//
// Nothing a user has typed is thrown away: a load runs on a buffer and is
// applied only when it succeeded, and a save that fails, is refused or is
// cancelled stops the command that asked for it.
class SongCommands {
public:
    static inline const QString &NotOnThisTab = CommandMessages::NotOnPreviewTab;
    static const QString ChangeFormatButton;
    static inline const QString &NoFileLoaded = CommandMessages::NoFileLoaded;
    static inline const QString &MustBeUnformatted = CommandMessages::MustBeUnformatted;
    static const QString SaveChangesQuestion;  // "%s" stands for the song's name
    static const QString NewSongQuestion;
    static const QString FileNoLongerExists;
    static const QString NoLyricsOrChords;
    // The main window's caption with no song, and before a song's name.
    static const QString Caption;
    static const QString CaptionPrefix;
    // What the save question calls a song that has neither a file nor a title.
    static const QString UntitledName;

    enum class ChordProKind { ChordPro, Pro };  // the two menu items; both take any ChordPro file

    explicit SongCommands(SongHost &host) : m_host(host) {}

    // The toolbar button and the menu item open the same way, so a song opened
    // either way is the same song.
    void open();
    // A recent-files entry already names its file, so no open dialog is
    // asked: the list hands over the entry's full path.
    void openRecent(const QString &fileName);
    // Button and menu item alike start from the same empty song.
    void newSong();
    // Whatever the user is looking at is what gets saved: the song on the
    // Editor tab, the Preview document on the Preview tab.
    void save();
    void saveAs();
    // Both menu items take any ChordPro file; the kind only says which one
    // the user chose.
    void importChordPro(ChordProKind kind);

    // The save question; also asked before the program closes. True when the
    // caller may go on: the song was not modified, the user said No, or the
    // save succeeded.
    bool maybeSaveSong();
    // True when the song was written. A file changed on disk since this
    // window read or wrote it is not overwritten without asking: Yes saves
    // under another name (saveToNewFile), No overwrites, Cancel writes nothing.
    bool saveToFile();
    bool saveToNewFile();

    // Full path of the current song file (empty before the first load or save).
    QString songFileName() const { return m_songFileName; }
    // The file Save writes without asking; empty when Save must ask for a name.
    QString savePath() const { return m_savePath; }
    // The song's name as the status bar shows it.
    QString songName() const { return m_name; }
    // The song's chord database as its file named it (cleaned: "GCEA" for
    // "G-C-E-A") and its family.
    const SongDatabase &database() const { return m_database; }

private:
    void message(const QString &text);
    bool refusedOnPreview();
    bool refusedWhenFormatted();
    bool writeSong(const QString &path);
    void setName(const QString &name);
    // Hands the song's database and instrument to the chord library.
    void handOffDatabase(const LoadedSong &song);
    // One message for all that a load left out of the file; empty when nothing was.
    static QString leftOutMessage(const QString &path, const SongFile::Read &file, const LoadedSong &song);

    // How a song came in: an opened file is the song's own, an import is a
    // new song that Save must ask a name for.
    enum class LoadedAs { Opened, Recent, Imported };
    // Reads and parses the file; false when it failed, which is reported.
    bool load(const QString &path, SongFile::Read &file, LoadedSong &song,
              const std::function<LoadedSong(const QStringList &)> &parse, bool offerRecentEditor = false);
    // The one way a loaded song reaches the window, and what is told about it.
    void applyLoaded(LoadedAs as, const QString &path, const platform::FileStamp &stamp,
                     const SongFile::Read &file, const LoadedSong &song);

    SongHost &m_host;
    QString m_songFileName;
    QString m_savePath;
    // The song's file as this window last read or wrote it: another copy of
    // the program may have saved over it since.
    platform::FileStamp m_savedStamp;
    QString m_name;
    SongDatabase m_database;
    QString m_lastOpenFolder;
    // The encoding the song was read in, which Save keeps; a new song's is
    // the 8-bit code page where the text fits.
    platform::TextEncoding m_encoding = platform::TextEncoding::Windows1252;
    // Likewise its line ends; a new song's are CRLF.
    platform::LineEnding m_lineEnding = platform::LineEnding::CRLF;
    // The song named a database the library could not load, so another one
    // stands in. Until the user picks another, a save keeps the song's own.
    struct StandIn {
        QString songItem, songFamily;  // what the song names ("MyUke.dat", "4str")
        QString usedItem, usedFamily;  // what the library took instead
    };
    std::optional<StandIn> m_standIn;
};

}  // namespace tavrel::songtext
