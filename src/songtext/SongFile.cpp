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
          << notation::Capo + capoText(header.capo) + u'}'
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

// A control character that has no place in a song's text: it shows as a box
// and pushes the chords of its line a column aside. A tab is text.
bool isStrayControl(char16_t c)
{
    return (c != 0 && c < 0x20 && c != u'\t') || c == 0x7F;
}

// Text written as UTF-16 without its byte-order mark: in letters of the
// Latin scripts every unit has a NUL byte, always on the same side.
bool looksLikeUtf16WithoutMark(QByteArrayView bytes)
{
    if (bytes.size() < 4)
        return false;
    qsizetype evenNuls = 0, oddNuls = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == 0)
            ++(i % 2 ? oddNuls : evenNuls);
    const qsizetype units = bytes.size() / 2;
    return (oddNuls * 2 >= units && evenNuls * 10 <= oddNuls) || (evenNuls * 2 >= units && oddNuls * 10 <= evenNuls);
}

}  // namespace

SongFile::Read SongFile::read(const QString &path)
{
    Read r;
    const QByteArray bytes = platform::LineFile::loadBytes(path);
    r.lines = platform::LineFile::decode(bytes, &r.encoding, &r.lineEnding);
    // A NUL in text is a stray left by a broken copy or editor; in a picture
    // or an archive it comes with other control bytes, and in text written
    // as UTF-16 without a mark it is every other character.
    qsizetype nuls = 0, others = 0, strays = 0, chars = 0;
    for (const QString &line : std::as_const(r.lines)) {
        chars += line.size() + 1;
        for (QChar c : line) {
            if (c.unicode() == 0)
                ++nuls;
            else if (isBinaryControl(c.unicode()))
                ++others;
            if (isStrayControl(c.unicode()))
                ++strays;
        }
    }
    if (nuls > 0 && r.encoding != platform::TextEncoding::Utf16LE && r.encoding != platform::TextEncoding::Utf16BE &&
        looksLikeUtf16WithoutMark(bytes))
        throw Error(QStringLiteral("\"%1\" cannot be opened: it looks like UTF-16 text without a byte-order mark. "
                                   "Save it as UTF-8, or as UTF-16 with a byte-order mark, and open it again.")
                        .arg(QDir::toNativeSeparators(path)));
    if ((nuls > 0 && (others > 0 || nuls * 4 > chars)) || strays * 4 > chars)
        throw Error(QStringLiteral("\"%1\" is not a song file: it holds binary data.")
                        .arg(QDir::toNativeSeparators(path)));
    if (nuls > 0 || strays > 0) {
        for (QString &line : r.lines)
            line.removeIf([](QChar c) { return c.unicode() == 0 || isStrayControl(c.unicode()); });
        r.strayNuls = nuls;
        r.strayControls = strays;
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

QString SongFile::strayBytesMessage(const QString &path, qsizetype nuls, qsizetype controls)
{
    const auto counted = [](qsizetype n, const QString &kind) {
        return QStringLiteral("%1 stray %2 byte").arg(n).arg(kind) + (n == 1 ? QString() : QStringLiteral("s"));
    };
    QStringList held;
    if (nuls > 0)
        held << counted(nuls, QStringLiteral("NUL"));
    if (controls > 0)
        held << counted(controls, QStringLiteral("control"));
    const QString left = nuls + controls == 1 ? QStringLiteral("it was left out.") : QStringLiteral("they were left out.");
    return QStringLiteral("\"%1\" held %2; %3").arg(QDir::toNativeSeparators(path), held.join(QStringLiteral(" and ")), left);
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
