#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>

namespace tavrel::platform {

class Dialogs;

// What a file looked like on disk when the program last read or wrote it:
// whether it was there, its size, its modification time and a digest of its
// bytes. Another program (or another copy of this one) that writes the file
// changes at least one of them, so a later save can tell before it
// overwrites that change.
class FileStamp {
public:
    // The file as it is now; a file that is not there (or cannot be read)
    // gives the stamp of a missing file.
    static FileStamp of(const QString &path);

    // True when the file at `path` is no longer the one this stamp saw: it
    // was written, replaced or created since. A file that has gone since is
    // not a change that a save could destroy.
    bool changedOnDisk(const QString &path) const;

    bool operator==(const FileStamp &) const = default;

    // The question a save asks before it writes over such a file; "%1" is
    // the file's path. Yes saves under another name, No overwrites.
    static QString changedQuestion(const QString &path);

private:
    bool m_exists = false;
    qint64 m_size = -1;
    qint64 m_modifiedMs = 0;
    QByteArray m_digest;
};

// What a save does with a file that may have changed on disk since `stamp`.
enum class OverwriteChoice { Write, SaveElsewhere, Cancel };

// Write when the file is as the stamp saw it; otherwise asks the user (the
// question above, at `at`): keep the other change by saving elsewhere,
// overwrite it, or cancel.
OverwriteChoice askBeforeOverwrite(Dialogs &dialogs, const FileStamp &stamp, const QString &path, QPoint at);

}  // namespace tavrel::platform
