#include "app/palettes/EditsFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QToolButton>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// What the palettes, the chord-variations tool and Paste put into the
// formatted view: lines of their own between chord/lyric pairs, so that
// UnFormat gives the song back with the inserted lines added and every chord
// before the syllable it stood before.
enum class Way { Button, DoubleClick, Drop };
constexpr Way kWays[] = {Way::Button, Way::DoubleClick, Way::Drop};

class FormattedViewInsertsTest : public EditsFixture {
protected:
    // Formatted, each pair a chord line (odd lines 1, 3, 6) over its lyric.
    const QStringList song{"{c:Verse 1:}", "[Em]Under the [Am]sky", "[D]Home a[G]gain", "{soc}",
                           "[C]Sing it [G]loud", "{eoc}"};

    void loadFormatted() {
        widgetsOf(*main).tabs->setCurrentIndex(0);
        if (formatted())
            pressFormat();
        load(song.join('\n'), 0);
        pressFormat();
        ASSERT_TRUE(formatted());
        ASSERT_EQ(lines().size(), 9);
        ASSERT_EQ(lines()[2], "Under the sky");
    }
    // UnFormat, by the button.
    QStringList unformatted() {
        EXPECT_TRUE(formatted());
        pressFormat();
        EXPECT_FALSE(formatted());
        return lines();
    }
    static QStringList with(QStringList lines, int at, const QStringList &added) {
        for (int i = 0; i < added.size(); ++i)
            lines.insert(at + i, added[i]);
        return lines;
    }

    // The three ways a template goes in: the button, a double-click on the
    // palette's list, and a drop at `position`.
    void putTag(Way way, const QString &item, int position) {
        place(position);
        switch (way) {
        case Way::Button:
            insertTag(item);
            break;
        case Way::DoubleClick:
            doubleClick(tags->ui().tagList, tagItem(item));
            break;
        case Way::Drop:
            dropTag(item, position);
            break;
        }
    }
    static std::string name(Way way) {
        return way == Way::Button ? "Insert Tags" : way == Way::DoubleClick ? "double-click" : "drop";
    }
};

