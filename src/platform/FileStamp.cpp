/*
 * Records a file's presence, size, modification time and SHA-256 digest, then compares a stored
 * record with a fresh one before a save. askBeforeOverwrite takes the fresh record through
 * changedOnDisk and asks the user only on a mismatch, turning the answer into an OverwriteChoice.
 */
#include "platform/FileStamp.h"

#include "platform/Dialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrel::platform {

FileStamp FileStamp::of(const QString &path) {
    FileStamp stamp;
    QFile file(path);
    const QFileInfo info(path);
    // A directory or a file that cannot be opened gives the default stamp (m_exists false, size
    // -1), which changedOnDisk reports as unchanged.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return stamp;
    // Time and size before the bytes: a write that lands in between leaves a
    // stamp that matches neither version, so the next save asks rather than
    // overwriting unasked.
    stamp.m_exists = true;
    stamp.m_size = info.size();
    stamp.m_modifiedMs = info.lastModified().toMSecsSinceEpoch();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    stamp.m_digest = hash.result();
    return stamp;
}

bool FileStamp::changedOnDisk(const QString &path) const {
    const FileStamp now = of(path);
    if (!now.m_exists)
        return false;
    // All four fields are compared, so a file that is missing at stamp time but exists now differs
    // in m_exists and counts as changed.
    return !(now == *this);
}

QString FileStamp::changedQuestion(const QString &path) {
    return QStringLiteral("\"%1\"\r\nhas been changed on disk since it was opened or last saved here, "
                          "perhaps by another copy of Tavrel.\r\n\r\n"
                          "Yes: keep the other change and save this version under another name.\r\n"
                          "No: overwrite the other change with this version.\r\n"
                          "Cancel: save nothing now.")
        .arg(QDir::toNativeSeparators(path));
}

OverwriteChoice askBeforeOverwrite(Dialogs &dialogs, const FileStamp &stamp, const QString &path, QPoint at) {
    if (!stamp.changedOnDisk(path))
        return OverwriteChoice::Write;
    switch (dialogs.messageAt(FileStamp::changedQuestion(path), MsgType::Warning, mbYesNoCancel, at)) {
    case ModalResult::Yes:
        return OverwriteChoice::SaveElsewhere;
    case ModalResult::No:
        return OverwriteChoice::Write;
    // Cancel and any other dialog result, such as closing the box, save nothing.
    default:
        return OverwriteChoice::Cancel;
    }
}

}  // namespace tavrel::platform
