#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "app/mainwindow/FlagScope.h"
#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/SongHeaderFields.h"
#include "songtext/ChordTransposer.h"
#include "songtext/FormattedView.h"
#include "songtext/SongCommands.h"
#include "songtext/TranspositionMode.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QStringList>
#include <memory>

class QAction;
class QWidget;

namespace tavrel::app {

class MainWindow;
class PreviewDocumentFile;
class SettingsBinding;

// The song's commands on the main window: Open, New, Save, Save As, the
// imports, the formatted view and the transposition mode, each behind its
// buttons and menu items. The logic lives in the song text engine; this
// class reads the song model, calls it, and shows the result.
class SongActions : public QObject, private MainSongHost::Owner {
    Q_OBJECT
public:
    static inline const QString NothingToFormat = QStringLiteral("Nothing to Format");
    static inline const QString ReloadQuestion =
        QStringLiteral("Do you want to reload\r\nthe unformatted text?");
    static inline const QString HintFormat = QStringLiteral("Format file");
    static inline const QString HintUnFormat = QStringLiteral("UnFormat file");
    static constexpr int TagUnformatted = 50;
    static constexpr int TagFormatted = 51;

    // The song's commands ask about the Preview document through
    // `previewFile` before they replace what it shows.
    SongActions(MainWindow &main, SettingsBinding &settings, PreviewDocumentFile &previewFile, const MainTabs &tabs,
                const SongTabWidgets &songTab, const MainMenuActions &menus, songtext::SongModel &song);

    // The song the Editor tab shows.
    songtext::SongModel &model() const { return m_song; }
    songtext::SongCommands &commands() { return m_commands; }
    songtext::FormattedView &formattedView() { return m_view; }
    songtext::ChordTransposer &chordTransposer() { return m_transposer; }
    songtext::TranspositionMode &transposition() { return m_transposition; }

    // Format button, its menu items and Reload.
    void toggleFormat();
    void reloadUnformatted();
    // The view state: the model's, the button's tag, picture and hint, and
    // the two menu items move together.
    void showUnformattedView() override;
    void showFormattedView();
    // Whether the editor shows the formatted view (chords over their words).
    bool isFormatted() const { return m_song.formatted(); }
    // The formatted text as Format left it, for Reload to bring back; Process
    // forgets it, so Reload never takes a page's leftovers for the song.
    const QStringList &reloadLines() const { return m_reloadLines; }
    void forgetReloadLines() { m_reloadLines.clear(); }

    // Transposition mode.
    void toggleTransposition();
    void transposeUp();
    void transposeDown();
    void disableFileButtons();

    // Recent-file open; a transposition in progress ends first, so the
    // transposer never holds on to a song that is no longer in the editor.
    void openRecent(const QString &path);
    // Ends the transposition mode, if it is on, as Done does.
    void leaveTransposition();

    // The song's save question, the mode ended first. False when the caller
    // must stop: the user cancelled or the save did not happen.
    bool maybeSaveSong();
    // The window is going while a transposition is on: the scope that keeps
    // its menus off must not outlive the flag it holds.
    void releaseWindowFlags() { m_menusOffWhileTransposing.reset(); }

Q_SIGNALS:
    // A song was opened or saved under this path.
    void songFileUsed(const QString &path);
    // A load or view switch starts the song's undo history afresh.
    void songHistoryCleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ---- MainSongHost::Owner
    void fileUsed(const QString &path) override { Q_EMIT songFileUsed(path); }
    void historyCleared() override { Q_EMIT songHistoryCleared(); }

    // Fixes the Transpose button's width to that of its wider caption.
    void keepTransposeWidth();
    template <class F> void command(F &&body);
    void message(const QString &text);
    void clearFocus();
    void replaceEditorText(const QStringList &lines);
    // A header field or the capo changed by the user: the song is modified.
    void headerEdited();
    void transposeStep(bool up);
    void setKey(const QString &key);
    void startTransposition();
    void endTransposition();
    QList<QWidget *> fileButtons() const;
    QList<QAction *> songMenuItems() const;

    MainWindow &m_main;
    SettingsBinding &m_settings;
    const SongTabWidgets &m_songTab;
    const MainMenuActions &m_menus;
    songtext::SongModel &m_song;
    SongHeaderFields m_fields;
    MainSongHost m_host;
    songtext::SongCommands m_commands;
    songtext::FormattedView m_view;
    songtext::ChordTransposer m_transposer;
    songtext::TranspositionMode m_transposition;
    // The modified mark before the mode: a transposition that gives the
    // song back leaves it as it was.
    bool m_modifiedBeforeTransposition = false;
    // The header as the mode found it: a field the user changed meanwhile is
    // an edit that Done must not unmark.
    songtext::SongHeader m_headerBeforeTransposition;
    QStringList m_reloadLines;
    QIcon m_formatIcon;
    QIcon m_unformatIcon;
    // Menu items that would put another song under the transposer.
    QHash<QAction *, bool> m_menuStates;
    // The file buttons and the Format menu item as the mode found them, by
    // object name, for Done to give back.
    QHash<QString, bool> m_fileButtonStates;
    // The menus stay off while the transposition mode is on.
    std::unique_ptr<FlagScope> m_menusOffWhileTransposing;
};

}  // namespace tavrel::app
