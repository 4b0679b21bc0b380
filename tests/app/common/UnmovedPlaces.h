/*
 * Prepares two window-place tests and runs them. SetUp fills the data folder, uses its own
 * SettingsStore to put every one of eleven sections near the screen's far corner, and builds the
 * main window over those values. It then takes the settings bytes as a baseline and points main's
 * store at an unwritable copy. openAndCloseEveryWindow shows and closes each tool window, then
 * drives the settings dialog's buttons and the program's end, checking after every step that no
 * message came and the copy still matches the baseline. moveAndCloseWindows moves each window by
 * hand, first over the unwritable copy and then over the writable file, where the stored place
 * must follow the move.
 */
#pragma once

#include "app/AppFixture.h"
#include "app/Provision.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/common/ToolWindow.h"
#include "app/common/UnderWindowManager.h"
#include "app/common/WindowPlace.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/RecentFilesEditor.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/palettes/TagPalette.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/common/SettingsBinding.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/sheets/SetListWindow.h"
#include "app/sheets/WordSheetsWindow.h"
#include "platform/IniFile.h"
#include "settings/SettingsStore.h"
#include "support/MainWindowWidgets.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>

namespace tavrel::test {

// Windows over the shipped settings, every stored place beyond the screen's
// bottom-right corner, so that each window is moved onto the screen when it
// shows; then the store switched to a copy of the file that can be read but
// not written (root included: the name leaves no room for the temporary file
// a whole write needs).
class UnmovedPlaces : public AppTest {
protected:
    // Owned by the fixture. It is built in SetUp and reset in TearDown, and every window factory
    // reaches it through ini().
    std::unique_ptr<app::MainWindow> main;
    // A 254-character file name inside dataFolder().
    QString unwritable = QString(250, u's') + ".ini";
    // Baseline that every later comparison of the unwritable copy is made against.
    QByteArray startBytes;

    // One tool window: the settings section its place is stored under, and a factory returning a
    // new window that the caller owns.
    struct Window {
        const char *section;
        std::function<app::ToolWindow *()> make;
    };

    void SetUp() override {
        AppTest::SetUp();
        QDir().mkpath(dataFolder());
        // Every shipped file must provision without a failure, or the settings below would be laid
        // over an incomplete folder.
        ASSERT_TRUE(app::provisionDataFolder(app::shippedRoot(), dataFolder()).failed.isEmpty());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        settings::SettingsStore s;
        s.setProgramName("Tavrelpad");
        s.setSettingsFileName("Settings.ini");
        s.openSettingsFile();
        // Example: for an available area of 0,0 1920x1040, right() is 1919 and Left becomes 1879,
        // and Top becomes 999, so any window wider or taller than about 40 pixels overhangs the
        // edge.
        const QString beyondX = QString::number(screen.right() - 40);
        const QString beyondY = QString::number(screen.bottom() - 40);
        for (const char *section : {"Main", "PrintPreview", "Crds", "CrdNames", "TagNames", "ChordVars", "Settings",
                                    "StylesSelect", "RegEdit", "Words", "Lyrics"}) {
            s.setValue(section, "Left", beyondX);
            s.setValue(section, "Top", beyondY);
        }
        for (const char *section : {"Main", "PrintPreview"}) {
            // These two windows are also 300 pixels wider and taller than the screen, so they must
            // be shrunk as well as moved.
            s.setValue(section, "Width", QString::number(screen.width() + 300));
            s.setValue(section, "Height", QString::number(screen.height() + 300));
        }
        // The folders the song lists store on close, as they would store them.
        s.setValue("Words", "OpenDir", s.folder("Words", "OpenDir", "Words"));
        s.setValue("Lyrics", "OpenDir", s.folder("Lyrics", "OpenDir", "Lyrics"));
        // Built after the values are stored, so main reads the off-screen places when it starts.
        main = makeMain();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        // Taken after makeMain, so whatever main's start wrote is already part of the baseline.
        startBytes = settingsBytes();
        TestEnv::writeFile(dataFolder() + unwritable, startBytes);
        // The copy is written before the switch, so openSettingsFile finds it and reads the same
        // bytes.
        settingsOf(*main).setSettingsFileName(unwritable);
        settingsOf(*main).openSettingsFile();
    }

    void TearDown() override {
        // Main is destroyed before the base fixture's tear-down runs.
        main.reset();
        AppTest::TearDown();
    }

    // Main's binding, shared by every window the factories make, so reads and writes go to
    // whichever file main currently has open.
    app::SettingsBinding &ini() { return settingsOf(*main); }
    QByteArray fileNow() const { return TestEnv::readFile(dataFolder() + unwritable); }

    // Only a window manager adds frames; without one, pending events are processed instead.
    static void waitShown(QWidget *w) {
        if (underWindowManager())
            waitFramed(w);
        else
            settle();
    }

