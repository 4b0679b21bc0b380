/*
 * Tests of Format and UnFormat in the song editor. Format sets each line's inline chords on a
 * chord line over the lyric, placed by the editor font's widths, and UnFormat writes them back
 * inline. expectView checks that the view flag, the button's tag and tooltip, and the two actions
 * all show the same view. The tests also cover the refusals and their messages, and Reload, which
 * after an UnFormat offers the text as it was at the last Format.
 */
#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/SongActions.h"

#include "songtext/SongCommands.h"

#include <QFontDatabase>
#include <QFontMetricsF>

using namespace tavrel;
using namespace tavrel::test;
using app::SongActions;
using app::MainWindow;
using platform::ModalResult;

namespace {

// The three header lines go to the header fields, so the editor holds the seven lines after them.
// They include a label, a line without chords, a chorus block and two pairs of chords written
// together before one syllable.
const QByteArray kSong = "{t:Format Me}\r\n{k:G}\r\n{cdb:Chord.dat|6str}\r\n"
                         "{c:Verse 1:}\r\n"
                         "[G]Far a[C]way [G]home\r\n"
                         "[G][C]word and [Cmaj7][G]more\r\n"
                         "plain words\r\n"
                         "{soc}\r\n"
                         "[D]Sing\r\n"
                         "{eoc}\r\n";

// The one button serves both commands. Its tag (50 or 51) and tooltip name the command it runs
// next, and only the action for the other view is enabled.
void expectView(const MainWindow &m, bool formatted) {
    EXPECT_EQ(songsOf(m).isFormatted(), formatted);
    EXPECT_EQ(widgetsOf(m).formatButton->property("Tag").toInt(), formatted ? 51 : 50);
    EXPECT_EQ(widgetsOf(m).formatButton->toolTip(), formatted ? "UnFormat file" : "Format file");
    EXPECT_EQ(widgetsOf(m).formatAction->isEnabled(), !formatted);
    EXPECT_EQ(widgetsOf(m).unformatAction->isEnabled(), formatted);
}

}  // namespace

TEST_F(SongWindowTest, FormatSetsChordsOverTheirSyllablesAndUnFormatGivesTheSongBack) {
    auto main = songMain();
    // In a fixed-pitch font, the chord columns in the expected lines below are plain character
    // counts.
    ASSERT_TRUE(QFontInfo(widgetsOf(*main).songEditor->font()).fixedPitch());
    openSong(*main, songFile("format.dbt", kSong));
    const QStringList song = editorLines(*main);
    ASSERT_EQ(song.size(), 7);
    expectView(*main, false);

    widgetsOf(*main).formatButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    expectView(*main, true);
    // In "[G]Far a[C]way [G]home" the lyric is "Far away home", with C at column 5 and G at column
    // 9, so the chord line is G, four spaces, C, three spaces, G. Chords written together at one
    // column follow one another one space apart ("G C"). The plain line gets "##", and the chorus
    // directives become words.
    EXPECT_EQ(editorLines(*main), (QStringList{"Verse 1:", "G    C   G", "Far away home", "G C      Cmaj7 G",
                                               "word and more", "##plain words", "Start of Chorus", "D",
                                               "Sing", "End of Chorus"}));
    // The formatted text is kept for Reload. The button stays disabled while the editor already
    // shows that text.
    EXPECT_EQ(songsOf(*main).reloadLines(), editorLines(*main));
    EXPECT_FALSE(widgetsOf(*main).reloadButton->isEnabled());
    // Format of an unmodified song leaves it unmarked and clears both flags it uses while it
    // rewrites the editor.
    EXPECT_EQ(mark(*main), "");
    EXPECT_FALSE(widgetsOf(*main).songEditor->document()->isModified());
    EXPECT_FALSE(main->suppressModified());
    EXPECT_FALSE(main->updating());

    widgetsOf(*main).unformatAction->trigger();
    expectView(*main, false);
    // Once the view leaves the formatted text, Reload can bring it back.
    EXPECT_TRUE(widgetsOf(*main).reloadButton->isEnabled());
    // The song comes back line for line, the chords written together before
    // one syllable too.
    EXPECT_EQ(editorLines(*main), song);
    EXPECT_EQ(mark(*main), "");

    // A modified song stays modified across both conversions.
    typeAtEnd(*main, "\n[E]end");
    widgetsOf(*main).formatAction->trigger();
    EXPECT_EQ(mark(*main), "File has been modified");
    // The button now runs UnFormat, since the view is formatted.
    widgetsOf(*main).formatButton->click();
    EXPECT_EQ(mark(*main), "File has been modified");
    EXPECT_TRUE(widgetsOf(*main).songEditor->document()->isModified());
    EXPECT_EQ(editorLines(*main).last(), "[E]end");
}

