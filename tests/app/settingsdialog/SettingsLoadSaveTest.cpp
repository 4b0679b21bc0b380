#include "app/settingsdialog/SettingsFixture.h"

#include "app/settingsdialog/ColorSwatch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QThread>

using namespace tavrel;

namespace tavrel::test {

QStringList SettingsTest::orderItems() const {
    QStringList out;
    for (int i = 0; i < dlg->ui().orderList->count(); ++i)
        out << dlg->ui().orderList->item(i)->text();
    return out;
}

namespace {

QString selected(const QComboBox *cb) { return cb->currentIndex() >= 0 ? cb->itemText(cb->currentIndex()) : "<none>"; }

const QByteArray kStored =
    "[Title]\r\nFontName=DejaVu Sans\r\nFontSize=14\r\nFontBold=1\r\nPosition=2\r\nColor=clRed\r\nAllCaps=1\r\n"
    "[Author]\r\nPosition=-1\r\nFontName=NoSuchFamily\r\n"
    "[Key]\r\nPosition=7\r\n"
    "[Bpm]\r\nPosition=abc\r\nFontSize=-1\r\n"
    "[Capo]\r\nFontName=DejaVu Sans\r\nFontSize=13\r\n"
    "[Chords]\r\nFontUnderline=1\r\nSorted=1\r\n"
    "[ChordLyrics]\r\nFontName=DejaVu Sans Mono\r\nFontSize=12\r\nIndent=75\r\n"
    "[Lyrics]\r\nColor=$00123456\r\n"
    "[TagColors]\r\nVerse=not a colour\r\n"
    "[Tags]\r\nIndent=7\r\n"
    "[RVE]\r\nLeft=25\r\n"
    "[RVEPrint]\r\nBottom=40\r\n"
    "[AllowLS]\r\nNoFoot=1\r\nChord diagrams=1\r\n"
    "[UserDefine]\r\nText=Praise team\r\n"
    "[SEOpen]\r\nOpenDir=/songs/in\r\n"
    "[Editor]\r\nFontSize=16\r\n"
    "[Order]\r\n3=Title\r\n1=Author\r\n";

}  // namespace

TEST_F(SettingsTest, LoadingPutsEveryKindOfStoredValueIntoItsControl) {
    openWith(kStored);
    dlg->ensurePages();  // controls used before any show
    auto &d = *dlg;

    // Font names and sizes: exact names only; size "-1" and a missing size read as 10.
    EXPECT_EQ(selected(d.ui().title.font), "DejaVu Sans");
    EXPECT_EQ(selected(d.ui().title.size), "14");
    EXPECT_EQ(selected(d.ui().author.font), "<none>");
    EXPECT_EQ(selected(d.ui().bpm.size), "10");
    EXPECT_EQ(selected(d.ui().key.size), "10");
    // A stored size the font's list does not offer leaves no selection.
    EXPECT_EQ(selected(d.ui().capo.size), "<none>");
    EXPECT_EQ(selected(d.ui().editorSize), "16");
    EXPECT_EQ(selected(d.ui().chordLyricsFont), "DejaVu Sans Mono");

    // Radio groups: -1 is the second item, past the end the last, a non-number the first.
    EXPECT_EQ(d.ui().title.position->checkedId(), 2);
    EXPECT_EQ(d.ui().author.position->checkedId(), 1);
    EXPECT_EQ(d.ui().key.position->checkedId(), 2);
    EXPECT_EQ(d.ui().bpm.position->checkedId(), 0);

    // Key names compare without regard to case.
    EXPECT_TRUE(d.ui().chordUnderline->isChecked());
    EXPECT_TRUE(d.ui().title.bold->isChecked());
    EXPECT_TRUE(d.ui().title.allCaps->isChecked());
    EXPECT_TRUE(d.ui().sheetChordDiagrams->isChecked());
    EXPECT_FALSE(d.ui().sheetChordVariations->isChecked());

    // Plain lists: an item not in the list leaves no selection.
    EXPECT_EQ(selected(d.ui().chordLyricsIndent), "75");
    EXPECT_EQ(selected(d.ui().tagsIndent), "<none>");
    EXPECT_EQ(selected(d.ui().sheetMarginLeft), "25");
    EXPECT_EQ(selected(d.ui().sheetMarginTop), "0");
    EXPECT_EQ(selected(d.ui().twoColumnSize), "<none>");
    // With the footer allowed the bottom print margin loads as 15 whatever is stored.
    EXPECT_EQ(selected(d.ui().printMarginBottom), "15");
    EXPECT_EQ(d.ui().noFooter->text(), "Allow");
    EXPECT_EQ(d.ui().sortChords->text(), "Sorted");
    EXPECT_TRUE(d.pageOrder().sorted);

    // Texts and folders: missing reads as "0".
    EXPECT_EQ(d.ui().userDefine.text->text(), "Praise team");
    EXPECT_EQ(d.ui().ccliMember.text->text(), "0");
    EXPECT_EQ(d.ui().editorOpenFolder->text(), "/songs/in");
    EXPECT_EQ(d.ui().wordSheetsSaveFolder->text(), "0");

    // Colours: a name, a number, unreadable text and a missing key.
    EXPECT_EQ(d.ui().title.color->brushColor(), 0x0000FF);
    EXPECT_EQ(d.ui().lyricsColor->brushColor(), 0x123456);
    EXPECT_EQ(d.ui().verseColor->brushColor(), 0x666666);
    EXPECT_EQ(d.ui().chorusColor->brushColor(), 0x666666);

    // The order list keeps file order, not key order, then gets the missing defaults.
    EXPECT_EQ(orderItems().mid(0, 3), (QStringList{"Title", "Author", "Key"}));
    EXPECT_EQ(orderItems().size(), 11);
    EXPECT_EQ(stored("Order", "1"), "Title");
    EXPECT_EQ(stored("Order", "2"), "Author");

    // The samples follow what was loaded.
    EXPECT_EQ(d.ui().title.sample->text(), "AABBYYZZ");
    EXPECT_EQ(d.ui().author.sample->text(), "AaBbYyZz");
    EXPECT_EQ(d.ui().title.sample->font().pointSize(), 14);
    EXPECT_TRUE(d.ui().title.sample->font().bold());
    EXPECT_EQ(d.ui().key.sample->font().pointSize(), 10);
    EXPECT_EQ(d.ui().tagsSample->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(d.ui().lyricsSample->palette().color(QPalette::WindowText), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(d.ui().chordSample->font().family(), "DejaVu Sans Mono");
    EXPECT_TRUE(d.ui().chordSample->font().underline());
    EXPECT_FALSE(d.ui().lyricsSample->font().underline());
}

TEST_F(SettingsTest, AMissingSettingsFileLoadsTheDefaultsAndWritesTheOrder) {
    ini.openSettingsFile();
    dlg = std::make_unique<app::SettingsDialog>(ini, dialogs);
    dlg->ensurePages();  // controls used before any show
    auto &d = *dlg;
    const QStringList defaults{"Title",      "Author",   "Key",         "CCLI Member#", "CCLI Song#", "Song Body",
                               "Diagrams",   "User Define", "Copyright", "Bpm",         "Capo"};
    EXPECT_EQ(orderItems(), defaults);
    for (int i = 0; i < defaults.size(); ++i)
        EXPECT_EQ(stored("Order", QString::number(i + 1)), defaults.at(i));
    EXPECT_EQ(selected(d.ui().title.font), "<none>");
    EXPECT_EQ(selected(d.ui().title.size), "10");
    EXPECT_EQ(selected(d.ui().printMarginBottom), "0");
    EXPECT_EQ(selected(d.ui().tagsIndent), "0");
    EXPECT_FALSE(d.ui().noFooter->isChecked());
    EXPECT_EQ(d.ui().wordSheetsHeader->text(), "0");
    EXPECT_EQ(d.ui().tabBackColor->brushColor(), 0x666666);
    EXPECT_EQ(d.ui().title.position->checkedId(), 0);
    // Nothing but the order (and the window's place, which waits for closing) is written.
    EXPECT_EQ(ini.iniFile()->readSections(), QStringList{"Order"});
}

TEST_F(SettingsTest, OrderCompletionIgnoresLetterCaseAndKeepsWhatIsThere) {
    openWith("[Order]\r\n1=Song Body\r\n2=title\r\n3=Blank Line\r\n");
    dlg->ensurePages();  // controls used before any show
    const QStringList items = orderItems();
    EXPECT_EQ(items.mid(0, 3), (QStringList{"Song Body", "title", "Blank Line"}));
    EXPECT_EQ(items.size(), 12);
    EXPECT_FALSE(items.contains("Title"));
    EXPECT_EQ(items.last(), "Capo");
}

// The schema as the settings file must hold it after OK: every key, each once.
namespace {
QSet<QString> expectedKeys() {
    QSet<QString> keys;
    auto add = [&](const QString &sec, const QStringList &names) {
        for (const QString &n : names)
            keys.insert(sec.toLower() + "/" + n.toLower());
    };
    const QStringList style{"FontName", "FontSize", "FontBold", "FontItalics", "FontUnderLine"};
    for (const char *sec : {"Title", "Author", "Capo", "Key", "Bpm", "Copyright", "UserDefine", "CCLISong", "CCLIMem"})
        add(sec, style + QStringList{"Position", "Color"});
    add("Title", {"AllCaps"});
    add("UserDefine", {"Text"});
    add("CCLIMem", {"Text"});
    add("Tab", style + QStringList{"Position", "Tab", "Back"});
    add("Tags", style + QStringList{"Indent"});
    add("TagColors", {"Bridge", "Chorus", "Comment", "Intro", "Outro", "Refrain", "Verse", "SOB", "SOC", "SOV",
                      "PreChorus"});
    add("TagsChords", {"OnTop"});
    add("ChordLyrics", {"FontName", "FontSize", "Indent"});
    add("Chords", {"FontBold", "FontItalics", "FontUnderLine", "Color", "Sorted"});
    add("Lyrics", {"FontBold", "FontItalics", "FontUnderLine", "Color"});
    add("Warnings", {"OnOff"});
    add("CrdLL", {"FontBold"});
    add("Editor", {"FontSize"});
    add("AllowLS", {"Author", "Key of (text)", "Key", "Bpm (text)", "Bpm", "Hide start of", "Capo", "Copyright",
                    "Chords used (text)", "Chord diagrams", "Chord vars", "User Define", "CCLISong", "CCLIMem",
                    "NoFoot"});
    add("Send", {"Save"});
    add("RVE", {"Left", "Right", "Top", "Bottom"});
    add("RVEPrint", {"Left", "Right", "Top", "Bottom"});
    add("AllowWS", {"Author", "Title", "Copyright", "CCLI Song#", "Bridge", "Chorus", "Comment", "Refrain", "Verse",
                    "PreChorus", "Blank Lines", "Indents"});
    add("WordSheets", {"Header"});
    add("WSFont", {"FontSize"});
    return keys;
}
}  // namespace

TEST_F(SettingsTest, OkWritesExactlyTheSchemaWithTheControlsValues) {
    ini.openSettingsFile();
    dlg = std::make_unique<app::SettingsDialog>(ini, dialogs);
    auto &d = *dlg;
    d.show();
    // Moved by the user, so that OK has a place to store.
    d.move(d.pos() + QPoint(7, 9));
    const QPoint place = d.geometry().topLeft();
    d.ui().title.bold->setChecked(true);
    d.ui().title.position->button(2)->setChecked(true);
    d.ui().chordWarnings->button(1)->setChecked(true);
    d.ui().title.color->setBrushColor(0x0000FF);
    d.ui().chordColor->setBrushColor(0x123456);
    d.ui().title.font->setCurrentText("DejaVu Sans");
    d.ui().title.size->setCurrentIndex(-1);
    d.ui().sheetMarginLeft->setCurrentIndex(d.ui().sheetMarginLeft->findText("35"));
    d.ui().ccliMember.text->setText("12345");
    d.ui().wordsBlankLines->setChecked(true);
    // A folder field is Browse's alone.
    d.ui().editorOpenFolder->setText("/typed");

    d.ui().okButton->click();

    QSet<QString> written;
    for (const QString &sec : ini.iniFile()->readSections()) {
        if (sec == "Order" || sec == "Settings")
            continue;
        for (const QString &key : ini.iniFile()->readSection(sec))
            written.insert(sec.toLower() + "/" + key.toLower());
    }
    const QSet<QString> expected = expectedKeys();
    EXPECT_EQ(expected.size(), 145);
    EXPECT_EQ(written - expected, QSet<QString>());
    EXPECT_EQ(expected - written, QSet<QString>());

    EXPECT_EQ(stored("Title", "FontBold"), "1");
    EXPECT_EQ(stored("Title", "FontItalics"), "0");
    EXPECT_EQ(stored("Title", "Position"), "2");
    EXPECT_EQ(stored("Warnings", "OnOff"), "1");
    EXPECT_EQ(stored("Title", "Color"), "clRed");
    EXPECT_EQ(stored("Chords", "Color"), "$00123456");
    EXPECT_EQ(stored("Author", "Color"), "$00666666");
    EXPECT_EQ(stored("Title", "FontName"), "DejaVu Sans");
    EXPECT_EQ(stored("Title", "FontSize"), "");
    EXPECT_EQ(stored("Author", "FontName"), "");
    EXPECT_EQ(stored("Author", "FontSize"), "10");
    EXPECT_EQ(stored("RVE", "Left"), "35");
    EXPECT_EQ(stored("CCLIMem", "Text"), "12345");
    EXPECT_EQ(stored("AllowWS", "Blank Lines"), "1");
    EXPECT_EQ(stored("SEOpen", "OpenDir"), "<missing>");
    EXPECT_EQ(stored("Order", "11"), "Capo");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(stored("Settings", "Left"), QString::number(place.x()));
    EXPECT_EQ(stored("Settings", "Top"), QString::number(place.y()));
}

TEST_F(SettingsTest, CancelBringsBackTheStoredStateAndApplyStaysOpen) {
    openWith("[AllowLS]\r\nNoFoot=1\r\n[RVEPrint]\r\nBottom=40\r\n[Send]\r\nSave=1\r\n[Title]\r\nAllCaps=0\r\n");
    auto &d = *dlg;
    d.show();
    d.ui().noFooter->setChecked(false);
    EXPECT_EQ(d.ui().noFooter->text(), "NotAllow");
    d.ui().saveOnProcess->setChecked(false);
    EXPECT_FALSE(d.pageOrder().saveOnProcess);
    d.ui().tabs->setCurrentIndex(1);
    d.ui().title.allCaps->setChecked(true);
    EXPECT_EQ(d.ui().title.sample->text(), "AABBYYZZ");
    d.ui().orderList->setCurrentRow(0);
    d.moveDown();
    d.insertBlankLine();

    d.ui().cancelButton->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.ui().noFooter->isChecked());
    EXPECT_EQ(selected(d.ui().printMarginBottom), "15");
    EXPECT_TRUE(d.ui().saveOnProcess->isChecked());
    EXPECT_TRUE(d.pageOrder().saveOnProcess);
    EXPECT_FALSE(d.ui().title.allCaps->isChecked());
    EXPECT_EQ(d.ui().title.sample->text(), "AaBbYyZz");
    EXPECT_EQ(orderItems().mid(0, 2), (QStringList{"Title", "Author"}));
    EXPECT_FALSE(orderItems().contains("Blank Line"));
    EXPECT_EQ(stored("Send", "Save"), "1");

    d.show();
    d.ui().saveOnProcess->setChecked(false);
    d.ui().applyButton->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(stored("Send", "Save"), "0");
}

TEST_F(SettingsTest, FixedPitchListIsRebuiltNotAppendedOnEveryLoad) {
    ini.openSettingsFile();
    dlg = std::make_unique<app::SettingsDialog>(ini, dialogs);
    dlg->show();  // the lists are filled for the user to choose from
    dlg->reloadValues();
    dlg->reloadValues();
    int mono = 0;
    for (int i = 0; i < dlg->ui().chordLyricsFont->count(); ++i) {
        const QString f = dlg->ui().chordLyricsFont->itemText(i);
        mono += f == "DejaVu Sans Mono";
        EXPECT_NE(f, "DejaVu Sans");
        EXPECT_NE(f, "Terminal");
    }
    EXPECT_EQ(mono, 1);
    EXPECT_GE(dlg->ui().title.font->findText("DejaVu Sans"), 0);
}

TEST_F(SettingsTest, OkKeepsStoredFontsTheListsCannotShow) {
    // A list shows no choice only when the stored text is not among its items
    // (a family not installed here, a size not offered): the user chose
    // nothing there, so OK must not store an empty name or size in its place.
    const QByteArray contents = "[Author]\r\nFontName=NoSuchFamily\r\nFontSize=11\r\n"
                                "[Capo]\r\nFontName=dejavu sans\r\nFontSize=12\r\n"
                                "[Title]\r\nFontName=DejaVu Sans\r\nFontSize=13\r\n"
                                "[ChordLyrics]\r\nFontName=DejaVu Sans\r\nFontSize=12\r\n";
    const struct {
        const char *section, *key, *stored;
    } cases[] = {
        {"Author", "FontName", "NoSuchFamily"}, {"Author", "FontSize", "11"},
        {"Capo", "FontName", "dejavu sans"},    {"Title", "FontSize", "13"},
        {"ChordLyrics", "FontName", "DejaVu Sans"},
    };
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        openWith(contents);
        dlg->ensurePages();  // Apply's button, before any show
        if (shown)
            dlg->show();
        dlg->ui().applyButton->click();
        for (const auto &c : cases)
            EXPECT_EQ(stored(c.section, c.key), QString(c.stored)) << c.section << "/" << c.key;
        // OK again and again, untouched: they stay (an empty size read back
        // would be shown and stored as "10").
        for (int i = 0; i < 2; ++i) {
            dlg->show();
            dlg->ui().okButton->click();
        }
        for (const auto &c : cases)
            EXPECT_EQ(stored(c.section, c.key), QString(c.stored)) << c.section << "/" << c.key;
        // What the user picks is stored.
        dlg->show();
        dlg->ui().author.font->setCurrentText("DejaVu Sans");
        dlg->ui().okButton->click();
        EXPECT_EQ(stored("Author", "FontName"), "DejaVu Sans");
        EXPECT_EQ(stored("Author", "FontSize"), "11");
    }
}

TEST_F(SettingsTest, FontNamesAreStoredTheSameWhetherOrNotTheListsWereEverShown) {
    // Start-up leaves the font lists unfilled until the dialog is first shown;
    // Apply before that must store what it would store from the full lists.
    const QByteArray contents = "[Title]\r\nFontName=DejaVu Sans\r\n"
                                "[Author]\r\nFontName=NoSuchFamily\r\n"
                                "[Capo]\r\nFontName=dejavu sans\r\n"
                                "[Key]\r\nFontName=DejaVu Sans Mono\r\n"
                                "[ChordLyrics]\r\nFontName=DejaVu Sans Mono\r\n"
                                "[Tab]\r\nFontName=DejaVu Sans Mono\r\n";
    const struct {
        const char *section, *stored;
    } cases[] = {
        {"Title", "DejaVu Sans"},        {"Author", "NoSuchFamily"}, {"Capo", "dejavu sans"},
        {"Key", "DejaVu Sans Mono"},     {"ChordLyrics", "DejaVu Sans Mono"},
        {"Tab", "DejaVu Sans Mono"},     {"Bpm", ""},
    };
    const struct {
        const char *what;
        bool shown;
        const char *chordLyrics;  // a proportional family is not offered for chords and lyrics, but stays stored
    } runs[] = {{"never shown", false, "DejaVu Sans Mono"},
                {"shown", true, "DejaVu Sans Mono"},
                {"never shown, proportional", false, "DejaVu Sans"},
                {"shown, proportional", true, "DejaVu Sans"}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.what);
        QByteArray file = contents;
        file.replace("[ChordLyrics]\r\nFontName=DejaVu Sans Mono", QByteArray("[ChordLyrics]\r\nFontName=") + run.chordLyrics);
        openWith(file);
        dlg->ensurePages();  // Apply's button, before any show
        if (run.shown) {
            dlg->show();
            EXPECT_GT(dlg->ui().title.font->count(), 1);
            EXPECT_GE(dlg->ui().chordLyricsFont->findText("DejaVu Sans Mono"), 0);
        }
        dlg->ui().applyButton->click();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.section);
            const bool chords = QByteArray(c.section) == "ChordLyrics";
            EXPECT_EQ(stored(c.section, "FontName"), chords ? QString(run.chordLyrics) : QString(c.stored));
        }
        // Shown later, the lists are whole and keep what was chosen.
        dlg->show();
        EXPECT_EQ(selected(dlg->ui().title.font), "DejaVu Sans");
        EXPECT_GE(dlg->ui().title.font->findText("DejaVu Sans Mono"), 0);
        EXPECT_EQ(selected(dlg->ui().author.font), "<none>");
        EXPECT_EQ(dlg->ui().chordLyricsFont->findText("DejaVu Sans"), -1);
        dlg->hide();
    }
}

}  // namespace tavrel::test

