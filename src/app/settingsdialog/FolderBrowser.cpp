#include "app/settingsdialog/FolderBrowser.h"

#include "platform/Dialogs.h"

#include <QFileInfo>

namespace tavrel::app {

namespace {
QString &initialFolderText() {
    static QString folder;
    return folder;
}
}  // namespace

QString BrowseForFolder(platform::Dialogs &dialogs, QWidget *owner, const QString &title,
                        const QString &initialFolder) {
    initialFolderText() = initialFolder;
    const QString chosen = dialogs.chooseFolder(owner, title, initialFolder);
    if (chosen.isEmpty())
        return QString();
    // Only a folder of the file system can be the answer.
    if (!QFileInfo(chosen).isDir())
        return QString();
    return chosen;
}

QString lastBrowseFolder() { return initialFolderText(); }

}  // namespace tavrel::app
