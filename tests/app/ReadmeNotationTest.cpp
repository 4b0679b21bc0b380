#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include "songtext/TranspositionMode.h"

#include <QFile>
#include <algorithm>
#include <QRegularExpression>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;

namespace {

// The README's section that teaches the notation, up to the next section.
QString writingSongsSection() {
    QFile f(QStringLiteral(TAVREL_DATA_SOURCE "/../README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype start = text.indexOf("\n## Writing songs\n");
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf("\n## ", start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// The rows of the directive table: the code spans of each row's first cell,
// as a user would type them (a table writes "|" as "\|").
QList<QStringList> tableRows(const QString &section) {
    QList<QStringList> rows;
    static const QRegularExpression code("`([^`]+)`");
    for (const QString &line : section.split('\n')) {
        if (!line.startsWith("| `"))
            continue;
        const qsizetype cellEnd = line.indexOf(" | ", 2);
        const QString cell = line.mid(2, cellEnd - 2);
        QStringList spans;
        for (auto it = code.globalMatch(cell); it.hasNext();)
            spans << it.next().captured(1).replace("\\|", "|");
        rows << spans;
    }
    return rows;
}

// The first fenced block of the section: the example song.
QStringList exampleSong(const QString &section) {
    const qsizetype open = section.indexOf("\n```\n");
    if (open < 0)
        return {};
    const qsizetype close = section.indexOf("\n```", open + 5);
    return section.mid(open + 5, close - open - 5).split('\n');
}

bool isHeaderLine(const QString &line) {
    for (const char *tag : {"{t:", "{st:", "{cr:", "{ccli:", "{k:", "{b:", "{ca:", "{cdb:"})
        if (line.contains(tag))
            return true;
    return false;
}

}  // namespace

class ReadmeNotationTest : public PreviewTest {
protected:
    // Opens a song file through the window and builds its page; the page's
    // paragraphs.
    QStringList openAndProcess(MainWindow &m, const QString &name, const QStringList &lines) {
        const QString path = TestEnv::writeFile(TestEnv::home() + "/" + name, (lines.join("\r\n") + "\r\n").toUtf8());
        widgetsOf(m).tabs->setCurrentIndex(0);
        previewFileOf(m).setModified(false);
        dialogs.answers.assign({platform::ModalResult::No});
        dialogs.fileAnswers.push_back(path);
        widgetsOf(m).openButton->click();
        widgetsOf(m).processButton->click();
        pump();
        return paragraphs();
    }
};

// Every directive the README teaches is one the program understands: a song
// made of a row of the table opens and builds a page that shows no directive.
TEST_F(ReadmeNotationTest, EveryDirectiveTheReadmeTeachesBuildsAPage) {
    MainWindow &m = window();
    const QString section = writingSongsSection();
    ASSERT_FALSE(section.isEmpty()) << "README.md has no \"Writing songs\" section";
    const QList<QStringList> rows = tableRows(section);
    ASSERT_GE(rows.size(), 15);

    QStringList taught;
    for (const QStringList &row : rows) {
        SCOPED_TRACE(row.join(' ').toStdString());
        taught += row;
        dialogs.messages.clear();
        const QStringList page = openAndProcess(m, "row.dbt", QStringList{"[G]la"} + row);
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        ASSERT_FALSE(page.isEmpty());
        for (const QString &p : page)
            EXPECT_FALSE(p.contains('{') || p.contains('}')) << "the page shows a directive: " << p.toStdString();
    }
    // The notation's whole vocabulary is there, as the program writes it.
    for (const char *directive : {"{soc}", "{eoc}", "{sov}", "{eov}", "{sob}", "{eob}", "{sot}", "{eot}", "{solb}",
                                  "{eolb}", "{scv}", "{ecv}", "{c:;line}", "{c:Verse 1:}", "{c:Intro: G C D}"}) {
        EXPECT_TRUE(taught.contains(directive)) << directive;
    }
    for (const char *prefix : {"{t:", "{st:", "{cr:", "{ccli:", "{k:", "{b:", "{ca:", "{cdb:", "{comment:", "{ll:",
                               "{cl:", "cv:"}) {
        EXPECT_TRUE(std::any_of(taught.begin(), taught.end(), [&](const QString &t) { return t.startsWith(prefix); }))
            << prefix;
    }
    // The transposition mode is told by the captions its button shows.
    EXPECT_TRUE(section.contains("Transpose is a mode"));
    EXPECT_TRUE(section.contains(songtext::TranspositionMode::CaptionOn));
    EXPECT_TRUE(section.contains("Chord Editor"));
    EXPECT_TRUE(section.contains("\"Select Transpose Option:\""));
}

// The example song opens with nothing wrapped or lost and builds a page.
TEST_F(ReadmeNotationTest, TheReadmeExampleSongOpensAsWritten) {
    MainWindow &m = window();
    const QStringList song = exampleSong(writingSongsSection());
    ASSERT_GE(song.size(), 8);
    QStringList body;
    for (const QString &line : song)
        if (!isHeaderLine(line))
            body << line;

    const QStringList page = openAndProcess(m, "Far Away.dbt", song);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(app::MainSongHost::linesOf(widgetsOf(m).songEditor), body);
    EXPECT_FALSE(widgetsOf(m).titleEdit->text().isEmpty());
    EXPECT_FALSE(widgetsOf(m).keyEdit->text().isEmpty());
    EXPECT_NE(widgetsOf(m).capoBox->currentText(), "Capo 0");
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.contains(widgetsOf(m).titleEdit->text()));
    for (const QString &p : page)
        EXPECT_FALSE(p.contains('{') || p.contains('}')) << p.toStdString();
}

// A chorus block prints a label of its own, so a section label written
// before it adds a second one: the README says so, with the labels the page
// really prints.
TEST_F(ReadmeNotationTest, TheReadmeSaysWhatALabelBeforeAChorusBlockPrints) {
    MainWindow &m = window();
    const QStringList page = openAndProcess(m, "chorus.dbt", {"{c:Chorus:}", "{soc}", "[G]la", "{eoc}"});
    const qsizetype lyric = page.indexOf("la");
    ASSERT_GE(lyric, 0) << page.join(" | ").toStdString();
    const QStringList before = page.mid(0, lyric);
    ASSERT_TRUE(before.contains("Chorus:")) << page.join(" | ").toStdString();
    ASSERT_TRUE(before.contains("Chorus")) << page.join(" | ").toStdString();

    // One paragraph of the section tells both directives and both labels.
    const QStringList paragraphs = writingSongsSection().split("\n\n");
    const bool told = std::any_of(paragraphs.begin(), paragraphs.end(), [](const QString &p) {
        return p.contains("`{c:Chorus:}`") && p.contains("`{soc}`") && p.contains("\"Chorus:\"") &&
               p.contains("\"Chorus\"") && !p.startsWith("|");
    });
    EXPECT_TRUE(told) << "the README does not say what {c:Chorus:} and {soc} print together";
}

// Words after a block's start go into its label, as the README says, and a
// song keeps them through a save and an Open.
TEST_F(ReadmeNotationTest, WordsAfterABlockStartGoIntoItsLabel) {
    MainWindow &m = window();
    const QStringList page =
        openAndProcess(m, "labels.dbt", {"{sov} 2", "[G]la", "{eov}", "{soc}: Last time", "[C]lo", "{eoc}"});
    EXPECT_TRUE(page.contains("Verse 2")) << page.join(" | ").toStdString();
    EXPECT_TRUE(page.contains("Chorus: Last time")) << page.join(" | ").toStdString();
    EXPECT_FALSE(page.contains("Verse")) << page.join(" | ").toStdString();
    EXPECT_EQ(app::MainSongHost::linesOf(widgetsOf(m).songEditor),
              (QStringList{"{sov} 2", "[G]la", "{eov}", "{soc}: Last time", "[C]lo", "{eoc}"}));
    // The formatted view shows the labels and gives the lines back.
    widgetsOf(m).tabs->setCurrentIndex(0);
    widgetsOf(m).formatButton->click();
    const QStringList formatted = app::MainSongHost::linesOf(widgetsOf(m).songEditor);
    EXPECT_TRUE(formatted.contains("Start of Verse 2")) << formatted.join(" | ").toStdString();
    widgetsOf(m).formatButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(app::MainSongHost::linesOf(widgetsOf(m).songEditor),
              (QStringList{"{sov} 2", "[G]la", "{eov}", "{soc}: Last time", "[C]lo", "{eoc}"}));
    const QString section = writingSongsSection();
    EXPECT_TRUE(section.contains("`{sov} 2` prints \"Verse 2\"")) << "the README does not tell it";
    EXPECT_TRUE(section.contains("`{soc}: Last time` prints \"Chorus: Last time\""));
}
