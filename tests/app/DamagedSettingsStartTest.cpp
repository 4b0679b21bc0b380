// A settings file that cannot be read as settings at all (empty, blank,
// garbled) is not taken for the user's settings: start-up keeps it aside,
// says so once and starts with the defaults. One that is cut short or lacks
// keys or whole sections gains what it lacks from the defaults and keeps
// every line the user has.
#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/Program.h"
#include "app/print/PrintPreviewWindow.h"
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

TEST_F(DamagedSettingsStartTest, EmptyBlankOrGarbledSettingsAreKeptAsideAndTheDefaultsUsed) {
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
    // The shipped text with a run of binary bytes written over its middle.
    QByteArray overwritten = shipped;
    overwritten.replace(overwritten.size() / 3, 400, garbage.left(400));
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"blank lines", "\r\n\r\n   \r\n"},
        {"garbage", garbage},
        {"settings with binary bytes written over their middle", overwritten},
        {"text that holds no section", "Width=977\r\nThese are my notes.\r\n"},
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

// Every line of `mine` is in `now`, in order and byte for byte; returns the
// lines `now` has beside them.
static QList<QByteArray> linesAdded(const QByteArray &mine, const QByteArray &now, bool *allKept) {
    const QList<QByteArray> left = mine.split('\n');
    QList<QByteArray> added;
    qsizetype at = 0;
    const QList<QByteArray> lines = now.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The user's last line, cut without its line end, has one now.
        const bool last = at == left.size() - 1 && !mine.endsWith('\n');
        if (at < left.size() && (lines[i] == left[at] || (last && lines[i] == left[at] + '\r')))
            ++at;
        else
            added << lines[i];
    }
    *allKept = at == left.size() || (at == left.size() - 1 && left.last().isEmpty());
    return added;
}

TEST_F(DamagedSettingsStartTest, SettingsCutShortOrMissingSectionsGainTheDefaultsAndKeepEveryUserLine) {
    const QByteArray shipped = shippedSettings();
    // The user's own fonts, as the settings dialog writes them.
    QByteArray mine = shipped;
    mine.replace("[Title]\r\nFontName=Liberation Sans\r\n", "[Title]\r\nFontName=DejaVu Serif\r\n");
    mine.replace("[Editor]\r\nFontSize=10\r\n", "[Editor]\r\nFontSize=14\r\n");
    ASSERT_NE(mine, shipped);
    const auto cutAt = [&](const QByteArray &marker, int into) { return mine.left(mine.indexOf(marker) + into); };
    QByteArray withoutRegEdit = mine;
    withoutRegEdit.replace("[RegEdit]\r\nLeft=240\r\nTop=160\r\n\r\n", "");
    ASSERT_FALSE(withoutRegEdit.contains("[RegEdit]"));
    const struct {
        const char *what;
        QByteArray bytes;
        bool lacksKeys;
    } cases[] = {
        {"without the [RegEdit] section", withoutRegEdit, true},
        {"cut after the first sections", cutAt("[Capo]", 0), true},
        {"cut inside a section's name", cutAt("[Copyright]", 5), true},
        {"cut inside a key", cutAt("FontItalics", 6), true},
        {"cut inside a value", cutAt("[Tags]", 0) + "Color=clMaro", true},
        {"cut at half", mine.left(mine.size() / 2), true},
        // Every key is there; the last one's value is short.
        {"cut inside the last value", mine.left(mine.size() - 3), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.bytes);
        dialogs.messages.clear();
        {
            app::Program program(dialogs);
            start(program);
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
            EXPECT_TRUE(keptCopies().isEmpty());
            const QByteArray now = settingsBytes();
            bool allKept = false;
            const QList<QByteArray> added = linesAdded(c.bytes, now, &allKept);
            EXPECT_TRUE(allKept) << now.toStdString();
            EXPECT_EQ(!added.isEmpty(), c.lacksKeys);
            // Every key of the defaults is there now.
            const platform::IniFile shippedIni(app::shippedRoot() + "/Settings.ini");
            const platform::IniFile ini(settingsPath());
            for (const QString &section : shippedIni.readSections())
                for (const QString &key : shippedIni.readSection(section))
                    EXPECT_TRUE(ini.valueExists(section, key)) << section.toStdString() << " " << key.toStdString();
            // The user's title font makes the page.
            const QString page = processedPage(program).join('\n');
            EXPECT_TRUE(page.contains("Amazing Grace | DejaVu Serif 20pt bold")) << page.toStdString();
            program.shutdown();
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        }
        // The next start finds nothing to add.
        const QByteArray mended = settingsBytes();
        app::Program(dialogs).provision();
        EXPECT_EQ(settingsBytes(), mended);
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    }
}

