/*
 * Holds an INI file in memory as lines that keep their raw bytes, their own ending and their
 * decoded text, so a write re-encodes only the lines it touches. Every public read or write first
 * calls refresh, which reparses only when the stat stamp or the bytes differ from what was last
 * seen. Lookups go through a case-folded index built lazily and invalidated whenever m_lines
 * changes. Each edit ends in changed, which stores the whole file at once or, inside a batch,
 * marks it pending until the outermost commit. While a Hold or a batch is open, refresh keeps the
 * loaded lines.
 */
#include "IniFile.h"

#include "Error.h"
#include "LineFile.h"
#include "TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <sys/stat.h>

namespace tavrel::platform {
namespace {

// Size and modification time in one call, with no time-zone work: settings
// are read a key at a time, each read checking the file first.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 mtimeNs = 0;
};

FileStamp stampOf(const QString &path) {
    // A file built into the program (a resource path) never changes.
    if (path.startsWith(u':')) {
        const QFileInfo info(path);
        return info.isFile() ? FileStamp{true, info.size(), 0} : FileStamp{};
    }
    struct stat st {};
    // Any stat failure gives a stamp with exists false, which refresh treats as a missing file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Seconds and nanoseconds become one count: tv_sec 10 with tv_nsec 5 gives 10000000005.
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool isComment(const QString &t) { return t.startsWith(u';') || t.startsWith(u'#'); }

// "[Name]" -> Name, or a null string when the line is not a section header.
QString headerName(const QString &text) {
    const QString t = text.trimmed();
    if (t.size() < 2 || t.front() != u'[')
        return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

// The key ends at the first '=', so "a=b=c" gives key "a" and value "b=c". Blank lines, comments,
// headers and lines without '=' are not pairs. Passing a null value fetches only the key.
bool splitKeyValue(const QString &text, QString *key, QString *value) {
    const QString t = text.trimmed();
    if (t.isEmpty() || isComment(t) || t.front() == u'[')
        return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}


// A line break in a value would begin a new line in the file and so a new key or header on the
// next read.
QString oneLine(QString v) {
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    return v;
}

}  // namespace

// Examples: "-$1F" gives -31 through the range check, "$FFFFFFFF" gives -1 through the 32-bit hex
// branch, and "3000000000" is refused. The digit loop rejects inner signs or blanks that
// toLongLong might take.
bool parseInteger(const QString &text, int *value) {
    QString t = text.trimmed();
    bool neg = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        neg = t.front() == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!(base == 16 ? c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f') : c.isDigit()))
            return false;
    bool ok = false;
    // A value too large for 64 bits makes ok false, so the text is refused.
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qlonglong s = neg ? -v : v;
    // Hex texts cover the whole 32-bit range, as colour values need.
    if (base == 16 && !neg && v <= 0xFFFFFFFFLL) {
        *value = static_cast<int>(static_cast<quint32>(v));
        return true;
    }
    if (s < INT_MIN || s > INT_MAX)
        return false;
    *value = static_cast<int>(s);
    return true;
}

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

// Refreshing before the count rises lets the hold start from the file as it is now. A null file
// gives a Hold that does nothing.
IniFile::Hold::Hold(const IniFile *file) : m_file(file) {
    if (!m_file)
        return;
    m_file->refresh();
    ++m_file->m_holds;
}

IniFile::Hold::~Hold() {
    if (m_file)
        --m_file->m_holds;
}

void IniFile::refresh() const {
    // Inside a batch the lines in memory are the truth until the commit;
    // while held, the file is as the hold found it.
    if ((m_batchDepth > 0 || m_holds > 0) && m_loaded)
        return;
    const FileStamp info = stampOf(m_path);
    // A missing file reads as empty with CRLF endings and Windows-1252. m_loaded stays true, so a
    // later write creates the file.
    if (!info.exists) {
        m_lines.clear();
        invalidateIndex();
        m_utf8 = false;
        m_eol = "\r\n";
        m_loaded = true;
        m_size = -1;
        m_mtimeNs = 0;
        m_raw.clear();
        return;
    }
    // File times tick coarsely: a change made in the same tick as our last
    // read keeps size and time, so the stamp is trusted only once the file
    // had been still for a while before we read it; otherwise the bytes decide.
    if (m_loaded && info.size == m_size && info.mtimeNs == m_mtimeNs &&
        m_readAtMs - m_mtimeNs / 1000000 > kStillMs)
        return;
    QFile f(m_path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        // A file that is there but cannot be read is not an empty one: read
        // as empty, but never written over (see store()).
        m_readFailure = f.errorString();
        m_lines.clear();
        invalidateIndex();
        // With m_loaded false, the next refresh tries the file again instead of trusting the
        // stamp.
        m_loaded = false;
        m_raw.clear();
        return;
    }
    m_readFailure.clear();
    m_size = info.size;
    m_mtimeNs = info.mtimeNs;
    m_readAtMs = QDateTime::currentMSecsSinceEpoch();
    // Same bytes under a new stamp: the lines and the index are kept, and only the stamp is
    // updated.
    if (m_loaded && bytes == m_raw)
        return;
    m_raw = bytes;
    m_loaded = true;
    m_lines.clear();
    invalidateIndex();

    TextEncoding enc = TextEncoding::Windows1252;
    const QString text = decodeText(bytes, &enc);
    m_utf8 = enc != TextEncoding::Windows1252;
    if (enc == TextEncoding::Utf16LE || enc == TextEncoding::Utf16BE) {
        // Rare; keep the text and write it back as UTF-8 with a mark.
        const QStringList ls = LineFile::splitLines(text);
        for (const QString &l : ls)
            m_lines.push_back({l.toUtf8(), "\r\n", l});
        return;
    }
    // The first three bytes are skipped when the file was read as UTF-8. These are the mark that
    // store() writes back in front.
    const qsizetype skip = m_utf8 ? 3 : 0;
    qsizetype start = skip;
    bool eolSeen = false;
    const qsizetype n = bytes.size();
    // The loop also runs once at i == n, so a last line with no ending is kept. Example: "a\r\nb"
    // gives "a" with "\r\n" and "b" with "". The break at 356 stops "a\n" from gaining an empty
    // second line.
    for (qsizetype i = skip; i <= n; ++i) {
        if (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (i == n && start == n)
            break;
        Line line;
        line.raw = bytes.mid(start, i - start);
        if (i < n) {
            qsizetype e = i + 1;
            if (bytes[i] == '\r' && e < n && bytes[e] == '\n')
                ++e;
            line.eol = bytes.mid(i, e - i);
            if (!eolSeen) {
                // The first ending in the file becomes the ending for lines that writes add.
                m_eol = line.eol;
                eolSeen = true;
            }
            // Setting i to e - 1 lets the loop's ++i step past both bytes of a CRLF pair.
            i = e - 1;
            start = e;
        } else {
            start = n;
        }
        line.text = m_utf8 ? QString::fromUtf8(line.raw) : fromWindows1252(line.raw);
        m_lines.push_back(std::move(line));
    }
}

QByteArray IniFile::encodeLine(const QString &text) const {
    return m_utf8 ? text.toUtf8() : toWindows1252(text);
}

bool IniFile::readable() const {
    refresh();
    return m_readFailure.isEmpty();
}

void IniFile::requireReadable() const {
    refresh();
    if (!m_readFailure.isEmpty())
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(m_path), m_readFailure),
                    QStringLiteral("EFOpenError"));
}

void IniFile::store() {
    // Refusing here keeps an unreadable file from being replaced by the near-empty lines in
    // memory.
    if (!m_readFailure.isEmpty())
        throw Error(QStringLiteral("Unable to write to %1: it could not be read (%2)")
                        .arg(QDir::toNativeSeparators(m_path), m_readFailure),
                    QStringLiteral("EIniFileException"));
    QByteArray out;
    if (m_utf8)
        out = "\xEF\xBB\xBF";
    for (const Line &l : m_lines)
        out += l.raw + l.eol;
    // Changes that came back to what the file holds (a section erased and
    // written again as it was) are no change.
    if (m_loaded && out == m_raw && QFileInfo::exists(m_path))
        return;
    const QFileInfo info(m_path);
    // When the parent directory is missing, m_loaded is cleared so the next refresh rereads the
    // disk and drops the lines that were not written.
    if (!QFileInfo(info.absolutePath()).isDir()) {
        m_loaded = false;  // what failed to reach the file is not kept
        throw Error(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(m_path)),
                    QStringLiteral("EIniFileException"));
    }
    const QString failure = LineFile::tryWriteWhole(m_path, out);
    if (!failure.isEmpty()) {
        m_loaded = false;
        throw Error(QStringLiteral("Unable to write to %1: %2").arg(QDir::toNativeSeparators(m_path), failure),
                    QStringLiteral("EIniFileException"));
    }
    // The new stamp is recent, so the next refresh reads the bytes again. They equal m_raw, so
    // nothing is reparsed.
    const FileStamp after = stampOf(m_path);
    m_size = after.size;
    m_mtimeNs = after.mtimeNs;
    m_readAtMs = QDateTime::currentMSecsSinceEpoch();
    m_raw = out;
    ++m_commits;
}

void IniFile::changed() {
    if (m_batchDepth > 0) {
        m_pending = true;
        return;
    }
    store();
}

void IniFile::dropPending() {
    m_pending = false;
    // With m_loaded false, refresh reparses the file and drops the in-memory edits.
    m_loaded = false;  // the next read parses the file as it is
    invalidateIndex();
}

void IniFile::beginBatch() {
    if (m_batchDepth == 0) {
        // Only the outermost begin reads the file. While m_batchDepth > 0, refresh returns early,
        // so all writes in the batch see the same lines.
        refresh();
        m_pending = false;
    }
    ++m_batchDepth;
}

void IniFile::commitBatch() {
    // Inner commits only lower the depth. The outermost one writes only if some change is pending;
    // if that write fails, the edits are dropped and the error is rethrown.
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_pending)
        return;
    m_pending = false;
    try {
        store();
    } catch (...) {
        dropPending();
        throw;
    }
}