namespace tavrel::test {

// A second copy of the program stores its own settings in the same file
// while this dialog holds the values it loaded. OK and Apply store what the
// user changed here; a setting changed only by the other copy keeps its
// value, and one changed on both sides takes this dialog's.
TEST_F(SettingsTest, OkAndApplyKeepSettingsAnotherCopyStoredMeanwhile) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Apply");
        openWith("[Title]\r\nFontBold=0\r\nColor=clNavy\r\n[Author]\r\nFontSize=12\r\n[Editor]\r\nFontSize=10\r\n"
                 "[AllowWS]\r\nChorus=0\r\n[Send]\r\nSave=0\r\n");
        auto &d = *dlg;
        d.show();
        QStringList otherOrder = orderItems();
        otherOrder.move(0, otherOrder.size() - 1);
        // The other copy: its own element order, an editor size, a title colour and a word-sheet
        // box of its own, and the size this user is about to change.
        {
            QThread::msleep(20);  // file times have a millisecond grain
            platform::IniFile other(settingsPath());
            other.beginBatch();
            other.writeString("Title", "Color", "clRed");
            other.writeString("Editor", "FontSize", "14");
            other.writeString("AllowWS", "Chorus", "1");
            other.writeString("Author", "FontSize", "14");
            other.eraseSection("Order");
            for (int i = 0; i < otherOrder.size(); ++i)
                other.writeString("Order", QString::number(i + 1), otherOrder.at(i));
            other.commitBatch();
        }
        d.ui().title.bold->setChecked(true);
        // Changed and changed back: no change of the user's.
        d.ui().saveOnProcess->setChecked(true);
        d.ui().saveOnProcess->setChecked(false);
        d.ui().author.size->setCurrentText("16");
        (ok ? d.ui().okButton : d.ui().applyButton)->click();

        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(stored("Title", "FontBold"), "1");
        EXPECT_EQ(stored("Author", "FontSize"), "16");
        EXPECT_EQ(stored("Title", "Color"), "clRed");
        EXPECT_EQ(stored("Editor", "FontSize"), "14");
        EXPECT_EQ(stored("AllowWS", "Chorus"), "1");
        EXPECT_EQ(stored("Send", "Save"), "0");
        EXPECT_EQ(d.pageOrder().order, otherOrder);
        EXPECT_EQ(stored("Order", "1"), otherOrder.first());
        EXPECT_EQ(stored("Order", QString::number(otherOrder.size())), otherOrder.last());

