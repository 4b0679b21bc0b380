#include "platform/IniFile.h"
#include "settings/SettingKeys.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <algorithm>

namespace keys = tavrel::settings::keys;
using tavrel::platform::IniFile;

namespace {

// The settings a fresh install starts with, read the way the store reads them.
const QString kShipped = QStringLiteral(TAVREL_DATA_SOURCE "/Settings.ini");

// The store finds a name whatever its letter case.
bool sameName(QLatin1StringView named, const QString &inFile) {
    return QString(named).toCaseFolded() == inFile.toCaseFolded();
}

bool numbered(const QString &section) {
    return std::any_of(std::begin(keys::numberedSections), std::end(keys::numberedSections),
                       [&](QLatin1StringView s) { return sameName(s, section); });
}

bool named(const QString &section, const QString &key) {
    return std::any_of(std::begin(keys::all), std::end(keys::all), [&](const keys::Setting &s) {
        return sameName(s.section, section) && sameName(s.key, key);
    });
}

}  // namespace

TEST(SettingKeys, EveryNamedSettingIsInTheShippedFile) {
    ASSERT_TRUE(QFile::exists(kShipped));
    const IniFile file(kShipped);
    for (const keys::Setting &s : keys::all)
        EXPECT_TRUE(file.valueExists(s.section, s.key)) << "[" << s.section.data() << "] " << s.key.data();
    for (QLatin1StringView section : keys::numberedSections)
        EXPECT_FALSE(file.readSection(section).isEmpty()) << "[" << section.data() << "]";
}

TEST(SettingKeys, EveryShippedSettingIsNamed) {
    const IniFile file(kShipped);
    const QStringList sections = file.readSections();
    ASSERT_FALSE(sections.isEmpty());
    for (const QString &section : sections) {
        const QStringList fileKeys = file.readSection(section);
        if (numbered(section)) {
            // A list: its keys count up from 1 with no gap, as the page order writes them.
            QStringList counted;
            for (int i = 1; i <= fileKeys.size(); ++i)
                counted.append(QString::number(i));
            EXPECT_EQ(fileKeys, counted) << qPrintable(section);
            continue;
        }
        for (const QString &key : fileKeys)
            EXPECT_TRUE(named(section, key)) << "[" << qPrintable(section) << "] " << qPrintable(key);
    }
}
