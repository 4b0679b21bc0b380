#include "app/sheets/SongListWindow.h"
#include "settings/SettingKeys.h"

#include "app/common/SettingsBinding.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

namespace tavrel::app {

SongListWindow::SongListWindow(const QString &caption, const Kind &kind, SettingsBinding &ini,
                               platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(caption, SavedPlace{kind.section, false, true, true, false}, ini, dialogs, parent),
      m_kind(kind),
      m_songs(kind.nameEnd) {
    m_songList = new QListWidget(this);
    m_songList->setObjectName(QStringLiteral("ListBox2"));
    m_songList->setDragDropMode(QAbstractItemView::InternalMove);
    m_songList->setDefaultDropAction(Qt::MoveAction);
    m_addButton = makeButton(kind.add);
    m_deleteButton = makeButton(kind.remove);
    m_clearButton = makeButton(kind.clear);
    m_moveUpButton = makeButton(kind.moveUp);
    m_moveDownButton = makeButton(kind.moveDown);
    m_exitButton = makeButton(kind.exit);
    setFixedSize(570, 443);

    // A drag in the widget reorders the list the same way. Each row carries
    // its entry's path: rows of the same name stay apart.
    connect(m_songList->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        QStringList order;
        for (int i = 0; i < m_songList->count(); ++i)
            order << m_songList->item(i)->data(Qt::UserRole).toString();
        m_songs.setOrder(order);
    });
    bind(m_addButton, [this] { addSongs(); });
    bind(m_deleteButton, [this] { deleteSong(); });
    bind(m_clearButton, [this] { clearList(); });
    bind(m_moveUpButton, [this] { moveUp(); });
    bind(m_moveDownButton, [this] { moveDown(); });
    bind(m_exitButton, [this] { close(); });
    setEscapeButton(m_exitButton);
}

QPushButton *SongListWindow::makeButton(const ButtonText &text) {
    auto *b = new QPushButton(text.caption, this);
    b->setObjectName(QLatin1String(text.objectName));
    b->setToolTip(text.hint);
    return b;
}

void SongListWindow::command(const std::function<void()> &body) {
    // Songs are processed with the event loop running; a second command
    // meanwhile would rebuild under the first.
    if (m_building)
        return;
    ToolWindow::command(body);
}

void SongListWindow::bind(QPushButton *button, std::function<void()> slot) {
    connect(button, &QPushButton::clicked, this, [this, slot = std::move(slot)] { command(slot); });
}

void SongListWindow::setTabOrder(std::initializer_list<QWidget *> widgets) {
    // Qt leaves the window itself out when it reorders the controls, so the
    // first of them would be whichever came first before. For the time of
    // the reordering the window takes part, and the run starts right after it.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget *before = this;
    for (QWidget *w : widgets) {
        QWidget::setTabOrder(before, w);
        before = w;
    }
    setFocusPolicy(policy);
}

void SongListWindow::requireHanded(bool handed) {
    if (!handed)
        throw Error(QStringLiteral("The main window is not there"));
}

QPoint SongListWindow::messagePos() const { return platform::thirdOf(this); }

void SongListWindow::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    ToolWindow::command([this] { shown(); });
}

void SongListWindow::closeEvent(QCloseEvent *event) {
    ToolWindow::command([this] { closing(); });
    ToolWindow::closeEvent(event);
}

void SongListWindow::shown() {
    setFixedSize(570, 443);
    m_startFolder = settingsStore().folder(m_kind.section, settings::keys::folder::Open, m_kind.folder);
    m_openFolder = m_startFolder;
    m_folderChosen = false;
}

void SongListWindow::closing() {
    // The folder shown by default is no choice of the user's: storing it
    // would pin "Default" to today's documents folder, and write a file the
    // user may have made read-only for nothing.
    if (m_folderChosen)
        settingsStore().setValue(m_kind.section, settings::keys::folder::Open, m_openFolder);
}

int SongListWindow::selectedRow() const {
    const auto selected = m_songList->selectedItems();
    return selected.isEmpty() ? -1 : m_songList->row(selected.first());
}

void SongListWindow::showNames() {
    m_songList->clear();
    const int count = m_songs.count();
    for (int row = 0; row < count; ++row) {
        auto *item = new QListWidgetItem(m_songs.shownName(row), m_songList);
        item->setData(Qt::UserRole, m_songs.items()[row].path);
    }
}

bool SongListWindow::checkSelection(const QString &message) {
    setFocus();
    if (m_songs.isEmpty() || selectedRow() < 0) {
        dialogs().messageAt(message, platform::MsgType::Custom, platform::mbOK, messagePos(), this);
        return false;
    }
    return true;
}

void SongListWindow::addSongs() {
    setFocus();
    platform::FileRequest request;
    request.title = QStringLiteral("Add Songs");
    request.directory = m_startFolder;
    request.filter = m_kind.fileFilter;
    const QStringList chosen = dialogs().openFiles(this, request);
    // The folder to remember is the one of the first file chosen this time
    // or, when none was, the last time.
    if (!chosen.isEmpty()) {
        m_lastChosen = chosen.first();
        m_folderChosen = true;
    }
    m_songs.add(chosen);
    const qsizetype slash = m_lastChosen.lastIndexOf(QLatin1Char('/'));
    m_openFolder = slash < 0 ? QString() : m_lastChosen.left(slash);
    showNames();
    listChanged();
    if (m_openFolder.isEmpty())
        m_openFolder = settingsStore().documentsFolder() + m_kind.folder;
}

void SongListWindow::move(bool up) {
    if (!checkSelection(MoveMessage))
        return;
    const int row = selectedRow();
    if (!(up ? m_songs.moveUp(row) : m_songs.moveDown(row)))
        return;
    showNames();
    m_songList->setCurrentRow(up ? row - 1 : row + 1);
}

void SongListWindow::moveUp() { move(true); }

void SongListWindow::moveDown() { move(false); }

void SongListWindow::deleteSong() {
    if (!checkSelection(DeleteSelectMessage))
        return;
    const int row = selectedRow();
    if (dialogs().messageAt(DeleteQuestion, platform::MsgType::Confirmation, platform::mbOKCancel, messagePos(),
                            this) != platform::ModalResult::OK)
        return;
    m_songs.removeAt(row);
    showNames();
    listChanged();
}

void SongListWindow::clearList() {
    // An empty list has nothing to lose: nothing to ask about.
    if (!m_songs.isEmpty() &&
        dialogs().messageAt(ClearQuestion, platform::MsgType::Confirmation, platform::mbOKCancel, messagePos(),
                            this) != platform::ModalResult::OK)
        return;
    m_songs.clear();
    showNames();
    listChanged();
}

void SongListWindow::forEachSong(const std::function<void(int row)> &step, QEventLoop::ProcessEventsFlags events) {
    const int count = m_songs.count();
    for (int row = 0; row < count; ++row) {
        m_songList->setCurrentRow(row);
        step(row);
        QApplication::processEvents(events);
    }
}

}  // namespace tavrel::app