TEST_F(FormattedViewInsertsTest, ATemplateGoesBetweenPairsAndUnFormatGivesTheSongBackWithIt) {
    const struct {
        const char *where;
        int line, column;
        const char *item;
        int songLine;  // where its lines stand in the song after UnFormat
        QStringList added;
    } cases[] = {
        {"start of a chord line", 1, 0, "Verse Block", 1, {"{sov}", "", "{eov}"}},
        {"inside a lyric word", 2, 5, "Chorus Block", 2, {"{soc}", "", "{eoc}"}},
        {"end of a lyric line", 4, 10, "Page Break", 3, {"{c:;line}"}},
        {"start of a lyric line", 4, 0, "Comment", 2, {"{comment:}"}},
        {"inside the chord line of a block's pair", 6, 2, "Bridge", 4, {"{c:Bridge:}"}},
        {"a label line", 0, 7, "Tab Block", 1, {"{sot}", "", "{eot}"}},
    };
    for (const Way way : kWays) {
        for (const auto &c : cases) {
            SCOPED_TRACE(name(way) + ", " + c.item + " at " + c.where);
            loadFormatted();
            const QStringList shown = lines();
            putTag(way, QString::fromLatin1(c.item), at(c.line, c.column));
            // The caret stands where the template is typed into, on a line
            // of its own.
            const QTextCursor caret = editor().textCursor();
            EXPECT_FALSE(shown.contains(caret.block().text()) && !caret.block().text().isEmpty())
                << str(caret.block().text());
            // One Undo takes the whole template back.
            widgetsOf(*main).undoButton->click();
            EXPECT_EQ(str(lines()), str(shown));
            widgetsOf(*main).redoAction->trigger();
            EXPECT_EQ(str(unformatted()), str(with(song, c.songLine, c.added)));
        }
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

TEST_F(FormattedViewInsertsTest, AddToEditorPutsTheBlockBetweenPairs) {
    const QStringList block{"{scv}", "cv:C X 3 2 0 1 0", "{ecv}"};
    const struct {
        const char *where;
        int line, column;
        int songLine;
    } cases[] = {
        {"inside a chord line", 1, 3, 2},
        {"start of a lyric line", 2, 0, 2},
        {"end of a lyric line", 7, 12, 5},
        {"start of a chord line", 6, 0, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        loadFormatted();
        place(at(c.line, c.column));
        checkChord("C");
        vars->ui().addButton->click();
        EXPECT_EQ(str(unformatted()), str(with(song, c.songLine, block)));
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

// Selected lines stay in the song: a block template wraps the lines the
// selection touches, any other goes in above them.
TEST_F(FormattedViewInsertsTest, InsertTagsKeepsTheSelectedLines) {
    // The unformatted view: the two verse lines selected, part of each.
    for (const Way way : kWays) {
        if (way == Way::Drop)
            continue;  // a drop moves the caret to the drop point first
        SCOPED_TRACE(name(way));
        widgetsOf(*main).tabs->setCurrentIndex(0);
        if (formatted())
            pressFormat();
        load(song.join('\n'), at(1, 4), -1);
        place(at(1, 4), at(2, 3));
        if (way == Way::Button)
            insertTag("Chorus Block");
        else
            doubleClick(tags->ui().tagList, tagItem("Chorus Block"));
        EXPECT_EQ(str(lines()), str(with(with(song, 3, {"{eoc}"}), 1, {"{soc}"})));
        place(at(0, 2), at(2, 0));
        insertTag("Comment");
        EXPECT_EQ(str(lines()),
                  str(with(with(with(song, 3, {"{eoc}"}), 1, {"{soc}"}), 0, {"{comment:}"})));
    }
    // The formatted view: from a lyric line into the next pair's chord line.
    loadFormatted();
    place(at(2, 3), at(3, 1));
    insertTag("Verse Block");
    EXPECT_EQ(str(unformatted()), str(with(with(song, 3, {"{eov}"}), 1, {"{sov}"})));
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

// A chord name goes over the syllable at the caret: UnFormat gives the song
// with that one chord added. Where no syllable is under the caret it takes
// a chord line of its own.
TEST_F(FormattedViewInsertsTest, AChordNameGoesOverTheSyllableAtTheCaret) {
    const struct {
        const char *where;
        int line, column;
        QStringList expected;
    } cases[] = {
        {"inside a lyric word", 2, 6,
         {"{c:Verse 1:}", "[Em]Under [G]the [Am]sky", "[D]Home a[G]gain", "{soc}", "[C]Sing it [G]loud", "{eoc}"}},
        {"start of a lyric line", 4, 0,
         {"{c:Verse 1:}", "[Em]Under the [Am]sky", "[D][G]Home a[G]gain", "{soc}", "[C]Sing it [G]loud", "{eoc}"}},
        {"end of a lyric line", 7, 12,
         {"{c:Verse 1:}", "[Em]Under the [Am]sky", "[D]Home a[G]gain", "{soc}", "[C]Sing it [G]loud[G]", "{eoc}"}},
        {"a label line", 0, 2,
         {"{cl:G}", "{c:Verse 1:}", "[Em]Under the [Am]sky", "[D]Home a[G]gain", "{soc}", "[C]Sing it [G]loud",
          "{eoc}"}},
    };
    for (const Way way : kWays) {
        for (const auto &c : cases) {
            SCOPED_TRACE(name(way) + " at " + c.where);
            loadFormatted();
            QListWidgetItem *g = chordNameItem({"Am", "G"}, "G");
            QListWidget *list = names->ui().chordList;
            place(at(c.line, c.column));
            switch (way) {
            case Way::Button:
                list->setCurrentItem(g);
                names->ui().insertButton->click();
                break;
            case Way::DoubleClick:
                doubleClick(list, g);
                break;
            case Way::Drop:
                dropItem(list, g, at(c.line, c.column));
                break;
            }
            EXPECT_EQ(str(unformatted()), str(c.expected));
        }
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

// Lines pasted into the formatted view go in between pairs, by Edit > Paste
// and by the keys alike.
TEST_F(FormattedViewInsertsTest, PastedLinesGoInBetweenPairs) {
    const std::function<void()> pastes[] = {
        [&] { widgetsOf(*main).pasteAction->trigger(); },
        [&] { QTest::keySequence(&editor(), QKeySequence::Paste); },
    };
    for (const auto &paste : pastes) {
        loadFormatted();
        // The second pair copied from the view, with its chords.
        place(at(3, 0), at(4, 10));
        widgetsOf(*main).copyAction->trigger();
        ASSERT_EQ(QGuiApplication::clipboard()->text().count('\n'), 1);
        place(at(2, 5));
        paste();
        EXPECT_EQ(str(unformatted()), str(with(song, 2, {"[D]Home a[G]gain"})));

        loadFormatted();
        QGuiApplication::clipboard()->setText("Chorus:\n**softly\n");
        place(at(6, 1));
        paste();
        EXPECT_EQ(str(unformatted()), str(with(song, 4, {"{c:Chorus:}", "{comment:softly}"})));
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

}  // namespace
