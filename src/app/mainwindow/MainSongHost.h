#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "app/mainwindow/FlagScope.h"
#include "songtext/SongHost.h"
#include "songtext/SongModel.h"

#include <QStringList>
#include <functional>
#include <optional>

class QPlainTextEdit;

namespace tavrel::app {

class MainWindow;
class PreviewDocumentFile;
class SettingsBinding;

// The song commands' view of the main window: the song (its model, which
// the header fields and the editor show), status bar panels, and the hooks
// through which the recent-files list and the Preview document join in.
class MainSongHost : public songtext::SongHost {
public:
    // The song's commands that own the host: the view's buttons, and where
    // the recent-files list and the undo queue join in.
    class Owner {
    public:
        virtual void showUnformattedView() = 0;
        virtual void fileUsed(const QString &path) = 0;
        virtual void historyCleared() = 0;

    protected:
        ~Owner() = default;
    };

    // Without an owner nobody is told about the song.
    MainSongHost(MainWindow &main, SettingsBinding &settings, PreviewDocumentFile &previewFile, const MainTabs &tabs,
                 const SongTabWidgets &songTab, songtext::SongModel &song, Owner *owner = nullptr)
        : m_main(main), m_settings(settings), m_previewFile(previewFile), m_tabs(tabs), m_songTab(songTab),
          m_song(song), m_owner(owner) {}

    platform::Dialogs &dialogs() override;
    QWidget *dialogParent() override;
    QPoint messagePosition() const override;

    const songtext::SongModel &song() const override { return m_song; }
    void setEditorLines(const QStringList &lines) override;
    void setModified(bool modified) override;

    void setHeader(const songtext::SongHeader &header) override;

    void setLineCountPanel(const QString &text) override;
    void setNamePanel(const QString &text) override;
    void setCaption(const QString &caption) override;

    bool previewTabActive() const override;
    void setUnformattedView() override;
    void setReloadEnabled(bool enabled) override;
    void updateMenus() override;
    void clearUndo() override;

    QString readSetting(const QString &section, const QString &name) const override;
    QString readFolder(const QString &section, const QString &name) const override;

    QString libraryDatabaseItem() const override;
    QString libraryFamily() const override;
    void chooseDatabase(const songtext::SongDatabase &database) override;

    void addRecentFile(const QString &path) override;
    void showRecentFilesEditor() override;

    void previewSave() override;
    void previewSaveAs() override;
    PageAnswer previewCheckFileSave() override;
    void previewDiscard() override;

    // The editor's lines as the editor counts them: a last empty line is not
    // one, an empty editor has none.
    static QStringList linesOf(const QPlainTextEdit *editor);
    // Puts lines into the editor so that linesOf gives them back exactly (a
    // last empty line included) and scrolls to the start. Raises no flag of
    // its own: the editor's change event runs as for any change.
    static void putLines(QPlainTextEdit *editor, const QStringList &lines);

private:
    MainWindow &m_main;
    SettingsBinding &m_settings;
    PreviewDocumentFile &m_previewFile;
    const MainTabs &m_tabs;
    const SongTabWidgets &m_songTab;
    songtext::SongModel &m_song;
    Owner *m_owner;
};

}  // namespace tavrel::app
