/*
 * Checks that the Settings dialog builds its tab pages lazily and that nobody can tell. Dialogs
 * are opened over kVaried, a settings file with non-default values in many sections. The pages are
 * then built at once with ensurePages, left for the first show, or first reached through a reader
 * such as Apply or wordSheetChoices. The looks helper turns the dialog into one text line per
 * child widget, so two build paths can be compared line by line. Further tests check that the page
 * order is completed and stored when the dialog is made, and that the program leaves the pages
 * unbuilt at start-up.
 */
#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/settingsdialog/SettingsFixture.h"

#include "app/settingsdialog/FontChoices.h"
#include "app/settingsdialog/ColorSwatch.h"
#include "app/Program.h"
#include "app/mainwindow/ProcessActions.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace tavrel;

namespace tavrel::test {

namespace {

// CRLF line ends, as in the other settings tests. The values are picked to differ from what an
// empty file gives, so a page filled from defaults instead of the file would show up as a
// difference.
const QByteArray kVaried =
    "[Settings]\r\nLeft=70\r\nTop=80\r\n"
    "[Title]\r\nFontName=DejaVu Sans\r\nFontSize=14\r\nFontBold=1\r\nPosition=2\r\nColor=clRed\r\nAllCaps=1\r\n"
    "[Author]\r\nFontName=NoSuchFamily\r\nPosition=-1\r\n"
    "[ChordLyrics]\r\nFontName=DejaVu Sans Mono\r\nFontSize=12\r\nIndent=75\r\n"
    "[Chords]\r\nSorted=1\r\nColor=clBlue\r\n"
    "[Lyrics]\r\nColor=$00123456\r\n"
    "[AllowLS]\r\nNoFoot=1\r\n"
    "[AllowWS]\r\nChorus=1\r\nIndents=1\r\n"
    "[Send]\r\nSave=1\r\n"
    "[UserDefine]\r\nText=Praise team\r\n"
    "[SEOpen]\r\nOpenDir=/songs/in\r\n"
    "[Order]\r\n1=Key\r\n2=Title\r\n";

// What a user can see of the dialog: its place, its page, and each control
// in the order made, with whether it shows and what it holds.
QStringList looks(app::SettingsDialog &d) {
    // The first two lines record geometry and current tab. findChildren then walks the whole
    // widget tree in the order it holds its children, so the lists match only when both paths make
    // the same widgets in the same order.
    QStringList out{QStringLiteral("at %1,%2 size %3x%4")
                        .arg(d.x())
                        .arg(d.y())
                        .arg(d.width())
                        .arg(d.height()),
                    QStringLiteral("page %1").arg(d.ui().tabs->currentIndex())};
    for (QWidget *w : d.findChildren<QWidget *>()) {
        QString line = QLatin1String(w->metaObject()->className()) + u' ' + w->objectName() +
                       (w->isVisibleTo(&d) ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
        // Each widget type adds what it holds: button text and checked state; combo index, count
        // and text; line-edit text; every list row plus the current row; swatch colour; and label
        // text, font and ink colour.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            line += u' ' + b->text() + (b->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off"));
        else if (auto *c = qobject_cast<QComboBox *>(w))
            line += QStringLiteral(" %1 of %2 '%3'").arg(c->currentIndex()).arg(c->count()).arg(c->currentText());
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            line += u' ' + e->text();
        else if (auto *l = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < l->count(); ++i)
                line += u' ' + l->item(i)->text();
            line += QStringLiteral(" row %1").arg(l->currentRow());
        } else if (auto *s = qobject_cast<app::ColorSwatch *>(w))
            line += QStringLiteral(" %1").arg(s->brushColor(), 6, 16, QLatin1Char('0'));
        else if (auto *p = qobject_cast<QLabel *>(w))
            line += u' ' + p->text() + u' ' + p->font().toString() + u' ' +
                    p->palette().color(QPalette::WindowText).name();
        out << line;
    }
    return out;
}

}  // namespace

// Runs twice: first with the pages built right after construction, then with them built by the
// first show. resetTrueTypeAnswer clears the remembered font answer before each pass.
// fillFontSizes reuses that answer for unknown families, so without the reset the first pass could
// change the second.
TEST_F(SettingsTest, FirstShownTheDialogLooksAsIfBuiltWhenItWasMade) {
    std::vector<QStringList> seen;
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "built when made" : "built on first show");
        app::FontChoices::resetTrueTypeAnswer();
        openWith(kVaried);
        if (early)
            dlg->ensurePages();
        else
            EXPECT_FALSE(dlg->pagesBuilt());
        dlg->show();
        settle();
        ASSERT_TRUE(dlg->isVisible());
        seen.push_back(looks(*dlg));
        // The stored values are there, not just the same emptiness twice.
        EXPECT_EQ(dlg->ui().title.font->currentText(), "DejaVu Sans");
        EXPECT_TRUE(dlg->ui().title.font->count() > 1);
        EXPECT_EQ(dlg->ui().chordLyricsFont->currentText(), "DejaVu Sans Mono");
        EXPECT_EQ(dlg->ui().author.position->checkedId(), 1);
        EXPECT_EQ(dlg->ui().lyricsColor->brushColor(), 0x123456);
        EXPECT_EQ(dlg->ui().noFooter->text(), "Allow");
        EXPECT_EQ(dlg->ui().userDefine.text->text(), "Praise team");
        EXPECT_EQ(dlg->ui().title.sample->text(), "AABBYYZZ");
        EXPECT_EQ(orderItems().mid(0, 2), (QStringList{"Key", "Title"}));
        EXPECT_EQ(dlg->ui().orderList->currentRow(), 0);
        EXPECT_TRUE(dlg->ui().tagsFont->isVisible());
        EXPECT_TRUE(dlg->ui().okButton->isVisible());
        dlg.reset();
    }
    ASSERT_EQ(seen.size(), 2u);
    const QStringList &made = seen[0], &shown = seen[1];
    // The sizes are compared separately, so a missing or extra widget is reported once while the
    // loop still compares the common part.
    EXPECT_EQ(shown.size(), made.size());
    for (qsizetype i = 0; i < std::min(made.size(), shown.size()); ++i)
        EXPECT_EQ(shown[i].toStdString(), made[i].toStdString());
}

