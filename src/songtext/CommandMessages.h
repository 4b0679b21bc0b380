#pragma once

#include <QString>

// Refusals that commands of several windows share, worded once so that every
// command refusing for the same reason says the same thing.
namespace tavrel::songtext::CommandMessages {

inline const QString NotOnPreviewTab = QStringLiteral("Not available on this tab.\r\nPlease go to the Editor tab.");
inline const QString NotOnEditorTab = QStringLiteral("Not available on this tab.\r\nPlease go to the Preview tab.");
inline const QString NoFileLoaded =
    QStringLiteral("You must have a file loaded\r\nin the Editor to use this feature");
inline const QString MustBeUnformatted = QStringLiteral("The file must be in\r\nthe UnFormatted view.");

}  // namespace tavrel::songtext::CommandMessages
