#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace tavrel::app {

// A menu item made by the recent-files list; only these are ever removed
// from the parent menu, so the menu may hold items of its own as well.
class RecentFileAction : public QAction {
    Q_OBJECT

public:
    using QAction::QAction;
    int index = 0;  // the entry's index in the list
};

// The files opened last, most recent first, shown as items of a parent
// menu and kept between runs in the registry store under registryPath() as
// the values "MRU1", "MRU2", ... Setting it loads the list; the
// list is written back when the object is destroyed (a failure to write is
// silent, as nothing can be done about it at exit). File paths compare with
// letter case, as Linux file names do.
class RecentFilesMenu : public QObject {
    Q_OBJECT

public:
    explicit RecentFilesMenu(QObject *owner = nullptr);
    ~RecentFilesMenu() override;

    unsigned maxItems() const { return m_maxItems; }
    void setMaxItems(unsigned value);

    // Captions show the whole path, or only the file name.
    bool showFullPath() const { return m_showFullPath; }
    void setShowFullPath(bool value);

    const QString &registryPath() const { return m_registryPath; }
    void setRegistryPath(const QString &value);

    QMenu *parentMenu() const { return m_parent; }
    void setParentMenu(QMenu *value);

    // The entries, full paths, index 0 the most recent.
    const QStringList &items() const { return m_items; }

    // Puts the file on top; an empty name is ignored.
    void addItem(const QString &fileName);
    // False when the file was not in the list.
    bool removeItem(const QString &fileName);

    // The menu caption of an entry.
    static QString captionOf(const QString &path, bool fullPath);

Q_SIGNALS:
    // An entry's menu item was chosen.
    void fileChosen(QObject *sender, const QString &fileName);

private:
    void loadList();
    void saveList();
    void rebuildMenu();
    void clearMenu();
    void chooseItem(QObject *sender);

    // Changes between beginUpdate and endUpdate rebuild the menu once.
    void beginUpdate() { ++m_updateDepth; }
    void endUpdate();
    void changed();

    unsigned m_maxItems = 4;
    bool m_showFullPath = true;
    QString m_registryPath;
    QPointer<QMenu> m_parent;
    QStringList m_items;
    int m_updateDepth = 0;
    bool m_dirty = false;
};

}  // namespace tavrel::app
