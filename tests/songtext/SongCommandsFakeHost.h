#pragma once

#include "platform/Dialogs.h"
#include "songtext/SongHost.h"
#include "songtext/SongModel.h"

#include <QMap>
#include <QPair>
#include <QTextDocument>

namespace tavrel::test {

// The main window as the song commands see it: the song model over a text
// of its own, and plain fields.
class FakeSongHost : public songtext::SongHost {
public:
    // Scripted dialogs: tests queue answers and fileAnswers here, then read back the logged
    // messages and fileRequests.
    platform::ScriptedDialogs dlg;
    QTextDocument text;
    // Declared after text on purpose: members are built in declaration order, so the document
    // exists before the model is built over it.
    songtext::SongModel model{text};
    // Starts non-empty so that a test can see the line-count panel being cleared.
    QString lineCount = "12";
    QString namePanel;
    QString caption;
    bool preview = false;
    int unformattedCalls = 0;
    bool reloadEnabled = true;
    int menuUpdates = 0;
    int undoClears = 0;
    // Keys are "section/name". readSetting answers "0" for any key that is not here.
    QMap<QString, QString> settings{{"SEOpen/OpenDir", "/songs/open"},
                                    {"SESave/SaveDir", "/songs/save"},
                                    {"Instrument/Instrument", "6str"}};
    QString libraryItem = "Chord.dat";
    QList<QPair<QString, QString>> handOffs;
    QStringList recent;
    int recentEditorShown = 0;
    int previewSaves = 0;
    int previewSaveAses = 0;
    // Decides what previewCheckFileSave reports: true gives Kept and false gives Cancelled.
    bool previewAnswer = true;
    int previewChecks = 0;
    int previewDiscards = 0;

    platform::Dialogs &dialogs() override { return dlg; }
    QWidget *dialogParent() override { return nullptr; }
    QPoint messagePosition() const override { return QPoint(100, 50); }
    const songtext::SongModel &song() const override { return model; }
    // The lines as the editor would hold them, a last empty one included;
    // the modified mark stays as it was.
    void setEditorLines(const QStringList &lines) override
    {
        // The flag is read before setPlainText and written back after it, so loading lines never
        // changes the modified mark.
        const bool wasModified = model.modified();
        QString plain = lines.join(u'\n');
        // For {"a", ""}, join gives "a\n" and the extra break makes "a\n\n", so a trailing empty
        // line is not lost in the plain text.
        if (!lines.isEmpty() && lines.last().isEmpty())
            plain += u'\n';
        text.setPlainText(plain);
        model.setModified(wasModified);
    }
    void setModified(bool m) override { model.setModified(m); }
    void setHeader(const songtext::SongHeader &h) override { model.loadHeader(h); }
    // What the tests read and set.
    QStringList editor() const { return model.lines(); }
    bool modified() const { return model.modified(); }
    const songtext::SongHeader &fields() const { return model.header(); }
    // Copies the header, lets the callback edit the copy, and stores it through model.setHeader.
    // The setHeader override above goes through loadHeader instead.
    template <class F> void editFields(F &&edit)
    {
        songtext::SongHeader h = model.header();
        edit(h);
        model.setHeader(h);
    }
    void setLineCountPanel(const QString &t) override { lineCount = t; }
    void setNamePanel(const QString &t) override { namePanel = t; }
    void setCaption(const QString &t) override { caption = t; }
    bool previewTabActive() const override { return preview; }
    void setUnformattedView() override { ++unformattedCalls; }
    void setReloadEnabled(bool e) override { reloadEnabled = e; }
    void updateMenus() override { ++menuUpdates; }
    void clearUndo() override { ++undoClears; }
    QString readSetting(const QString &section, const QString &name) const override
    {
        // For example, ("SEOpen", "OpenDir") gives "/songs/open", and ("Instrument", "4strDB")
        // gives "0".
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
    // Every call is logged in handOffs, but only families "6str" and "4str" change state. For
    // {"G-C-E-A", "4str"}, "4str/G-C-E-A.dat" is not in installed and no "Instrument/4strDB" key
    // exists, so libraryItem becomes "Ukulele.dat".
    void chooseDatabase(const songtext::SongDatabase &database) override
    {
        const QString &db = database.name;
        const QString &ins = database.family;
        handOffs.append({db, ins});
        // Any other family is recorded and otherwise ignored, so neither the instrument setting
        // nor libraryItem moves.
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
        setEditorLines({"{ll:my own words}", "[G]typed by hand"});
        editFields([](songtext::SongHeader &h) {
            h.title = "Mine";
            h.key = "A";
            h.capo = 3;
        });
        // Tests that need an unmodified song clear this again after calling editing().
        model.setModified(true);
        namePanel = "mine";
        caption = "Tavrel - Mine";
    }
    // Leaves out the counters and flags other than undoClears, such as reloadEnabled, recent and
    // handOffs; tests check those one by one.
    struct Snapshot {
        QStringList editor;
        songtext::SongHeader fields;
        bool modified;
        QString namePanel, caption;
        int undoClears;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const { return {editor(), fields(), modified(), namePanel, caption, undoClears}; }
};

}  // namespace tavrel::test
