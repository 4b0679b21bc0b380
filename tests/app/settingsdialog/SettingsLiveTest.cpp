/*
 * Tests the Settings dialog in use: applying and storing changes, the page-order editor, folder
 * browsing, samples, colour choice and font lists. SettingsWithMainTest joins the dialog to a real
 * main window as Program does and hands it Process's PageOrder. Order gestures and the sort box
 * therefore act on Process at once, while only OK or Apply store them. Other tests use the plain
 * SettingsTest fixture, or run OrderListEdit, CustomColorFile, FontChoices and a fake font
 * collection on their own. Several tests swap in a file with a 250-character name treated as
 * unwritable and check that a failed write changes nothing.
 */
#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/Program.h"
#include "app/settingsdialog/SettingsFixture.h"

#include "app/settingsdialog/FolderBrowser.h"
#include "app/settingsdialog/FontChoices.h"
#include "app/settingsdialog/ColorSwatch.h"
#include "app/settingsdialog/OrderListEdit.h"
#include "app/mainwindow/ProcessActions.h"
#include "sheet/PageOrder.h"
#include "app/palettes/TagPalette.h"
#include "platform/CustomColorFile.h"
#include "platform/Error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <sys/stat.h>

using namespace tavrel;
using app::OrderListEdit;

namespace tavrel::test {

// The dialog joined to a main window, as the program joins them.
class SettingsWithMainTest : public AppTest {
protected:
    std::unique_ptr<app::MainWindow> main;
    std::unique_ptr<app::SettingsDialog> dlg;