// Each reader is a call that needs the page controls. The check is that it builds the pages on
// demand, with no message, from the stored values rather than defaults. After that reader, Apply
// must write back exactly what was loaded, and a later show must not make a second tab widget.
TEST_F(SettingsTest, ReadersBeforeTheFirstShowGetTheStoredValuesAndTheyStay) {
    struct Reader {
        const char *what;
        std::function<void(app::SettingsDialog &)> read;
    };
    const Reader readers[] = {
        {"word-sheet boxes",
         [](app::SettingsDialog &d) {
             const sheet::WordSheetChoices c = d.wordSheetChoices();
             EXPECT_TRUE(c.chorus);
             EXPECT_TRUE(c.indents);
             EXPECT_FALSE(c.verse);
             EXPECT_FALSE(c.blankLines);
         }},
        {"Apply", [](app::SettingsDialog &d) { d.applyChanges(); }},
        {"Cancel", [](app::SettingsDialog &d) { d.discardChanges(); }},
        {"the order list", [](app::SettingsDialog &d) { d.completeOrder(); }},
        {"the samples", [](app::SettingsDialog &d) { d.showChordLyricsSamples(); }},
    };
    for (const Reader &r : readers) {
        SCOPED_TRACE(r.what);
        openWith(kVaried);
        ASSERT_FALSE(dlg->pagesBuilt());
        r.read(*dlg);
        ASSERT_TRUE(dlg->pagesBuilt());
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(dlg->ui().wordsChorus->isChecked());
        EXPECT_EQ(dlg->ui().title.size->currentText(), "14");
        EXPECT_EQ(dlg->ui().chordSample->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_TRUE(dlg->pageOrder().sorted);
        EXPECT_TRUE(dlg->pageOrder().saveOnProcess);
        // What was loaded is what Apply writes back: nothing the user did not change moves.
        EXPECT_EQ(stored("Title", "FontSize"), "14");
        dlg->applyChanges();
        EXPECT_EQ(stored("Title", "FontName"), "DejaVu Sans");
        EXPECT_EQ(stored("Author", "FontName"), "NoSuchFamily");
        EXPECT_EQ(stored("Title", "Color"), "clRed");
        EXPECT_EQ(stored("AllowWS", "Chorus"), "1");
        EXPECT_EQ(stored("SEOpen", "OpenDir"), "/songs/in");
        // Showing afterwards builds nothing twice.
        dlg->show();
        EXPECT_EQ(dlg->findChildren<QTabWidget *>().size(), 1);
        // The page count stays at 15 once the show has run.
        EXPECT_EQ(dlg->ui().tabs->count(), 15);
        dlg.reset();
    }
}

// Two files hold the same two-entry order: a writable Settings.ini and a 250-character name that
// this test treats as not writable. Making the dialog alone completes the order to 12 entries with
// the stored two first. For the writable file the twelfth entry is stored; for the other, one
// message is shown and the file bytes stay the same. The later show must add no further message.
TEST_F(SettingsTest, TheOrderIsCompletedWhenTheDialogIsMadeAndAFailureIsToldThenOnly) {
    const struct {
        const char *what;
        QString file;
        bool writable;
    } cases[] = {{"writable", "Settings.ini", true}, {"read-only", QString(250, u's') + ".ini", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        const QByteArray bytes = "[Order]\r\n1=Title\r\n2=Blank Line\r\n[Chords]\r\nSorted=1\r\n";
        TestEnv::writeFile(dataFolder() + c.file, bytes);
        // The binding is switched to this file before the dialog is made, so the dialog reads and
        // writes it.
        ini.setSettingsFileName(c.file);
        ini.openSettingsFile();
        dlg = std::make_unique<app::SettingsDialog>(ini, dialogs);
        EXPECT_FALSE(dlg->pagesBuilt());
        // The order Process reads is whole from the start, and stored if it can be.
        const QStringList order = dlg->pageOrder().order;
        EXPECT_EQ(order.size(), 12);
        EXPECT_EQ(order.mid(0, 2), (QStringList{"Title", "Blank Line"}));
        // A file that can't take the completed order still has its switches read.
        EXPECT_TRUE(dlg->pageOrder().sorted);
        if (c.writable) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(stored("Order", "12"), order.last());
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_TRUE(dialogs.messages[0].text.contains("Unable to write")) << dialogs.messages[0].text.toStdString();
            EXPECT_EQ(TestEnv::readFile(dataFolder() + c.file), bytes);
        }
        // The first show lists that order and tells nothing again.
        const size_t told = dialogs.messages.size();
        dlg->show();
        EXPECT_EQ(orderItems().join(u'|').toStdString(), order.join(u'|').toStdString());
        EXPECT_TRUE(dlg->ui().sortChords->isChecked());
        EXPECT_TRUE(dlg->pageOrder().sorted);
        EXPECT_EQ(dialogs.messages.size(), told);
        dlg.reset();
    }
}

// Uses the real Program. After createWindows and showMain the settings pages are still unbuilt,
// yet Process already holds the stored order and chord switches. Clicking the main window's
// settings button shows page 0 with the stored values. From then on the dialog's sort box writes
// straight into Process's PageOrder.
TEST_F(AppTest, StartUpLeavesTheSettingsPagesForTheirFirstShowFromTheMainWindow) {
    writeSettings(kPlainSettings + kVaried);
    app::Program program(dialogs);
    program.createWindows();
    program.showMain();
    settle();
    ASSERT_NE(program.settingsDialog(), nullptr);
    // messageTexts joins any messages into the failure output.
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_FALSE(program.settingsDialog()->pagesBuilt());
    // Process already has the stored order and choices.
    sheet::PageOrder &live = processOf(*program.mainWindow()).pageOrder();
    EXPECT_EQ(live.order.mid(0, 2), (QStringList{"Key", "Title"}));
    EXPECT_TRUE(live.sorted);
    EXPECT_TRUE(live.saveOnProcess);

    widgetsOf(*program.mainWindow()).settingsButton->click();
    settle();
    ASSERT_TRUE(program.settingsDialog()->isVisible());
    EXPECT_EQ(program.settingsDialog()->ui().tabs->currentIndex(), 0);
    EXPECT_TRUE(program.settingsDialog()->ui().tabs->currentWidget()->isVisible());
    EXPECT_EQ(program.settingsDialog()->ui().title.font->currentText(), "DejaVu Sans");
    EXPECT_EQ(program.settingsDialog()->ui().orderList->currentRow(), 0);
    EXPECT_EQ(program.settingsDialog()->ui().orderList->count(), live.order.size());
    // The dialog's boxes are Process's from then on.
    program.settingsDialog()->ui().sortChords->setChecked(false);
    EXPECT_FALSE(live.sorted);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    program.shutdown();
}

}  // namespace tavrel::test
