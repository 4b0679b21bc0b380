#include "Provision.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "settings/SettingKeys.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>
#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::app {

namespace {
QString withSlash(QString p) {
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString withoutSlash(QString p) {
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// Files can be made and written in it (root may always).
bool canWriteIn(const QString &folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString notAFolder(const QFileInfo &info) {
    return info.isFile() ? QStringLiteral("%1 is a file, not a folder").arg(info.filePath())
                         : QStringLiteral("%1 is not a folder").arg(info.filePath());
}

// Why a settings file that is there cannot be read, in words; empty when it can.
QString unreadableCause(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder, not a file");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not an ordinary file");
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    const int error = errno;
    if (error == EACCES || error == EPERM) {
        if (st.st_uid != ::geteuid()) {
            const QString owner = QFileInfo(path).owner();
            return QStringLiteral("it belongs to the user %1, and its permissions do not let others read it")
                .arg(owner.isEmpty() ? QString::number(st.st_uid) : owner);
        }
        return QStringLiteral("its permissions do not let it be read");
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "Settings.ini.damaged-2026-03-01-142512", or with "-2", "-3"… when taken.
QString keptCopyName(const QString &settingsPath, const QDateTime &now) {
    const QString base =
        settingsPath + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}
}  // namespace

ProvisionResult provisionDataFolder(const QString &shippedRoot, const QString &dataFolder) {
    ProvisionResult r;
    const QString root = withSlash(shippedRoot);
    const QString target = withSlash(dataFolder);
    QDirIterator it(shippedRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList sources;
    while (it.hasNext())
        sources.append(it.next());
    sources.sort();  // folders before their files' siblings, a stable order for the log
    for (const QString &src : sources) {
        const QString rel = src.mid(root.size());
        const QString dst = target + rel;
        // exists() is false for a dangling link; a link of any kind is the user's doing.
        const QFileInfo info(dst);
        if (info.exists() || info.isSymLink())
            continue;
        if (!QDir().mkpath(info.absolutePath())) {
            r.failed.append(dst);
            continue;
        }
        if (!QFile::copy(src, dst)) {
            // A second copy of the program starting at the same moment may
            // have put it there since we looked; the copy never replaces a
            // file, so what stands there is whole.
            const QFileInfo now(dst);
            if (!(now.exists() || now.isSymLink()))
                r.failed.append(dst);
            continue;
        }
        // Copies of embedded files come out read-only; the user owns them now.
        QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
        r.copied.append(dst);
    }
    return r;
}

ProvisionResult provisionDocuments(const QString &documentsFolder) {
    ProvisionResult r;
    const QString base = withSlash(documentsFolder);
    for (const char *sub : {"Words", "Lyrics", "WordSheets"}) {
        const QString p = base + QLatin1String(sub);
        if (QFileInfo(p).isDir())
            continue;
        if (QDir().mkpath(p))
            r.copied.append(p);
        else
            r.failed.append(p);
    }
    return r;
}

QString dataFolderProblem(const QString &dataFolder) {
    const QFileInfo info(withoutSlash(dataFolder));
    if (info.exists() || info.isSymLink()) {
        if (!info.isDir())
            return notAFolder(info);
        if (!canWriteIn(info.filePath()))
            return QStringLiteral("the folder %1 is not writable").arg(info.filePath());
        return {};
    }
    // Not there yet: the nearest thing above it that exists must let us make it.
    QFileInfo above(info.absolutePath());
    while (!(above.exists() || above.isSymLink()) && !above.isRoot())
        above = QFileInfo(above.absolutePath());
    if (!above.isDir())
        return notAFolder(above);
    if (!canWriteIn(above.filePath()))
        return QStringLiteral("the folder %1 is not writable").arg(above.filePath());
    return {};
}

namespace {

// A file that holds a section, and no bytes that text never holds, is
// settings, however short or garbled its lines; any other (empty, blank,
// binary, notes without a section) is not.
bool readsAsSettings(const QByteArray &bytes, const platform::IniFile &file) {
    const QString text = platform::decodeText(bytes);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7f)
            return false;
    }
    return !file.readSections().isEmpty();
}

bool isNumberedSection(const QString &section) {
    return std::any_of(std::begin(settings::keys::numberedSections), std::end(settings::keys::numberedSections),
                       [&](QLatin1StringView numbered) { return section.compare(numbered, Qt::CaseInsensitive) == 0; });
}

// What the user's file lacks of the shipped one, as "[Section] Key", written
// into `user` (in memory while a batch is open).
QStringList addMissing(const platform::IniFile &shipped, platform::IniFile &user) {
    QStringList added;
    for (const QString &section : shipped.readSections()) {
        // A numbered list (the element order) is whole or not at all: one
        // that is there is the user's, and the settings dialog completes it.
        if (isNumberedSection(section) && user.sectionExists(section))
            continue;
        for (const QString &key : shipped.readSection(section)) {
            if (user.valueExists(section, key))
                continue;
            user.writeString(section, key, shipped.readString(section, key, QString()));
            added.append(QStringLiteral("[%1] %2").arg(section, key));
        }
    }
    return added;
}

// Every start looks at the settings file, and nearly always finds it whole:
// that answer is had from its bytes in one pass, with no text decoded and
// nothing indexed. Names are compared as the file object compares them (the
// first section of a name counts, letter case aside); a file this pass is
// not sure of (binary bytes, a byte-order mark, a name beyond ASCII, a
// missing key) goes the whole way.

QByteArray asciiLower(QByteArrayView name) {
    QByteArray out(name.data(), name.size());
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// A key by its section, both lower-cased, as views into one buffer.
struct KeyName {
    QByteArrayView section;
    QByteArrayView key;
    friend bool operator<(const KeyName &a, const KeyName &b) {
        const int s = a.section.compare(b.section);
        return s != 0 ? s < 0 : a.key.compare(b.key) < 0;
    }
    friend bool operator==(const KeyName &a, const KeyName &b) { return a.section == b.section && a.key == b.key; }
};

// Every key of the file, in sorted order: a key of a section that is not
// the first of its name is left out, as reads never see it. False for bytes
// that text never holds.
bool keyNames(const QByteArray &lowered, std::vector<KeyName> *out) {
    std::vector<QByteArrayView> sections;
    QByteArrayView section;
    bool firstOfItsName = false;
    const char *p = lowered.constData();
    const char *const end = p + lowered.size();
    while (p < end) {
        const char *eol = p;
        while (eol < end && *eol != '\r' && *eol != '\n') {
            const unsigned char c = static_cast<unsigned char>(*eol);
            if ((c < 0x20 && c != '\t') || c == 0x7f)
                return false;
            ++eol;
        }
        const QByteArrayView line = QByteArrayView(p, eol - p).trimmed();
        p = eol < end && *eol == '\r' && eol + 1 < end && eol[1] == '\n' ? eol + 2 : eol + 1;
        if (line.isEmpty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const qsizetype close = line.indexOf(']');
            if (close < 0)
                continue;
            section = line.sliced(1, close - 1).trimmed();
            firstOfItsName = std::find(sections.cbegin(), sections.cend(), section) == sections.cend();
            sections.push_back(section);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && firstOfItsName)
            out->push_back({section, line.first(eq).trimmed()});
    }
    std::sort(out->begin(), out->end());
    return true;
}

// The shipped file's keys, sorted; read once (two copies of the start may
// ask at the same moment).
const std::vector<KeyName> &shippedKeys(const QString &shippedSettings) {
    struct Read {
        QByteArray lowered;
        std::vector<KeyName> keys;
    };
    static std::mutex guard;
    static std::map<QString, Read> read;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = read.find(shippedSettings);
    if (it == read.end()) {
        it = read.emplace(shippedSettings, Read{asciiLower(readAll(shippedSettings)), {}}).first;
        keyNames(it->second.lowered, &it->second.keys);
    }
    return it->second.keys;
}

bool plainlyWhole(const QByteArray &bytes, const std::vector<KeyName> &wanted) {
    const QByteArray lowered = asciiLower(bytes);
    std::vector<KeyName> present;
    present.reserve(wanted.size() + 16);
    if (!keyNames(lowered, &present))
        return false;
    return std::includes(present.cbegin(), present.cend(), wanted.cbegin(), wanted.cend());
}

}  // namespace

SettingsRepair repairSettingsFile(const QString &shippedSettings, const QString &settingsPath, const QDateTime &now) {
    SettingsRepair r;
    {
        QFile file(settingsPath);
        if (!file.exists())
            return r;
        if (file.open(QIODevice::ReadOnly) && plainlyWhole(file.readAll(), shippedKeys(shippedSettings)))
            return r;
    }
    const QFileInfo info(settingsPath);
    const platform::IniFile shipped(shippedSettings);
    for (int round = 0; round < 2; ++round) {
        // The second round runs with the file locked against a second copy
        // of the program mending it at the same moment, and looks again.
        std::unique_ptr<QLockFile> lock;
        if (round == 1) {
            lock = std::make_unique<QLockFile>(settingsPath + QStringLiteral(".lock"));
            lock->setStaleLockTime(30000);
            // Without the lock (a folder that takes no new files) the repair
            // is tried all the same.
            lock->tryLock(10000);
        }
        platform::IniFile user(settingsPath);
        if (!info.isFile() || !user.readable()) {
            r.failure = unreadableCause(settingsPath);
            if (!r.failure.isEmpty())
                r.outcome = SettingsRepair::Outcome::Unreadable;
            return r;
        }
        const QByteArray bytes = readAll(settingsPath);
        if (readsAsSettings(bytes, user)) {
            platform::IniBatch batch(user);
            const QStringList added = addMissing(shipped, user);
            if (added.isEmpty())
                return r;
            if (round == 0)
                continue;
            try {
                batch.commit();
            } catch (const Error &e) {
                // A file the user keeps read-only: its missing keys read as before.
                r.failure = e.message();
                return r;
            }
            r.outcome = SettingsRepair::Outcome::Mended;
            r.added = added;
            return r;
        }
        if (round == 0)
            continue;
        // Kept beside itself, byte for byte; the shipped file then replaces
        // it whole, or the damaged one stays.
        const QString kept = keptCopyName(settingsPath, now);
        const QString keepFailure = platform::LineFile::tryWriteWhole(kept, bytes);
        if (!keepFailure.isEmpty()) {
            r.outcome = SettingsRepair::Outcome::Failed;
            r.failure = QStringLiteral("a copy could not be kept as %1 (%2)").arg(kept, keepFailure);
            return r;
        }
        const QString failure = platform::LineFile::tryWriteWhole(settingsPath, readAll(shippedSettings));
        if (!failure.isEmpty()) {
            QFile::remove(kept);
            r.outcome = SettingsRepair::Outcome::Failed;
            r.failure = failure;
            return r;
        }
        r.outcome = SettingsRepair::Outcome::Replaced;
        r.keptCopy = kept;
        return r;
    }
    return r;
}

}  // namespace tavrel::app
