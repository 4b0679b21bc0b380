// A settings file left empty, garbled or cut short (a full disk, a sync tool)
// is not taken for the user's settings: start-up keeps it aside, says so once
// and starts with the defaults. One that only lacks some keys gains them and
// keeps every line the user has.
#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/Program.h"
#include "app/Provision.h"
#include "app/mainwindow/MainSongHost.h"
#include "platform/IniFile.h"
#include "sheet/RichDoc.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

using namespace tavrel;
using namespace tavrel::test;

namespace {

QByteArray shippedSettings() { return TestEnv::readFile(app::shippedRoot() + "/Settings.ini"); }

class DamagedSettingsStartTest : public AppTest {
protected:
    // Each run of text on the processed page with the font it is set in.
    static QStringList processedPage(app::Program &program) {
        app::MainWindow &m = *program.mainWindow();
        widgetsOf(m).titleEdit->setText("Amazing Grace");
        widgetsOf(m).authorEdit->setText("John Newton");
        app::MainSongHost::putLines(widgetsOf(m).songEditor, {"{soc}", "[G]Amazing [C]grace", "{eoc}", "[D]how sweet"});
        widgetsOf(m).tabs->setCurrentIndex(0);
        widgetsOf(m).processButton->click();
        settle();
        QStringList runs;
        for (QTextBlock b = m.previewDoc().document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                runs << QStringLiteral("%1 | %2 %3pt%4 %5")
                            .arg(it.fragment().text(), f.font().family())
                            .arg(f.font().pointSizeF())
                            .arg(f.font().bold() ? " bold" : "", f.foreground().color().name());
            }
        return runs;
    }

    QStringList keptCopies() const {
        return QDir(dataFolder()).entryList({"Settings.ini.damaged-*"}, QDir::Files | QDir::Hidden);
    }

    // A whole start: provision, the windows, the main window shown.
    void start(app::Program &program) {
        program.provision();
        program.createWindows();
        ASSERT_NE(program.mainWindow(), nullptr);
        program.showMain();
        settle();
    }
};

TEST_F(DamagedSettingsStartTest, EmptyGarbledOrCutShortSettingsAreKeptAsideAndTheDefaultsUsed) {
    // The page a fresh install makes.
    QStringList defaultsPage;
    {
        app::Program program(dialogs);
        start(program);
        defaultsPage = processedPage(program);
        program.shutdown();
    }
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    ASSERT_GT(defaultsPage.size(), 4);
    ASSERT_TRUE(defaultsPage.join('\n').contains("Amazing Grace | Liberation Sans 20pt bold"))
        << defaultsPage.join('\n').toStdString();

    QByteArray garbage;
    for (int i = 0; i < 3000; ++i)
        garbage += char((i * 7919 + 13) % 256);
    const QByteArray shipped = shippedSettings();
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"blank lines", "\r\n\r\n   \r\n"},
        {"garbage", garbage},
        {"cut short mid-line", shipped.left(shipped.size() / 2)},
        {"cut short after the first sections", shipped.left(shipped.indexOf("[Title]"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.bytes);
        for (const QString &old : keptCopies())
            QFile::remove(dataFolder() + old);
        dialogs.messages.clear();
        app::Program program(dialogs);
        program.provision();
        // The defaults in its place, the damaged file kept beside it.
        EXPECT_EQ(settingsBytes(), shipped);
        const QStringList kept = keptCopies();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(TestEnv::readFile(dataFolder() + kept[0]), c.bytes);
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[0].text, "The settings file " + settingsPath() +
                                                " was empty or damaged. It has been kept as " + dataFolder() + kept[0] +
                                                ", and Tavrel starts with its default settings.");

        program.createWindows();
        program.showMain();
        settle();
        EXPECT_EQ(processedPage(program), defaultsPage);
        program.shutdown();
        // Nothing else was said, and the next start finds nothing wrong.
        EXPECT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        app::Program(dialogs).provision();
        EXPECT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(keptCopies().size(), 1);
    }
}

TEST_F(DamagedSettingsStartTest, MissingKeysAreAddedAndEveryUserLineKeptByteForByte) {
    QByteArray mine = shippedSettings();
    // The user's own values, spacing and a comment line.
    mine.replace("[Main]\r\nLeft=120\r\n", "[Main]\r\nLeft = 77 \r\n; moved by hand\r\n");
    mine.replace("Width=1062\r\n", "Width=977\r\n");
    mine.replace("[Title]\r\nFontName=Liberation Sans\r\nFontSize=20\r\n", "[Title]\r\nFontName=DejaVu Serif\r\n");
    mine.replace("[Editor]\r\nFontSize=10\r\n", "[Editor]\r\n");
    mine.replace("Color=clRed\r\nSorted=1\r\n", "Color=clBlue\r\n");
    // The element order is a list: entries dropped from it are not filled in
    // one by one (the settings dialog completes it).
    mine.replace("11=Capo\r\n", "");
    ASSERT_FALSE(mine.contains("Sorted="));
    writeSettings(mine);

    app::Program(dialogs).provision();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(keptCopies().isEmpty());
    const QByteArray now = settingsBytes();
    // Every line the user had, in order, untouched; the added ones in their sections.
    QList<QByteArray> left = mine.split('\n');
    QList<QByteArray> added;
    qsizetype at = 0;
    for (const QByteArray &line : now.split('\n')) {
        if (at < left.size() && line == left[at])
            ++at;
        else
            added << line;
    }
    EXPECT_EQ(at, left.size()) << "user line not kept: " << left.value(at).toStdString();
    EXPECT_EQ(added, (QList<QByteArray>{"FontSize=20\r", "Sorted=1\r", "FontSize=10\r"}));
    const platform::IniFile ini(settingsPath());
    EXPECT_EQ(ini.readString("Title", "FontSize", "-"), "20");
    EXPECT_EQ(ini.readString("Editor", "FontSize", "-"), "10");
    EXPECT_EQ(ini.readString("Chords", "Sorted", "-"), "1");
    EXPECT_EQ(ini.readString("Order", "11", "-"), "-");

    // A sound file is left as it is.
    app::Program(dialogs).provision();
    EXPECT_EQ(settingsBytes(), now);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

}  // namespace
