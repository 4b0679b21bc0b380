#pragma once

#include "platform/Dialogs.h"
#include "songtext/SongHost.h"

#include <QMap>
#include <QPair>

namespace tavrel::test {

// The main window as the song commands see it, with plain fields.
class FakeSongHost : public songtext::SongHost {
public:
    platform::ScriptedDialogs dlg;
    QStringList editor;
    bool modified = false;
    songtext::SongHeader fields;
    QString lineCount = "12";
    QString namePanel;
    QString caption;
    bool preview = false;
    bool formatted = false;
    int unformattedCalls = 0;
    bool reloadEnabled = true;
    int menuUpdates = 0;
    int undoClears = 0;
    QMap<QString, QString> settings{{"SEOpen/OpenDir", "/songs/open"},
                                    {"SESave/SaveDir", "/songs/save"},
                                    {"Instrument/Instrument", "6str"}};
    QString libraryItem = "Chord.dat";
    QList<QPair<QString, QString>> handOffs;
    QStringList recent;
    int recentEditorShown = 0;
    int previewSaves = 0;
    int previewSaveAses = 0;
    bool previewAnswer = true;
    int previewChecks = 0;
    int previewDiscards = 0;

    platform::Dialogs &dialogs() override { return dlg; }
    QWidget *dialogParent() override { return nullptr; }
    QPoint messagePosition() const override { return QPoint(100, 50); }
    QStringList editorLines() const override { return editor; }
    void setEditorLines(const QStringList &lines) override { editor = lines; }
    bool editorModified() const override { return modified; }
    void setModified(bool m) override { modified = m; }
    songtext::SongHeader header() const override { return fields; }
    void setHeader(const songtext::SongHeader &h) override { fields = h; }
    void setLineCountPanel(const QString &t) override { lineCount = t; }
    void setNamePanel(const QString &t) override { namePanel = t; }
    void setCaption(const QString &t) override { caption = t; }
    bool previewTabActive() const override { return preview; }
    bool formattedView() const override { return formatted; }
    void setUnformattedView() override { ++unformattedCalls; }
    void setReloadEnabled(bool e) override { reloadEnabled = e; }
    void updateMenus() override { ++menuUpdates; }
    void clearUndo() override { ++undoClears; }
    QString readSetting(const QString &section, const QString &name) const override
    {
        return settings.value(section + "/" + name, "0");
    }
    QString readFolder(const QString &section, const QString &name) const override
    {
        return readSetting(section, name);
    }
    QString libraryDatabaseItem() const override { return libraryItem; }
    // The library takes a song's database when it is installed, and the
    // family's database of the settings when it is not.
    QStringList installed{"6str/Chord.dat", "4str/Ukulele.dat"};
    void chooseDatabase(const songtext::SongDatabase &database) override
    {
        const QString &db = database.name;
        const QString &ins = database.family;
        handOffs.append({db, ins});
        if (ins != "6str" && ins != "4str")
            return;
        settings["Instrument/Instrument"] = ins;
        libraryItem = installed.contains(ins + "/" + db + ".dat")
                          ? db + ".dat"
                          : settings.value("Instrument/" + ins + "DB", ins == "4str" ? "Ukulele.dat" : "Chord.dat");
    }
    void addRecentFile(const QString &p) override { recent.append(p); }
    void showRecentFilesEditor() override { ++recentEditorShown; }
    void previewSave() override { ++previewSaves; }
    void previewSaveAs() override { ++previewSaveAses; }
    PageAnswer previewCheckFileSave() override
    {
        ++previewChecks;
        return previewAnswer ? PageAnswer::Kept : PageAnswer::Cancelled;
    }
    void previewDiscard() override { ++previewDiscards; }

    // A song being edited: what every "nothing changed" check compares against.
    void editing()
    {
        editor = {"{ll:my own words}", "[G]typed by hand"};
        fields.title = "Mine";
        fields.key = "A";
        fields.capo = 3;
        modified = true;
        namePanel = "mine";
        caption = "Tavrel - Mine";
    }
    struct Snapshot {
        QStringList editor;
        songtext::SongHeader fields;
        bool modified;
        QString namePanel, caption;
        int undoClears;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const { return {editor, fields, modified, namePanel, caption, undoClears}; }
};

}  // namespace tavrel::test