void IniFile::cancelBatch() {
    // Only the outermost cancel drops edits. Example: an inner batch that commits and an outer one
    // that cancels lose both batches' writes.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    if (m_pending)
        dropPending();
}

// Makes one pass over the lines. The extra step at i == size closes the last section. Example:
// "[A]","x=1","[B]" gives A header 0 with end 2 and B header 2 with end 3. Keys above the first
// header are not indexed and cannot be found. Within a section, the first copy of a key wins.
void IniFile::buildIndex() const {
    if (m_indexed)
        return;
    m_sectionIndex.clear();
    m_headerIndex.clear();
    int header = -1;
    QString k;
    for (size_t i = 0; i <= m_lines.size(); ++i) {
        const QString name = i < m_lines.size() ? headerName(m_lines[i].text) : QString();
        const bool atHeader = !name.isNull();
        if ((atHeader || i == m_lines.size()) && header >= 0)
            m_headerIndex[header].end = static_cast<int>(i);
        if (i == m_lines.size())
            break;
        if (atHeader) {
            header = static_cast<int>(i);
            const QString folded = name.toCaseFolded();
            if (!m_sectionIndex.contains(folded))  // a repeated section is read from its first place
                m_sectionIndex.insert(folded, header);
            m_headerIndex.insert(header, SectionIndex{});
        } else if (header >= 0 && splitKeyValue(m_lines[i].text, &k, nullptr)) {
            QHash<QString, int> &keys = m_headerIndex[header].keys;
            const QString folded = k.toCaseFolded();
            if (!keys.contains(folded))
                keys.insert(folded, static_cast<int>(i));
        }
    }
    m_indexed = true;
}

