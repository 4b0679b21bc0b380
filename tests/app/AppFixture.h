#pragma once

#include "app/Program.h"
#include "app/mainwindow/MainWindow.h"
#include "platform/Dialogs.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavrel::test {

// Lets posted events (layouts, shows, deferred slots) run their course.
inline void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A main window over a settings file the test writes, with recorded dialogs.
class AppTest : public ::testing::Test {
protected:
    platform::ScriptedDialogs dialogs;

    static QString dataFolder() { return TestEnv::dataHome() + "/Tavrelpad/"; }
    static QString settingsPath() { return dataFolder() + "Settings.ini"; }
    static void writeSettings(const QByteArray &ini) { TestEnv::writeFile(settingsPath(), ini); }
    static QByteArray settingsBytes() { return TestEnv::readFile(settingsPath()); }
    static void writeStyle(const QString &name, const QByteArray &sheet) {
        TestEnv::writeFile(dataFolder() + "Styles/" + name, sheet);
    }

    std::unique_ptr<app::MainWindow> makeMain() { return app::Program::makeMainWindow(dialogs); }

    QStringList messageTexts() const {
        QStringList out;
        for (const auto &m : dialogs.messages)
            out << m.text;
        return out;
    }

    void TearDown() override {
        // Styles are applied to the whole application; the next test starts plain.
        qApp->setStyleSheet(QString());
    }
};

inline const QByteArray kPlainSettings = "[Main]\r\nLeft=150\r\nTop=90\r\nWidth=900\r\nHeight=700\r\n"
                                         "[Style]\r\nName=Windows\r\n";

}  // namespace tavrel::test
