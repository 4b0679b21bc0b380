#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace tavrel::platform {

// An INI file with the semantics of the Windows profile functions, which the
// settings and the recent-files list rely on: section and key names ignore
// letter case, a write reaches the file at once (or, in a batch, at its
// commit) and edits only its own line
// (every other line is kept byte for byte), and every read sees the file as it
// is now. What was parsed is reused only while the file's size and
// modification time are unchanged.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &fileName() const { return m_path; }
    // Throws tavrel::Error when the file is there but cannot be read. Reads
    // then see it as empty, and every write is refused rather than replace it.
    void requireReadable() const;
    // False while the file is there but cannot be read.
    bool readable() const;

    QString readString(const QString &section, const QString &key, const QString &def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    int readInteger(const QString &section, const QString &key, int def) const;
    void writeInteger(const QString &section, const QString &key, int value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);
    // "key=value" lines of the section, in file order.
    QStringList readSectionValues(const QString &section) const;
    // Key names of the section, in file order.
    QStringList readSection(const QString &section) const;
    QStringList readSections() const;

    // Writes made between beginBatch and commitBatch stay in memory (reads
    // see them) and reach the file in one whole write, or not at all: a
    // failed commit throws and drops them, leaving the file as it was.
    // Batches nest; only the outermost commit writes. cancelBatch drops what
    // the outermost batch gathered.
    void beginBatch();
    void commitBatch();
    void cancelBatch();
    // How many times the file has been written by this object.
    int commits() const { return m_commits; }

    // Longest value a read returns, as the profile functions do.
    static constexpr int kMaxValueLength = 2047;

    // Every read checks the file for changes made outside. While a Hold
    // lives, reads trust the file as the Hold found it: for a burst of reads
    // made in one go, such as a page build, which reads hundreds of keys.
    class Hold {
    public:
        explicit Hold(const IniFile *file);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        const IniFile *m_file;
    };

private:
    struct Line {
        QByteArray raw;   // bytes as in the file, without the line ending
        QByteArray eol;   // the line's own ending ("" for a last line without one)
        QString text;     // decoded
    };

    void refresh() const;
    void store();
    void changed();  // store now, or at the batch's commit
    void dropPending();
    int findSection(const QString &section) const;  // index of its header line, or -1
    int sectionEnd(int header) const;               // one past its last line
    int findKey(int header, const QString &key) const;
    QByteArray encodeLine(const QString &text) const;
    // Page builds read dozens of keys per paragraph: look names up in an
    // index rebuilt only when the lines change.
    void buildIndex() const;
    void invalidateIndex() const { m_indexed = false; }

    QString m_path;
    mutable std::vector<Line> m_lines;
    mutable bool m_utf8 = false;
    mutable QByteArray m_eol = "\r\n";
    mutable bool m_loaded = false;
    mutable qint64 m_size = -1;
    mutable qint64 m_mtimeNs = 0; // the file's modification time, ns since the epoch
    mutable qint64 m_readAtMs = 0; // when the bytes below were read, ms since the epoch
    mutable QByteArray m_raw;     // the file as last read or written
    mutable QString m_readFailure; // why the file that is there could not be read
    static constexpr qint64 kStillMs = 200;
    mutable int m_holds = 0;
    int m_batchDepth = 0;
    bool m_pending = false;
    int m_commits = 0;

    struct SectionIndex {
        int end = 0;                 // one past its last line
        QHash<QString, int> keys;    // case-folded key -> first line holding it
    };
    mutable bool m_indexed = false;
    mutable QHash<QString, int> m_sectionIndex;    // case-folded name -> first header line
    mutable QHash<int, SectionIndex> m_headerIndex; // header line -> its keys
};

// Gathers the writes made while it lives into one commit of the file. A
// batch not committed (an exception left the scope) drops its writes.
class IniBatch {
public:
    explicit IniBatch(IniFile &file) : m_file(file) { m_file.beginBatch(); }
    ~IniBatch() {
        if (!m_done)
            m_file.cancelBatch();
    }
    IniBatch(const IniBatch &) = delete;
    IniBatch &operator=(const IniBatch &) = delete;
    void commit() {
        m_done = true;
        m_file.commitBatch();
    }

private:
    IniFile &m_file;
    bool m_done = false;
};

// Delphi-style integer conversion used for settings: decimal, "$hex" or
// "0x"/"0X" hex, optional sign, surrounding blanks allowed.
bool parseInteger(const QString &text, int *value);

}  // namespace tavrel::platform