int IniFile::findSection(const QString &section) const {
    buildIndex();
    return m_sectionIndex.value(section.toCaseFolded(), -1);
}

int IniFile::sectionEnd(int header) const {
    buildIndex();
    // An unknown header yields a default SectionIndex with end 0. Callers pass only headers that
    // findSection returned.
    return m_headerIndex.value(header).end;
}

int IniFile::findKey(int header, const QString &key) const {
    buildIndex();
    const auto it = m_headerIndex.constFind(header);
    return it == m_headerIndex.constEnd() ? -1 : it->keys.value(key.toCaseFolded(), -1);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const {
    refresh();
    const int h = findSection(section);
    if (h < 0)
        return def;
    const int i = findKey(h, key);
    if (i < 0)
        return def;
    QString k, v;
    splitKeyValue(m_lines[i].text, &k, &v);
    // A missing section or key returns def untouched; a found value is cut to kMaxValueLength
    // characters.
    return v.left(kMaxValueLength);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    refresh();
    const QString v = oneLine(value);
    // A value the file already holds needs no write.
    if (const int h = findSection(section); h >= 0) {
        if (const int i = findKey(h, key); i >= 0) {
            const QString &t = m_lines[i].text;
            // The value is compared with the line's text after the '='. "Size=10" written with
            // "10" returns here, but "Size = 10" is rewritten as "Size =10".
            if (t.left(t.indexOf(u'=') + 1) + v == t)
                return;
        }
    }
    // Switching to UTF-8 re-encodes every line, so store() writes a mark and different bytes for
    // the whole file.
    if (!m_utf8 && !fitsWindows1252(v) ) {
        // Switch the whole file to UTF-8 so that nothing is lost.
        m_utf8 = true;
        for (Line &l : m_lines)
            l.raw = l.text.toUtf8();
    }
    int h = findSection(section);
    if (h < 0) {
        // A last line without an ending gets one, so the new header starts on its own line.
        if (!m_lines.empty() && m_lines.back().eol.isEmpty())
            m_lines.back().eol = m_eol;
        const QString head = QLatin1Char('[') + section + QLatin1Char(']');
        m_lines.push_back({encodeLine(head), m_eol, head});
        invalidateIndex();
        h = static_cast<int>(m_lines.size()) - 1;
    }
    const int i = findKey(h, key);
    if (i >= 0) {
        Line &l = m_lines[i];
        const qsizetype eq = l.text.indexOf(u'=');
        // The key's spelling and any spacing before '=' stay as in the file; only the value
        // changes.
        const QString text = l.text.left(eq + 1) + v;
        l.text = text;
        l.raw = encodeLine(text);
    } else {
        // After the section's last non-blank line.
        int at = sectionEnd(h);
        while (at - 1 > h && m_lines[at - 1].text.trimmed().isEmpty())
            --at;
        // When appending at the end of the file, an ending is given to the old last line first.
        if (at == static_cast<int>(m_lines.size()) && !m_lines.empty() && m_lines.back().eol.isEmpty())
            m_lines.back().eol = m_eol;
        const QString text = key + QLatin1Char('=') + v;
        m_lines.insert(m_lines.begin() + at, Line{encodeLine(text), m_eol, text});
        invalidateIndex();
    }
    changed();
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const {
    int v = 0;
    // A missing key reads as an empty text, which parseInteger refuses, so def is returned; any
    // malformed value also gives def.
    return parseInteger(readString(section, key, QString()), &v) ? v : def;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) {
    writeString(section, key, QString::number(value));
}

bool IniFile::sectionExists(const QString &section) const {
    refresh();
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const {
    refresh();
    const int h = findSection(section);
    return h >= 0 && findKey(h, key) >= 0;
}

void IniFile::eraseSection(const QString &section) {
    refresh();
    bool erased = false;
    // Repeats because a section name can occur more than once: each pass removes the first copy,
    // from its header to its end, and rebuilds the index.
    for (int h = findSection(section); h >= 0; h = findSection(section)) {
        m_lines.erase(m_lines.begin() + h, m_lines.begin() + sectionEnd(h));
        invalidateIndex();
        erased = true;
    }
    if (erased)
        changed();
}

void IniFile::deleteKey(const QString &section, const QString &key) {
    refresh();
    const int h = findSection(section);
    // Only the first copy of the key, in the first section of that name, is removed.
    const int i = h < 0 ? -1 : findKey(h, key);
    if (i < 0)
        return;
    m_lines.erase(m_lines.begin() + i);
    invalidateIndex();
    changed();
}

QStringList IniFile::readSectionValues(const QString &section) const {
    refresh();
    QStringList out;
    const int h = findSection(section);
    if (h < 0)
        return out;
    const int end = sectionEnd(h);
    QString k, v;
    // Spacing is normalised ("a = 1" becomes "a=1"), comments and blank lines are skipped, and
    // repeated keys are all listed, unlike readString, which sees only the first.
    for (int i = h + 1; i < end; ++i)
        if (splitKeyValue(m_lines[i].text, &k, &v))
            out.append(k + QLatin1Char('=') + v);
    return out;
}

QStringList IniFile::readSection(const QString &section) const {
    QStringList keys;
    for (const QString &kv : readSectionValues(section))
        keys.append(kv.left(kv.indexOf(u'=')));
    return keys;
}

QStringList IniFile::readSections() const {
    refresh();
    QStringList out;
    // Scans the lines directly rather than the index, so a repeated section name appears once for
    // each header, in file order.
    for (const Line &l : m_lines) {
        const QString name = headerName(l.text);
        if (!name.isNull())
            out.append(name);
    }
    return out;
}

}  // namespace tavrel::platform
