#pragma once

#include "app/Program.h"
#include "app/AppFixture.h"
#include "app/Program.h"
#include "app/Provision.h"
#include "app/chordlibrary/AddChordDialog.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"
#include "chords/MidiFakeDevice.h"
#include "platform/LineFile.h"
#include "settings/SettingsStore.h"
#include "support/MainWindowWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

namespace tavrel::test {

// The chord library over a data folder provisioned as a first start leaves
// it, beside a main window, playing into a fake MIDI output.
class ChordLibraryWindowTest : public AppTest {
protected:
    std::unique_ptr<app::MainWindow> main;
    std::unique_ptr<app::ChordLibraryWindow> chords;
    chords::test::FakeMidiDevice *dev = nullptr;

    void SetUp() override {
        AppTest::SetUp();
        QDir().mkpath(dataFolder());
        const app::ProvisionResult r = app::provisionDataFolder(app::shippedRoot(), dataFolder());
        ASSERT_TRUE(r.failed.isEmpty());
    }

    void TearDown() override {
        chords.reset();
        main.reset();
        AppTest::TearDown();
    }

    static QString folder(const QString &family) { return dataFolder() + family + "/"; }

    // A database and its tuning in a family folder.
    static void writeDatabase(const QString &family, const QString &file, const QByteArray &lines,
                              const QByteArray &tuning = "E3,A3,D4,G4,B4,E5\r\n") {
        TestEnv::writeFile(folder(family) + file, lines);
        const QString stem = file.left(file.lastIndexOf('.'));
        TestEnv::writeFile(folder(family) + stem + ".note", tuning);
    }

    // Replaces one key of the provisioned settings before the windows read them.
    static void setting(const QString &section, const QString &key, const QString &value) {
        settings::SettingsStore s;
        s.setProgramName("Tavrelpad");
        s.setSettingsFileName("Settings.ini");
        s.openSettingsFile();
        s.setValue(section, key, value);
    }

    QString read(const QString &section, const QString &key) const {
        return settingsOf(*main).value(section, key);
    }

    app::ChordLibraryWindow &make() {
        if (!main)
            main = makeMain();
        chords = std::make_unique<app::ChordLibraryWindow>(settingsOf(*main), dialogs);
        app::Program::joinChordLibrary(*main, songModelOf(*main), *chords);
        auto device = std::make_unique<chords::test::FakeMidiDevice>();
        dev = device.get();
        chords->useMidiDevice(std::move(device));
        return *chords;
    }

    static QStringList items(const app::ChordList *list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->text(i);
        return out;
    }
    static QStringList items(const QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    void click(int row) {
        chords->ui().chordList->setCurrentRow(row);
        pump();
    }

    static void pump() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

// The library with its add, edit and create dialogs, joined as the program
// joins them.
class ChordDialogsFixture : public ChordLibraryWindowTest {
protected:
    std::unique_ptr<app::AddChordDialog> gchord, uchord;
    std::unique_ptr<app::EditChordDialog> edit;
    std::unique_ptr<app::CreateDatabaseDialog> create;

    void TearDown() override {
        create.reset();
        edit.reset();
        uchord.reset();
        gchord.reset();
        ChordLibraryWindowTest::TearDown();
    }

    // The library over `file`, a database of `family`, the instrument chosen.
    app::ChordLibraryWindow &makeOver(const QString &family, const QString &file, const QByteArray &lines,
                                      const QByteArray &tuning) {
        writeDatabase(family, file, lines, tuning);
        setting("Instrument", "Instrument", family);
        setting("Instrument", family + "DB", file);
        return make();
    }

    // Without `withEdit` the library has no edit dialog to open.
    void joinDialogs(app::ChordLibraryWindow &w, bool withEdit = true) {
        app::SettingsBinding &ini = settingsOf(*main);
        gchord = std::make_unique<app::AddChordDialog>(app::AddChordDialog::Guitar, ini, dialogs);
        uchord = std::make_unique<app::AddChordDialog>(app::AddChordDialog::Ukulele, ini, dialogs);
        if (withEdit)
            edit = std::make_unique<app::EditChordDialog>(ini, dialogs);
        create = std::make_unique<app::CreateDatabaseDialog>(ini, dialogs);
        app::Program::joinChordDialogs(w, gchord.get(), uchord.get(), edit.get(), create.get());
    }

    // Fields past the values are cleared.
    static void fill(const QList<QLineEdit *> &edits, const QStringList &values) {
        for (int i = 0; i < edits.size(); ++i)
            edits.at(i)->setText(i < values.size() ? values.at(i) : QString());
    }
};

// MIDI keys of the note-on events of the first queued stream, in order.
inline QList<int> noteOns(const tavrel::chords::test::FakeMidiDevice &dev) {
    QList<int> keys;
    if (dev.queued.isEmpty())
        return keys;
    for (const tavrel::chords::MidiStreamEvent &e : dev.queued.first())
        if ((e.status() & 0xF0) == 0x90 && e.data2() > 0)
            keys << e.data1();
    return keys;
}

}  // namespace tavrel::test
