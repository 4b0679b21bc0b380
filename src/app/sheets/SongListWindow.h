#pragma once

#include "app/common/ToolWindow.h"
#include "app/sheets/SongPathList.h"

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QListWidget;
class QPushButton;

namespace tavrel::app {

// A window that builds something from songs the user picks and orders: a
// list of files with Add Songs, Delete, Clear, Move Up, Move Down and Exit.
// Each window words its buttons its own way and adds its own commands; the
// list keeps its start folder in the window's settings section, read on
// every show and written when the window closes.
class SongListWindow : public ToolWindow {
    Q_OBJECT
public:
    static inline const QString MoveMessage =
        QStringLiteral("You either need to add\ranother song to the list or\rselect the song to move");
    static inline const QString DeleteSelectMessage =
        QStringLiteral("You need to select a\rsong from the list\rto delete");
    static inline const QString DeleteQuestion =
        QStringLiteral("Are you sure you want\r\ndelete this song from\r\nthe list?");
    static inline const QString ClearQuestion = QStringLiteral("Are you sure you want\r\nto clear all of the songs?");

    // The list commands, as their buttons run them.
    void addSongs();
    void moveUp();
    void moveDown();
    void deleteSong();
    virtual void clearList();

    SongPathList &songs() { return m_songs; }
    const SongPathList &songs() const { return m_songs; }
    QListWidget *songList() const { return m_songList; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *clearButton() const { return m_clearButton; }
    QPushButton *moveUpButton() const { return m_moveUpButton; }
    QPushButton *moveDownButton() const { return m_moveDownButton; }
    QPushButton *exitButton() const { return m_exitButton; }
    // Where Add Songs opens: the folder remembered when the window was shown.
    const QString &startFolder() const { return m_startFolder; }
    // The folder remembered when the window closes.
    const QString &openFolder() const { return m_openFolder; }

protected:
    struct ButtonText {
        const char *objectName;
        QString caption;
        QString hint;
    };
    // What makes one song-list window differ from another.
    struct Kind {
        QString section;     // the settings section of the window's place and folder
        QString folder;      // the documents subfolder Add Songs opens in at first
        QString nameEnd;     // see SongPathList
        QString fileFilter;  // of the Add Songs dialog
        ButtonText add, remove, clear, moveUp, moveDown, exit;
    };

    SongListWindow(const QString &caption, const Kind &kind, SettingsBinding &ini,
                   platform::Dialogs &dialogs, QWidget *parent);

    QPushButton *makeButton(const ButtonText &text);
    // Runs `body` as a command of the window: a failure is shown over it.
    // Nothing runs while the window builds from its list.
    void command(const std::function<void()> &body);
    // A button that runs `slot` as a command.
    void bind(QPushButton *button, std::function<void()> slot);
    // The widgets in the order Tab walks them.
    void setTabOrder(std::initializer_list<QWidget *> widgets);

    // What the window's result goes to, as the program handed it over; a
    // window left without it says so instead of building for nothing.
    template <class Part> static Part &handed(Part *part) {
        requireHanded(part != nullptr);
        return *part;
    }
    QPoint messagePos() const;
    // -1 when nothing is selected.
    int selectedRow() const;
    // Fills the list widget with the list's entries, each row holding its path.
    void showNames();
    // Shows `message` and answers false unless a listed song is selected.
    bool checkSelection(const QString &message);
    bool building() const { return m_building; }
    void setBuilding(bool on) { m_building = on; }
    // Runs `step` for every listed song in order, its row current while it
    // runs; the windows keep painting between songs.
    void forEachSong(const std::function<void(int row)> &step, QEventLoop::ProcessEventsFlags events);

    // What showing and closing do, each run as one command; an override
    // calls these for the remembered folder.
    virtual void shown();
    virtual void closing();
    // The list gained or lost entries.
    virtual void listChanged() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Moves the selected entry one place up or down in the list and the
    // widget, and keeps it the current row. Nothing happens at either end.
    void move(bool up);
    static void requireHanded(bool handed);

    Kind m_kind;
    SongPathList m_songs;
    QListWidget *m_songList = nullptr;
    QPushButton *m_addButton = nullptr, *m_deleteButton = nullptr, *m_clearButton = nullptr,
                *m_moveUpButton = nullptr, *m_moveDownButton = nullptr, *m_exitButton = nullptr;
    QString m_startFolder;
    QString m_openFolder;
    // The first file of the last Add Songs that chose any.
    QString m_lastChosen;
    // Songs were added from a folder since the window was shown.
    bool m_folderChosen = false;
    bool m_building = false;
};

}  // namespace tavrel::app
