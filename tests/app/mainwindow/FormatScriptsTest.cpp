// Typing in the formatted view of a line in a double-width script, or one
// with combining accents or characters beyond the first plane, keeps every
// chord over its syllable when the view goes back to inline chords.

#include "app/mainwindow/DisplayWidthFont.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/SongWindowFixture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <QTextBlock>

using namespace tavrel;
using namespace tavrel::test;

namespace {

struct ScriptRow {
    const char *what;
    const char *line;
};

const ScriptRow kRows[] = {
    {"Korean", "[Db]벚꽃이 지는 [Ab/C]길을 따라 [Bbm7]걸었죠"},
    {"Chinese", "[C]月亮代表[G]我的心 [Am]你问我"},
    {"Japanese", "[G]さくら [D]さくら [Em]弥生の空は"},
    {"combining accents", "[C]Cafe\u0301 au [G]lai\u0302t [D]noir"},
    {"surrogate pairs", "[C]𠮷野家で [G]𠀋を [Am]食べる"},
};

// Puts the caret at the end of the editor's line `line` and types there as the
// keyboard does.
void typeAtEndOfLine(app::MainWindow &main, int line, const QString &text) {
    QPlainTextEdit *editor = widgetsOf(main).songEditor;
    QTextCursor c(editor->document()->findBlockByNumber(line));
    c.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(c);
    QTest::keyClicks(editor, text);
}

}  // namespace

TEST_F(SongWindowTest, TypingAtTheEndOfAFormattedLineKeepsEveryChordOnItsSyllable) {
    QString allText;
    for (const ScriptRow &r : kRows)
        allText += QString::fromUtf8(r.line);
    const DisplayWidthFont wide(allText);
    const QString family = wide.family();
    ASSERT_FALSE(family.isEmpty()) << "the test font was refused";
    QFont font(family, 12);
    font.setStyleStrategy(QFont::NoFontMerging);

    for (const ScriptRow &r : kRows) {
        SCOPED_TRACE(r.what);
        auto main = songMain();
        widgetsOf(*main).songEditor->setFont(font);
        ASSERT_EQ(QFontInfo(widgetsOf(*main).songEditor->font()).family(), family);
        const QString line = QString::fromUtf8(r.line);
        // The font shows the script as wide as a terminal does.
        const QFontMetricsF fm(widgetsOf(*main).songEditor->font());
        ASSERT_EQ(fm.horizontalAdvance(QString::fromUtf8("벚a")), 3 * fm.horizontalAdvance(u'a'));

        const QString path = songFile("script.dbt", ("{t:Script}\r\n" + line + "\r\n").toUtf8());
        openSong(*main, path);
        ASSERT_EQ(editorLines(*main), QStringList{line});

        widgetsOf(*main).formatAction->trigger();
        ASSERT_EQ(editorLines(*main).size(), 2);
        typeAtEndOfLine(*main, 1, "!");
        widgetsOf(*main).unformatAction->trigger();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(editorLines(*main).join(" / ").toStdString(), (line + "!").toStdString());

        // And so it is saved.
        widgetsOf(*main).saveButton->click();
        const QByteArray saved = TestEnv::readFile(path);
        EXPECT_TRUE(saved.endsWith(("}\r\n" + line + "!\r\n").toUtf8())) << saved.toStdString();
    }
}