// A size cut short in the file (a full disk left "Height=7") is no size the
// user chose: no window can be made that small. The window opens at its own
// size there, as one stored off the screen opens on it, not as a strip.
TEST_F(DamagedSettingsStartTest, ASizeCutTooSmallOpensTheWindowAtItsOwnSize) {
    const QByteArray shipped = shippedSettings();
    const struct {
        const char *what;
        QByteArray bytes;
        QSize main, preview;
    } cases[] = {
        {"the print preview's height", shipped.left(shipped.size() - 3), {1062, 645}, {900, 700}},
        {"the print preview's width",
         QByteArray(shipped).replace("[PrintPreview]\r\nLeft=100\r\nTop=60\r\nWidth=900",
                                     "[PrintPreview]\r\nLeft=100\r\nTop=60\r\nWidth=9"),
         {1062, 645}, {900, 700}},
        {"the main window's height", QByteArray(shipped).replace("Height=645\r\n", "Height=6\r\n"), {1062, 645},
         {900, 700}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.bytes, shipped);
        writeSettings(c.bytes);
        dialogs.messages.clear();
        app::Program program(dialogs);
        start(program);
        EXPECT_EQ(program.mainWindow()->size(), c.main);
        processedPage(program);
        widgetsOf(*program.mainWindow()).printPreviewButton->click();
        settle();
        ASSERT_NE(program.printPreview(), nullptr);
        EXPECT_TRUE(program.printPreview()->isVisible());
        EXPECT_EQ(program.printPreview()->size(), c.preview);
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        program.printPreview()->close();
        program.shutdown();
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

namespace {

// Start-up decides from the file's bytes whether it is whole; the names count
// as every read counts them.
TEST_F(DamagedSettingsStartTest, KeysCountAsReadsSeeThem) {
    const QByteArray shipped = shippedSettings();
    QByteArray otherCase = shipped;
    otherCase.replace("[Editor]\r\nFontSize=", "[EDITOR]\r\n  fontsize =");
    QByteArray repeated = shipped;
    // A key found only in a second section of a name is not read.
    repeated.replace("[Editor]\r\nFontSize=10\r\n", "[Editor]\r\n");
    repeated += "[Editor]\r\nFontSize=12\r\n";
    QByteArray foreignValue = shipped;
    foreignValue.replace("[SEOpen]\r\nOpenDir=Default", "[SEOpen]\r\nOpenDir=/home/Zo\xc3\xab/Songs");
    ASSERT_NE(foreignValue, shipped);
    using Outcome = app::SettingsRepair::Outcome;
    const struct {
        const char *what;
        QByteArray bytes;
        Outcome outcome;
    } cases[] = {
        {"names in another letter case, spaced", otherCase, Outcome::Sound},
        {"a byte-order mark", "\xef\xbb\xbf" + shipped, Outcome::Sound},
        {"a value beyond ASCII", foreignValue, Outcome::Sound},
        {"a key only in a second section of its name", repeated, Outcome::Mended},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.bytes);
        const app::SettingsRepair r =
            app::repairSettingsFile(app::shippedRoot() + "/Settings.ini", settingsPath(), QDateTime::currentDateTime());
        EXPECT_EQ(r.outcome, c.outcome) << r.added.join(", ").toStdString();
        if (c.outcome == Outcome::Sound)
            EXPECT_EQ(settingsBytes(), c.bytes);
        else
            EXPECT_EQ(r.added, QStringList{"[Editor] FontSize"});
        EXPECT_EQ(platform::IniFile(settingsPath()).readString("Editor", "FontSize", "-"), "10");
    }
}

}  // namespace
