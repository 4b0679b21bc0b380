// Feeds arbitrary bytes to the INI reader as a settings file, reads every
// section, writes one value and reads the file back: the written value must
// come back and every other section must read exactly as before.
#include "FuzzSupport.h"

#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

QString g_path;

std::map<QString, QStringList> sectionsOf(const tavrel::platform::IniFile &ini) {
    std::map<QString, QStringList> out;
    for (const QString &s : ini.readSections())
        out.emplace(s.toCaseFolded(), ini.readSectionValues(s));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    if (!dir.isValid())
        abort();
    g_path = dir.filePath(QStringLiteral("Settings.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using tavrel::platform::IniFile;
    const QByteArray bytes = tavrel::fuzz::bytesOf(data, size);
    {
        QFile f(g_path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            abort();
    }
    IniFile ini(g_path);
    const std::map<QString, QStringList> before = sectionsOf(ini);
    // Each read looks at the file afresh: a few keys are enough to cover
    // the number reading without slowing every run down.
    int reads = 0;
    for (const auto &[name, values] : before)
        for (const QString &kv : values)
            if (reads++ < 16)
                ini.readInteger(name, kv.left(kv.indexOf(u'=')), 0);
    // A value outside Windows-1252 switches the file to UTF-8 on the way.
    const QString value = size % 2 ? QStringLiteral("v 1") : QString::fromUtf8("\xCE\xB1 2");
    try {
        ini.writeString(QStringLiteral("Fuzz"), QStringLiteral("Key"), value);
    } catch (const tavrel::Error &) {
        abort();
    }
    IniFile again(g_path);
    if (again.readString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QString()) != value)
        abort();
    std::map<QString, QStringList> after = sectionsOf(again);
    after.erase(QStringLiteral("fuzz"));
    std::map<QString, QStringList> expected = before;
    expected.erase(QStringLiteral("fuzz"));
    if (after != expected)
        abort();
    return 0;
}