TEST_F(SongWindowTest, FormatMeasuresInTheEditorsProportionalFont) {
    auto main = songMain();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    ASSERT_EQ(QFontInfo(font).family(), "DejaVu Sans");
    widgetsOf(*main).songEditor->setFont(font);
    openSong(*main, songFile("wide.dbt", "{t:Wide}\r\n[C]MMMMMMMMMM[G]iiii[D]WWWWW\r\n"));
    widgetsOf(*main).formatButton->click();
    ASSERT_EQ(editorLines(*main).size(), 2);
    const QString chords = editorLines(*main)[0];
    const QString lyric = editorLines(*main)[1];
    ASSERT_EQ(lyric, "MMMMMMMMMMiiiiWWWWW");

    // Each chord starts within half a space of its syllable in pixels, which
    // counting characters would miss by far ("MMMMMMMMMM" is wider than ten spaces).
    const QFontMetricsF fm(font);
    // Pixel widths are compared with a tolerance of half a space, as the padding can only be whole
    // spaces. For example, G must start at the width of "MMMMMMMMMM" and D at the width of that
    // plus "iiii".
    const double space = fm.horizontalAdvance(' ');
    const struct {
        QString chord;
        int syllable;
    } marks[] = {{"G", 10}, {"D", 14}};
    for (const auto &m : marks) {
        const qsizetype at = chords.indexOf(m.chord);
        ASSERT_GE(at, 0) << chords.toStdString();
        EXPECT_NEAR(fm.horizontalAdvance(chords.left(at)), fm.horizontalAdvance(lyric.left(m.syllable)),
                    space / 2 + 0.01)
            << chords.toStdString();
    }
}

TEST_F(SongWindowTest, FormatRefusalsAndTheirMessages) {
    auto main = songMain();
    // No song is open yet, so there is nothing to format, and the message opens at the window's
    // dialog position.
    widgetsOf(*main).formatButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, SongActions::NothingToFormat);
    EXPECT_EQ(dialogs.messages[0].pos, main->dialogPos());
    expectView(*main, false);

    openSong(*main, songFile("format.dbt", kSong));
    const QStringList song = editorLines(*main);
    // Tab 1 is the page tab, where Format is refused and the editor's lines are left as they were.
    widgetsOf(*main).tabs->setCurrentIndex(1);
    dialogs.messages.clear();
    widgetsOf(*main).formatAction->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, songtext::SongCommands::NotOnThisTab);
    EXPECT_EQ(editorLines(*main), song);
    expectView(*main, false);
    EXPECT_FALSE(main->suppressModified());
}

TEST_F(SongWindowTest, ReloadBringsBackTheLastFormattedText) {
    auto main = songMain();
    openSong(*main, songFile("format.dbt", kSong));
    const QStringList song = editorLines(*main);
    widgetsOf(*main).formatButton->click();
    const QStringList formatted = editorLines(*main);
    widgetsOf(*main).formatButton->click();
    typeAtEnd(*main, "\n[A]typed after");
    const QStringList edited = editorLines(*main);

    // With No, the typed line stays and Reload stays available.
    dialogs.answers.assign({ModalResult::No});
    widgetsOf(*main).reloadButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Do you want to reload\r\nthe unformatted text?");
    EXPECT_EQ(dialogs.messages[0].buttons, platform::mbYesNo);
    EXPECT_EQ(editorLines(*main), edited);
    EXPECT_TRUE(widgetsOf(*main).reloadButton->isEnabled());

    // With Yes, the formatted text comes back and the typed line is lost, so the song counts as
    // modified.
    dialogs.answers.assign({ModalResult::Yes});
    widgetsOf(*main).reloadButton->click();
    EXPECT_EQ(editorLines(*main), formatted);
    expectView(*main, true);
    EXPECT_FALSE(widgetsOf(*main).reloadButton->isEnabled());
    EXPECT_EQ(mark(*main), "File has been modified");
    EXPECT_FALSE(main->updating());

    // Back from the reloaded view: the song as it was at that Format, the
    // chords written together before one syllable included.
    widgetsOf(*main).formatButton->click();
    // UnFormat of the reloaded text gives the song as opened, without the typed line.
    EXPECT_EQ(editorLines(*main), song);
}
