#include "Registry.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavrel::platform {
namespace {

// "\Software\Kestmoor\MRU", "Software\Kestmoor\MRU\" and the like name the
// same key; the section is written without the outer separators.
QString sectionOf(const QString &key) {
    qsizetype from = 0;
    qsizetype to = key.size();
    while (from < to && key[from] == u'\\')
        ++from;
    while (to > from && key[to - 1] == u'\\')
        --to;
    return key.mid(from, to - from);
}

// The INI format trims values; a value whose outer blanks matter, or one that
// itself looks quoted, is stored inside one pair of quotes that reading strips.
QString quoteForStore(const QString &value) {
    const bool looksQuoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    if (looksQuoted || value.trimmed() != value)
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

QString unquoteFromStore(const QString &stored) {
    if (stored.size() >= 2 && stored.startsWith(u'"') && stored.endsWith(u'"'))
        return stored.mid(1, stored.size() - 2);
    return stored;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

Registry::Registry() : m_fileName(defaultFileName()) {}

Registry::Registry(QString fileName) : m_fileName(std::move(fileName)) {}

QString Registry::defaultFileName() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Kestmoor/registry.ini");
}

void Registry::requireReadable() const { IniFile(m_fileName).requireReadable(); }

bool Registry::keyExists(const QString &key) const {
    return IniFile(m_fileName).sectionExists(sectionOf(key));
}

bool Registry::valueExists(const QString &key, const QString &name) const {
    return IniFile(m_fileName).valueExists(sectionOf(key), name);
}

QString Registry::readString(const QString &key, const QString &name, const QString &def) const {
    // The section listing is read rather than a single value because a single
    // read stops at the profile functions' length limit, and a path may be longer.
    const QStringList entries = IniFile(m_fileName).readSectionValues(sectionOf(key));
    for (const QString &entry : entries) {
        const qsizetype eq = entry.indexOf(u'=');
        if (sameName(entry.left(eq), name))
            return unquoteFromStore(entry.mid(eq + 1));
    }
    return def;
}

void Registry::makeFolder() const { QDir().mkpath(QFileInfo(m_fileName).absolutePath()); }

void Registry::writeString(const QString &key, const QString &name, const QString &value) {
    makeFolder();
    IniFile(m_fileName).writeString(sectionOf(key), name, quoteForStore(value));
}

bool Registry::deleteValue(const QString &key, const QString &name) {
    IniFile ini(m_fileName);
    const QString section = sectionOf(key);
    if (!ini.valueExists(section, name))
        return false;
    ini.deleteKey(section, name);
    return true;
}

void Registry::replaceValues(const QString &key, const QStringList &removed,
                             const QList<QPair<QString, QString>> &written) {
    makeFolder();
    IniFile ini(m_fileName);
    const QString section = sectionOf(key);
    IniBatch batch(ini);
    for (const QString &name : removed)
        ini.deleteKey(section, name);
    for (const auto &[name, value] : written)
        ini.writeString(section, name, quoteForStore(value));
    batch.commit();
}

QStringList Registry::valueNames(const QString &key) const {
    return IniFile(m_fileName).readSection(sectionOf(key));
}

}  // namespace tavrel::platform
