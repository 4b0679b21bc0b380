#include "songtext/SongFile.h"

#include "songtext/Notation.h"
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
    lines << notation::Title + header.title + u'}'
          << notation::Subtitle + header.author + u'}'
          << notation::Copyright + header.copyright + u'}'
          << notation::Ccli + header.ccli + u'}'
          << notation::Key + header.key + u'}'
          << notation::Tempo + header.tempo + u'}'
          << notation::Capo + header.capo + u'}'
          << notation::Database + databaseItem + u'|' + instrument + u'}';
    lines += body;
    return lines;
}

void SongFile::write(const QString &path, const SongHeader &header, const QString &databaseItem,
                     const QString &instrument, const QStringList &body, platform::TextEncoding encoding,
                     platform::LineEnding ending)
{
    platform::LineFile::save(path, build(header, databaseItem, instrument, body), encoding, ending);
}

namespace {

// A control character no text file holds, even by accident: not tab, form
// feed, vertical tab, escape or the old end-of-file mark.
bool isBinaryControl(char16_t c)
{
    return c < 0x20 && c != u'\t' && c != 0x0B && c != 0x0C && c != 0x1A && c != 0x1B;
}

}  // namespace

SongFile::Read SongFile::read(const QString &path)
{
    Read r;
    r.lines = platform::LineFile::load(path, &r.encoding, &r.lineEnding);
    // A NUL in text is a stray left by a broken copy or editor; in a picture
    // or an archive it comes with other control bytes, and in text written
    // as UTF-16 without a mark it is every other character.
    qsizetype nuls = 0, others = 0, chars = 0;
    for (const QString &line : std::as_const(r.lines)) {
        chars += line.size() + 1;
        for (QChar c : line) {
            if (c.unicode() == 0)
                ++nuls;
            else if (isBinaryControl(c.unicode()))
                ++others;
        }
    }
    if (nuls > 0 && (others > 0 || nuls * 4 > chars))
        throw Error(QStringLiteral("\"%1\" is not a song file: it holds binary data.")
                        .arg(QDir::toNativeSeparators(path)));
    if (nuls > 0) {
        for (QString &line : r.lines)
            line.remove(QChar(u'\0'));
        r.strayNuls = nuls;
    }
    for (qsizetype i = 0; i < r.lines.size(); ++i) {
        const QString &line = r.lines.at(i);
        if (line.size() > MaxLineLength)
            throw Error(QStringLiteral("\"%1\" cannot be opened: line %2 holds %3 characters, and a song's lines "
                                       "may hold at most %4.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(i + 1)
                            .arg(line.size())
                            .arg(MaxLineLength));
    }
    return r;
}

QString SongFile::strayNulMessage(const QString &path, qsizetype count)
{
    const QString file = QDir::toNativeSeparators(path);
    if (count == 1)
        return QStringLiteral("\"%1\" held 1 stray NUL byte; it was left out.").arg(file);
    return QStringLiteral("\"%1\" held %2 stray NUL bytes; they were left out.").arg(file).arg(count);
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
