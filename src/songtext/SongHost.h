#pragma once

#include "settings/SettingKeys.h"
#include "songtext/SongHeader.h"
#include "songtext/SongDatabase.h"
#include "songtext/SongModel.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace tavrel::platform {
class Dialogs;
}

namespace tavrel::songtext {

// What the song commands need from the main window. The window implements it
// with its controls; tests implement it with plain fields.
class SongHost {
public:
    virtual ~SongHost() = default;

    virtual platform::Dialogs &dialogs() = 0;
    // Parent for file dialogs (may be null) and the main window's message position.
    virtual QWidget *dialogParent() = 0;
    virtual QPoint messagePosition() const = 0;

    // The song: its lines, header, view and modified mark are read there.
    virtual const SongModel &song() const = 0;

    // Replaces the editor text by program: no modified mark is set, the
    // undo buttons do not follow, the caret goes to the start.
    virtual void setEditorLines(const QStringList &lines) = 0;
    // The song's modified mark; clearing it also empties the status bar's
    // modified mark.
    virtual void setModified(bool modified) = 0;
    // A song's header read or started afresh, into the header fields.
    virtual void setHeader(const SongHeader &header) = 0;

    // Editor tab status bar panel 0 (line count) and panel 2 (song name).
    virtual void setLineCountPanel(const QString &text) = 0;
    virtual void setNamePanel(const QString &text) = 0;
    virtual void setCaption(const QString &caption) = 0;

    virtual bool previewTabActive() const = 0;
    // Format button back to "Format", menu items follow.
    virtual void setUnformattedView() = 0;
    virtual void setReloadEnabled(bool enabled) = 0;
    // Clipboard menu items follow the new text.
    virtual void updateMenus() = 0;
    virtual void clearUndo() = 0;

    // Settings store reads ("SEOpen"/"OpenDir", "SESave"/"SaveDir",
    // "Instrument"/"Instrument").
    virtual QString readSetting(const QString &section, const QString &name) const = 0;
    // A folder setting ("SEOpen"/"OpenDir", "SESave"/"SaveDir"): "Default",
    // "0" or nothing give the program's own "Words" folder.
    virtual QString readFolder(const QString &section, const QString &name) const = 0;

    // Chord library: its selected database file name ("Chord.dat"), and the
    // switch to a song's database (named as the song spells it) and family.
    virtual QString libraryDatabaseItem() const = 0;
    // The family that goes with it: the chosen one of the settings, unless
    // the library keeps the song's own.
    virtual QString libraryFamily() const {
        return readSetting(settings::keys::section::Instrument, settings::keys::instrument::Instrument);
    }
    virtual void chooseDatabase(const SongDatabase &database) = 0;

    // Recent-files list and its editor window.
    virtual void addRecentFile(const QString &path) = 0;
    virtual void showRecentFilesEditor() = 0;

    // The Preview document's own Save, Save As and save question. The
    // question's No is "don't save it": the page is let go only once a song
    // has been read to take its place (previewDiscard).
    enum class PageAnswer { Cancelled, Kept, Declined };
    virtual void previewSave() = 0;
    virtual void previewSaveAs() = 0;
    virtual PageAnswer previewCheckFileSave() = 0;
    virtual void previewDiscard() = 0;
};

}  // namespace tavrel::songtext
