#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tavrel::platform {

// The current user's registry branch, kept as an INI file in the user's
// configuration folder (~/.config/Kestmoor/registry.ini). A key path such as
// "\Software\Kestmoor\MRU" is a section; its string values are the section's
// entries. Key and value names ignore letter case, as the registry's do, and
// every call sees the file as it is now, so two instances never disagree.
class Registry {
public:
    // The store of the user running the program.
    Registry();
    // A store in a file of the caller's choosing.
    explicit Registry(QString fileName);

    static QString defaultFileName();
    const QString &fileName() const { return m_fileName; }

    // Throws tavrel::Error when the store is there but cannot be read; it is
    // then never written over.
    void requireReadable() const;
    bool keyExists(const QString &key) const;
    bool valueExists(const QString &key, const QString &name) const;
    // The value's text, or def when the key or the value is missing.
    QString readString(const QString &key, const QString &name, const QString &def = {}) const;
    // Creates the key (and the store's folder) when missing. Throws
    // tavrel::Error when the store cannot be written.
    void writeString(const QString &key, const QString &name, const QString &value);
    // True when the value was there.
    bool deleteValue(const QString &key, const QString &name);
    // Deletes the values `removed`, then writes `written` in order, in one
    // write of the store: all of it reaches the file, or none. Throws
    // tavrel::Error when the store cannot be written.
    void replaceValues(const QString &key, const QStringList &removed,
                       const QList<QPair<QString, QString>> &written);
    // Names of the key's values, in the order they were first written.
    QStringList valueNames(const QString &key) const;

private:
    // Writes need the file's folder; it is made when missing.
    void makeFolder() const;
    QString m_fileName;
};

}  // namespace tavrel::platform
