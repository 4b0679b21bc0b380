#pragma once

#include "support/TestEnv.h"

#include <QDir>
#include <QString>

namespace tavrel::test {

// A settings store (or a store with widget bindings) opened on the test's
// own Settings.ini in the program's data folder.
template <class Store> struct OpenStore {
    Store s;
    OpenStore() {
        s.setProgramName("Tavrelpad");
        s.setSettingsFileName("Settings.ini");
        QDir().mkpath(TestEnv::dataHome() + "/Tavrelpad");
        s.openSettingsFile();
    }
    QString path() const { return TestEnv::dataHome() + "/Tavrelpad/Settings.ini"; }
    void write(const QByteArray &bytes) { TestEnv::writeFile(path(), bytes); }
};

}  // namespace tavrel::test