        // A later change here is stored over the other copy's value.
        if (!d.isVisible())
            d.show();
        d.ui().title.color->setBrushColor(0x00FF00);
        d.ui().applyButton->click();
        EXPECT_EQ(stored("Title", "Color"), "clLime");
        EXPECT_EQ(stored("Editor", "FontSize"), "14");
        d.close();
        dlg.reset();
    }
}

// After OK or Apply the controls show what the file holds, also where a
// second copy of the program stored a value meanwhile that this dialog kept.
TEST_F(SettingsTest, AfterOkAndApplyTheDialogShowsWhatIsStored) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Apply");
        openWith("[Title]\r\nFontName=DejaVu Sans\r\nFontSize=20\r\nColor=clNavy\r\nAllCaps=0\r\n"
                 "[Author]\r\nPosition=0\r\n[UserDefine]\r\nText=Mine\r\n[Editor]\r\nFontSize=10\r\n");
        auto &d = *dlg;
        d.show();
        ASSERT_EQ(selected(d.ui().title.size), "20");
        {
            QThread::msleep(20);
            platform::IniFile other(settingsPath());
            other.beginBatch();
            other.writeString("Title", "FontSize", "24");
            other.writeString("Title", "Color", "clRed");
            other.writeString("Title", "AllCaps", "1");
            other.writeString("Author", "Position", "2");
            other.writeString("UserDefine", "Text", "Theirs");
            other.commitBatch();
        }
        d.ui().editorSize->setCurrentText("12");  // a change of this user's
        (ok ? d.ui().okButton : d.ui().applyButton)->click();
        ASSERT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(stored("Title", "FontSize"), "24");
        EXPECT_EQ(stored("Editor", "FontSize"), "12");
        if (!d.isVisible())
            d.show();
        EXPECT_EQ(selected(d.ui().title.size), "24");
        EXPECT_EQ(d.ui().title.color->brushColor(), platform::StringToColor("clRed"));
        EXPECT_TRUE(d.ui().title.allCaps->isChecked());
        EXPECT_EQ(d.ui().author.position->checkedId(), 2);
        EXPECT_EQ(d.ui().userDefine.text->text(), "Theirs");
        EXPECT_EQ(selected(d.ui().editorSize), "12");
        d.close();
        dlg.reset();
    }
}

}  // namespace tavrel::test
