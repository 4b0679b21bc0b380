/*
 * Gives settings-dialog tests a fixture that writes a settings file into the per-user data folder,
 * loads it through a TIniSave and builds a TSettings dialog over it. SetUp names the program and
 * the file before any test calls openWith.
 */
#pragma once

#include "app/frmSettings.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "settings/Inisave.h"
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
    settings::TIniSave ini;
    std::unique_ptr<app::TSettings> dlg;

    static QString dataFolder() { return TestEnv::dataHome() + "/Tavrelpad/"; }
    static QString settingsPath() { return dataFolder() + "Settings.ini"; }

    void SetUp() override {
        QDir().mkpath(dataFolder());
        ini.setProgramName("Tavrelpad");
        ini.setIniFileName("Settings.ini");
    }

    // The file is written before CreateTheIniFile and the dialog is built only after it, so the
    // dialog sees the contents the test wrote. Calling this again replaces the earlier dialog.
    void openWith(const QByteArray &contents) {
        TestEnv::writeFile(settingsPath(), contents);
        ini.CreateTheIniFile();
        dlg = std::make_unique<app::TSettings>(ini, dialogs);
    }

    // The "<missing>" default lets a check tell an absent key from an empty value.
    QString stored(const QString &section, const QString &key) const {
        return ini.ConfigFile()->readString(section, key, "<missing>");
    }

    QStringList orderItems() const;
};

}  // namespace tavrel::test
