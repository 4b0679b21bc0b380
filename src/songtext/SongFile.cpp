#include "songtext/SongFile.h"

#include "platform/Error.h"
#include "platform/LineFile.h"

#include <QDir>

namespace tavrel::songtext {

const QString SongFile::Suffix = QStringLiteral(".dbt");

QStringList SongFile::build(const SongHeader &header, const QString &databaseItem,
                            const QString &instrument, const QStringList &body)
{
    QStringList lines;
    lines.reserve(body.size() + 8);
    lines << QStringLiteral("{t:") + header.title + u'}'
          << QStringLiteral("{st:") + header.author + u'}'
          << QStringLiteral("{cr:") + header.copyright + u'}'
          << QStringLiteral("{ccli:") + header.ccli + u'}'
          << QStringLiteral("{k:") + header.key + u'}'
          << QStringLiteral("{b:") + header.tempo + u'}'
          << QStringLiteral("{ca:") + header.capo + u'}'
          << QStringLiteral("{cdb:") + databaseItem + u'|' + instrument + u'}';
    lines += body;
    return lines;
}

void SongFile::write(const QString &path, const SongHeader &header, const QString &databaseItem,
                     const QString &instrument, const QStringList &body)
{
    platform::LineFile::save(path, build(header, databaseItem, instrument, body));
}

QStringList SongFile::readLines(const QString &path)
{
    QStringList lines = platform::LineFile::load(path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.contains(QChar(u'\0')))
            throw Error(QStringLiteral("\"%1\" is not a song file: it holds binary data.")
                            .arg(QDir::toNativeSeparators(path)));
        if (line.size() > MaxLineLength)
            throw Error(QStringLiteral("\"%1\" cannot be opened: line %2 holds %3 characters, and a song's lines "
                                       "may hold at most %4.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(i + 1)
                            .arg(line.size())
                            .arg(MaxLineLength));
    }
    return lines;
}

QString SongFile::nameOf(const QString &path)
{
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.endsWith(Suffix, Qt::CaseInsensitive))
        name.chop(Suffix.size());
    return name;
}

QString SongFile::withSuffix(const QString &path)
{
    return path.endsWith(Suffix, Qt::CaseInsensitive) ? path : path + Suffix;
}

QString SongFile::proposedName(const QString &title, const QString &suffix)
{
    if (title.isEmpty())
        return QStringLiteral("default") + suffix;
    QString name = title;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return name + suffix;
}

}  // namespace tavrel::songtext
