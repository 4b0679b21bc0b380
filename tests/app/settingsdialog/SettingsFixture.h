/*
 * Test fixture that writes a settings file under the test data home and opens it through a
 * SettingsBinding set up for Tavrelpad. It then builds a SettingsDialog over that file, with
 * scripted dialogs that record messages and requests instead of showing them.
 */
#pragma once

#include "app/settingsdialog/SettingsDialog.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "app/common/SettingsBinding.h"
#include "support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavrel::test {

// The settings dialog over a settings file the test writes, without a main
// window unless the test makes one.
class SettingsTest : public ::testing::Test {
protected:
    platform::ScriptedDialogs dialogs;
    app::SettingsBinding ini;
    std::unique_ptr<app::SettingsDialog> dlg;

    static QString dataFolder() { return TestEnv::dataHome() + "/Tavrelpad/"; }
    static QString settingsPath() { return dataFolder() + "Settings.ini"; }

    void SetUp() override {
        QDir().mkpath(dataFolder());
        ini.setProgramName("Tavrelpad");
        ini.setSettingsFileName("Settings.ini");
    }

    // Replaces any earlier dialog; the file is written and reopened first, so the new dialog reads
    // these contents.
    void openWith(const QByteArray &contents) {
        TestEnv::writeFile(settingsPath(), contents);
        ini.openSettingsFile();
        dlg = std::make_unique<app::SettingsDialog>(ini, dialogs);
    }

    QString stored(const QString &section, const QString &key) const {
        // "<missing>" tells an absent key apart from an empty stored value.
        return ini.iniFile()->readString(section, key, "<missing>");
    }

    QStringList orderItems() const;
};

}  // namespace tavrel::test
