#include "app/mainwindow/RecentFilesMenu.h"

#include "platform/Registry.h"

#include <algorithm>
#include <vector>

namespace tavrel::app {
namespace {

const QLatin1String kValuePrefix("MRU");

QString valueName(qint64 number) { return kValuePrefix + QString::number(number); }

// The entry number of a value name "MRU<n>", or 0 for any other name.
qint64 entryNumber(const QString &name) {
    if (!name.startsWith(kValuePrefix, Qt::CaseInsensitive))
        return 0;
    const QString digits = name.mid(kValuePrefix.size());
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    // "MRU01" or "MRU+1" is not the name the list writes.
    if (!ok || n < 1 || QString::number(n) != digits)
        return 0;
    return n;
}

}  // namespace

RecentFilesMenu::RecentFilesMenu(QObject *owner) : QObject(owner) {}

RecentFilesMenu::~RecentFilesMenu() {
    try {
        saveList();
    } catch (...) {
        // At exit there is no one left to tell; the store keeps what it had.
    }
}

void RecentFilesMenu::setMaxItems(unsigned value) {
    if (value == m_maxItems)
        return;
    if (value == 0) {
        m_maxItems = 1;
        return;
    }
    if (value >= 2147483648u) {
        m_maxItems = 2147483646;
        return;
    }
    m_maxItems = value;
    beginUpdate();
    while (static_cast<unsigned>(m_items.size()) > m_maxItems) {
        m_items.removeLast();
        changed();
    }
    endUpdate();
}

void RecentFilesMenu::setShowFullPath(bool value) {
    if (value == m_showFullPath)
        return;
    m_showFullPath = value;
    rebuildMenu();
}

void RecentFilesMenu::setRegistryPath(const QString &value) {
    if (value == m_registryPath)
        return;
    m_registryPath = value;
    loadList();
}

void RecentFilesMenu::setParentMenu(QMenu *value) {
    if (value == m_parent)
        return;
    clearMenu();
    m_parent = value;
    rebuildMenu();
}

void RecentFilesMenu::addItem(const QString &fileName) {
    if (fileName.isEmpty())
        return;
    beginUpdate();
    const qsizetype existing = m_items.indexOf(fileName);
    if (existing >= 0)
        m_items.removeAt(existing);
    m_items.insert(0, fileName);
    while (static_cast<unsigned>(m_items.size()) > m_maxItems)
        m_items.removeAt(m_maxItems);
    changed();
    endUpdate();
}

bool RecentFilesMenu::removeItem(const QString &fileName) {
    const qsizetype at = m_items.indexOf(fileName);
    if (at < 0)
        return false;
    m_items.removeAt(at);
    changed();
    return true;
}

QString RecentFilesMenu::captionOf(const QString &path, bool fullPath) {
    QString caption = fullPath ? path : path.mid(path.lastIndexOf(u'/') + 1);
    // A single "&" would mark the next letter as the item's accelerator.
    caption.replace(QLatin1String("&"), QLatin1String("&&"));
    return caption;
}

void RecentFilesMenu::loadList() {
    // With no key named there is nothing of ours to read.
    if (m_registryPath.isEmpty())
        return;
    const platform::Registry registry;
    registry.requireReadable();
    if (!registry.keyExists(m_registryPath))
        return;
    // Only the numbers actually present are read, so a huge maxItems() costs nothing.
    std::vector<qint64> numbers;
    for (const QString &name : registry.valueNames(m_registryPath)) {
        const qint64 n = entryNumber(name);
        if (n >= 1 && n <= static_cast<qint64>(m_maxItems))
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    beginUpdate();
    m_items.clear();
    for (const qint64 n : numbers)
        m_items.append(registry.readString(m_registryPath, valueName(n)));
    changed();
    endUpdate();
}

void RecentFilesMenu::saveList() {
    if (m_registryPath.isEmpty())
        return;
    platform::Registry registry;
    // One write: a store that fails part way keeps the last run's list whole.
    QStringList stored;
    for (qint64 n = 1; registry.valueExists(m_registryPath, valueName(n)); ++n)
        stored << valueName(n);
    QList<QPair<QString, QString>> items;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        items.append({valueName(i + 1), m_items[i]});
    registry.replaceValues(m_registryPath, stored, items);
}

void RecentFilesMenu::rebuildMenu() {
    if (!m_parent)
        return;
    clearMenu();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        auto *item = new RecentFileAction(captionOf(m_items[i], m_showFullPath), this);
        item->index = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, item] { chooseItem(item); });
        m_parent->addAction(item);
    }
}

void RecentFilesMenu::clearMenu() {
    if (!m_parent)
        return;
    const QList<QAction *> actions = m_parent->actions();
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        auto *item = qobject_cast<RecentFileAction *>(actions[i]);
        if (!item)
            continue;
        m_parent->removeAction(item);
        // Later, not now: the item may be the one whose click is being handled.
        if (item->parent() == this)
            item->deleteLater();
    }
}

void RecentFilesMenu::chooseItem(QObject *sender) {
    const auto *item = qobject_cast<RecentFileAction *>(sender);
    if (!item || item->index < 0 || item->index >= m_items.size())
        return;
    const QString fileName = m_items[item->index];
    Q_EMIT fileChosen(this, fileName);
}

void RecentFilesMenu::changed() {
    if (m_updateDepth > 0)
        m_dirty = true;
    else
        rebuildMenu();
}

void RecentFilesMenu::endUpdate() {
    if (--m_updateDepth == 0 && m_dirty) {
        m_dirty = false;
        rebuildMenu();
    }
}

}  // namespace tavrel::app
