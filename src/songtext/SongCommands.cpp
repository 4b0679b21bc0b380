#include "songtext/SongCommands.h"

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "settings/SettingKeys.h"
#include "songtext/ChordProImport.h"
#include "songtext/SongFile.h"
#include "songtext/SongLoader.h"

#include <QDir>
#include <QFileInfo>

namespace tavrel::songtext {

namespace keys = settings::keys;
using platform::MsgType;
using platform::ModalResult;

const QString SongCommands::ChangeFormatButton =
    QStringLiteral("Please change the Format button\r\nto the UnFormatted mode.");
const QString SongCommands::SaveChangesQuestion =
    QStringLiteral("Save changes to\r\n\"%s.dbt\"\r\nfrom the Editor tab?");
const QString SongCommands::NewSongQuestion =
    QStringLiteral("The current file has been changed.\r\nDo you want to save it?.");
const QString SongCommands::FileNoLongerExists =
    QStringLiteral("This file no longer\r\nexists at this location.");
const QString SongCommands::NoLyricsOrChords =
    QStringLiteral("There are no Lyrics\r\nor Chords in this file.");
const QString SongCommands::Caption = QStringLiteral("Tavrel");
const QString SongCommands::CaptionPrefix = QStringLiteral("Tavrel - ");
const QString SongCommands::UntitledName = QStringLiteral("Untitled");

void SongCommands::message(const QString &text)
{
    m_host.dialogs().messageAt(text, MsgType::Custom, platform::mbOK, m_host.messagePosition());
}

bool SongCommands::refusedOnPreview()
{
    if (!m_host.previewTabActive())
        return false;
    message(NotOnThisTab);
    return true;
}

bool SongCommands::refusedWhenFormatted()
{
    if (!m_host.song().formatted())
        return false;
    message(ChangeFormatButton);
    return true;
}

void SongCommands::setName(const QString &name)
{
    m_name = name;
    m_host.setNamePanel(name);
}

bool SongCommands::writeSong(const QString &path)
{
    QString item = m_host.libraryDatabaseItem();
    QString family = m_host.libraryFamily();
    if (m_standIn && item == m_standIn->usedItem && family == m_standIn->usedFamily) {
        item = m_standIn->songItem;
        family = m_standIn->songFamily;
    }
    try {
        SongFile::write(path, m_host.song().header(), item, family, m_host.song().lines(), m_encoding,
                        m_lineEnding);
    } catch (const Error &e) {
        m_host.dialogs().messageAt(e.message(), MsgType::Error, platform::mbOK,
                                   m_host.messagePosition());
        return false;
    }
    m_savedStamp = platform::FileStamp::of(path);
    return true;
}

QString SongCommands::leftOutMessage(const QString &path, const SongFile::Read &file, const LoadedSong &song)
{
    QStringList parts;
    if (file.strayNuls > 0 || file.strayControls > 0)
        parts << SongFile::strayBytesMessage(path, file.strayNuls, file.strayControls);
    if (!song.dropped.isEmpty())
        parts << ChordProDirectives::droppedMessage(song.dropped);
    return parts.join(QStringLiteral("\r\n\r\n"));
}

void SongCommands::handOffDatabase(const LoadedSong &song)
{
    // Split once, here where the song is read: the cleaned name ("GCEA") is
    // what older songs were read by; the library is handed the name as the
    // song spells it ("G-C-E-A") and falls back on the cleaned one.
    if (song.database)
        m_database = SongDatabase::fromValue(*song.database);
    SongDatabase named = m_database;
    if (song.databaseAsWritten)
        named.name = SongDatabase::fromValue(*song.databaseAsWritten).name;
    m_standIn.reset();
    m_host.chooseDatabase(named);
    if (named.family != QLatin1String("6str") && named.family != QLatin1String("4str"))
        return;
    StandIn used{named.fileName(), named.family, m_host.libraryDatabaseItem(), m_host.libraryFamily()};
    if (used.usedItem != used.songItem || used.usedFamily != used.songFamily)
        m_standIn = used;
}

// ---- Saving ----------------------------------------------------------------

bool SongCommands::saveToFile()
{
    if (m_host.song().formatted()) {
        message(MustBeUnformatted);
        return false;
    }
    if (m_savePath.isEmpty())
        return saveToNewFile();
    // Another copy of the program (or another program) saved this file after
    // we read it: its change is not overwritten unasked.
    switch (platform::askBeforeOverwrite(m_host.dialogs(), m_savedStamp, m_savePath, m_host.messagePosition())) {
    case platform::OverwriteChoice::SaveElsewhere:
        return saveToNewFile();
    case platform::OverwriteChoice::Cancel:
        return false;
    case platform::OverwriteChoice::Write:
        break;
    }
    if (!writeSong(m_savePath))
        return false;
    m_host.setModified(false);
    return true;
}

bool SongCommands::saveToNewFile()
{
    if (m_host.song().formatted()) {
        message(MustBeUnformatted);
        return false;
    }
    platform::FileRequest request;
    request.title = QStringLiteral("Save Tavrel Files");
    request.directory = m_host.readFolder(keys::section::SESave, keys::folder::Save);
    request.defaultName = SongFile::proposedName(m_host.song().header().title);
    request.filter = QStringLiteral("Song File (*.dbt*)");
    request.defaultSuffix = QStringLiteral("dbt");
    const QString chosen = m_host.dialogs().saveFile(m_host.dialogParent(), request);
    if (chosen.isEmpty())
        return false;

    // The dialog asked about overwriting the name it returned; a suffix added
    // here names another file, which must not be replaced unasked.
    const QString path = SongFile::withSuffix(chosen);
    if (path != chosen && QFileInfo::exists(path)) {
        const ModalResult answer = m_host.dialogs().messageAt(
            QStringLiteral("\"%1\" already exists.\r\nDo you want to replace it?")
                .arg(QDir::toNativeSeparators(path)),
            MsgType::Confirmation, platform::mbYesNo, m_host.messagePosition());
        if (answer != ModalResult::Yes)
            return false;
    }
    if (!writeSong(path))
        return false;
    m_host.setModified(false);
    const QString name = SongFile::nameOf(path);
    m_host.setCaption(CaptionPrefix + name);
    setName(name);
    m_songFileName = path;
    m_savePath = path;
    return true;
}

bool SongCommands::maybeSaveSong()
{
    if (!m_host.song().modified())
        return true;
    QString text = SaveChangesQuestion;
    if (m_savePath.isEmpty()) {
        // No file of its own yet (a new or imported song): a bare ".dbt"
        // would name nothing, so the song goes by its title, or as untitled.
        const QString title = m_host.song().header().title;
        text.replace(QStringLiteral("\"%s.dbt\""),
                     u'"' + (title.isEmpty() ? UntitledName : title) + u'"');
    } else {
        text.replace(QStringLiteral("%s"), m_name);
    }
    switch (m_host.dialogs().messageCentred(text, MsgType::Confirmation, platform::mbYesNoCancel)) {
    case ModalResult::Yes:
        return saveToFile();
    case ModalResult::No:
        return true;
    default:
        return false;
    }
}

// On the Preview tab Save and Save As belong to the Preview document; on
// the Editor tab they need a song to write.
void SongCommands::save()
{
    if (m_host.previewTabActive())
        m_host.previewSave();
    else if (m_host.song().lines().isEmpty())
        message(NoFileLoaded);
    else
        saveToFile();
}

void SongCommands::saveAs()
{
    if (m_host.previewTabActive())
        m_host.previewSaveAs();
    else if (m_host.song().lines().isEmpty())
        message(NoFileLoaded);
    else
        saveToNewFile();
}

// ---- New -------------------------------------------------------------------

void SongCommands::newSong()
{
    if (refusedOnPreview())
        return;
    if (m_host.song().modified()) {
        const ModalResult answer = m_host.dialogs().messageAt(
            NewSongQuestion, MsgType::Confirmation, platform::mbYesNoCancel, m_host.messagePosition());
        // Yes saves as every other question's Yes does: into the song's own
        // file, asking for a name only when it has none.
        if (answer == ModalResult::Yes) {
            if (!saveToFile())
                return;
        } else if (answer != ModalResult::No) {
            return;
        }
    }
    m_host.setHeader(SongHeader{});
    m_host.setEditorLines({});
    m_host.setCaption(Caption);  // the last song's name must not stay in the title
    setName(QString());
    m_savePath.clear();
    m_standIn.reset();
    m_encoding = platform::TextEncoding::Windows1252;
    m_lineEnding = platform::LineEnding::CRLF;
    m_host.setModified(false);
    m_host.setLineCountPanel(QString());
    m_host.setUnformattedView();
    m_host.clearUndo();
}

// ---- Open ------------------------------------------------------------------

void SongCommands::open()
{
    if (refusedOnPreview() || refusedWhenFormatted())
        return;
    if (!maybeSaveSong())
        return;

    platform::FileRequest request;
    request.title = QStringLiteral("Open Song Files");
    request.filter = QStringLiteral("Tavrel Files (*.dbt) (*.dbt)");
    request.directory = m_host.readFolder(keys::section::SEOpen, keys::folder::Open);
    m_lastOpenFolder = request.directory;
    const QString path = m_host.dialogs().openFile(m_host.dialogParent(), request);
    if (path.isEmpty())
        return;

    // Taken before the read: a save landing in between makes the next Save ask.
    const platform::FileStamp stamp = platform::FileStamp::of(path);
    SongFile::Read file;
    LoadedSong song;
    if (!load(path, file, song, [](const QStringList &lines) { return SongLoader::open(lines); }))
        return;
    applyLoaded(LoadedAs::Opened, path, stamp, file, song);
}

void SongCommands::openRecent(const QString &fileName)
{
    if (refusedWhenFormatted())
        return;
    if (!maybeSaveSong())
        return;
    const SongHost::PageAnswer page = m_host.previewCheckFileSave();
    if (page == SongHost::PageAnswer::Cancelled)
        return;

    const platform::FileStamp stamp = platform::FileStamp::of(fileName);
    SongFile::Read file;
    LoadedSong song;
    if (!load(fileName, file, song, [](const QStringList &lines) { return SongLoader::openRecent(lines); },
              /*offerRecentEditor=*/true))
        return;
    if (page == SongHost::PageAnswer::Declined)
        m_host.previewDiscard();
    applyLoaded(LoadedAs::Recent, fileName, stamp, file, song);
}

bool SongCommands::load(const QString &path, SongFile::Read &file, LoadedSong &song,
                        const std::function<LoadedSong(const QStringList &)> &parse, bool offerRecentEditor)
{
    try {
        file = SongFile::read(path);
        song = parse(file.lines);
        return true;
    } catch (const Error &e) {
        // A recent entry whose file has gone is the list's fault, not the
        // file's: the user may go and mend the list.
        if (offerRecentEditor && !QFileInfo::exists(path)) {
            const ModalResult answer = m_host.dialogs().messageAt(
                FileNoLongerExists, MsgType::Error, platform::mbOKCancel, m_host.messagePosition());
            if (answer == ModalResult::OK)
                m_host.showRecentFilesEditor();
        } else {
            m_host.dialogs().messageAt(e.message(), MsgType::Error, platform::mbOK, m_host.messagePosition());
        }
        return false;
    }
}

void SongCommands::applyLoaded(LoadedAs as, const QString &path, const platform::FileStamp &stamp,
                               const SongFile::Read &file, const LoadedSong &song)
{
    // Reload would bring back the last song's formatted text over this one.
    if (as != LoadedAs::Imported)
        m_host.setReloadEnabled(false);
    m_host.setHeader(song.header);
    m_host.setEditorLines(song.body);
    m_host.setModified(false);
    m_host.clearUndo();
    m_songFileName = path;
    m_encoding = file.encoding;
    m_lineEnding = file.lineEnding;
    if (as == LoadedAs::Imported) {
        // The import is a new song: no earlier song's name may lead Save to
        // overwrite that song's file, so Save asks for a name.
        m_savePath.clear();
        setName(QString());
        if (song.database)
            m_database = SongDatabase::fromValue(*song.database);
        m_standIn.reset();
    } else {
        m_savePath = path;
        m_savedStamp = stamp;
        setName(SongFile::nameOf(path));
        // The library shows the song's own instrument and chords.
        handOffDatabase(song);
    }
    // A song without a title goes by its file, as an untitled document does.
    m_host.setCaption(CaptionPrefix +
                      (song.header.title.isEmpty() ? QFileInfo(path).completeBaseName() : song.header.title));
    if (as == LoadedAs::Opened)
        m_host.addRecentFile(path);
    m_host.updateMenus();

    if (as == LoadedAs::Recent && song.body.isEmpty())
        m_host.dialogs().messageCentred(NoLyricsOrChords, MsgType::Custom, platform::mbOK);
    // Nothing leaves the file unnoticed: say once what had no place here.
    if (const QString told = leftOutMessage(path, file, song); !told.isEmpty())
        message(told);
}

// ---- ChordPro import -------------------------------------------------------

void SongCommands::importChordPro(ChordProKind kind)
{
    if (refusedOnPreview() || refusedWhenFormatted())
        return;
    if (!maybeSaveSong())
        return;

    platform::FileRequest request;
    request.title = QStringLiteral("Open Song Files");
    // ChordPro files go by many extensions; both commands show them all, so
    // none of them needs "All Files" to be found.
    request.filter = QStringLiteral("ChordPro Files (*.cho *.crd *.chopro *.chordpro *.pro) "
                                    "(*.cho *.crd *.chopro *.chordpro *.pro);;All Files (*)");
    // Where Open last looked, or the songs folder before any Open.
    request.directory = m_lastOpenFolder.isEmpty()
                            ? m_host.readFolder(keys::section::SEOpen, keys::folder::Open)
                            : m_lastOpenFolder;
    const QString path = m_host.dialogs().openFile(m_host.dialogParent(), request);
    if (path.isEmpty())
        return;

    SongFile::Read file;
    LoadedSong song;
    if (!load(path, file, song, [](const QStringList &lines) { return ChordProImport::import(lines); }))
        return;
    applyLoaded(LoadedAs::Imported, path, platform::FileStamp{}, file, song);
}

}  // namespace tavrel::songtext
