#pragma once

#include "songtext/SongHost.h"

#include <QStringList>
#include <functional>

class QPlainTextEdit;

namespace tavrel::app {

class MainWindow;

// Sets a flag of the main window for a scope and restores it on every way
// out, so no command leaves suppressModified or Updating set.
class FlagScope {
public:
    FlagScope(bool &flag, bool value) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

// The song commands' view of the main window: header fields, the song
// editor, status bar panels, the view state and the hooks through which the
// chord library, the recent-files list and the Preview document join in.
class MainSongHost : public songtext::SongHost {
public:
    // `showUnformatted` puts the main window's view state to unformatted and
    // `formatted` tells it; without them the host leaves the view state alone
    // and takes the view as unformatted.
    explicit MainSongHost(MainWindow &main, std::function<void()> showUnformatted = {},
                          std::function<bool()> formatted = {})
        : m_main(main), m_showUnformatted(std::move(showUnformatted)), m_formatted(std::move(formatted)) {}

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
    bool previewCheckFileSave() override;

    // The editor's lines as the editor counts them: a last empty line is not
    // one, an empty editor has none.
    static QStringList linesOf(const QPlainTextEdit *editor);
    static int lineCountOf(const QPlainTextEdit *editor);
    // Puts lines into the editor so that linesOf gives them back exactly (a
    // last empty line included) and scrolls to the start. Raises no flag of
    // its own: the editor's change event runs as for any change.
    static void putLines(QPlainTextEdit *editor, const QStringList &lines);

private:
    MainWindow &m_main;
    std::function<void()> m_showUnformatted;
    std::function<bool()> m_formatted;
};

}  // namespace tavrel::app