    // Writes the base settings plus the extra sections, makes the main window over them and joins
    // a dialog to it.
    void open(const QByteArray &extra = {}) {
        writeSettings(kPlainSettings + extra);
        main = makeMain();
        join();
    }
    // The dialog edits Process's order and applies to the main window.
    void join() {
        dlg = std::make_unique<app::SettingsDialog>(settingsOf(*main), dialogs, processOf(*main).pageOrder());
        // Only the main window is joined here; tests that need the tag palette call joinSettings
        // again with it.
        app::Program::joinSettings(*dlg, main.get(), nullptr, nullptr);
    }
    // Drops the dialog before the main window whose Process order and settings it was given, and
    // both before the base fixture's own teardown runs.
    void TearDown() override {
        dlg.reset();
        main.reset();
        AppTest::TearDown();
    }
    // Texts of the dialog's order-list rows from top to bottom, for comparison with Process's
    // order.
    QStringList items() const {
        QStringList out;
        for (int i = 0; i < dlg->ui().orderList->count(); ++i)
            out << dlg->ui().orderList->item(i)->text();
        return out;
    }
    QString stored(const QString &s, const QString &k) const {
        return settingsOf(*main).iniFile()->readString(s, k, "<missing>");
    }
};

// Apply changes the song editor's font but keeps the dialog open and leaves the song unmodified.
// Then OK with no size chosen stores an empty FontSize and keeps the editor at 16 points. It still
// takes the bold change, and it closes without a message.
TEST_F(SettingsWithMainTest, ApplySetsTheSongEditorFontWithoutMarkingTheSong) {
    open();
    widgetsOf(*main).songEditor->setPlainText("[G]Amazing grace");
    widgetsOf(*main).songEditor->document()->setModified(false);
    dlg->show();
    dlg->ui().chordLyricsFont->setCurrentText("DejaVu Sans Mono");
    dlg->ui().editorSize->setCurrentText("16");
    dlg->ui().editorBold->setChecked(true);

    dlg->ui().applyButton->click();
    EXPECT_TRUE(dlg->isVisible());
    const QFont f = widgetsOf(*main).songEditor->font();
    EXPECT_EQ(f.family(), "DejaVu Sans Mono");
    EXPECT_EQ(f.pointSize(), 16);
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(main->suppressModified());
    EXPECT_FALSE(widgetsOf(*main).songEditor->document()->isModified());

    // A size list without a choice stores the empty text; the size stays, no error.
    dlg->ui().editorSize->setCurrentIndex(-1);
    dlg->ui().editorBold->setChecked(false);
    dlg->ui().okButton->click();
    EXPECT_EQ(stored("Editor", "FontSize"), "");
    EXPECT_EQ(widgetsOf(*main).songEditor->font().pointSize(), 16);
    EXPECT_FALSE(widgetsOf(*main).songEditor->font().bold());
    EXPECT_FALSE(main->suppressModified());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(dlg->isVisible());
}

// ensurePages is needed because stayOnTop is set before the dialog is ever shown. Each
// applyChanges carries the box to the tag palette's stay-on-top flag, and the first also stores
// OnTop=1.
TEST_F(SettingsWithMainTest, StayOnTopFollowsTheBoxOnApply) {
    open();
    app::TagPalette tags(settingsOf(*main), dialogs);
    app::Program::joinSettings(*dlg, nullptr, &tags, nullptr);
    dlg->ensurePages();  // controls used before any show
    dlg->ui().stayOnTop->setChecked(true);
    dlg->applyChanges();
    EXPECT_TRUE(tags.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(stored("TagsChords", "OnTop"), "1");
    dlg->ui().stayOnTop->setChecked(false);
    dlg->applyChanges();
    EXPECT_FALSE(tags.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// completeTabSection writes all eight Tab keys, in this order, in a single commit. The byte
// comparison afterwards shows that a section already holding FontName is not rewritten, even
// though its FontSize now differs.
TEST_F(SettingsWithMainTest, TabDefaultsAreWrittenWholeInOneWriteAndOnlyWhenMissing) {
    open();
    const int before = settingsOf(*main).iniFile()->commits();
    dlg->completeTabSection();
    EXPECT_EQ(settingsOf(*main).iniFile()->commits() - before, 1);
    const QStringList keys = settingsOf(*main).iniFile()->readSection("Tab");
    EXPECT_EQ(keys, (QStringList{"FontName", "FontSize", "FontBold", "FontItalics", "FontUnderline", "Position",
                                 "Tab", "Back"}));
    EXPECT_EQ(stored("Tab", "FontName"), "Bitstream Vera Sans Mono");
    EXPECT_EQ(stored("Tab", "FontSize"), "12");
    // A section that has its font name is the user's: it is left alone.
    settingsOf(*main).setValue("Tab", "FontSize", "20");
    const QByteArray bytes = settingsBytes();
    dlg->completeTabSection();
    EXPECT_EQ(settingsBytes(), bytes);
}

// One OK stores the Tags and Editor changes in one commit and applies them to the palette and the
// editor. Then the same binding is pointed at an unwritable copy of the file. OK and Apply must
// each report one Unable to write message and change nothing: not the file, stored values, palette
// flag or editor font. The dialog also stays open.
TEST_F(SettingsWithMainTest, OkWritesTheFileOnceAndAFailedWriteChangesNothing) {
    open();
    app::TagPalette tags(settingsOf(*main), dialogs);
    app::Program::joinSettings(*dlg, nullptr, &tags, nullptr);
    dlg->show();
    // Set to 11 first so that the move to 16 is a visible change.
    widgetsOf(*main).songEditor->setFont(QFont("DejaVu Sans", 11));
    const int before = settingsOf(*main).iniFile()->commits();
    dlg->ui().stayOnTop->setChecked(true);
    dlg->ui().editorSize->setCurrentText("16");
    dlg->ui().okButton->click();
    EXPECT_EQ(settingsOf(*main).iniFile()->commits() - before, 1);
    EXPECT_EQ(stored("TagsChords", "OnTop"), "1");
    EXPECT_EQ(stored("Editor", "FontSize"), "16");
    EXPECT_TRUE(tags.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(widgetsOf(*main).songEditor->font().pointSize(), 16);
    EXPECT_FALSE(dlg->isVisible());

    // The same store over a file that can be read but not written.
    const QString unwritable = QString(250, u's') + ".ini";
    const QByteArray bytes = settingsBytes();
    TestEnv::writeFile(dataFolder() + unwritable, bytes);
    settingsOf(*main).setSettingsFileName(unwritable);
    settingsOf(*main).openSettingsFile();
    dlg->show();
    dlg->ui().stayOnTop->setChecked(false);
    dlg->ui().editorSize->setCurrentText("9");
    // An order move as well, so the order section also has something to store.
    dlg->ui().orderList->setCurrentRow(2);
    dlg->ui().moveUpButton->click();
    for (QPushButton *b : {dlg->ui().okButton, dlg->ui().applyButton}) {
        SCOPED_TRACE(b->text().toStdString());
        dialogs.messages.clear();
        b->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.contains("Unable to write")) << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(TestEnv::readFile(dataFolder() + unwritable), bytes);
        // The commit count reads 0 for the newly opened file: no write to it was committed at all.
        EXPECT_EQ(settingsOf(*main).iniFile()->commits(), 0);
        EXPECT_EQ(stored("Editor", "FontSize"), "16");
        EXPECT_TRUE(tags.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(widgetsOf(*main).songEditor->font().pointSize(), 16);
        EXPECT_TRUE(dlg->isVisible());
    }
}

namespace {
// Inode of the file at path, or 0 if stat fails. An untouched file keeps its inode, while a write
// that replaces the file with a new one changes it.
ino_t inodeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
}  // namespace

// A setting equal to the stored one is not written, the element order
// included, wherever its section stands: OK and Apply with nothing changed
// leave the file alone, so they also work over a file that cannot be written.
TEST_F(SettingsWithMainTest, OkAndApplyWithNothingChangedLeaveTheFileAlone) {
    // The order first in the file: a store that rewrites it moves it to the end.
    QByteArray order = "[Order]\r\n";
    // Writes the first 11 default entries as keys 1 to 11, ahead of the base settings.
    for (int i = 0; i < 11; ++i)
        order += QByteArray::number(i + 1) + "=" + sheet::PageOrder::defaultOrder().at(i).toUtf8() + "\r\n";
    writeSettings(order + kPlainSettings);
    main = makeMain();
    join();
    // Everything the dialog writes that the file did not hold yet.
    dlg->show();
    // This first OK may store keys the file lacked; the bytes after it are the baseline.
    dlg->ui().okButton->click();
    ASSERT_TRUE(dialogs.messages.empty());
    const QByteArray settled = settingsBytes();
    // The order section is still first, so storing did not rewrite it.
    EXPECT_TRUE(settled.startsWith(order)) << settled.left(200).toStdString();

    // With the baseline in place, Apply and then OK must not commit, replace or alter the file.
    const ino_t inode = inodeOf(settingsPath());
    const int commits = settingsOf(*main).iniFile()->commits();
    dlg->show();
    dlg->ui().applyButton->click();
    dlg->ui().okButton->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(settingsBytes(), settled);
    EXPECT_EQ(inodeOf(settingsPath()), inode);
    EXPECT_EQ(settingsOf(*main).iniFile()->commits(), commits);

    // The same settings in a file that cannot be written: OK closes the dialog
    // without a word, and a real change still reports the failure.
    const QString unwritable = QString(250, u's') + ".ini";
    TestEnv::writeFile(dataFolder() + unwritable, settled);
    settingsOf(*main).setSettingsFileName(unwritable);
    settingsOf(*main).openSettingsFile();
    dlg->show();
    // Nothing has changed, so OK writes nothing and has no failure to report.
    dlg->ui().okButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_FALSE(dlg->isVisible());
    dlg->show();
    // A real change: moving row 2 up makes the order differ, so OK now tries to write and reports
    // the failure.
    dlg->ui().orderList->setCurrentRow(2);
    dlg->ui().moveUpButton->click();
    dlg->ui().okButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("Unable to write"));
    EXPECT_EQ(TestEnv::readFile(dataFolder() + unwritable), settled);
}

// The file order starts Title, Author, Key, Blank Line. Each button acts on Process's live order
// at once, but nothing reaches the file until OK.
TEST_F(SettingsWithMainTest, OrderGesturesReachProcessAtOnceAndOnlyOkStoresThem) {
    open("[Order]\r\n1=Title\r\n2=Author\r\n3=Key\r\n4=Blank Line\r\n");
    sheet::PageOrder &live = processOf(*main).pageOrder();
    dlg->show();
    EXPECT_EQ(dlg->ui().orderList->currentRow(), 0);

    // Row 2 is Key; moving it up swaps it with Author. The selection stays on row 2, now Author,
    // so a second move up restores the first three.
    dlg->ui().orderList->setCurrentRow(2);
    dlg->ui().moveUpButton->click();
    EXPECT_EQ(live.order.mid(0, 3), (QStringList{"Title", "Key", "Author"}));
    EXPECT_EQ(dlg->ui().orderList->currentRow(), 2);
    dlg->ui().moveUpButton->click();
    EXPECT_EQ(live.order.mid(0, 3), (QStringList{"Title", "Author", "Key"}));

    // Solid Line goes in at the selected row 2, before Key; stored entry 3 is still Key because
    // only OK stores.
    dlg->ui().insertSolidButton->click();
    EXPECT_EQ(live.order.mid(0, 4), (QStringList{"Title", "Author", "Solid Line", "Key"}));
    EXPECT_EQ(items(), live.order);
    EXPECT_EQ(stored("Order", "3"), "Key");

    // Deleting something other than the matching separator is refused with a message.
    dlg->ui().orderList->setCurrentRow(0);
    // Row 0 is Title, not a blank line, so the button refuses with a custom message placed at
    // thirdOf the dialog.
    dlg->ui().deleteBlankButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Please select a blank line to delete");
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Custom);
    EXPECT_EQ(dialogs.messages[0].pos, platform::thirdOf(dlg.get()));
    // Row 2 holds Solid Line, which the blank button also refuses. The solid button then removes
    // it without a message, and the selection goes to row 0.
    dlg->ui().orderList->setCurrentRow(2);
    dlg->ui().deleteBlankButton->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "Please select a blank line to delete");
    EXPECT_TRUE(live.order.contains("Solid Line"));
    dlg->ui().deleteSolidButton->click();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_FALSE(live.order.contains("Solid Line"));
    EXPECT_EQ(dlg->ui().orderList->currentRow(), 0);

    // The sort and save boxes are read live as well.
    dlg->ui().sortChords->setChecked(true);
    EXPECT_TRUE(live.sorted);
    EXPECT_EQ(dlg->ui().sortChords->text(), "Sorted");

    // OK stores the whole order, one key per entry, together with the sort switch.
    dlg->ui().okButton->click();
    EXPECT_EQ(stored("Order", "4"), "Blank Line");
    EXPECT_EQ(stored("Chords", "Sorted"), "1");
    EXPECT_EQ(settingsOf(*main).iniFile()->readSection("Order").size(), live.order.size());
}

// Page 12 is made current so the list is on screen and has real item rectangles. The press lands
// on row 0, moves over rows 1 and 2 and releases on row 2. Title is carried to the third place and
// stays selected there.
TEST_F(SettingsWithMainTest, DraggingAnEntryCarriesItAlongTheList) {
    open();
    dlg->resize(600, 600);
    dlg->show();
    dlg->ui().tabs->setCurrentIndex(12);
    QListWidget *lb = dlg->ui().orderList;
    QWidget *vp = lb->viewport();
    auto centre = [&](int row) { return QPointF(lb->visualItemRect(lb->item(row)).center()); };
    const QPointF start = centre(0);
    // Mouse events go to the viewport, which takes the list's mouse input; global positions come
    // from mapToGlobal.
    QMouseEvent press(QEvent::MouseButtonPress, start, vp->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    for (int row : {1, 2}) {
        const QPointF p = centre(row);
        QMouseEvent move(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, centre(2), vp->mapToGlobal(centre(2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &release);
    EXPECT_EQ(processOf(*main).pageOrder().order.mid(0, 3), (QStringList{"Author", "Key", "Title"}));
    EXPECT_EQ(lb->currentRow(), 2);
}

// Runs OrderListEdit directly on a list and a selection index that it reads and writes. Traced:
// moves at the top and bottom ends do nothing, and deleting the solid line at row 2 sets the
// selection to 0. The blank line at row 0 is deleted next, leaving Title, and a second blank
// delete on Title fails. Inserting a blank at row 0 pushes Title to row 1, and the selection
// follows it. With no selection (-1), insert and delete throw Error.
TEST(OrderListEditTest, GesturesAtTheEdgesAndWithoutSelection) {
    QStringList list{"Blank Line", "Title", "Solid Line"};
    int sel = 0;
    OrderListEdit e(list, sel);
    e.moveUp();
    EXPECT_EQ(list, (QStringList{"Blank Line", "Title", "Solid Line"}));
    sel = 2;
    e.moveDown();
    EXPECT_EQ(list, (QStringList{"Blank Line", "Title", "Solid Line"}));
    EXPECT_TRUE(e.deleteSeparator(OrderListEdit::SolidLine));
    EXPECT_EQ(sel, 0);
    EXPECT_TRUE(e.deleteSeparator(OrderListEdit::BlankLine));
    EXPECT_EQ(list, QStringList{"Title"});
    EXPECT_FALSE(e.deleteSeparator(OrderListEdit::BlankLine));
    e.insertSeparator(OrderListEdit::BlankLine);
    EXPECT_EQ(list, (QStringList{"Blank Line", "Title"}));
    EXPECT_EQ(sel, 1);
    sel = -1;
    EXPECT_THROW(e.insertSeparator(OrderListEdit::SolidLine), Error);
    EXPECT_THROW(e.deleteSeparator(OrderListEdit::SolidLine), Error);
}

// ---- folders --------------------------------------------------------------------

TEST_F(SettingsTest, BrowseStartsAtTheDefaultFolderAndStoresTheAnswerAtOnce) {
    // With OpenDir=Default and SaveDir=0 stored, each browser starts in a documents subfolder:
    // Words for the editor folder and Lyrics for the preview folder.
    openWith("[SEOpen]\r\nOpenDir=Default\r\n[LESave]\r\nSaveDir=0\r\n");
    const QString chosen = TestEnv::home() + "/Songs";
    QDir().mkpath(chosen);
    // The answers are used up in order by the folder requests; the preview browse below runs with
    // the queue empty and changes nothing.
    dialogs.folderAnswers.push_back(chosen);
    dlg->ensurePages();  // controls used before any show
    dlg->ui().browseEditorOpen->click();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Please Select a Folder");
    EXPECT_EQ(dialogs.fileRequests[0].directory, ini.documentsFolder() + "Words");
    EXPECT_EQ(dlg->ui().editorOpenFolder->text(), chosen);
    // The chosen folder is stored at once, without Apply or OK.
    EXPECT_EQ(stored("SEOpen", "OpenDir"), chosen);

    // Cancel in the browser leaves the field and the key as they were.
    dlg->ui().browsePreviewSave->click();
    EXPECT_EQ(dialogs.fileRequests[1].directory, ini.documentsFolder() + "Lyrics");
    EXPECT_EQ(dlg->ui().previewSaveFolder->text(), "0");
    EXPECT_EQ(stored("LESave", "SaveDir"), "0");
    dialogs.folderAnswers.push_back("");
    dlg->ui().browseEditorOpen->click();
    EXPECT_EQ(dlg->ui().editorOpenFolder->text(), chosen);
    EXPECT_EQ(stored("SEOpen", "OpenDir"), chosen);
    // discardChanges keeps the field, since the browse already stored it.
    dlg->discardChanges();
    EXPECT_EQ(dlg->ui().editorOpenFolder->text(), chosen);

    dlg->ui().browseWordSheetsSave->click();
    EXPECT_EQ(dialogs.fileRequests[3].directory, ini.documentsFolder() + "WordSheets");
    // The next browse of a field starts where it stands.
    dialogs.folderAnswers.push_back(TestEnv::home() + "/no such folder");
    dlg->ui().browseEditorOpen->click();
    EXPECT_EQ(dialogs.fileRequests[4].directory, chosen);
    // lastBrowseFolder keeps the last folder a browse accepted, not the rejected answer.
    EXPECT_EQ(app::lastBrowseFolder(), chosen);
    // An answer that is no folder counts as none: nothing changes.
    EXPECT_EQ(dlg->ui().editorOpenFolder->text(), chosen);
    EXPECT_EQ(stored("SEOpen", "OpenDir"), chosen);
}

// ---- samples --------------------------------------------------------------------

TEST_F(SettingsTest, SamplesKeepTheirColoursOnWhiteUnderEveryShippedStyle) {
    // Chords are red and Lyrics blue. Each shipped style sheet is applied in turn, and no sheet at
    // all. Points 6 pixels inside the frame must be white, and more than 20 pixels must be exactly
    // the ink colour, so no style may repaint the sample panels.
    openWith("[Chords]\r\nColor=clRed\r\n[Lyrics]\r\nColor=clBlue\r\n");
    dlg->ensurePages();  // the page is chosen before the first show
    dlg->ui().tabs->setCurrentIndex(9);
    dlg->show();
    struct Case {
        QLabel *panel;
        QColor ink;
    };
    const Case cases[] = {{dlg->ui().chordSample, QColor(Qt::red)}, {dlg->ui().lyricsSample, QColor(Qt::blue)}};
    for (const char *style : {"", "Daylight.qss", "Nightfall.qss", "HighContrast.qss"}) {
        SCOPED_TRACE(style);
        QString sheet;
        if (*style) {
            QFile f(QString(":/shipped/Styles/") + style);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            sheet = QString::fromUtf8(f.readAll());
        }
        qApp->setStyleSheet(sheet);
        for (const Case &c : cases) {
            const QImage img = c.panel->grab().toImage();
            ASSERT_FALSE(img.isNull());
            // Inside the frame the ground is white ...
            EXPECT_EQ(QColor(img.pixel(6, img.height() / 2)), QColor(Qt::white));
            EXPECT_EQ(QColor(img.pixel(img.width() - 7, 6)), QColor(Qt::white));
            // ... and the text is drawn in the swatch's colour.
            int inked = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    inked += QColor(img.pixel(x, y)) == c.ink;
            EXPECT_GT(inked, 20) << c.panel->objectName().toStdString();
        }
    }
    // Clears the application-wide style sheet so later tests see the default style.
    qApp->setStyleSheet(QString());
}

// For pages 14, 0 and 12, the tab bar is scrolled 15 arrow clicks away from the current tab:
// toward the end for page 0 and toward the start otherwise. After Cancel and a new show, the same
// page must be current and its tab must lie wholly inside the bar.
TEST_F(SettingsTest, ReopenedOnAFarPageItsTabIsInView) {
    openWith("");
    dlg->ensurePages();  // controls used before any show
    QTabBar *bar = dlg->ui().tabs->tabBar();
    for (int page : {14, 0, 12}) {
        SCOPED_TRACE(page);
        dlg->show();
        dlg->ui().tabs->setCurrentIndex(page);
        // The user scrolls the bar away from the page with its arrows and leaves.
        for (QToolButton *arrow : bar->findChildren<QToolButton *>())
            if (arrow->arrowType() == (page == 0 ? Qt::RightArrow : Qt::LeftArrow))
                for (int i = 0; i < 15; ++i)
                    arrow->click();
        dlg->ui().cancelButton->click();
        ASSERT_FALSE(dlg->isVisible());
        dlg->show();
        // Lets the work queued by the show run before the bar is measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg->ui().tabs->currentIndex(), page);
        EXPECT_EQ(dlg->ui().tabs->currentWidget(), dlg->ui().tabs->widget(page));
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(page))) << "tab at " << bar->tabRect(page).x();
        dlg->hide();
    }
}

// ---- colours --------------------------------------------------------------------

namespace {
// Answers like the scripted dialogs and also shows what custom colours it got,
// changing one the way a user would.
class ColorDialogs : public platform::ScriptedDialogs {
public:
    // The custom colours the last request received, and the start colour it was given.
    QList<QColor> seen;
    QColor initial;
    std::optional<QColor> chooseColor(QWidget *w, const QColor &start, QList<QColor> *custom) override {
        initial = start;
        seen = *custom;
        (*custom)[15] = QColor(1, 2, 3);
        // The chosen colour itself comes from the scripted answer queue.
        return ScriptedDialogs::chooseColor(w, start, custom);
    }
};
}  // namespace

// Sixteen slots are written as ColorA to ColorP with six hex digits, blue first and red last. An
// empty slot is written as FFFFFFFF and reads back as an invalid colour.
TEST(CustomColorsTest, FileLinesRoundTripWithEmptySlots) {
    QList<QColor> colors(16);
    colors[0] = QColor(0x12, 0x34, 0x56);
    colors[2] = QColor(0, 0, 0);
    const QStringList lines = platform::CustomColorFile::toLines(colors);
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], "ColorA=563412");
    EXPECT_EQ(lines[1], "ColorB=FFFFFFFF");
    EXPECT_EQ(lines[2], "ColorC=000000");
    EXPECT_EQ(lines[15], "ColorP=FFFFFFFF");
    EXPECT_EQ(platform::CustomColorFile::fromLines(lines), colors);
    // Missing letters, junk and out-of-range values are empty slots.
    const QList<QColor> partial = platform::CustomColorFile::fromLines({"ColorD=FF", "ColorZ=00", "junk", "ColorE=zz"});
    EXPECT_EQ(partial[3], QColor(255, 0, 0));
    EXPECT_FALSE(partial[4].isValid());
    EXPECT_FALSE(partial[0].isValid());
}

// Uses the real binding and dialog with ColorDialogs. The first click sees sixteen invalid slots
// and starts from the chorus swatch's colour, 0x666666. Its red answer reaches the swatch as
// 0x0000FF, and the changed slot 15 is saved to the colour file. The second click has no answer
// queued, so it keeps the swatch colour but sees the saved slot. Only acceptChanges stores the
// colour under TagColors.
TEST(SettingsColorTest, SwatchClickUsesAndKeepsTheCustomColours) {
    QDir().mkpath(TestEnv::dataHome() + "/Tavrelpad");
    app::SettingsBinding ini;
    ini.setProgramName("Tavrelpad");
    ini.setSettingsFileName("Settings.ini");
    ini.openSettingsFile();
    ColorDialogs dialogs;
    app::SettingsDialog dlg(ini, dialogs);
    const QString clr = ini.appDataFolder() + "colors.clr";
    dlg.ensurePages();  // controls used before any show

    // No file yet: sixteen empty slots; the dialog's set is written back.
    dialogs.colorAnswers.push_back(QColor(255, 0, 0));
    // Emits the swatch's clicked signal directly, as a mouse click on it would.
    Q_EMIT dlg.ui().chorusColor->clicked();
    EXPECT_EQ(dialogs.seen.size(), 16);
    EXPECT_FALSE(dialogs.seen[0].isValid());
    EXPECT_EQ(dialogs.initial, QColor(0x66, 0x66, 0x66));
    EXPECT_EQ(dlg.ui().chorusColor->brushColor(), 0x0000FF);
    EXPECT_EQ(platform::CustomColorFile::load(clr)[15], QColor(1, 2, 3));

    // Cancel keeps the swatch's colour; the next click sees the stored set.
    Q_EMIT dlg.ui().chorusColor->clicked();
    EXPECT_EQ(dialogs.seen[15], QColor(1, 2, 3));
    EXPECT_EQ(dlg.ui().chorusColor->brushColor(), 0x0000FF);
    // The new colour is stored by OK alone.
    EXPECT_EQ(ini.iniFile()->readString("TagColors", "Chorus", "<missing>"), "<missing>");
    dlg.acceptChanges();
    EXPECT_EQ(ini.iniFile()->readString("TagColors", "Chorus", "<missing>"), "clRed");
}

// ---- fonts ----------------------------------------------------------------------

namespace {
// A made-up font collection: family -> faces with (fixed pitch, outline).
struct FakeFonts {
    struct Face {
        QString style;
        bool fixed, scalable;
    };
    QList<std::pair<QString, QList<Face>>> families;
    // The lambdas capture this, so the FakeFonts object must outlive the returned query; each test
    // keeps it in a local for that reason.
    app::FontQuery query() const {
        app::FontQuery q;
        q.families = [this] {
            QStringList out;
            for (const auto &f : families)
                out << f.first;
            return out;
        };
        // Returns a copy of the family's faces, or an empty list for an unknown family, so unknown
        // families answer false to both pitch and outline questions.
        auto faces = [this](const QString &family) {
            for (const auto &f : families)
                if (f.first == family)
                    return f.second;
            return QList<Face>();
        };
        q.styles = [faces](const QString &family) {
            QStringList out;
            for (const Face &f : faces(family))
                out << f.style;
            return out;
        };
        q.isFixedPitch = [faces](const QString &family, const QString &style) {
            for (const Face &f : faces(family))
                if (f.style == style)
                    return f.fixed;
            return false;
        };
        q.isScalable = [faces](const QString &family, const QString &style) {
            for (const Face &f : faces(family))
                if (f.style == style)
                    return f.scalable;
            return false;
        };
        return q;
    }
};

// Six families covering each pairing of outline or bitmap with fixed or proportional, plus one
// family whose faces disagree on fixed pitch.
FakeFonts sampleFonts() {
    return FakeFonts{{{"Arial", {{"Regular", false, true}}},
                      {"MS Sans Serif", {{"Regular", false, false}}},
                      {"Courier New", {{"Regular", true, true}, {"Bold", true, true}}},
                      {"Terminal", {{"Regular", true, false}}},
                      {"Mixed Mono", {{"Regular", true, true}, {"Oblique", false, true}}},
                      {"Fixedsys", {{"Regular", true, false}}}}};
}
}  // namespace

// fillFontSizes replaces the list with sizes starting at 7 and clears the current choice. An
// outline family gives 17 sizes up to 72, including 11. A non-outline family gives 14 sizes up to
// 30, without 11. A family the query does not know, the empty name included, repeats the previous
// answer, and the first answer after a reset is the non-outline list.
TEST(FontStuffTest, SizeListsFollowTheOutlineTestAndItsLastAnswer) {
    const FakeFonts fonts = sampleFonts();
    const app::FontQuery q = fonts.query();
    app::FontChoices::resetTrueTypeAnswer();
    QComboBox sizes;
    sizes.addItem("99");
    sizes.setCurrentIndex(0);

    struct Case {
        const char *family;
        int count;
        bool has11, has30;
        const char *last;
    };
    // In this order: an unknown name inherits the answer before it.
    const Case cases[] = {{"Nobody", 14, false, true, "30"},
                          {"Arial", 17, true, false, "72"},
                          {"Nobody", 17, true, false, "72"},
                          {"MS Sans Serif", 14, false, true, "30"},
                          {"", 14, false, true, "30"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.family);
        app::FontChoices::fillFontSizes(c.family, &sizes, q);
        EXPECT_EQ(sizes.count(), c.count);
        EXPECT_EQ(sizes.findText("11") >= 0, c.has11);
        EXPECT_EQ(sizes.findText("30") >= 0, c.has30);
        EXPECT_EQ(sizes.itemText(0), "7");
        EXPECT_EQ(sizes.itemText(sizes.count() - 1), c.last);
        EXPECT_EQ(sizes.currentIndex(), -1);
    }
    // Reset again so the remembered answer does not carry into other tests.
    app::FontChoices::resetTrueTypeAnswer();
}

// Terminal is left out even though its only face is fixed, and Mixed Mono is left out because one
// of its faces is not.
TEST(FontStuffTest, FixedPitchListLeavesOutTerminalAndMixedFamilies) {
    const FakeFonts fonts = sampleFonts();
    EXPECT_EQ(app::FontChoices::fixedPitchFamilies(fonts.query()), (QStringList{"Courier New", "Fixedsys"}));
}

// showFontSample sets the panel's text, font, alignment and ink from the controls; the italic box
// stays unchecked to show that each style flag is set on its own. showTitleSample also takes the
// caps box and upper-cases the text.
TEST(FontStuffTest, SampleShowsChosenFontOrTheDefaults) {
    QComboBox fn, fs;
    fn.addItems({"DejaVu Sans", "DejaVu Serif"});
    fs.addItems({"8", "24"});
    QCheckBox b, i, u, caps;
    app::ColorSwatch color;
    color.setBrushColor(0x00FF00);
    QLabel panel;

    fn.setCurrentIndex(1);
    fs.setCurrentIndex(1);
    b.setChecked(true);
    u.setChecked(true);
    app::FontChoices::showFontSample(&panel, &fn, &fs, &color, &b, &i, &u);
    EXPECT_EQ(panel.text(), "AaBbYyZz");
    EXPECT_EQ(panel.font().family(), "DejaVu Serif");
    EXPECT_EQ(panel.font().pointSize(), 24);
    EXPECT_TRUE(panel.font().bold());
    EXPECT_FALSE(panel.font().italic());
    EXPECT_TRUE(panel.font().underline());
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(panel.alignment(), Qt::AlignCenter);

    // Each style is cleared on its own; no chosen size is 10.
    fs.setCurrentIndex(-1);
    b.setChecked(false);
    caps.setChecked(true);
    app::FontChoices::showTitleSample(&panel, &fn, &fs, &color, &b, &i, &u, &caps);
    EXPECT_EQ(panel.text(), "AABBYYZZ");
    EXPECT_EQ(panel.font().pointSize(), 10);
    EXPECT_FALSE(panel.font().bold());
    EXPECT_TRUE(panel.font().underline());
}

}  // namespace tavrel::test

#include "app/Program.h"
#include "app/sheets/WordSheetsWindow.h"

namespace tavrel::test {

// Program::createWindows joins the dialog's word-sheet boxes to the word sheets window, and its
// order list to Process. Unsaved box changes are read by ReadChoices at once, while the stored
// Chorus stays 1. Moving row 1 up puts Author first in Process's order.
TEST_F(AppTest, TheProgramJoinsTheDialogsLiveBoxesToTheirReaders) {
    writeSettings(kPlainSettings + "[AllowWS]\r\nChorus=1\r\n");
    app::Program program(dialogs);
    program.createWindows();
    ASSERT_NE(program.settingsDialog(), nullptr);
    ASSERT_NE(program.wordSheets(), nullptr);
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();

    EXPECT_TRUE(program.wordSheets()->ReadChoices().chorus);
    // Unsaved changes reach the word sheets at once.
    program.settingsDialog()->ui().wordsChorus->setChecked(false);
    program.settingsDialog()->ui().wordsBlankLines->setChecked(true);
    program.settingsDialog()->ui().wordsSongCcli->setChecked(true);
    const sheet::WordSheetChoices c = program.wordSheets()->ReadChoices();
    EXPECT_FALSE(c.chorus);
    EXPECT_TRUE(c.blankLines);
    EXPECT_TRUE(c.songCcli);
    EXPECT_FALSE(c.verse);
    EXPECT_EQ(settingsOf(*program.mainWindow()).value("AllowWS", "Chorus"), "1");

    // The order list is the one Process builds from.
    program.settingsDialog()->ui().orderList->setCurrentRow(1);
    program.settingsDialog()->moveUp();
    EXPECT_EQ(processOf(*program.mainWindow()).pageOrder().order.first(), "Author");
    program.shutdown();
}

}  // namespace tavrel::test
