#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "app/mainwindow/FlagScope.h"
#include "songtext/SongHost.h"

#include <QStringList>
#include <functional>
#include <optional>

class QPlainTextEdit;

namespace tavrel::app {

class MainWindow;
class PreviewDocumentFile;
class SettingsBinding;

// The song commands' view of the main window: header fields, the song
// editor, status bar panels, the view state and the hooks through which the
// chord library, the recent-files list and the Preview document join in.
class MainSongHost : public songtext::SongHost {
public:
    // The song's commands that own the host: the view state, and where the
    // chord library, the recent-files list and the undo queue join in.
    class Owner {
    public:
        virtual void showUnformattedView() = 0;
        virtual bool isFormatted() const = 0;
        virtual void databaseChosen(const QString &database, const QString &instrument) = 0;
        virtual QString libraryDatabaseItem() const = 0;
        // None: the family of the settings.
        virtual std::optional<QString> libraryFamily() const = 0;
        virtual void fileUsed(const QString &path) = 0;
        virtual void historyCleared() = 0;

    protected:
        ~Owner() = default;
    };

    // Without an owner the host reads and writes the window only: the view
    // counts as unformatted and nobody is told about the song.
    MainSongHost(MainWindow &main, SettingsBinding &settings, PreviewDocumentFile &previewFile, const MainTabs &tabs,
                 const SongTabWidgets &songTab, Owner *owner = nullptr)
        : m_main(main), m_settings(settings), m_previewFile(previewFile), m_tabs(tabs), m_songTab(songTab),
          m_owner(owner) {}

    platform::Dialogs &dialogs() override;
    QWidget *dialogParent() override;
    QPoint messagePosition() const override;

    QStringList editorLines() const override;
    void setEditorLines(const QStringList &lines) override;
    bool editorModified() const override;
    void setModified(bool modified) override;

    songtext::SongHeader header() const override;
    void setHeader(const songtext::SongHeader &header) override;

    void setLineCountPanel(const QString &text) override;
    void setNamePanel(const QString &text) override;
    void setCaption(const QString &caption) override;

    bool previewTabActive() const override;
    bool formattedView() const override;
    void setUnformattedView() override;
    void setReloadEnabled(bool enabled) override;
    void updateMenus() override;
    void clearUndo() override;

    QString readSetting(const QString &section, const QString &name) const override;
    QString readFolder(const QString &section, const QString &name) const override;

    QString libraryDatabaseItem() const override;
    QString libraryFamily() const override;
    void handOffDatabase(const QString &database, const QString &instrument) override;
    void setDatabaseLabel(const QString &text) override;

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
    Owner *m_owner;
};

}  // namespace tavrel::app