    // Ten windows; the main window is not among them. The lambdas capture the fixture by
    // reference, so the vector must not outlive it.
    std::vector<Window> windows() {
        return {
            {"Settings", [&] { return new app::SettingsDialog(ini(), dialogs); }},
            {"StylesSelect", [&] { return new app::StyleChooser(ini(), dialogs); }},
            {"PrintPreview", [&] { return new app::PrintPreviewWindow(ini(), dialogs); }},
            {"Words", [&] { return new app::WordSheetsWindow(ini(), dialogs); }},
            {"Lyrics", [&] { return new app::SetListWindow(ini(), dialogs); }},
            {"ChordVars", [&] { return new app::ChordVariationsTool(ini(), dialogs); }},
            {"CrdNames", [&] { return new app::ChordNamePalette(ini(), dialogs); }},
            {"TagNames",
             [&] {
                 auto *tags = new app::TagPalette(ini(), dialogs);
                 app::WindowPlace(ini(), "TagNames").restorePosition(tags);  // as the main window reopens it
                 return tags;
             }},
            {"RegEdit", [&] { return new app::RecentFilesEditor(ini(), dialogs); }},
            {"Crds", [&] { return new app::ChordLibraryWindow(ini(), dialogs, main.get()); }},
        };
    }

    // `after` names the step in failure output. The messages are cleared so that each step is
    // judged on its own.
    void expectNothingWritten(const char *after) {
        EXPECT_TRUE(dialogs.messages.empty()) << after << ": " << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(fileNow(), startBytes) << after;
        dialogs.messages.clear();
    }

    void openAndCloseEveryWindow() {
        main->show();
        waitShown(main.get());
        for (const Window &w : windows()) {
            SCOPED_TRACE(w.section);
            // A fresh window for each section, freed at the end of its iteration.
            std::unique_ptr<app::ToolWindow> window(w.make());
            window->show();
            waitShown(window.get());
            // The frame is only known under a window manager, so the on-screen check is skipped
            // elsewhere.
            if (underWindowManager()) {
                // Fitted into the corner: all of the frame on the screen, to
                // the screen's own pixel.
                const QRect frame = framedInScreenPixels(window->winId());
                EXPECT_TRUE(screenInScreenPixels().contains(frame))
                    << frame.right() << "," << frame.bottom() << " beyond " << screenInScreenPixels().right() << ","
                    << screenInScreenPixels().bottom();
            }
            // The same window is closed twice, by its close box and then by Escape after being
            // shown again, and neither may write.
            EXPECT_TRUE(window->close());
            settle();
            expectNothingWritten("closed by its close box");
            window->show();
            waitShown(window.get());
            QTest::keyClick(window.get(), Qt::Key_Escape);
            settle();
            expectNothingWritten("Escape");
        }
        // One dialog serves all three button cases, so each press must hide it before the next
        // show.
        std::unique_ptr<app::SettingsDialog> settings(new app::SettingsDialog(ini(), dialogs));
        const struct {
            const char *name;
            std::function<void()> press;
        } buttons[] = {
            {"OK", [&] { settings->ui().okButton->click(); }},
            {"Apply then Cancel",
             [&] {
                 settings->ui().applyButton->click();
                 settings->ui().cancelButton->click();
             }},
            {"Cancel", [&] { settings->ui().cancelButton->click(); }},
        };
        for (const auto &b : buttons) {
            SCOPED_TRACE(b.name);
            settings->show();
            waitShown(settings.get());
            b.press();
            settle();
            EXPECT_FALSE(settings->isVisible());
            expectNothingWritten(b.name);
        }
        EXPECT_TRUE(main->close());
        settle();
        expectNothingWritten("main window closed");
        // writeOnExit is called directly after the close to cover the write made at the program's
        // end.
        main->writeOnExit();
        expectNothingWritten("the program's end");
    }

    void moveAndCloseWindows() {
        main->show();
        waitShown(main.get());
        // Over the file that cannot be written: the close goes through, and
        // the failure is told once, not at every window.
        int closed = 0;
        for (const Window &w : windows()) {
            SCOPED_TRACE(w.section);
            std::unique_ptr<app::ToolWindow> window(w.make());
            window->show();
            waitShown(window.get());
            // The offset grows with each window: the first moves 30 pixels left, the tenth 39, and
            // all move 20 pixels up.
            window->move(window->pos() - QPoint(30 + closed, 20));
            // Gives the move time to be applied before the close.
            settleFor(50);
            EXPECT_TRUE(window->close());
            EXPECT_FALSE(window->isVisible());
            ++closed;
        }
        // Ten closes over the unwritable file may raise at most one message between them.
        EXPECT_LE(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        dialogs.messages.clear();
        std::unique_ptr<app::SettingsDialog> settings(new app::SettingsDialog(ini(), dialogs));
        settings->show();
        waitShown(settings.get());
        settings->move(settings->pos() - QPoint(25, 25));
        settleFor(50);
        settings->ui().okButton->click();
        EXPECT_FALSE(settings->isVisible()) << "a place that cannot be stored keeps OK from closing";
        // Messages were cleared above, so this shows the failure is not told again at the settings
        // dialog.
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(fileNow(), startBytes);

        // Over the file that can be written, where each was left.
        settingsOf(*main).setSettingsFileName("Settings.ini");
        settingsOf(*main).openSettingsFile();
        for (const Window &w : windows()) {
            SCOPED_TRACE(w.section);
            std::unique_ptr<app::ToolWindow> window(w.make());
            window->show();
            waitShown(window.get());
            window->move(window->pos() - QPoint(30, 20));
            settleFor(50);
            // The window's top-left without its frame, compared with the stored Left and Top.
            const QPoint left = window->geometry().topLeft();
            window->close();
            settle();
            EXPECT_EQ(ini().value(w.section, "Left"), QString::number(left.x()));
            EXPECT_EQ(ini().value(w.section, "Top"), QString::number(left.y()));
        }
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    }
};

}  // namespace tavrel::test
