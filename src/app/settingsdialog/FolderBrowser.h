#pragma once

#include <QString>

class QWidget;

namespace tavrel::platform {
class Dialogs;
}

namespace tavrel::app {

// Asks for a folder, starting at the given one. Gives the chosen folder's
// path, or the empty text when the user cancels or the answer is no folder.
QString BrowseForFolder(platform::Dialogs &dialogs, QWidget *owner, const QString &title,
                        const QString &initialFolder);

// The folder the last browse started at.
QString lastBrowseFolder();

}  // namespace tavrel::app
